#pragma once

// One HTTP request of the Web API client: built by HttpRequest, decorated by the
// request hook (time-out, headers), perhaps given "RequestId"/"IsRetry" by the
// pending store, sent once, and read after the transfer by the classification.
//
//   RequestPtr r = httpRequest.Get(url, {"gameId", "42"});   // hook already ran
//   co_await r->Send();                                      // inside a Routine
//   HttpResponse<Game> reply = responseHandler.Handle<Game>(*r);
//
// The object only carries data; the transport that moves it is given by the
// builder. Main thread only, except that a transport may fill the outcome on its
// own thread before completing the operation that Send returned.

#include "Platform/Engine/AsyncOperation.h"
#include "Platform/Http/RequestHeaders.h"
#include "WebApi/Infrastructure/ReplyClassifier.h"

#include <cstdint>
#include <functional>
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
        : method_(std::move(method)), url_(std::move(url)), upload_(std::move(upload)), transport_(transport) {}
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    const std::string& method() const { return method_; }
    const std::string& url() const { return url_; }
    // The raw upload bytes; absent for a request without an upload (GET).
    const std::optional<std::string>& upload() const { return upload_; }

    // Sets a header, replacing one of the same name (names compared without case);
    // new names keep the order in which they were first set. CR, LF and NUL are
    // dropped from names and values.
    void SetRequestHeader(std::string_view name, std::string value);
    // The same as SetRequestHeader for each of the block's headers, in order; the
    // block is held rather than copied (see Platform/Http/RequestHeaders.h).
    void SetSharedHeaders(SharedHeadersPtr block) { headers_.SetShared(std::move(block)); }
    // A block of headers for SetSharedHeaders, cleaned as SetRequestHeader cleans.
    static SharedHeadersPtr ShareHeaders(HeaderList headers);
    std::optional<std::string_view> GetRequestHeader(std::string_view name) const { return headers_.Find(name); }
    const HeaderList& headers() const { return headers_.All(); }
    // The block and the request's own headers, for transports.
    const Platform::Http::RequestHeaders& headerParts() const { return headers_; }

    // Seconds; 0 means no time-out.
    int timeout = 0;

    // Starts the one transfer of this request; the operation completes once the
    // outcome below is filled. A second call returns the first operation.
    Platform::Engine::AsyncOperationPtr Send();
    bool isSent() const { return operation_ != nullptr; }
    bool isDone() const { return operation_ && operation_->isDone(); }

    // The outcome, valid once the operation is done.
    TransportResult result() const { return Collected().result_; }
    std::int64_t responseCode() const { return Collected().responseCode_; }
    const std::string& error() const { return Collected().error_; }
    const std::string& downloadText() const { return Collected().download_; }
    TransferOutcome Outcome() const {
        const Request& r = Collected();
        return {r.result_, r.responseCode_, r.error_, std::string_view(r.download_)};
    }

    // For transports: records the outcome. Call before completing the operation.
    void SetOutcome(TransportResult result, std::int64_t responseCode, std::string error, std::string body) {
        result_ = result;
        responseCode_ = responseCode;
        error_ = std::move(error);
        download_ = std::move(body);
    }
    // For transports whose operation completes by itself: `collect` is called once,
    // on the first read after the operation is done, to record the outcome.
    void SetOutcomeSource(std::function<void(Request&)> collect) { collect_ = std::move(collect); }

private:
    std::string method_;
    std::string url_;
    std::optional<std::string> upload_;
    Platform::Http::RequestHeaders headers_;
    IHttpTransport* transport_;
    Platform::Engine::AsyncOperationPtr operation_;
    TransportResult result_ = TransportResult::InProgress;
    std::int64_t responseCode_ = 0;
    std::string error_;
    std::string download_;
    mutable std::function<void(Request&)> collect_;

    const Request& Collected() const {
        if (collect_ && operation_ && operation_->isDone()) {
            auto collect = std::move(collect_);
            collect_ = nullptr;
            collect(const_cast<Request&>(*this));
        }
        return *this;
    }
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
