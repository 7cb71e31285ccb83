#include "WebApi/Infrastructure/Request.h"

#include "Platform/Text/Ascii.h"

#include <string>

namespace Palquin::WebApi::Infrastructure {

namespace {


// A header line ends at CR or LF, so a value holding one could smuggle in
// further headers; such characters (and NUL) never belong in a value.
std::string Clean(std::string text) {
    if (!Platform::Text::HasLineBreakOrNul(text)) return text;
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    return text;
}

}  // namespace

void Request::SetRequestHeader(std::string_view rawName, std::string rawValue) {
    std::string cleanedName;
    std::string_view name = rawName;
    if (Platform::Text::HasLineBreakOrNul(rawName)) {
        cleanedName = Clean(std::string(rawName));
        name = cleanedName;
    }
    web_.EditRequestHeaders().Set(name, Clean(std::move(rawValue)));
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
    return TransportResult::InProgress;
}

Platform::Engine::AsyncOperationPtr Request::Send() {
    if (carriedByWeb_) return SharedWebRequest();
    if (operation_) return operation_;
    Platform::Engine::AsyncOperationPtr operation = transport_ ? transport_->Start(shared_from_this()) : nullptr;
    if (operation && operation.get() == &web_) {
        carriedByWeb_ = true;
        return operation;
    }
    if (!operation) {
        // Nothing can carry the request: report it as a transfer that never connected.
        if (result_ == TransportResult::InProgress)
            SetOutcome(TransportResult::ConnectionError, 0, "No HTTP transport.", {});
        operation = std::make_shared<Platform::Engine::AsyncOperation>();
        operation->Complete();
    }
    operation_ = operation;
    return operation;
}

}  // namespace Palquin::WebApi::Infrastructure
