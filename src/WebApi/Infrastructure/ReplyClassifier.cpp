#include "WebApi/Infrastructure/ReplyClassifier.h"

#include "Core/Json/JsonCodec.h"

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/value.hpp>

namespace Palquin::WebApi::Infrastructure {

namespace {

bool IsSuccessStatus(std::int64_t status) { return status >= 200 && status <= 299; }

std::string TextOr(std::string_view text, std::string_view fallback) {
    return std::string(text.empty() ? fallback : text);
}

enum class Reading { Read, Empty, Unreadable };

namespace Detail = Core::Json::Detail;

// The envelope as the streaming reader fills it: the result's members by the
// result's table, the model (any letter case) into the sink.
struct StreamedEnvelope {
    Result& result;
    ModelSink sink;
    bool opened = false;    // the body is an object
    bool modelMet = false;  // a second model member is left to the tree reader

    static void Key(Detail::StreamFrame& frame, std::string_view key) {
        auto& self = *static_cast<StreamedEnvelope*>(frame.target);
        if (Platform::Text::EqualsIgnoreCase(key, "model")) {
            if (self.modelMet) throw Detail::StreamFallback{};
            self.modelMet = true;
            if (self.sink.open) frame.next = Detail::Slot{&self, &modelOps};  // else skipped
            return;
        }
        // The result's own members, read as its table reads them.
        frame.target = &self.result;
        try {
            Detail::StreamObjectKey<Result>(frame, key);
        } catch (...) {
            frame.target = &self;
            throw;
        }
        frame.target = &self;
    }

    // The model slot opens the sink's model only for a value that is not null.
    static void ModelScalar(void* target, const Detail::Scalar& value) {
        const Detail::Slot model = Open(target);
        model.ops->scalar(model.target, value);
    }
    static void ModelOpen(void* target, Detail::StreamFrame& frame, bool array) {
        const Detail::Slot model = Open(target);
        model.ops->open(model.target, frame, array);
    }
    static Detail::Slot Open(void* target) {
        auto& self = *static_cast<StreamedEnvelope*>(target);
        return self.sink.open(self.sink.context);
    }
    static constexpr Detail::SlotOps modelOps{&ModelScalar, &ModelOpen};

    static void RootScalar(void*, const Detail::Scalar&) { throw Detail::StreamFallback{}; }
    static void RootOpen(void* target, Detail::StreamFrame& frame, bool array) {
        if (array) throw Detail::StreamFallback{};
        auto& self = *static_cast<StreamedEnvelope*>(target);
        self.opened = true;
        frame.target = &self;
        frame.key = &Key;
        frame.Reserve(Core::Json::Detail::ObjectTable<Result>::Get().entries.size());
    }
    static constexpr Detail::SlotOps rootOps{&RootScalar, &RootOpen};

    // Empties the envelope for a second reading of the text.
    static void Restart(void* target) {
        auto& self = *static_cast<StreamedEnvelope*>(target);
        self.result = Result{};
        self.opened = false;
        self.modelMet = false;
        if (self.sink.discard) self.sink.discard(self.sink.context);
    }
};

// Reads the envelope from the body with the JSON service's rules into `envelope`
// (a fresh one). On Read, `envelope` is filled (possibly without a code) and the
// model, if any, has been handed to the sink; else `envelope` is to be dropped.
Reading ReadEnvelope(std::optional<std::string_view> body, Result& envelope, ModelSink sink) {
    if (!body || body->empty()) return Reading::Empty;
    // Straight from the text where the sink can take the model so (or no model is
    // wanted); anything else, errors included, reads through the tree below.
    if (sink.open != nullptr || sink.read == nullptr) {
        StreamedEnvelope streamed{envelope, sink};
        if (Detail::StreamRead(*body, Detail::Slot{&streamed, &StreamedEnvelope::rootOps}, &StreamedEnvelope::Restart) && streamed.opened)
            return Reading::Read;
        if (sink.discard) sink.discard(sink.context);
    }
    try {
        // The parsed tree is scratch, as in the JSON service's own reads.
        unsigned char buffer[4096];
        boost::json::monotonic_resource arena(buffer, sizeof buffer);
        const boost::json::value root = Core::Json::Detail::Parse(*body, &arena);
        auto read = Core::Json::FromValue<Result>(root);
        if (!read) return Reading::Unreadable;  // the literal null
        envelope = std::move(*read);
        // The model member as the reader matches members: any letter case, the last
        // one that is not null.
        const boost::json::value* model = nullptr;
        for (const auto& member : root.get_object())
            if (Platform::Text::EqualsIgnoreCase(member.key(), "model") && !member.value().is_null())
                model = &member.value();
        if (model && sink.read) sink.read(sink.context, *model);
    } catch (...) {
        return Reading::Unreadable;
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
    // 4. The envelope, read in its place in the response.
    Result& envelope = r.result.emplace();
    switch (ReadEnvelope(outcome.body, envelope, sink)) {
    case Reading::Empty:
        r.result.reset();
        r.isProtocolError = true;
        r.errorMessage = std::string(Messages::BodyEmpty);
        return;
    case Reading::Unreadable:
        r.result.reset();
        r.isProtocolError = true;
        r.errorMessage = std::string(Messages::BodyNotParsed);
        return;
    case Reading::Read:
        break;
    }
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
