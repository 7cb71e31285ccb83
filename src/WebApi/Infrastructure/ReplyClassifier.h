#pragma once

// Classification of one finished exchange into an HttpResponse. Only here are
// the kinds of failure distinguished: broken transport, an HTTP error status, a
// body that cannot be read, or a result code from the server. A pure function of the transfer's
// outcome, so it is tested from a table of cases without a server.
//
//   HttpResponse<Foo> r = Classify<Foo>({TransportResult::Success, 200, "", body},
//                                       [](const boost::json::value& v) { return ReadFoo(v); });
//
// Never throws for bad input: any failure to read the body becomes a flag and one
// of the fixed English texts below.

#include "Core/Json/JsonStream.h"
#include "WebApi/Infrastructure/HttpResponse.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace boost::json {
class value;
}

namespace Palquin::WebApi::Infrastructure {

// The transfer's outcome as the HTTP client reports it.
enum class TransportResult {
    InProgress,
    Success,
    ConnectionError,      // no HTTP exchange: name lookup, connection or time-out failed
    ProtocolError,        // the server answered with an HTTP error status
    DataProcessingError,  // the received data could not be processed
};

struct TransferOutcome {
    TransportResult transport = TransportResult::InProgress;
    std::int64_t statusCode = 0;
    std::string_view errorText;           // the client's error text, may be empty
    std::optional<std::string_view> body;  // absent when nothing was downloaded
};

namespace Messages {
inline constexpr std::string_view NetworkRequestFailed = "Network request failed.";
inline constexpr std::string_view DataNotProcessed = "Response data could not be processed.";
inline constexpr std::string_view BodyEmpty = "Response body is empty.";
inline constexpr std::string_view BodyNotParsed = "Response body could not be parsed.";
inline constexpr std::string_view HttpFailureWithSuccessCode =
    "HTTP failure contained a success result code.";
inline constexpr std::string_view UnexpectedTransport = "Unexpected transport response.";
}  // namespace Messages

// Reads the envelope's model; may throw on a model of the wrong shape, which
// makes the whole body unreadable.
struct ModelSink {
    void* context = nullptr;
    void (*read)(void* context, const boost::json::value& model) = nullptr;
    // Optional, for a model read by the JSON service's rules: a fresh model in the
    // context and the slot to stream it into, so the body is read without a parsed
    // tree. `discard` drops it again when the body is then read through the tree.
    Core::Json::Detail::Slot (*open)(void* context) = nullptr;
    void (*discard)(void* context) = nullptr;
};

// Fills `response` (flags, status, code, message, result) from the outcome. The
// model, when the envelope was read and holds a non-null "model", goes to `sink`.
void ClassifyInto(HttpResponse<>& response, const TransferOutcome& outcome, ModelSink sink = {});

inline HttpResponse<> Classify(const TransferOutcome& outcome) {
    HttpResponse<> response;
    ClassifyInto(response, outcome);
    return response;
}

// `readModel(const boost::json::value&) -> M` turns the envelope's model into M.
template <typename M, typename ReadModel>
HttpResponse<M> Classify(const TransferOutcome& outcome, ReadModel&& readModel) {
    HttpResponse<M> response;
    using Reader = std::remove_reference_t<ReadModel>;
    struct Context {
        Reader* readModel;
        std::optional<M> model;
    } context{&readModel, std::nullopt};
    ModelSink sink{&context, [](void* c, const boost::json::value& v) {
                       auto* ctx = static_cast<Context*>(c);
                       ctx->model.emplace((*ctx->readModel)(v));
                   }};
    ClassifyInto(response, outcome, sink);
    if (response.result) response.payload = std::move(context.model);
    return response;
}

}  // namespace Palquin::WebApi::Infrastructure
