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
    std::string value = Clean(std::move(rawValue));
    for (auto& [n, v] : headers_) {
        if (Platform::Text::EqualsIgnoreCase(n, name)) {
            v = std::move(value);
            return;
        }
    }
    // A request carries a handful of headers (the hook's three, the pending slot's two).
    if (headers_.empty()) headers_.reserve(6);
    headers_.emplace_back(std::string(name), std::move(value));
}

std::optional<std::string_view> Request::GetRequestHeader(std::string_view name) const {
    for (const auto& [n, v] : headers_)
        if (Platform::Text::EqualsIgnoreCase(n, name)) return std::string_view(v);
    return std::nullopt;
}

Platform::Engine::AsyncOperationPtr Request::Send() {
    if (operation_) return operation_;
    if (transport_) {
        operation_ = transport_->Start(shared_from_this());
    }
    if (!operation_) {
        // Nothing can carry the request: report it as a transfer that never connected.
        if (result_ == TransportResult::InProgress)
            SetOutcome(TransportResult::ConnectionError, 0, "No HTTP transport.", {});
        operation_ = std::make_shared<Platform::Engine::AsyncOperation>();
        operation_->Complete();
    }
    return operation_;
}

}  // namespace Palquin::WebApi::Infrastructure
