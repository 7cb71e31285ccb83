#pragma once

// One HTTP request of the Web API client: built by HttpRequest, decorated by the
// request hook (time-out, headers), perhaps given "RequestId"/"IsRetry" by the
// pending store, sent once, and read after the transfer by the classification.
//
//   RequestPtr r = httpRequest.Get(url, {"gameId", "42"});   // hook already ran
//   co_await r->Send();                                      // inside a Routine
//   HttpResponse<Game> reply = responseHandler.Handle<Game>(*r);
//
// The object carries data and, inside it, the platform transfer that moves it:
// the URL, upload and headers live in that transfer from the start, so a transport
// over the platform HTTP client sends this very object (see PlatformHttpTransport).
// Main thread only, except that a transport may fill the outcome on its own thread
// before completing the operation that Send returned.

#include "Platform/Engine/AsyncOperation.h"
#include "Platform/Http/RequestHeaders.h"
#include "Platform/Http/WebRequest.h"
#include "WebApi/Infrastructure/ReplyClassifier.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Palquin::WebApi::Infrastructure {

class IHttpTransport;
class Request;
using RequestPtr = std::shared_ptr<Request>;
using HeaderList = Platform::Http::HeaderList;
using Platform::Http::SharedHeaders;
using Platform::Http::SharedHeadersPtr;

class Request : public std::enable_shared_from_this<Request> {
public:
    Request(std::string method, std::string url, std::optional<std::string> upload, IHttpTransport* transport)
        : web_(std::move(method), std::move(url)), transport_(transport) {
        if (upload) web_.SetUploadData(std::move(*upload));
    }
    // The same for the builder, which hands over a literal method and texts of its own.
    Request(const char* method, std::string&& url, IHttpTransport* transport)
        : web_(method, std::move(url)), transport_(transport) {}
    Request(const char* method, std::string&& url, std::string&& upload, IHttpTransport* transport)
        : web_(method, std::move(url)), transport_(transport) {
        web_.SetUploadData(std::move(upload));
    }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    const std::string& method() const { return web_.method(); }
    const std::string& url() const { return web_.url(); }
    // The raw upload bytes; absent for a request without an upload (GET).
    const std::optional<std::string>& upload() const { return web_.uploadData(); }

    // Sets a header, replacing one of the same name (names compared without case);
    // new names keep the order in which they were first set. CR, LF and NUL are
    // dropped from names and values. A header the wire still cannot carry (an empty
    // name, a name holding ':' or a space) fails the request when it is sent.
    void SetRequestHeader(std::string_view name, std::string value);
    // The same for a name and value the caller made itself and knows to hold no CR,
    // LF or NUL (a literal, an identifier it wrote): nothing is looked for or dropped.
    // Never for a value that came from outside.
    void SetCleanRequestHeader(std::string_view name, std::string value) {
        web_.EditCleanRequestHeaders().Set(name, std::move(value));
    }
    // The same as SetRequestHeader for each of the block's headers, in order; the
    // block is held rather than copied (see Platform/Http/RequestHeaders.h).
    void SetSharedHeaders(SharedHeadersPtr block) {
        // A block made by ShareHeaders holds clean values; any block's problem was found
        // when it was made, and one that has a problem gets all its headers checked.
        (block && !block->problem().empty() ? web_.EditRequestHeaders() : web_.EditCleanRequestHeaders())
            .SetShared(std::move(block));
    }
    // A block of headers for SetSharedHeaders, cleaned as SetRequestHeader cleans.
    static SharedHeadersPtr ShareHeaders(HeaderList headers);
    std::optional<std::string_view> GetRequestHeader(std::string_view name) const { return headerParts().Find(name); }
    const HeaderList& headers() const { return headerParts().All(); }
    // The block and the request's own headers, for transports.
    const Platform::Http::RequestHeaders& headerParts() const { return web_.requestHeaderParts(); }

    // Seconds; 0 means no time-out.
    int timeout = 0;

    // Starts the one transfer of this request; the operation completes once the
    // outcome below is filled. A second call returns the first operation.
    Platform::Engine::AsyncOperationPtr Send();
    bool isSent() const { return carriedByWeb_ || operation_ != nullptr; }
    bool isDone() const { return carriedByWeb_ ? web_.isDone() : operation_ && operation_->isDone(); }

    // The outcome, valid once the operation is done. Whatever moved the request, it
    // is kept in the transfer inside (see SetOutcome).
    TransportResult result() const { return Map(web_.result()); }
    std::int64_t responseCode() const { return web_.responseCode(); }
    const std::string& error() const { return web_.error(); }
    const std::string& downloadText() const { return web_.downloadedData(); }
    TransferOutcome Outcome() const { return {result(), responseCode(), error(), std::string_view(downloadText())}; }

    // For transports that move the request by other means: records the outcome. Call
    // before completing the operation.
    void SetOutcome(TransportResult result, std::int64_t responseCode, std::string error, std::string body) {
        web_.RecordOutcome(ToWeb(result), static_cast<long>(responseCode), std::move(error), std::move(body));
    }

    // For transports over the platform HTTP client: the transfer inside this request,
    // and a pointer to it that shares the request's ownership. When Start returns
    // that transfer as the operation, the request is done when the transfer is.
    Platform::Http::WebRequest& webRequest() { return web_; }
    Platform::Http::WebRequestPtr SharedWebRequest() { return {shared_from_this(), &web_}; }

    static TransportResult Map(Platform::Http::WebRequestResult result);

private:
    static Platform::Http::WebRequestResult ToWeb(TransportResult result);

    Platform::Http::WebRequest web_;
    IHttpTransport* transport_;
    // Set when the transport's operation is web_ itself; it is not held then, since
    // it shares this request's ownership and would keep the request alive forever.
    bool carriedByWeb_ = false;
    Platform::Engine::AsyncOperationPtr operation_;
};

// Moves requests over the wire. `Start` begins the transfer and returns the
// operation that completes after `request.SetOutcome(...)`. The composition root
// binds the platform HTTP client; tests may bind a scripted one.
class IHttpTransport {
public:
    virtual ~IHttpTransport() = default;
    virtual Platform::Engine::AsyncOperationPtr Start(const RequestPtr& request) = 0;
};

}  // namespace Palquin::WebApi::Infrastructure
