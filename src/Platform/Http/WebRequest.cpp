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

// The status of a status line curl accepted ("HTTP/1.1 404 Not Found", "HTTP/2 200"): the
// three digits after the first space, as curl reads them; 0 when they are not there.
// The line starts with "HTTP/", which holds no space, so the space is looked for by hand
// from there on: it is a few characters in, past the version.
long StatusCodeOf(std::string_view statusLine) {
    std::size_t space = std::min<std::size_t>(statusLine.size(), 5);
    while (space < statusLine.size() && statusLine[space] != ' ') ++space;
    if (space == statusLine.size() || statusLine.size() - space < 4) return 0;
    long code = 0;
    for (const char c : statusLine.substr(space + 1, 3)) {
        if (c < '0' || c > '9') return 0;
        code = code * 10 + (c - '0');
    }
    return code;
}

}  // namespace

void WebRequest::TakeStatusLine(std::string_view line) {
    rawResponseHeaders_.clear();
    // It starts with "HTTP/", so only its end needs trimming (the CR LF, any spaces).
    std::string_view status = line;
    while (!status.empty() && (status.back() == ' ' || status.back() == '\t' || status.back() == '\r' ||
                               status.back() == '\n'))
        status.remove_suffix(1);
    responseCode_ = StatusCodeOf(status);
    // The line is read only as the error of a status outside 2xx, so only such a line is kept.
    if (responseCode_ >= 200 && responseCode_ <= 299) statusLine_.clear();
    else statusLine_.assign(status);
    responseHeadersSplit_ = false;
}

void WebRequest::TakeHeaderLine(std::string_view line) {
    if (!keepResponseHeaders_ || line.find(':') == std::string_view::npos) return;
    // Kept as they came; split into pairs if anyone asks.
    if (rawResponseHeaders_.empty()) rawResponseHeaders_.reserve(256);
    rawResponseHeaders_.append(line);
    if (!line.ends_with('\n')) rawResponseHeaders_.push_back('\n');
    responseHeadersSplit_ = false;
}

WebRequest::WebRequest(std::string method, std::string url) : method_(std::move(method)), url_(std::move(url)) {}

void WebRequest::Abandoned() {
    // Taken out first: the abort finishes the transfer, which clears it.
    if (auto abort = std::exchange(abort_, nullptr)) abort(std::exchange(abortClient_, nullptr), *this);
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
    if (std::string problem = HeaderProblem(name, value); !problem.empty()) throw std::invalid_argument(problem);
    requestHeaders_.Set(name, std::move(value));
}

void WebRequest::SetSharedRequestHeaders(SharedHeadersPtr block) {
    if (!block) return;
    if (!block->problem().empty()) {
        // Refused at the same header as one by one: the ones before it are set.
        for (const auto& [name, value] : block->list()) SetRequestHeader(name, value);
    }
    requestHeaders_.SetShared(std::move(block));
}

std::optional<std::string> WebRequest::GetRequestHeader(std::string_view name) const {
    if (auto value = requestHeaders_.Find(name)) return std::string(*value);
    return std::nullopt;
}

const HeaderList& WebRequest::responseHeaders() const {
    if (!responseHeadersSplit_) {
        responseHeadersSplit_ = true;
        responseHeaders_.clear();
        std::string_view rest = rawResponseHeaders_;
        while (!rest.empty()) {
            std::size_t end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (auto colon = line.find(':'); colon != std::string_view::npos)
                responseHeaders_.emplace_back(std::string(Text::TrimAsciiSpace(line.substr(0, colon))),
                                              std::string(Text::TrimAsciiSpace(line.substr(colon + 1))));
        }
    }
    return responseHeaders_;
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    return Find(responseHeaders(), name);
}

WebRequest::BodySoFar WebRequest::WaitForBody(std::size_t had, const std::atomic<bool>& stop) const {
    for (;;) {
        const std::uint32_t tick = bodyTick_.load(std::memory_order_acquire);
        if (bodyEnded_.load(std::memory_order_acquire)) return {body_, true};
        const std::size_t in = streamed_.load(std::memory_order_acquire);
        if (in > had || stop.load(std::memory_order_acquire))
            return {in ? std::string_view(streamBase_, in) : std::string_view(), false};
        bodyTick_.wait(tick, std::memory_order_acquire);
    }
}

void WebRequest::WakeBodyReader() {
    bodyTick_.fetch_add(1, std::memory_order_release);
    bodyTick_.notify_all();
}

void WebRequest::EndBody() {
    if (bodyEnded_.load(std::memory_order_relaxed)) return;
    bodyEnded_.store(true, std::memory_order_release);
    WakeBodyReader();
}

}  // namespace Palquin::Platform::Http
