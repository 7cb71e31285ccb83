#pragma once

// One HTTP transfer: what to send, and after it finished, what came back.
//
//   auto request = WebRequest::Post(url, " ");
//   request->SetRequestHeader("Content-type", "application/json; charset=UTF-8");
//   request->timeout = 15;
//   client.Send(request);      // starts it; the frame loop advances it
//   co_await request;          // inside a Routine: resumes once it is done
//   if (request->result() == WebRequestResult::Success) Use(request->downloadedData());
//
// A request is built, sent once and then only read. Main thread only: the
// client completes it from Poll(), so its results are plain fields. The one
// exception is a followed body (FollowBody), which one other thread may read while
// it arrives.

#include "Platform/Engine/AsyncOperation.h"
#include "Platform/Http/RequestHeaders.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Palquin::Platform::Http {

// The transfer's outcome.
enum class WebRequestResult {
    InProgress,
    Success,
    ConnectionError,      // no HTTP exchange: name lookup, connection or time-out failed
    ProtocolError,        // the server answered with a status outside 200..299 (3xx included)
    DataProcessingError,  // the received data could not be taken in (truncated body, download file failed)
};

class WebRequest : public Engine::AsyncOperation {
public:
    WebRequest(std::string method, std::string url);
    // The same for a builder that hands over a literal method and its own URL.
    WebRequest(const char* method, std::string&& url) : method_(method), url_(std::move(url)) {}

    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body);
    // A GET of a packaged read-only file; the only requests allowed to read the local disk.
    static std::shared_ptr<WebRequest> GetFile(const std::filesystem::path& path);

    const std::string& method() const { return method_; }
    const std::string& url() const { return url_; }
    bool isFileRequest() const { return fileRequest_; }

    // Replaces a header of the same name (ignoring case) where it stands, else appends;
    // headers go out in this order with the names as given. A name or value holding a
    // line break (or a name holding ':') is refused with std::invalid_argument, so an
    // outside value can never add headers of its own.
    void SetRequestHeader(std::string name, std::string value);
    // The same as SetRequestHeader for each of the block's headers, in order (and
    // refused the same way), but the block is held rather than copied.
    void SetSharedRequestHeaders(SharedHeadersPtr block);
    std::optional<std::string> GetRequestHeader(std::string_view name) const;
    const HeaderList& requestHeaders() const { return requestHeaders_.All(); }
    // The block and the request's own headers, as the client sends them.
    const RequestHeaders& requestHeaderParts() const { return requestHeaders_; }
    // The headers to change in place, for a builder that keeps its headers here from
    // the start. They are checked when the request is sent instead: one that cannot go
    // on the wire makes the client complete the request at once as a connection error
    // with the text SetRequestHeader would have thrown, and nothing leaves.
    RequestHeaders& EditRequestHeaders() {
        headersUnchecked_ = true;
        headerValuesUnchecked_ = true;
        return requestHeaders_;
    }
    // The same, for a builder that drops CR, LF and NUL from every value it sets and
    // sets no block with a problem: the names are still checked when the request is
    // sent, the values need no second look.
    RequestHeaders& EditCleanRequestHeaders() {
        headersUnchecked_ = true;
        return requestHeaders_;
    }

    // Raw bytes sent as the body; absent means no body.
    void SetUploadData(std::string bytes) { upload_ = std::move(bytes); }
    const std::optional<std::string>& uploadData() const { return upload_; }

    // The body is kept in memory unless this is turned off or a file is set.
    void SetDownloadBuffer(bool keep) { keepBody_ = keep; }
    bool hasDownloadBuffer() const { return keepBody_ && !downloadFile_; }
    // Streams the body into this file: written under a temporary name in the same
    // folder and renamed into place only when the whole transfer succeeded.
    void SetDownloadFile(std::filesystem::path path) { downloadFile_ = std::move(path); }
    const std::optional<std::filesystem::path>& downloadFile() const { return downloadFile_; }

    // Lets one other thread read a long body while it arrives (a reply of megabytes
    // scanned as it comes in, not after): for a body announced at `minimum` bytes or
    // more, `onArrival` runs (main thread, inside the client's poll) when its first
    // bytes are in, and from then on WaitForBody hands the other thread what is in so
    // far. Room for the announced length is made once and never moves: a body that
    // grows past its announced length fails the transfer. Set before sending; a body
    // with no length (or one over the room the client makes) is never followed.
    void FollowBody(std::size_t minimum, std::function<void()> onArrival) {
        followFrom_ = minimum;
        onArrival_ = std::move(onArrival);
    }
    struct BodySoFar {
        std::string_view bytes;  // the whole body once ended
        bool ended = false;
    };
    // The reading thread's one call: blocks until more than `had` bytes are in, the
    // transfer ended or `stop` is set (then WakeBodyReader wakes it).
    BodySoFar WaitForBody(std::size_t had, const std::atomic<bool>& stop) const;
    void WakeBodyReader();
    // No more bytes come: the client calls it as the transfer ends, RecordOutcome too,
    // and whoever awaited the request may call it again (once more is nothing).
    void EndBody();

    // The response's header lines are kept for responseHeaders() unless this is turned
    // off (for callers that read none); the status line of a status outside 2xx is
    // kept either way, for the error.
    void KeepResponseHeaders(bool keep) { keepResponseHeaders_ = keep; }

    // Whole seconds for the entire transfer; 0 waits forever.
    int timeout = 0;

    // Results; meaningful once isDone().
    WebRequestResult result() const { return result_; }
    long responseCode() const { return responseCode_; }  // 0 when no HTTP answer came
    const HeaderList& responseHeaders() const;
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    const std::string& downloadedData() const { return body_; }  // empty without a download buffer
    // Hands the body over to the caller; downloadedData() is empty afterwards.
    std::string TakeDownloadedData() { return std::move(body_); }
    const std::string& error() const { return error_; }          // empty on success
    bool isSent() const { return sent_; }

    // For whoever moves a request by other means than the client (a scripted transport):
    // records the outcome in place of one the client would find. Does not complete it.
    void RecordOutcome(WebRequestResult result, long responseCode, std::string error, std::string body) {
        result_ = result;
        responseCode_ = responseCode;
        error_ = std::move(error);
        body_ = std::move(body);
        EndBody();
    }

protected:
    // The last task awaiting it went away: the client ends the transfer as a
    // connection error "Request aborted" (see AsyncOperation.h for shared ones).
    void Abandoned() override;

private:
    friend class HttpClient;
    friend struct Transfer;

    // For the client, as the response's lines arrive: the status line of a new response
    // (after a 100 Continue, say: the previous one's headers are dropped), and a header
    // line, kept when headers are kept.
    void TakeStatusLine(std::string_view line);
    void TakeHeaderLine(std::string_view line);

    std::string method_;
    std::string url_;
    bool fileRequest_ = false;
    RequestHeaders requestHeaders_;
    bool headersUnchecked_ = false;  // changed through EditRequestHeaders since the last check
    bool headerValuesUnchecked_ = false;  // and the values too (not through EditCleanRequestHeaders only)
    std::optional<std::string> upload_;
    bool keepBody_ = true;
    bool keepResponseHeaders_ = true;
    std::optional<std::filesystem::path> downloadFile_;

    bool sent_ = false;
    // Set by the client while the transfer runs.
    void (*abort_)(void* client, WebRequest& request) = nullptr;
    void* abortClient_ = nullptr;
    WebRequestResult result_ = WebRequestResult::InProgress;
    long responseCode_ = 0;
    // The header lines of the final response as they came; split into pairs on the
    // first read, since most callers never read them.
    std::string rawResponseHeaders_;
    mutable HeaderList responseHeaders_;
    mutable bool responseHeadersSplit_ = false;
    std::string statusLine_;  // the final status line when its status is outside 2xx
    std::string body_;
    std::string error_;

    // A followed body (FollowBody): the bytes before `streamed_` at `streamBase_` are
    // in and never change; `bodyTick_` moves on each change a reader waits for.
    std::size_t followFrom_ = 0;
    std::function<void()> onArrival_;
    const char* streamBase_ = nullptr;  // set, with the room, before the first byte is published
    std::atomic<std::size_t> streamed_{0};
    std::atomic<bool> bodyEnded_{false};
    std::atomic<std::uint32_t> bodyTick_{0};
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

}  // namespace Palquin::Platform::Http
