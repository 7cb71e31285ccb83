#include "Platform/Http/HttpClient.h"

#include "Platform/Text/Ascii.h"

#include "Platform/Engine/Runtime.h"
#include "Platform/Storage/DataFolder.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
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

std::string Trim(std::string_view s) {
    auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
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

}  // namespace

struct Transfer {
    CURL* easy = nullptr;
    WebRequestPtr request;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    int fd = -1;
    std::filesystem::path tempPath;
    std::string fileError;

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t total = size * count;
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
            request.body_.append(data, total);
        }
        return total;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t total = size * count;
        std::string_view line(data, total);
        WebRequest& request = *self->request;
        if (line.starts_with("HTTP/")) {
            // A new response starts (after a 100 Continue, say): forget the previous one's headers.
            request.responseHeaders_.clear();
            request.statusLine_ = Trim(line);
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            request.responseHeaders_.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        return total;
    }
};

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    std::vector<CURL*> idle;  // reset handles kept for reuse
    Engine::Subscription frameHook;
    std::string trustedPem;

    CURL* TakeHandle() {
        if (!idle.empty()) {
            CURL* easy = idle.back();
            idle.pop_back();
            return easy;
        }
        return curl_easy_init();
    }

    void ReturnHandle(CURL* easy) {
        curl_easy_reset(easy);
        if (idle.size() < 16) {
            idle.push_back(easy);
        } else {
            curl_easy_cleanup(easy);
        }
    }

    void Finish(Transfer& transfer, CURLcode code, std::string abortText = {});
    bool Configure(Transfer& transfer);
    void Abort(const WebRequest* request);
};

bool HttpClient::Impl::Configure(Transfer& t) {
    WebRequest& r = *t.request;
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_URL, r.url().c_str());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, r.isFileRequest() ? "file" : "http,https");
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
    if (r.timeout > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout) * 1000L);

    const std::string& method = r.method();
    if (r.uploadData()) {
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.uploadData()->size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.uploadData()->data());
        if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    // The caller's headers go out as given; curl's own defaults that the caller did
    // not ask for are removed, and so is "Expect: 100-continue".
    bool hasContentType = false, hasAccept = false, hasExpect = false;
    for (const auto& [name, value] : r.requestHeaders()) {
        hasContentType |= EqualsIgnoreCase(name, "Content-Type");
        hasAccept |= EqualsIgnoreCase(name, "Accept");
        hasExpect |= EqualsIgnoreCase(name, "Expect");
        // "Name;" is curl's way of sending a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t.headers = curl_slist_append(t.headers, line.c_str());
    }
    if (!hasContentType) t.headers = curl_slist_append(t.headers, "Content-Type:");
    if (!hasAccept) t.headers = curl_slist_append(t.headers, "Accept:");
    if (!hasExpect) t.headers = curl_slist_append(t.headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);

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

void HttpClient::Impl::Finish(Transfer& t, CURLcode code, std::string abortText) {
    WebRequest& r = *t.request;
    r.abort_ = nullptr;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.responseCode_ = status;

    if (!abortText.empty()) {
        r.result_ = WebRequestResult::ConnectionError;
        r.error_ = std::move(abortText);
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

    curl_slist_free_all(t.headers);
    t.headers = nullptr;
    r.Complete();
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    GlobalInit();
    impl_->multi = curl_multi_init();
    if (!impl_->multi) throw std::runtime_error("Could not start the HTTP client");
}

HttpClient::~HttpClient() {
    impl_->frameHook = {};
    for (auto& [easy, transfer] : impl_->running) {
        curl_multi_remove_handle(impl_->multi, easy);
        impl_->Finish(*transfer, CURLE_ABORTED_BY_CALLBACK, "Request aborted");
        curl_easy_cleanup(easy);
    }
    impl_->running.clear();
    for (CURL* easy : impl_->idle) curl_easy_cleanup(easy);
    curl_multi_cleanup(impl_->multi);
}

WebRequestPtr HttpClient::Send(WebRequestPtr request) {
    if (!request) throw std::invalid_argument("No request to send");
    if (request->sent_) throw std::logic_error("The request was already sent");
    request->sent_ = true;

    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->easy = impl_->TakeHandle();
    if (!transfer->easy) {
        request->result_ = WebRequestResult::ConnectionError;
        request->error_ = "Could not create a transfer";
        request->Complete();
        return request;
    }
    bool ready = impl_->Configure(*transfer);
    CURLMcode added = ready ? curl_multi_add_handle(impl_->multi, transfer->easy) : CURLM_OK;
    if (!ready || added != CURLM_OK) {
        if (!ready) {
            impl_->Finish(*transfer, CURLE_WRITE_ERROR);
        } else {
            impl_->Finish(*transfer, CURLE_FAILED_INIT, curl_multi_strerror(added));
        }
        impl_->ReturnHandle(transfer->easy);
        return request;
    }
    CURL* easy = transfer->easy;
    impl_->running.emplace(easy, std::move(transfer));
    // Finishing the transfer clears this, so it never outlives the client.
    request->abort_ = [impl = impl_.get(), raw = request.get()] { impl->Abort(raw); };
    return request;
}

void HttpClient::Abort(const WebRequestPtr& request) { impl_->Abort(request.get()); }

void HttpClient::Impl::Abort(const WebRequest* request) {
    for (auto it = running.begin(); it != running.end(); ++it) {
        if (it->second->request.get() == request) {
            curl_multi_remove_handle(multi, it->first);
            Finish(*it->second, CURLE_ABORTED_BY_CALLBACK, "Request aborted");
            ReturnHandle(it->first);
            running.erase(it);
            return;
        }
    }
}

void HttpClient::Poll(std::chrono::milliseconds wait) {
    if (impl_->running.empty()) return;
    if (wait.count() > 0) curl_multi_poll(impl_->multi, nullptr, 0, static_cast<int>(wait.count()), nullptr);
    int stillRunning = 0;
    curl_multi_perform(impl_->multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        CURLcode code = message->data.result;
        auto it = impl_->running.find(easy);
        if (it == impl_->running.end()) continue;
        auto transfer = std::move(it->second);
        impl_->running.erase(it);
        curl_multi_remove_handle(impl_->multi, easy);
        impl_->Finish(*transfer, code);
        impl_->ReturnHandle(easy);
    }
}

std::size_t HttpClient::activeTransfers() const { return impl_->running.size(); }

}  // namespace Palquin::Platform::Http

namespace Palquin::Platform::Http {

void HttpClient::SetTrustedCertificates(std::string pem) { impl_->trustedPem = std::move(pem); }

void HttpClient::AttachTo(Engine::Runtime& runtime) {
    impl_->frameHook = runtime.AddFrameHook(Engine::FramePhase::Input, [this] { Poll(); });
}

}  // namespace Palquin::Platform::Http
