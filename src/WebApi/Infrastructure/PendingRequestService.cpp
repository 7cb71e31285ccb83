#include "WebApi/Infrastructure/PendingRequestService.h"

#include "Platform/Crypto/Crypto.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace Palquin::WebApi::Infrastructure {

using Domain::PendingRequests::PendingRequest;
using Domain::PendingRequests::RequestMethod;

namespace {

bool Usable(const PendingRequest& r) {
    return (r.method == RequestMethod::Get || r.method == RequestMethod::Post) && r.url && !r.url->empty() &&
           r.id && !r.id->empty();
}

}  // namespace

PendingRequestService::PendingRequestService(IHttpRequest& httpRequest, IPendingRequestStore& repository,
                                             IHttpResponseHandler& httpResponseHandler)
    : _httpRequest(httpRequest), _httpResponseHandler(httpResponseHandler), _repository(repository) {
    auto stored = _repository.GetAll();
    if (stored.ok() && stored->size() == 1 && Usable(stored->front())) {
        pendingRequest_ = std::move(stored->front());
    } else if (!stored.ok() || !stored->empty()) {
        Log("stored pending requests are unusable; clearing them");
        // When the rows cannot be deleted they stay on disk, but the slot starts
        // empty either way; the next start tries again.
        (void)_repository.DeleteAll();
    }
}

std::string PendingRequestService::NewId() {
    // Bytes of the cryptographic generator (seeded by the system), drawn 256 ids at a
    // time: a draw costs the same fixed setup whatever its size.
    constexpr std::size_t kIdBytes = 16, kIdsPerDraw = 256;
    thread_local Platform::Crypto::Bytes pool;
    thread_local std::size_t used = 0;
    if (used + kIdBytes > pool.size()) {
        pool = Platform::Crypto::RandomBytes(kIdBytes * kIdsPerDraw);
        used = 0;
    }
    std::uint8_t* bytes = pool.data() + used;
    used += kIdBytes;
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char hex[] = "0123456789abcdef";
    char text[36];
    char* out = text;
    for (std::size_t i = 0; i < kIdBytes; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) *out++ = '-';
        *out++ = hex[bytes[i] >> 4];
        *out++ = hex[bytes[i] & 0x0F];
    }
    std::fill_n(bytes, kIdBytes, std::uint8_t{0});  // handed out once
    return std::string(text, sizeof text);
}

void PendingRequestService::Store(Request& request) {
    if (pendingRequest_) throw std::logic_error("There's already an unproccessed request.");
    // The method is checked before anything is held, so a refused request
    // leaves the slot as it was.
    PendingRequest held;
    if (request.method() == "GET") {
        held.method = RequestMethod::Get;
    } else if (request.method() == "POST") {
        held.method = RequestMethod::Post;
        held.postData = request.upload().value_or(std::string());
    } else {
        throw std::invalid_argument("Unknown request method");
    }
    held.url = request.url();
    held.id = NewId();
    request.SetRequestHeader("RequestId", *held.id);
    request.SetRequestHeader("IsRetry", "false");
    pendingRequest_ = std::move(held);
    if (!_repository.Insert(*pendingRequest_)) {
        // The disk refused the row: the request is still held for this run (and
        // still sent); only a restart in between would lose it.
        Log("could not store the pending request");
    }
    Log("stored");
}

void PendingRequestService::Delete() {
    if (!pendingRequest_) throw std::logic_error("No pending request, can not delete.");
    PendingRequest held = std::move(*pendingRequest_);
    pendingRequest_.reset();
    if (!(held.entityId ? _repository.Delete(held) : _repository.DeleteAll())) {
        // A row left behind is found at the next start and replayed once more
        // with the same "RequestId", which the server recognises.
        Log("could not delete the stored pending request");
    }
    Log("deleted");
}

bool PendingRequestService::DeleteIfRequestSucceeded(const Request& request) {
    // Only the network-level failure and the status decide here; both are known
    // from the transport without reading the body.
    if (request.result() == TransportResult::ConnectionError || request.responseCode() == 503) {
        Log("kept for a later replay");
        return false;
    }
    // The slot may have been cleared or refilled while this request was in flight
    // (login screen, another replay); then it is not this request's to empty.
    auto requestId = request.GetRequestHeader("RequestId");
    if (!pendingRequest_ || !requestId || !pendingRequest_->id || *requestId != *pendingRequest_->id) return false;
    Delete();
    return true;
}

void PendingRequestService::ClearCache() {
    if (pendingRequest_) Delete();
}

RequestPtr PendingRequestService::Restore() {
    if (!pendingRequest_) return nullptr;
    const PendingRequest& held = *pendingRequest_;
    RequestPtr request = held.method == RequestMethod::Get
                             ? _httpRequest.Get(*held.url, {})
                             : _httpRequest.Post(*held.url, std::string_view(held.postData.value_or(std::string())));
    request->SetRequestHeader("RequestId", *held.id);
    request->SetRequestHeader("IsRetry", "true");
    return request;
}

}  // namespace Palquin::WebApi::Infrastructure
