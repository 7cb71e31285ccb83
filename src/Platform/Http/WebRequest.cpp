#include "Platform/Http/WebRequest.h"

#include "Platform/Text/Ascii.h"

#include <algorithm>
#include <stdexcept>

namespace Palquin::Platform::Http {

namespace {

using Text::EqualsIgnoreCase;

std::optional<std::string> Find(const HeaderList& headers, std::string_view name) {
    for (const auto& [key, value] : headers)
        if (EqualsIgnoreCase(key, name)) return value;
    return std::nullopt;
}

std::string FileUrl(const std::filesystem::path& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : std::filesystem::absolute(path).lexically_normal().string()) {
        bool plain = std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

WebRequest::WebRequest(std::string method, std::string url) : method_(std::move(method)), url_(std::move(url)) {}

void WebRequest::Abandoned() {
    // Taken out first: the abort finishes the transfer, which clears it.
    if (auto abort = std::exchange(abort_, nullptr)) abort();
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_shared<WebRequest>("GET", std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body) {
    auto request = std::make_shared<WebRequest>("POST", std::move(url));
    request->SetUploadData(std::move(body));
    return request;
}

std::shared_ptr<WebRequest> WebRequest::GetFile(const std::filesystem::path& path) {
    auto request = std::make_shared<WebRequest>("GET", FileUrl(path));
    request->fileRequest_ = true;
    return request;
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (name.empty()) throw std::invalid_argument("Header name is empty");
    auto breaks = [](std::string_view s) { return Text::HasLineBreakOrNul(s); };
    if (breaks(name) || name.find(':') != std::string::npos || name.find(' ') != std::string::npos)
        throw std::invalid_argument("Header name \"" + name + "\" is not a valid header name");
    if (breaks(value))
        throw std::invalid_argument("Header value of \"" + name + "\" holds a line break");
    for (auto& [key, existing] : requestHeaders_) {
        if (EqualsIgnoreCase(key, name)) {
            existing = std::move(value);
            return;
        }
    }
    if (requestHeaders_.empty()) requestHeaders_.reserve(6);
    requestHeaders_.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> WebRequest::GetRequestHeader(std::string_view name) const {
    return Find(requestHeaders_, name);
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    return Find(responseHeaders_, name);
}

}  // namespace Palquin::Platform::Http
