#pragma once

// The base of every server area's client (GameApi, ShopApi, ...). Each operation
// is a lazy task of two steps. Step one makes the URL and the request (time-out
// and headers come from the request hook), keeps a replayed operation's request
// in the pending slot, and begins the transfer. Step two clears or keeps that
// slot, classifies the reply and invokes the callback exactly once. The task
// stays idle, building and sending nothing, until its caller advances it the
// first time.
//
//   class GameApi final : public IGameApi, private ApiClient {
//   public:
//       GameApi(IHttpRequest& r, IUrlService& u, const IJsonService& j, IHttpResponseHandler& h,
//               IPendingRequestService& p) : ApiClient(r, u, h, &j, &p) {}
//
//       Routine GetGame(std::int64_t gameId, ApiCallback<GameApiOutput> callback) override {
//           return Get<GameApiOutput>("TurnBasedGames/GetGame", {"gameId", gameId},
//                                     Replayed::No, std::move(callback));
//       }
//       Routine SelectCategory(std::int64_t gameId, std::int32_t categoryId, ApiCallback<> callback) override {
//           return Post("TurnBasedGames/SelectCategory", SelectCategoryApiInput{gameId, categoryId},
//                       Replayed::Yes, std::move(callback));
//       }
//       Routine DeleteFinishedGames(ApiCallback<> callback) override {   // body: one space
//           return PostNone("TurnBasedGames/DeleteFinishedGames", Replayed::No, std::move(callback));
//       }
//   };
//
// An operation that must check its arguments first writes its own coroutine and
// awaits the helper, so the check runs (and throws) at the first advance:
//
//   Routine AddInformativeGame(AddInformativeGameApiInput input, ApiCallback<> callback) override {
//       if (TooLong(input.question)) throw std::invalid_argument("question max length is 300");
//       co_await Post("Contents/AddTriviaQuestion", std::move(input), Replayed::Yes, std::move(callback));
//   }
//
// Failures never throw: no network, time-out, HTTP error, unreadable body or a
// code other than Ok all reach the callback as flags of the response.
//
// A replayed operation that finds the slot holding an earlier request which
// failed (network or HTTP 503, or found there at start) replays that one first,
// once, with its own "RequestId" and "IsRetry" "true", and settles it; then its
// own request is rebuilt (so it carries the tokens that replay may have renewed)
// and stored and sent. When the held request fails again, the operation sends
// nothing and answers that failure's classification (its status and flags), so
// the player's retry tries again. A held request still in flight (an operation
// started outside the service runner) makes it answer a failure carrying
// "There's already an unproccessed request." without sending.
// A client keeps no per-call state, so several of its tasks may be in flight.
// Main thread only; the dependencies are owned by the composition root.

#include "Core/Json/IJsonService.h"
#include "Platform/Engine/BackgroundJob.h"
#include "Platform/Engine/Routine.h"
#include "WebApi/ApiCallback.h"
#include "WebApi/Infrastructure/HttpResponse.h"
#include "WebApi/Infrastructure/HttpResponseHandler.h"
#include "WebApi/Infrastructure/IHttpRequest.h"
#include "WebApi/Infrastructure/IPendingRequestService.h"
#include "WebApi/Infrastructure/IUrlService.h"
#include "WebApi/Infrastructure/LongArrayReply.h"
#include "WebApi/Infrastructure/LongBodyScan.h"
#include "WebApi/Infrastructure/QueryString.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Palquin::WebApi {

// Whether the operation keeps its request in the pending slot until answered.
enum class Replayed : bool { No = false, Yes = true };

// The text a query value is sent as: texts verbatim (the query encoder escapes
// them), numbers and enumerations in decimal, an absent optional as nothing.
inline std::string QueryText(std::string_view text) { return std::string(text); }
inline std::string QueryText(const char* text) { return text ? std::string(text) : std::string(); }
inline std::string QueryText(const std::optional<std::string>& text) { return text.value_or(std::string()); }
// One small digit loop serves every integer type, so all operations share its code.
inline std::string DecimalText(std::uint64_t magnitude, bool negative) {
    char buffer[21];  // 20 digits of the largest value, or a sign and 19
    char* const end = buffer + sizeof buffer;
    char* first = end;
    do {
        *--first = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) *--first = '-';
    return std::string(first, end);
}
template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
std::string QueryText(T value) {
    if constexpr (std::is_signed_v<T>) {
        // The magnitude in unsigned arithmetic, so the smallest value has one too.
        const auto wide = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
        return DecimalText(value < 0 ? 0 - wide : wide, value < 0);
    } else {
        return DecimalText(static_cast<std::uint64_t>(value), false);
    }
}
template <typename E>
    requires std::is_enum_v<E>
std::string QueryText(E value) {
    return QueryText(static_cast<std::underlying_type_t<E>>(value));
}
template <typename T>
std::string QueryText(const std::optional<T>& value) {
    return value ? QueryText(*value) : std::string();
}

// Replies at least this large are read into their models off the main thread (see
// ApiClient::DecodeAway): reading one takes a few milliseconds a megabyte. A model
// that declares a long array (LongArrayReply.h) has its elements read on several.
inline constexpr std::size_t kBackgroundDecodeBytes = std::size_t{1} << 20;

inline constexpr std::string_view SlotBusyMessage = "There's already an unproccessed request.";

// An operation's path. A string literal is kept as a view (literals outlive every
// task); any other text is copied, so the task never points at a caller's buffer.
// The copy lives on the heap: the usual literal path then moves and dies as two
// plain pointers.
class OperationPath {
public:
    template <std::size_t N>
    OperationPath(const char (&literal)[N]) : literal_(literal, N - 1) {}
    // Any other text (a std::string, a const char*) is copied.
    OperationPath(std::string text) : owned_(std::make_unique<std::string>(std::move(text))) {}
    template <typename T>
        requires std::is_same_v<std::remove_cvref_t<T>, const char*>
    OperationPath(T&& text) : OperationPath(std::string(text)) {}

    std::string_view view() const { return owned_ ? std::string_view(*owned_) : literal_; }

private:
    std::string_view literal_;
    std::unique_ptr<std::string> owned_;
};

namespace Detail {
// The most characters a query item given as a character array (a literal key,
// mostly) may have to be kept as it is; a longer one is held as a string.
inline constexpr std::size_t kKeptTextRoom = 22;
// A query item kept as given until the URL is built: a short character array (a
// literal, mostly; its characters are copied, since a task runs after the call that
// made it returned) or a number (an integer or an enumeration, not a character or
// a flag).
template <typename T>
inline constexpr bool IsQueryLiteral =
    std::is_array_v<std::remove_reference_t<T>> && std::rank_v<std::remove_reference_t<T>> == 1 &&
    std::is_same_v<std::remove_cv_t<std::remove_all_extents_t<std::remove_reference_t<T>>>, char> &&
    std::extent_v<std::remove_reference_t<T>> <= kKeptTextRoom + 1;
template <typename T>
inline constexpr bool IsQueryNumber = []() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_enum_v<U>) return true;
    else
        return std::is_integral_v<U> && !std::is_same_v<U, bool> && !std::is_same_v<U, char> &&
               !std::is_same_v<U, wchar_t> && !std::is_same_v<U, char8_t> && !std::is_same_v<U, char16_t> &&
               !std::is_same_v<U, char32_t>;
}();
template <typename T>
concept QueryItem = IsQueryLiteral<T> || IsQueryNumber<T> || std::is_constructible_v<std::string, T&&>;
}  // namespace Detail

// The flat query pairs of a GET (key, value, key, value, ...), written out when the
// URL is built. The usual few short literals and numbers are kept as they are given
// (a literal's characters copied in, a number as its value), so moving the pairs
// into a task copies a few words and no string exists before the first advance. Pairs with other texts keep the usual few strings in place; a
// list handed over as a vector is kept as it is.
//
//   QueryPairs{"gameId", gameId, "index", stepIndex}     // numbers in decimal
//   QueryPairs{"DisplayName", QueryText(name)}           // a text, escaped when written
class QueryPairs {
public:
    QueryPairs() = default;
    template <typename... Items>
        requires(sizeof...(Items) > 0 && (Detail::QueryItem<Items> && ...))
    QueryPairs(Items&&... items) {
        if constexpr (sizeof...(Items) <= kInPlace &&
                      ((Detail::IsQueryLiteral<Items> || Detail::IsQueryNumber<Items>) && ...)) {
            ((kept()[count_++] = KeptOf(items)), ...);
        } else if constexpr (sizeof...(Items) <= kInPlace) {
            mode_ = Mode::Texts;
            try {
                (Emplace(TextOf(std::forward<Items>(items))), ...);
            } catch (...) {
                Destroy();
                throw;
            }
        } else {
            std::vector<std::string> list;
            list.reserve(sizeof...(Items));
            (list.emplace_back(TextOf(std::forward<Items>(items))), ...);
            ::new (static_cast<void*>(storage_)) std::vector<std::string>(std::move(list));
            mode_ = Mode::List;
            count_ = sizeof...(Items);
        }
    }
    QueryPairs(std::vector<std::string> items) : mode_(Mode::List), count_(items.size()) {
        ::new (static_cast<void*>(storage_)) std::vector<std::string>(std::move(items));
    }
    QueryPairs(QueryPairs&& other) noexcept : mode_(other.mode_), count_(other.count_) {
        // Kept items are plain words; strings are moved one by one.
        if (mode_ == Mode::Kept) {
            std::memcpy(storage_, other.storage_, kInPlace * sizeof(KeptItem));
        } else {
            MoveTextsFrom(other);
        }
    }
    QueryPairs(const QueryPairs&) = delete;
    QueryPairs& operator=(const QueryPairs&) = delete;
    QueryPairs& operator=(QueryPairs&&) = delete;
    ~QueryPairs() {
        if (mode_ != Mode::Kept) Destroy();
    }

    // `url` with "?key=value&key=value" appended, each text escaped (see
    // AppendQuery); nothing is appended without pairs. An odd count throws
    // std::invalid_argument here, when the URL is built.
    std::string AppendTo(std::string url) const;

private:
    static constexpr std::size_t kInPlace = 4;
    // A literal (its characters and their count) or a number (`size` kNumber: its
    // magnitude and sign). The same size as a string, so kept items take no more room.
    struct KeptItem {
        std::uint64_t value;
        bool negative;
        std::uint8_t size;
        char text[Detail::kKeptTextRoom];
    };
    static constexpr std::uint8_t kNumber = 0xFF;
    enum class Mode : std::uint8_t { Kept, Texts, List };

    template <typename Item>
    static KeptItem KeptOf(const Item& item) {
        if constexpr (Detail::IsQueryLiteral<Item>) {
            // Up to the first NUL, as a string made of the array would hold.
            const auto size = static_cast<std::size_t>(std::find(item, item + std::extent_v<Item>, '\0') - item);
            KeptItem kept{0, false, static_cast<std::uint8_t>(size), {}};
            std::memcpy(kept.text, item, size);
            return kept;
        } else if constexpr (std::is_enum_v<Item>) {
            return KeptOf(static_cast<std::underlying_type_t<Item>>(item));
        } else if constexpr (std::is_signed_v<Item>) {
            // The magnitude in unsigned arithmetic, so the smallest value has one too.
            const auto wide = static_cast<std::uint64_t>(static_cast<std::int64_t>(item));
            return {item < 0 ? 0 - wide : wide, item < 0, kNumber, {}};
        } else {
            return {static_cast<std::uint64_t>(item), false, kNumber, {}};
        }
    }
    template <typename Item>
    static decltype(auto) TextOf(Item&& item) {
        if constexpr (Detail::IsQueryNumber<Item>) return QueryText(item);
        else if constexpr (Detail::IsQueryLiteral<Item>) return std::string(item);
        else return std::forward<Item>(item);
    }
    template <typename Text>
    void Emplace(Text&& text) {
        ::new (static_cast<void*>(storage_ + count_ * sizeof(std::string))) std::string(std::forward<Text>(text));
        ++count_;
    }
    KeptItem* kept() { return std::launder(reinterpret_cast<KeptItem*>(storage_)); }
    const KeptItem* kept() const { return std::launder(reinterpret_cast<const KeptItem*>(storage_)); }
    std::string* texts() { return std::launder(reinterpret_cast<std::string*>(storage_)); }
    const std::string* texts() const { return std::launder(reinterpret_cast<const std::string*>(storage_)); }
    std::vector<std::string>& list() { return *std::launder(reinterpret_cast<std::vector<std::string>*>(storage_)); }
    const std::vector<std::string>& list() const {
        return *std::launder(reinterpret_cast<const std::vector<std::string>*>(storage_));
    }
    void MoveTextsFrom(QueryPairs& other) noexcept;
    void Destroy() noexcept {
        if (mode_ == Mode::List) {
            std::destroy_at(&list());
        } else {
            for (std::size_t i = 0; i < count_; ++i) std::destroy_at(texts() + i);
        }
        mode_ = Mode::Kept;
        count_ = 0;
    }

    static constexpr std::size_t kStorage =
        std::max({kInPlace * sizeof(std::string), kInPlace * sizeof(KeptItem), sizeof(std::vector<std::string>)});
    alignas(std::string) alignas(KeptItem) alignas(std::vector<std::string>) unsigned char storage_[kStorage];
    Mode mode_ = Mode::Kept;
    std::size_t count_ = 0;
};

namespace Detail {
template <typename M>
struct DecodedStepOf {
    using Type = ApiDecoded<M>;
};
template <typename M>
    requires std::is_void_v<M>
struct DecodedStepOf<M> {
    using Type = std::function<void()>;  // never called: no model to work on
};
}  // namespace Detail

// The step a GET may run on its decoded reply (ApiDecoded); nothing for replies without a model.
template <typename M>
using DecodedStep = typename Detail::DecodedStepOf<M>::Type;

class ApiClient {
protected:
    ApiClient(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
              Infrastructure::IHttpResponseHandler& httpResponseHandler,
              const Core::Json::IJsonService* jsonService = nullptr,
              Infrastructure::IPendingRequestService* pendingRequestService = nullptr)
        : _httpRequest(httpRequest),
          _urlService(urlService),
          _jsonService(jsonService),
          _httpResponseHandler(httpResponseHandler),
          _pendingRequestService(pendingRequestService) {}
    ~ApiClient() = default;

    // Each operation is its own task: its arguments are moved into the task's frame
    // once, and the request is built from them at the first advance.

    // GET of the path with the query pairs in order (key, value, key, value, ...);
    // `decoded` works on the reply where it was read (ApiDecoded).
    template <typename M = void>
    Routine Get(OperationPath path, QueryPairs keyValues, Replayed replayed, ApiCallback<M> callback,
                DecodedStep<M> decoded = {}) {
        // The query goes on here (an odd count throws before anything exists), so
        // the builder is handed the whole URL and appends nothing.
        Infrastructure::RequestPtr request = _httpRequest.Get(
            keyValues.AppendTo(_urlService.CreateUrl(path.view())), {});
        std::optional<Infrastructure::HttpResponseStatus> heldFailure;
        if (HeldReplayDue(replayed)) [[unlikely]] heldFailure = co_await ReplayHeld(request);
        // A long reply's structure is scanned while its body comes in.
        std::shared_ptr<Infrastructure::LongBodyScan> scan;
        if constexpr (Infrastructure::HasLongArray<M>)
            if (!heldFailure)
                scan = Infrastructure::LongBodyScan::Follow(*request, Infrastructure::LongArrayOf<M>::name,
                                                            kBackgroundDecodeBytes);
        Platform::Engine::AsyncOperationPtr sent = heldFailure ? nullptr : Begin(*request, replayed);
        const bool notSent = !sent;
        if (!notSent) co_await std::move(sent);
        if (scan) request->webRequest().EndBody();  // whatever completed it, nothing more comes
        std::shared_ptr<Decoding<M>> decoding = DecodeAway<M>(request, notSent, &decoded, std::move(scan));
        if (decoding) {
            Platform::Engine::AsyncOperationPtr read = decoding->job;
            co_await std::move(read);
        }
        Answer<M>(*request, replayed, notSent, heldFailure, callback, decoding.get(), decoded);
    }

    // POST of the input model written by the JSON service.
    template <typename M = void, typename Input>
    Routine Post(OperationPath path, Input input, Replayed replayed, ApiCallback<M> callback) {
        Infrastructure::RequestPtr request = PostOf(path.view(), _jsonService ? _jsonService->Serialize(input)
                                                                              : Core::Json::Write(input));
        std::optional<Infrastructure::HttpResponseStatus> heldFailure;
        if (HeldReplayDue(replayed)) [[unlikely]] heldFailure = co_await ReplayHeld(request);
        Platform::Engine::AsyncOperationPtr sent = heldFailure ? nullptr : Begin(*request, replayed);
        const bool notSent = !sent;
        if (!notSent) co_await std::move(sent);
        std::shared_ptr<Decoding<M>> decoding = DecodeAway<M>(request, notSent);
        if (decoding) {
            Platform::Engine::AsyncOperationPtr decoded = decoding->job;
            co_await std::move(decoded);
        }
        Answer<M>(*request, replayed, notSent, heldFailure, callback, decoding.get());
    }

    // POST of a text the caller gives, verbatim.
    template <typename M = void>
    Routine PostText(OperationPath path, std::string body, Replayed replayed, ApiCallback<M> callback) {
        Infrastructure::RequestPtr request = PostOf(path.view(), body);
        std::optional<Infrastructure::HttpResponseStatus> heldFailure;
        if (HeldReplayDue(replayed)) [[unlikely]] heldFailure = co_await ReplayHeld(request);
        Platform::Engine::AsyncOperationPtr sent = heldFailure ? nullptr : Begin(*request, replayed);
        const bool notSent = !sent;
        if (!notSent) co_await std::move(sent);
        std::shared_ptr<Decoding<M>> decoding = DecodeAway<M>(request, notSent);
        if (decoding) {
            Platform::Engine::AsyncOperationPtr decoded = decoding->job;
            co_await std::move(decoded);
        }
        Answer<M>(*request, replayed, notSent, heldFailure, callback, decoding.get());
    }

    // POST of an operation without input: the body is exactly one space.
    template <typename M = void>
    Routine PostNone(OperationPath path, Replayed replayed, ApiCallback<M> callback) {
        return PostText<M>(std::move(path), " ", replayed, std::move(callback));
    }

    // The same two steps for a request already built: store it when replayed, send,
    // settle the slot, classify, call back.
    template <typename M = void>
    Routine Exchange(Infrastructure::RequestPtr request, Replayed replayed, ApiCallback<M> callback) {
        std::optional<Infrastructure::HttpResponseStatus> heldFailure;
        if (HeldReplayDue(replayed)) [[unlikely]] heldFailure = co_await ReplayHeld(request);
        Platform::Engine::AsyncOperationPtr sent = heldFailure ? nullptr : Begin(*request, replayed);
        const bool notSent = !sent;
        if (!notSent) co_await std::move(sent);
        std::shared_ptr<Decoding<M>> decoding = DecodeAway<M>(request, notSent);
        if (decoding) {
            Platform::Engine::AsyncOperationPtr decoded = decoding->job;
            co_await std::move(decoded);
        }
        Answer<M>(*request, replayed, notSent, heldFailure, callback, decoding.get());
    }

    Infrastructure::IHttpRequest& _httpRequest;
    Infrastructure::IUrlService& _urlService;
    const Core::Json::IJsonService* _jsonService;
    Infrastructure::IHttpResponseHandler& _httpResponseHandler;
    Infrastructure::IPendingRequestService* _pendingRequestService;

private:
    // A large reply read into its model on a thread of its own, so that no frame waits
    // for it; the task awaits the job and answers with what it read.
    template <typename M>
    struct Decoding {
        Infrastructure::RequestPtr request;
        DecodedStep<M> decoded;  // runs on the job's thread, after the reading
        std::optional<HttpResponse<M>> response;  // absent when the job failed
        std::shared_ptr<Infrastructure::LongBodyScan> scan;  // a scan made while the body came in, if any
        std::shared_ptr<Platform::Engine::BackgroundJob> job;  // writes `response`
        Decoding() = default;
        Decoding(const Decoding&) = delete;
        Decoding& operator=(const Decoding&) = delete;
        // A task destroyed while the job runs waits for it here, before the state goes.
        ~Decoding() {
            if (job) job->Wait();
        }
    };

    // The decoding of the reply of a finished request, started; null when it is read
    // at once (no model, a small reply, nothing sent).
    template <typename M>
    // A `decoded` step goes with the job (it is left empty), else it stays for Answer.
    static std::shared_ptr<Decoding<M>> DecodeAway(const Infrastructure::RequestPtr& request, bool notSent,
                                                   DecodedStep<M>* decoded = nullptr,
                                                   std::shared_ptr<Infrastructure::LongBodyScan> scan = nullptr) {
        if constexpr (std::is_void_v<M>) {
            return nullptr;
        } else {
            if (notSent || request->downloadText().size() < kBackgroundDecodeBytes) return nullptr;
            auto decoding = std::make_shared<Decoding<M>>();
            decoding->request = request;
            if (decoded) decoding->decoded = std::move(*decoded);
            if (scan && scan->started()) decoding->scan = std::move(scan);
            // The job holds the state, never the task: the classification is a pure
            // function of the finished transfer, which nothing changes meanwhile.
            decoding->job = Platform::Engine::BackgroundJob::Start([state = decoding.get()] {
                const Infrastructure::ScannedLongArray* ahead = state->scan ? &state->scan->Wait() : nullptr;
                state->response.emplace(
                    Infrastructure::ClassifyLongModel<M>(state->request->Outcome(), nullptr, ahead));
                if (state->decoded) state->decoded(*state->response);
            });
            return decoding;
        }
    }

    Infrastructure::RequestPtr PostOf(std::string_view path, std::string_view body) {
        return _httpRequest.Post(_urlService.CreateUrl(path), body);
    }

    // The first step's end: a replayed operation takes the pending slot, then the
    // transfer starts. Null when the slot holds another request: nothing is sent.
    Platform::Engine::AsyncOperationPtr Begin(Infrastructure::Request& request, Replayed replayed) {
        if (replayed == Replayed::Yes) {
            if (!_pendingRequestService) throw std::logic_error("A replayed operation needs the pending request store.");
            if (_pendingRequestService->pendingRequest()) return nullptr;
            _pendingRequestService->Store(request);
        }
        return request.Send();
    }

    // Whether a replayed operation must first replay a held request that failed.
    bool HeldReplayDue(Replayed replayed) const {
        return replayed == Replayed::Yes && _pendingRequestService && _pendingRequestService->pendingRequest() &&
               !_pendingRequestService->isHeldRequestInFlight();
    }

    // Replays the held request and settles it. Absent when the slot was emptied
    // (`request` is then rebuilt through the hook, for the current tokens); else the
    // held request's failure, which the operation answers in place of its own.
    Platform::Engine::Task<std::optional<Infrastructure::HttpResponseStatus>> ReplayHeld(
        Infrastructure::RequestPtr& request) {
        Infrastructure::RequestPtr replay = _pendingRequestService->Restore();
        if (!replay) co_return std::nullopt;
        co_await replay->Send();
        _pendingRequestService->DeleteIfRequestSucceeded(*replay);
        if (replay->result() == Infrastructure::TransportResult::ConnectionError || replay->responseCode() == 503)
            co_return _httpResponseHandler.Handle(*replay);
        request = Rebuilt(*request);
        co_return std::nullopt;
    }

    // The same request made again through the builder, so the hook sets its headers anew.
    Infrastructure::RequestPtr Rebuilt(const Infrastructure::Request& request) {
        if (request.method() == "GET") return _httpRequest.Get(request.url(), {});
        const auto& body = request.upload();
        return _httpRequest.Post(request.url(), std::string_view(body ? *body : std::string()));
    }

    // The second step: the slot is settled, the reply classified and the callback
    // called (a busy slot, or a held request that failed again, answers its own failure).
    template <typename M>
    void Answer(const Infrastructure::Request& request, Replayed replayed, bool notSent,
                const std::optional<Infrastructure::HttpResponseStatus>& heldFailure, ApiCallback<M>& callback,
                Decoding<M>* decoding, const DecodedStep<M>& decoded = {}) {
        if (notSent) [[unlikely]] {
            HttpResponse<M> failure = SlotBusy<M>();
            if (heldFailure) static_cast<Infrastructure::HttpResponseStatus&>(failure) = *heldFailure;
            if (callback) callback(std::move(failure));
            return;
        }
        if (replayed == Replayed::Yes) _pendingRequestService->DeleteIfRequestSucceeded(request);
        if (!callback) return;
        if (decoding && !decoding->job->failed() && decoding->response) {
            callback(std::move(*decoding->response));
            return;
        }
        auto response = Classify<M>(request);
        // A reply read here (small, or its job failed) has its step here too.
        if constexpr (!std::is_void_v<M>)
            if (decoded) decoded(response);
        callback(std::move(response));
    }

    template <typename M>
    HttpResponse<M> Classify(const Infrastructure::Request& request) {
        if constexpr (std::is_void_v<M>) return _httpResponseHandler.Handle(request);
        else return _httpResponseHandler.Handle<M>(request);
    }

    template <typename M>
    static HttpResponse<M> SlotBusy() {
        HttpResponse<M> r;
        r.isProtocolError = true;
        r.errorMessage = std::string(SlotBusyMessage);
        return r;
    }
};

}  // namespace Palquin::WebApi
