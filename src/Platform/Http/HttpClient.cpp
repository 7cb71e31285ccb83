#include "Platform/Http/HttpClient.h"

#include "Platform/Text/Ascii.h"

#include "Platform/Engine/Runtime.h"
#include "Platform/Storage/DataFolder.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>
#include <stdexcept>
#include <vector>

namespace Palquin::Platform::Http {

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

using Text::EqualsIgnoreCase;

// The headers curl adds by itself unless the request sets them.
constexpr unsigned kContentType = 1, kAccept = 2, kExpect = 4;
unsigned NameBit(std::string_view name) {
    if (EqualsIgnoreCase(name, "Content-Type")) return kContentType;
    if (EqualsIgnoreCase(name, "Accept")) return kAccept;
    if (EqualsIgnoreCase(name, "Expect")) return kExpect;
    return 0;
}

// Failures in taking in what arrived, as opposed to failing to talk at all.
bool IsDataProcessingError(CURLcode code) {
    switch (code) {
        case CURLE_WRITE_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_FILESIZE_EXCEEDED:
        case CURLE_OUT_OF_MEMORY:
            return true;
        default:
            return false;
    }
}

// How long one poll may go on reading bodies that keep arriving (see Poll).
constexpr auto kReadingSlice = std::chrono::milliseconds(4);

}  // namespace

// What a handle was last configured for. A pooled handle whose profile matches the
// next request keeps every option but the per-request ones (URL, body, time-out,
// headers); any other handle is reset and configured from scratch.
struct Profile {
    bool fileRequest = false;
    std::string method;
    bool hasBody = false;
    std::uint64_t trustGeneration = 0;
    // Whether a handle set up for this profile suits the request, without copying its method.
    bool Fits(const WebRequest& r, std::uint64_t generation) const {
        return fileRequest == r.isFileRequest() && hasBody == r.uploadData().has_value() &&
               trustGeneration == generation && method == r.method();
    }
};

// One easy handle and the state its callbacks see. It stays with its handle in the
// pool, so the callback pointers are set once.
struct Transfer {
    CURL* easy = nullptr;
    WebRequestPtr request;
    Profile profile;
    bool configured = false;
    long timeoutMs = 0;
    // The header lines given to curl: our own list nodes over our own strings, so a
    // request that repeats most of the last one's headers (a new request id, the same
    // token) rewrites only the lines that changed, in place. The lines of a shared
    // block stand as long as the next request holds the same block.
    SharedHeadersPtr sentBlock;  // the block the lines were built from
    // The names of the request's own headers the next lines were built from, in order;
    // each one's value is read back from its line ("Name: value", or "Name;" when empty).
    std::vector<std::string> sentNames;
    std::size_t blockLines = 0;  // the first lines, made from sentBlock
    unsigned blockNames = 0;     // which of curl's default headers sentBlock sets (NameBit)
    std::vector<std::string> headerLines;
    std::vector<curl_slist> headerNodes;
    bool headersSet = false;
    bool added = false;  // handed to the multi handle for this request
    char errorBuffer[CURL_ERROR_SIZE] = {};
    int fd = -1;
    std::filesystem::path tempPath;
    std::string fileError;
    std::uint64_t* bodyBytes = nullptr;  // the client's count of body bytes taken in

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t total = size * count;
        *self->bodyBytes += total;
        WebRequest& request = *self->request;
        if (self->fd >= 0) {
            size_t done = 0;
            while (done < total) {
                ssize_t n = ::write(self->fd, data + done, total - done);
                if (n < 0) {
                    if (errno == EINTR) continue;
                    self->fileError = std::string("Could not write the download file: ") + std::strerror(errno);
                    return 0;  // makes curl end the transfer with a write error
                }
                done += static_cast<size_t>(n);
            }
        } else if (request.hasDownloadBuffer()) {
            if (request.streamBase_) return Stream(*self, data, total);
            request.body_.append(data, total);
        }
        return total;
    }

    // A followed body: appended within the room made for its announced length (a reader
    // on another thread may be reading the bytes before it), then published.
    static size_t Stream(Transfer& self, const char* data, size_t total) {
        WebRequest& request = *self.request;
        if (request.body_.size() + total > request.body_.capacity()) {
            self.fileError = "The body is longer than its announced length";
            return 0;
        }
        const bool first = request.body_.empty();
        request.body_.append(data, total);
        request.streamed_.store(request.body_.size(), std::memory_order_release);
        request.WakeBodyReader();
        if (first && request.onArrival_) {
            try {
                request.onArrival_();
            } catch (...) {
                // Nobody follows the body then; it is read once it is all in, as ever.
            }
        }
        return total;
    }

    // A body announced by its length is taken into room made once, instead of a buffer
    // grown (and copied) as it arrives; a length past kMostReserved gets that much.
    static constexpr std::string_view kLengthName = "Content-Length:";
    static constexpr std::size_t kMostReserved = std::size_t{32} << 20;
    static void ReserveBody(WebRequest& request, std::string_view line) {
        if (!Text::EqualsIgnoreCase(line.substr(0, kLengthName.size()), kLengthName)) return;
        if (!request.hasDownloadBuffer() || !request.body_.empty()) return;
        std::size_t length = 0;
        for (char c : line.substr(kLengthName.size())) {
            if (c == ' ' || c == '\t') continue;
            if (c < '0' || c > '9') break;
            length = std::min(kMostReserved, length * 10 + static_cast<std::size_t>(c - '0'));
        }
        request.body_.reserve(length);
        // Followed when long enough, and only within room made for all of it.
        const bool followed = request.followFrom_ > 0 && length >= request.followFrom_ && length < kMostReserved;
        request.streamBase_ = followed ? request.body_.data() : nullptr;
    }

    // Most lines are headers nobody keeps (the Web API reads none): they cost a test and
    // a return; the request takes in the others.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        const size_t total = size * count;
        const std::string_view line(data, total);
        WebRequest& request = *static_cast<Transfer*>(user)->request;
        if (line.starts_with("HTTP/")) request.TakeStatusLine(line);
        else if (request.keepResponseHeaders_) request.TakeHeaderLine(line);
        if (total > kLengthName.size() && (data[0] == 'C' || data[0] == 'c')) ReserveBody(request, line);
        return total;
    }
};

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> running;  // a few at a time: searched in order
    std::vector<std::unique_ptr<Transfer>> idle;  // handles kept for reuse, most recent last
    Engine::Subscription frameHook;
    std::string trustedPem;
    std::uint64_t trustGeneration = 0;
    bool settled = false;  // no transfer added since the last poll moved everything on
    std::uint64_t bodyBytes = 0;  // body bytes taken in by every transfer so far

    static Profile ProfileOf(const WebRequest& r, std::uint64_t trustGeneration) {
        return Profile{r.isFileRequest(), r.method(), r.uploadData().has_value(), trustGeneration};
    }

    // A handle configured for the request's profile when one is idle, else any idle
    // one, else a new one. Null only when curl cannot make a handle.
    std::unique_ptr<Transfer> TakeTransfer(const WebRequest& request) {
        for (auto it = idle.rbegin(); it != idle.rend(); ++it) {
            if ((*it)->configured && (*it)->profile.Fits(request, trustGeneration)) {
                auto t = std::move(*it);
                idle.erase(std::next(it).base());
                return t;
            }
        }
        if (!idle.empty()) {
            auto t = std::move(idle.front());
            idle.erase(idle.begin());
            return t;
        }
        auto t = std::make_unique<Transfer>();
        t->bodyBytes = &bodyBytes;
        t->easy = curl_easy_init();
        if (!t->easy) return nullptr;
        return t;
    }

    void ReturnTransfer(std::unique_ptr<Transfer> t) {
        t->request.reset();
        t->added = false;
        t->fileError.clear();
        if (!t->tempPath.empty()) t->tempPath.clear();  // clearing a path is not free
        if (idle.size() < 16) {
            idle.push_back(std::move(t));
        } else {
            Discard(*t);
        }
    }

    static void Discard(Transfer& t) {
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    void Finish(Transfer& transfer, CURLcode code, std::string_view abortText = {});
    // False when the transfer cannot start: `refusal` then names a header the wire
    // cannot carry, or is empty when the download file could not be made.
    bool Configure(Transfer& transfer, std::string& refusal);
    void ConfigureFixed(Transfer& transfer, const Profile& profile);
    // False when a header cannot go on the wire; `refusal` then says which.
    bool SetHeaders(Transfer& transfer, std::string& refusal);
    void Abort(const WebRequest* request);
};

// Everything that is the same for every request of one profile.
void HttpClient::Impl::ConfigureFixed(Transfer& t, const Profile& profile) {
    CURL* e = t.easy;
    curl_easy_reset(e);
    t.headersSet = false;
    t.sentBlock.reset();
    t.sentNames.clear();
    t.blockLines = 0;
    t.blockNames = 0;
    t.timeoutMs = 0;
    t.profile = profile;
    t.configured = true;
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 1L);
    // A quarter megabyte a read instead of curl's 16 KB: one frame's poll then takes in
    // what a large reply (a long match history) has in the socket, instead of a slice
    // of it each frame, so the sender is not held to the frame rate.
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 262144L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, profile.fileRequest ? "file" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!trustedPem.empty()) {
        curl_blob blob{trustedPem.data(), trustedPem.size(), CURL_BLOB_COPY};
        curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
    }
    // Talk to the host itself: a proxy from the environment never sees our traffic.
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);

    // The method string lives in the profile, which outlives the handle's use of it.
    const std::string& method = t.profile.method;
    if (profile.hasBody) {
        if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
}

namespace {

// "Name: value", or "Name;", curl's way of sending a header with an empty value.
void WriteHeaderLine(std::string& line, const std::pair<std::string, std::string>& header) {
    const auto& [name, value] = header;
    line.assign(name);
    if (value.empty()) line.push_back(';');
    else line.append(": ").append(value);
}

// The value a line made by WriteHeaderLine for a header of this name carries.
std::string_view SentValue(const std::string& line, std::size_t nameSize) {
    return line.size() > nameSize + 1 ? std::string_view(line).substr(nameSize + 2) : std::string_view();
}

bool SameNames(const HeaderList& headers, const std::vector<std::string>& names) {
    if (headers.size() != names.size()) return false;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (headers[i].first != names[i]) return false;
    return true;
}

}  // namespace

// The caller's headers go out as given; curl's own defaults that the caller did not
// ask for are removed, and so is "Expect: 100-continue". Only the lines whose header
// differs from the one this handle last sent are rebuilt; a shared block is the same
// when it is the same object. Headers set in place (EditRequestHeaders) are checked
// here, where only what differs from the lines last sent needs it: the first one the
// wire cannot carry is named in `refusal`, and the handle builds all its lines anew next time.
bool HttpClient::Impl::SetHeaders(Transfer& t, std::string& refusal) {
    const WebRequest& request = *t.request;
    const RequestHeaders& wanted = request.requestHeaderParts();
    const SharedHeadersPtr& block = wanted.shared();
    const HeaderList& own = wanted.own();
    const bool sameBlock = t.headersSet && block == t.sentBlock;
    if (sameBlock && SameNames(own, t.sentNames)) {
        // The usual case (the same token, a new request id): the same lines in the same
        // places, so only the values that changed are written, in place; curl reads the
        // list it already holds when the transfer starts. The names passed the check
        // when they went out, so only a changed value needs it, unless its builder
        // vouched for the values (EditCleanRequestHeaders).
        for (std::size_t i = 0; i < own.size(); ++i) {
            const std::string& value = own[i].second;
            std::string& line = t.headerLines[t.blockLines + i];
            const std::size_t nameSize = own[i].first.size();
            const std::string_view sent = SentValue(line, nameSize);
            if (value == sent) continue;
            if (request.headerValuesUnchecked_ && Text::HasLineBreakOrNul(value)) {
                t.headersSet = false;
                refusal = HeaderProblem(own[i].first, value);
                return false;
            }
            if (!value.empty() && !sent.empty()) {
                line.resize(nameSize + 2);  // "Name: " stands
                line.append(value);
            } else {
                WriteHeaderLine(line, own[i]);
            }
            t.headerNodes[t.blockLines + i].data = line.data();
        }
        return true;
    }
    if (request.headersUnchecked_) {
        if (std::string problem = wanted.Problem(); !problem.empty()) {
            t.headersSet = false;
            refusal = std::move(problem);
            return false;
        }
    }
    std::size_t count = 0;
    auto next = [&t, &count]() -> std::string& {
        if (count == t.headerLines.size()) t.headerLines.emplace_back();
        return t.headerLines[count++];
    };
    if (sameBlock) {
        count = t.blockLines;  // the block's lines stand
    } else {
        t.blockNames = 0;
        if (block)
            for (const auto& header : block->list()) {
                t.blockNames |= NameBit(header.first);
                WriteHeaderLine(next(), header);
            }
        t.blockLines = count;
    }
    unsigned names = t.blockNames;
    for (const auto& header : own) {
        names |= NameBit(header.first);
        WriteHeaderLine(next(), header);
    }
    if (!(names & kContentType)) next() = "Content-Type:";
    if (!(names & kAccept)) next() = "Accept:";
    if (!(names & kExpect)) next() = "Expect:";
    t.headerLines.resize(count);
    t.headerNodes.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        t.headerNodes[i].data = t.headerLines[i].data();
        t.headerNodes[i].next = i + 1 < count ? &t.headerNodes[i + 1] : nullptr;
    }
    t.sentBlock = block;
    t.sentNames.resize(own.size());
    for (std::size_t i = 0; i < own.size(); ++i) t.sentNames[i] = own[i].first;
    t.headersSet = true;
    curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, count ? t.headerNodes.data() : nullptr);
    return true;
}

bool HttpClient::Impl::Configure(Transfer& t, std::string& refusal) {
    WebRequest& r = *t.request;
    CURL* e = t.easy;
    if (!t.configured || !t.profile.Fits(r, trustGeneration)) ConfigureFixed(t, ProfileOf(r, trustGeneration));
    t.errorBuffer[0] = '\0';
    curl_easy_setopt(e, CURLOPT_URL, r.url().c_str());
    const long timeoutMs = r.timeout > 0 ? static_cast<long>(r.timeout) * 1000L : 0L;
    if (timeoutMs != t.timeoutMs) {
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
        t.timeoutMs = timeoutMs;
    }
    if (r.uploadData()) {
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.uploadData()->size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.uploadData()->data());
    }
    if (!SetHeaders(t, refusal)) return false;

    if (r.downloadFile()) {
        const auto& target = *r.downloadFile();
        t.tempPath = target;
        t.tempPath += ".part-" + Storage::TemporaryNameSuffix();
        t.fd = ::open(t.tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (t.fd < 0) {
            t.fileError = std::string("Could not create the download file: ") + std::strerror(errno);
            return false;
        }
    }
    return true;
}

void HttpClient::Impl::Finish(Transfer& t, CURLcode code, std::string_view abortText) {
    WebRequest& r = *t.request;
    r.abort_ = nullptr;
    r.abortClient_ = nullptr;
    // Read from the final response's status line as it came (0 when none came), so no
    // question to curl is needed, and a handle that never started this request cannot
    // report its last one's status.
    if (!t.added) r.responseCode_ = 0;
    const long status = r.responseCode_;

    if (!abortText.empty()) {
        r.result_ = WebRequestResult::ConnectionError;
        r.error_.assign(abortText);
    } else if (code == CURLE_OK) {
        if (r.isFileRequest() || (status >= 200 && status <= 299)) {
            r.result_ = WebRequestResult::Success;
        } else {
            r.result_ = WebRequestResult::ProtocolError;
            r.error_ = r.statusLine_.empty() ? "HTTP/1.1 " + std::to_string(status) : r.statusLine_;
        }
    } else {
        r.result_ = IsDataProcessingError(code) ? WebRequestResult::DataProcessingError
                                                : WebRequestResult::ConnectionError;
        if (!t.fileError.empty()) {
            r.error_ = t.fileError;
        } else {
            r.error_ = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(code));
        }
    }

    if (t.fd >= 0) {
        bool keep = r.result_ == WebRequestResult::Success;
        if (keep && ::fsync(t.fd) != 0) keep = false;
        ::close(t.fd);
        t.fd = -1;
        std::error_code ec;
        if (keep) {
            std::filesystem::rename(t.tempPath, *r.downloadFile(), ec);
            if (ec) {
                r.result_ = WebRequestResult::DataProcessingError;
                r.error_ = "Could not move the download file into place: " + ec.message();
            }
        } else if (r.result_ == WebRequestResult::Success) {
            r.result_ = WebRequestResult::DataProcessingError;
            r.error_ = "Could not flush the download file";
        }
        if (!keep || ec) std::filesystem::remove(t.tempPath, ec);
    }

    r.EndBody();
    r.Complete();
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    GlobalInit();
    impl_->multi = curl_multi_init();
    if (!impl_->multi) throw std::runtime_error("Could not start the HTTP client");
}

HttpClient::~HttpClient() {
    impl_->frameHook = {};
    for (auto& transfer : impl_->running) {
        curl_multi_remove_handle(impl_->multi, transfer->easy);
        impl_->Finish(*transfer, CURLE_ABORTED_BY_CALLBACK, "Request aborted");
        Impl::Discard(*transfer);
    }
    impl_->running.clear();
    for (auto& transfer : impl_->idle) Impl::Discard(*transfer);
    curl_multi_cleanup(impl_->multi);
}

WebRequestPtr HttpClient::Send(WebRequestPtr request) {
    if (!request) throw std::invalid_argument("No request to send");
    if (request->sent_) throw std::logic_error("The request was already sent");
    request->sent_ = true;

    auto transfer = impl_->TakeTransfer(*request);
    if (!transfer) {
        request->result_ = WebRequestResult::ConnectionError;
        request->error_ = "Could not create a transfer";
        request->EndBody();
        request->Complete();
        return request;
    }
    transfer->request = request;
    std::string refusal;
    bool ready = impl_->Configure(*transfer, refusal);
    CURLMcode added = ready ? curl_multi_add_handle(impl_->multi, transfer->easy) : CURLM_OK;
    if (!ready || added != CURLM_OK) {
        if (!refusal.empty()) {
            // A header that cannot go on the wire: refused as SetRequestHeader would refuse it.
            impl_->Finish(*transfer, CURLE_FAILED_INIT, refusal);
        } else if (!ready) {
            impl_->Finish(*transfer, CURLE_WRITE_ERROR);
        } else {
            impl_->Finish(*transfer, CURLE_FAILED_INIT, curl_multi_strerror(added));
        }
        impl_->ReturnTransfer(std::move(transfer));
        return request;
    }
    transfer->added = true;
    impl_->running.push_back(std::move(transfer));
    // Finishing the transfer clears this, so it never outlives the client.
    request->abortClient_ = impl_.get();
    request->abort_ = [](void* impl, WebRequest& raw) { static_cast<Impl*>(impl)->Abort(&raw); };
    // The request leaves now, not at the next frame's poll: a round trip then costs one
    // frame, not two. A new connection's first step only starts connecting; the second
    // finds a near peer's connection made and sends. Only curl's own callbacks run here
    // (they fill in bodies); whatever finished is handed out by the next Poll.
    int stillRunning = 0;
    curl_multi_perform(impl_->multi, &stillRunning);
    curl_multi_perform(impl_->multi, &stillRunning);
    impl_->settled = false;
    return request;
}

void HttpClient::Abort(const WebRequestPtr& request) { impl_->Abort(request.get()); }

void HttpClient::Impl::Abort(const WebRequest* request) {
    for (auto it = running.begin(); it != running.end(); ++it) {
        if ((*it)->request.get() == request) {
            curl_multi_remove_handle(multi, (*it)->easy);
            auto transfer = std::move(*it);
            running.erase(it);
            Finish(*transfer, CURLE_ABORTED_BY_CALLBACK, "Request aborted");
            ReturnTransfer(std::move(transfer));
            return;
        }
    }
}

void HttpClient::Poll(std::chrono::milliseconds wait) {
    if (impl_->running.empty()) return;
    int stillRunning = static_cast<int>(impl_->running.size());
    const std::uint64_t bodyBytesBefore = impl_->bodyBytes;
    // Moves on what is ready first (a transfer just added starts at once), then waits
    // for the sockets only if something is still under way. A waiting poll that follows
    // another with no transfer added in between goes straight to the wait: the last
    // one ended by moving everything on, and the wait returns at once if a socket is ready.
    if (wait.count() == 0 || !impl_->settled) curl_multi_perform(impl_->multi, &stillRunning);
    if (wait.count() > 0 && stillRunning > 0) {
        curl_multi_poll(impl_->multi, nullptr, 0, static_cast<int>(wait.count()), nullptr);
        curl_multi_perform(impl_->multi, &stillRunning);
    }
    // A long body comes in faster than one read a frame takes it: curl reads what the
    // socket holds (its buffer, a megabyte or two), and the peer refills it only once
    // that is read. While a body keeps arriving, this poll goes on reading for a slice
    // of the frame, each read waiting at most a millisecond for more, so a reply of
    // megabytes is taken in within a frame or two instead of a frame per socket buffer.
    if (stillRunning > 0 && impl_->bodyBytes != bodyBytesBefore) {
        const auto sliceEnd = std::chrono::steady_clock::now() + kReadingSlice;
        std::uint64_t before = 0;
        do {
            before = impl_->bodyBytes;
            curl_multi_poll(impl_->multi, nullptr, 0, 1, nullptr);
            curl_multi_perform(impl_->multi, &stillRunning);
        } while (stillRunning > 0 && impl_->bodyBytes != before && std::chrono::steady_clock::now() < sliceEnd);
    }
    impl_->settled = true;
    // curl tells how many messages are left after each one it hands out, so the loop
    // ends with the last without asking again (removing a handle only drops messages).
    int queued = 1;
    while (queued > 0) {
        CURLMsg* message = curl_multi_info_read(impl_->multi, &queued);
        if (!message) break;
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        CURLcode code = message->data.result;
        auto it = std::find_if(impl_->running.begin(), impl_->running.end(),
                               [easy](const auto& t) { return t->easy == easy; });
        if (it == impl_->running.end()) continue;
        auto transfer = std::move(*it);
        impl_->running.erase(it);
        curl_multi_remove_handle(impl_->multi, easy);
        impl_->Finish(*transfer, code);
        impl_->ReturnTransfer(std::move(transfer));
    }
}

std::size_t HttpClient::activeTransfers() const { return impl_->running.size(); }

}  // namespace Palquin::Platform::Http

namespace Palquin::Platform::Http {

void HttpClient::SetTrustedCertificates(std::string pem) {
    impl_->trustedPem = std::move(pem);
    ++impl_->trustGeneration;  // pooled handles were set up with the old roots
}

void HttpClient::AttachTo(Engine::Runtime& runtime) {
    impl_->frameHook = runtime.AddFrameHook(Engine::FramePhase::Input, [this] { Poll(); });
}

}  // namespace Palquin::Platform::Http
