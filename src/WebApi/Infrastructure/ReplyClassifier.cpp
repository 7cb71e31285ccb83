#include "WebApi/Infrastructure/ReplyClassifier.h"

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <limits>

namespace Palquin::WebApi::Infrastructure {

namespace {

bool IsSuccessStatus(std::int64_t status) { return status >= 200 && status <= 299; }

// Member names are matched without regard to (ASCII) case, as the JSON rules say.
bool NameIs(std::string_view name, std::string_view expected) {
    if (name.size() != expected.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != expected[i]) return false;
    }
    return true;
}

std::string TextOr(std::string_view text, std::string_view fallback) {
    return std::string(text.empty() ? fallback : text);
}

enum class Reading { Read, Empty, Unreadable };

// Reads the envelope from the body. On Read, `envelope` is filled (possibly
// without a code) and the model, if any, has been handed to the sink.
Reading ReadEnvelope(std::optional<std::string_view> body, Result& envelope, ModelSink sink) {
    if (!body || body->empty()) return Reading::Empty;
    // The tree lives only while the model is mapped out of it: an arena, freed at once.
    unsigned char buffer[4096];
    boost::json::monotonic_resource arena(buffer, sizeof buffer);
    boost::system::error_code ec;
    boost::json::value root = boost::json::parse(*body, ec, &arena);
    if (ec || !root.is_object()) return Reading::Unreadable;  // also the literal null

    const boost::json::value* model = nullptr;
    for (const auto& member : root.get_object()) {
        const boost::json::value& v = member.value();
        if (NameIs(member.key(), "code")) {
            if (v.is_null()) continue;  // null keeps the default: no code
            std::int64_t n;
            if (v.is_int64()) {
                n = v.get_int64();
            } else if (v.is_uint64() && v.get_uint64() <= std::numeric_limits<std::int32_t>::max()) {
                n = static_cast<std::int64_t>(v.get_uint64());
            } else {
                return Reading::Unreadable;
            }
            if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
                return Reading::Unreadable;
            envelope.code(static_cast<ApiResultCode>(static_cast<std::int32_t>(n)));
        } else if (NameIs(member.key(), "message")) {
            if (v.is_null()) {
                envelope.message.reset();
            } else if (v.is_string()) {
                envelope.message.emplace(v.get_string().data(), v.get_string().size());
            } else {
                return Reading::Unreadable;
            }
        } else if (NameIs(member.key(), "model")) {
            model = v.is_null() ? nullptr : &v;
        }
    }
    if (model && sink.read) {
        try {
            sink.read(sink.context, *model);
        } catch (...) {
            return Reading::Unreadable;
        }
    }
    return Reading::Read;
}

}  // namespace

void ClassifyInto(HttpResponse<>& r, const TransferOutcome& outcome, ModelSink sink) {
    // 1. What the transport alone tells.
    r.resultCode = ApiResultCode::Error;
    r.httpStatusCode = outcome.statusCode;
    r.isNetworkError = outcome.transport == TransportResult::ConnectionError;
    r.isHttpError = outcome.transport == TransportResult::ProtocolError ||
                    (outcome.statusCode > 0 && !IsSuccessStatus(outcome.statusCode));

    // 2. No exchange at all.
    if (r.isNetworkError) {
        r.errorMessage = TextOr(outcome.errorText, Messages::NetworkRequestFailed);
        return;
    }
    // 3. Data the client could not process.
    if (outcome.transport == TransportResult::DataProcessingError) {
        r.isProtocolError = true;
        r.errorMessage = std::string(Messages::DataNotProcessed);
        return;
    }
    // 4. The envelope.
    Result envelope;
    switch (ReadEnvelope(outcome.body, envelope, sink)) {
    case Reading::Empty:
        r.isProtocolError = true;
        r.errorMessage = std::string(Messages::BodyEmpty);
        return;
    case Reading::Unreadable:
        r.isProtocolError = true;
        r.errorMessage = std::string(Messages::BodyNotParsed);
        return;
    case Reading::Read:
        break;
    }
    r.result = envelope;
    if (!envelope.hasCode) {
        r.isProtocolError = true;
        r.errorMessage = std::string(Messages::BodyNotParsed);
        return;
    }
    // 5. An HTTP error with an envelope.
    if (r.isHttpError) {
        if (envelope.code() == ApiResultCode::Ok) {
            r.isProtocolError = true;
            r.errorMessage = std::string(Messages::HttpFailureWithSuccessCode);
        } else {
            r.resultCode = envelope.code();
            r.isApiError = true;
            r.errorMessage = envelope.message;
        }
        return;
    }
    // 6. A transfer that did not finish well although no HTTP error was seen.
    if (outcome.transport != TransportResult::Success || !IsSuccessStatus(outcome.statusCode)) {
        r.isProtocolError = true;
        r.errorMessage = TextOr(outcome.errorText, Messages::UnexpectedTransport);
        return;
    }
    // 7. The server's own verdict.
    r.resultCode = envelope.code();
    r.isApiError = envelope.code() != ApiResultCode::Ok;
    r.isSucceeded = !r.isApiError;
    if (r.isApiError) r.errorMessage = envelope.message;
}

}  // namespace Palquin::WebApi::Infrastructure
