/*
 * Header text is stripped of line breaks and NUL before it enters the transfer in web_, either one
 * header at a time or as a block built once for sharing. Send passes the request to its transport
 * on the first call and remembers which operation came back, so later calls join the same
 * transfer. The two enum mappings let outcomes be kept in web_ whichever transport moved the
 * request.
 */
#include "WebApi/Infrastructure/Request.h"

#include "Platform/Text/Ascii.h"

#include <string>

namespace Palquin::WebApi::Infrastructure {

namespace {


// A header line ends at CR or LF, so a value holding one could smuggle in
// further headers; such characters (and NUL) never belong in a value.
void DropLineBreaks(std::string& text) {
    if (Platform::Text::HasLineBreakOrNul(text))
        std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

std::string Clean(std::string text) {
    DropLineBreaks(text);
    return text;
}

}  // namespace

void Request::SetRequestHeader(std::string_view rawName, std::string value) {
    std::string cleanedName;
    // The view moves to cleanedName only when something must be dropped, so an ordinary name is
    // not copied. "X-A\r\nB" is set as "X-AB".
    std::string_view name = rawName;
    if (Platform::Text::HasLineBreakOrNul(rawName)) {
        cleanedName = Clean(std::string(rawName));
        name = cleanedName;
    }
    DropLineBreaks(value);
    web_.EditCleanRequestHeaders().Set(name, std::move(value));
}

SharedHeadersPtr Request::ShareHeaders(HeaderList headers) {
    for (auto& [name, value] : headers) {
        name = Clean(std::move(name));
        value = Clean(std::move(value));
    }
    return std::make_shared<const SharedHeaders>(std::move(headers));
}

TransportResult Request::Map(Platform::Http::WebRequestResult result) {
    using Platform::Http::WebRequestResult;
    switch (result) {
    case WebRequestResult::Success: return TransportResult::Success;
    case WebRequestResult::ConnectionError: return TransportResult::ConnectionError;
    case WebRequestResult::ProtocolError: return TransportResult::ProtocolError;
    case WebRequestResult::DataProcessingError: return TransportResult::DataProcessingError;
    case WebRequestResult::InProgress: break;
    }
    // InProgress and values outside the enum end here, so an unknown result reads as unfinished.
    return TransportResult::InProgress;
}

Platform::Http::WebRequestResult Request::ToWeb(TransportResult result) {
    using Platform::Http::WebRequestResult;
    switch (result) {
    case TransportResult::Success: return WebRequestResult::Success;
    case TransportResult::ConnectionError: return WebRequestResult::ConnectionError;
    case TransportResult::ProtocolError: return WebRequestResult::ProtocolError;
    case TransportResult::DataProcessingError: return WebRequestResult::DataProcessingError;
    case TransportResult::InProgress: break;
    }
    return WebRequestResult::InProgress;
}

Platform::Engine::AsyncOperationPtr Request::Send() {
    // The pointer is made afresh because operation_ stays empty in this case.
    if (carriedByWeb_) return SharedWebRequest();
    if (operation_) return operation_;
    // shared_from_this throws std::bad_weak_ptr unless a shared_ptr already owns the request.
    Platform::Engine::AsyncOperationPtr operation = transport_ ? transport_->Start(shared_from_this()) : nullptr;
    if (operation && operation.get() == &web_) {
        carriedByWeb_ = true;
        return operation;
    }
    if (!operation) {
        // Nothing can carry the request: report it as a transfer that never connected.
        if (result() == TransportResult::InProgress)
            SetOutcome(TransportResult::ConnectionError, 0, "No HTTP transport.", {});
        // Already completed, so a caller awaiting it isn't left waiting.
        operation = std::make_shared<Platform::Engine::AsyncOperation>();
        operation->Complete();
    }
    operation_ = operation;
    return operation;
}

}  // namespace Palquin::WebApi::Infrastructure
