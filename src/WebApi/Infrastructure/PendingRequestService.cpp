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

constexpr std::size_t kIdLength = 36;

// Writes a new identifier's kIdLength characters at `out`.
void WriteNewId(char* out) {
    // Bytes of the cryptographic generator (seeded by the system), drawn 256 ids at a
    // time: a draw costs the same fixed setup whatever its size.
    // The pool is plain bytes, so reaching it needs no per-thread set-up check.
    constexpr std::size_t kIdBytes = 16, kIdsPerDraw = 256;
    thread_local std::uint8_t pool[kIdBytes * kIdsPerDraw];
    thread_local std::size_t used = sizeof pool;
    if (used + kIdBytes > sizeof pool) {
        Platform::Crypto::Bytes fresh = Platform::Crypto::RandomBytes(sizeof pool);
        std::copy(fresh.begin(), fresh.end(), pool);
        Platform::Crypto::Cleanse(fresh);  // no copy left behind
        used = 0;
    }
    std::uint8_t* bytes = pool + used;
    used += kIdBytes;
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char hex[] = "0123456789abcdef";
    // Kept a loop: it runs once per request, and its unrolled form is several times
    // the code to fetch.
#pragma GCC unroll 1
    for (std::size_t i = 0; i < kIdBytes; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) *out++ = '-';
        *out++ = hex[bytes[i] >> 4];
        *out++ = hex[bytes[i] & 0x0F];
    }
    std::fill_n(bytes, kIdBytes, std::uint8_t{0});  // handed out once
}

// Sets an optional text, reusing the room it already has (by the append the URL
// was just built with, rather than one more routine of the string class).
void Assign(std::optional<std::string>& to, std::string_view text) {
    if (to) {
        to->clear();
        to->append(text);
    } else {
        to.emplace(text);
    }
}

}  // namespace

PendingRequestService::PendingRequestService(IHttpRequest& httpRequest, IPendingRequestStore& repository,
                                             IHttpResponseHandler& httpResponseHandler)
    : _httpRequest(httpRequest), _httpResponseHandler(httpResponseHandler), _repository(repository) {
    auto stored = _repository.GetAll();
    if (stored.ok() && stored->size() == 1 && Usable(stored->front())) {
        row_ = std::move(stored->front());
        held_ = true;
    } else if (!stored.ok() || !stored->empty()) {
        Log("stored pending requests are unusable; clearing them");
        // When the rows cannot be deleted they stay on disk, but the slot starts
        // empty either way; the next start tries again.
        (void)_repository.DeleteAll();
    }
}

std::string PendingRequestService::NewId() {
    std::string id(kIdLength, '-');
    WriteNewId(id.data());
    return id;
}

void PendingRequestService::Store(Request& request) {
    if (held_) throw std::logic_error("There's already an unproccessed request.");
    // The method is checked before anything is held, so a refused request
    // leaves the slot as it was.
    const std::string& method = request.method();
    const bool post = method == "POST";
    if (!post && method != "GET") throw std::invalid_argument("Unknown request method");
    // The row is written over the last one's texts; it counts as held only once the
    // request carries its headers, so a failure on the way leaves the slot empty.
    PendingRequest& row = row_;
    row.entityId.reset();  // a new row for the repository
    row.method = post ? RequestMethod::Post : RequestMethod::Get;
    if (post) Assign(row.postData, request.upload() ? std::string_view(*request.upload()) : std::string_view());
    else row.postData.reset();
    Assign(row.url, request.url());
    std::string& id = row.id ? *row.id : row.id.emplace();
    id.resize(kIdLength);
    WriteNewId(id.data());
    // Both values are made here, so they need no cleaning.
    request.SetCleanRequestHeader("RequestId", id);
    request.SetCleanRequestHeader("IsRetry", "false");
    held_ = true;
    inFlight_ = true;
    if (!_repository.Insert(row)) {
        // The disk refused the row: the request is still held for this run (and
        // still sent); only a restart in between would lose it.
        Log("could not store the pending request");
    }
    Log("stored");
}

void PendingRequestService::Delete() {
    if (!held_) throw std::logic_error("No pending request, can not delete.");
    held_ = false;  // empty from here on, whatever the disk says
    inFlight_ = false;
    if (!(row_.entityId ? _repository.Delete(row_) : _repository.DeleteAll())) {
        // A row left behind is found at the next start and replayed once more
        // with the same "RequestId", which the server recognises.
        Log("could not delete the stored pending request");
    }
    row_.postData.reset();  // a body is not kept past its request
    Log("deleted");
}

bool PendingRequestService::DeleteIfRequestSucceeded(const Request& request) {
    // The slot may have been cleared or refilled while this request was in flight
    // (login screen, another replay); then it is not this request's to settle.
    auto requestId = request.GetRequestHeader("RequestId");
    const bool mine = held_ && requestId && row_.id && *requestId == *row_.id;
    // Only the network-level failure and the status decide here; both are known
    // from the transport without reading the body.
    if (request.result() == TransportResult::ConnectionError || request.responseCode() == 503) {
        if (mine) inFlight_ = false;  // failed: the next replayed operation replays it first
        Log("kept for a later replay");
        return false;
    }
    if (!mine) return false;
    answered_.Raise(request);
    if (!held_) return false;  // a handler emptied it already
    Delete();
    return true;
}

void PendingRequestService::ClearCache() {
    if (held_) Delete();
}

RequestPtr PendingRequestService::Restore() {
    if (!held_) return nullptr;
    const PendingRequest& held = row_;
    RequestPtr request = held.method == RequestMethod::Get
                             ? _httpRequest.Get(*held.url, {})
                             : _httpRequest.Post(*held.url, std::string_view(held.postData.value_or(std::string())));
    request->SetRequestHeader("RequestId", *held.id);
    request->SetRequestHeader("IsRetry", "true");
    inFlight_ = true;  // handed out to be sent; settled by DeleteIfRequestSucceeded
    return request;
}

}  // namespace Palquin::WebApi::Infrastructure
