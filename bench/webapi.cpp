// The whole road of one Web API call through the app's own pieces: the real API
// client (GameApi), URL service, request builder with the request hook (token,
// device headers, time-out), the HTTP client on libcurl, the reply classifier with
// the JSON rules, and a service operation built with RemoteCall.
//
// Two replies: a step question (a small reply, about 200 bytes) and a full match
// (GetGame, about 11 KB). Over loopback, "client_cpu_us" is the CPU time of the
// calling thread per call (the client's own work, libcurl's share included); the
// loopback server runs on its own thread and is left out.
// The references, in the same run: BareCurl, a plain libcurl multi loop sending the
// same request (same URL and headers) to the same server over a kept-alive handle,
// and for the match BareCurl plus a plain Boost.JSON parse of the body.
// Goals: a call's client CPU at most 1.2x its reference.
// The Stage_* benchmarks take the road apart (no socket): building the request, the
// hook, the classification without and with the model, and the whole call with a
// transport that answers at once.

#include <benchmark/benchmark.h>

#include "GameReplies.h"

#include "Core/Json/JsonService.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/Runtime.h"
#include "Platform/Http/HttpClient.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/RemoteCall.h"
#include "Services/Infrastructure/RequestPreprocessorService.h"
#include "Services/Infrastructure/ResponsePreprocessorService.h"
#include "Services/Infrastructure/ServerTime.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "Services/Infrastructure/UserTokenService.h"
#include "WebApi/GameApi.h"
#include "WebApi/Infrastructure/HttpRequest.h"
#include "WebApi/Infrastructure/PendingRequestService.h"
#include "WebApi/Infrastructure/PlatformHttpTransport.h"
#include "WebApi/Infrastructure/ReplyClassifier.h"
#include "WebApi/Infrastructure/UrlService.h"
#include "support/LoopbackServer.h"

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse.hpp>
#include <curl/curl.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

using namespace Palquin;
using namespace Palquin::WebApi;
using namespace Palquin::WebApi::Infrastructure;
using namespace Palquin::Services::Infrastructure;
using Palquin::WebApi::Models::Games::GameApiOutput;
using Palquin::WebApi::Models::Games::GetStepApiOutput;

namespace {

const std::string& StepReplyText() {
    static const std::string text = BenchReplies::Envelope(
        R"({"triviaQuestionId":7001,"index":1,"choiceA":"باکو","choiceB":"تهران","choiceC":"آستانه",)"
        R"("choiceD":"عشق‌آباد","gameId":100001,"question":"پایتخت کدام کشور است؟","time":20})");
    return text;
}

enum class Reply { Step, Match };
const char* const kPaths[] = {"/api/v2/TurnBasedGames/GetStep", "/api/v2/TurnBasedGames/GetGame"};
const std::string& ReplyText(Reply r) { return r == Reply::Step ? StepReplyText() : BenchReplies::MatchReplyText(); }

using Core::Persistent::StoreData::StoreResult;
using Core::Persistent::StoreData::StoreStatus;

class MemoryTokens : public ITokenRecordStore {
public:
    StoreResult<std::vector<Domain::OAuthTokens>> GetAll() override { return {}; }
    StoreStatus Insert(Domain::OAuthTokens& e) override {
        e.entityId = "t";
        return {};
    }
    StoreStatus Update(const Domain::OAuthTokens&) override { return {}; }
};

class NoRows : public IPendingRequestStore {
public:
    StoreResult<std::vector<Domain::PendingRequests::PendingRequest>> GetAll() override { return {}; }
    StoreStatus Insert(Domain::PendingRequests::PendingRequest&) override { return {}; }
    StoreStatus Delete(const Domain::PendingRequests::PendingRequest&) override { return {}; }
    StoreStatus DeleteAll() override { return {}; }
};

// Answers every request at once with the canned reply.
class InstantTransport : public IHttpTransport {
public:
    explicit InstantTransport(const std::string& reply) : reply_(reply) {}
    Platform::Engine::AsyncOperationPtr Start(const RequestPtr& request) override {
        request->SetOutcome(TransportResult::Success, 200, {}, reply_);
        auto op = std::make_shared<Platform::Engine::AsyncOperation>();
        op->Complete();
        return op;
    }

private:
    const std::string& reply_;
};

// What the service hands on: a few facts of the reply.
struct StepServiceOutput {
    std::int32_t id = 0;
    std::string question;
};
struct MatchServiceOutput {
    std::int64_t id = 0;
    std::string opponent;
    std::size_t rounds = 0;
};

// Everything of the road but the transport, as the composition root wires it.
struct Road {
    std::shared_ptr<Platform::Engine::VirtualClock> clock = std::make_shared<Platform::Engine::VirtualClock>();
    Platform::Engine::Runtime runtime{clock};
    ServerSettings settings;
    UrlService urls{settings};
    MemoryTokens tokenRows;
    UserTokenService tokens = UserTokenService::WithLegacyReader(tokenRows, {});
    RequestPreprocessorService hook =
        RequestPreprocessorService::WithDevice(tokens, settings, {false, "Pixel 7", "Android OS 14 / API-34"});
    std::optional<HttpRequest> apiBuilder, slotBuilder;
    NoRows rows;
    std::optional<PendingRequestService> slot;
    HttpResponseHandler responseHandler;
    Core::Json::JsonService json;
    std::optional<GameApi> api;
    ResponsePreprocessorService responses{tokens};
    ServiceResponseHandler serviceResponses{responses};
    InternetReachabilityChecker reachability;
    Platform::Engine::RoutineRunner runner;

    Road(std::string host, IHttpTransport& transport) {
        settings = {"2", std::move(host)};
        tokens.Set(std::string(600, 'a'), "refresh", ServerTime::now(), 3600);
        apiBuilder.emplace(&hook, transport);
        slotBuilder.emplace(&hook, transport);
        slot.emplace(*slotBuilder, rows, responseHandler);
        api.emplace(*apiBuilder, urls, json, responseHandler, *slot);
    }

    // The service operations, as a service writes them.
    Routine GetStep(std::int64_t id, ServiceCallback<std::optional<StepServiceOutput>> callback) {
        return RemoteCall<std::optional<StepServiceOutput>, GetStepApiOutput>(
            reachability, serviceResponses,
            [this, id](ApiCallback<GetStepApiOutput> done) { return api->GetStep(id, 1, std::move(done)); },
            [](const GetStepApiOutput& m) {
                return std::optional(StepServiceOutput{m.triviaQuestionId, m.question.value_or("")});
            },
            std::move(callback));
    }
    Routine GetGame(std::int64_t id, ServiceCallback<std::optional<MatchServiceOutput>> callback) {
        return RemoteCall<std::optional<MatchServiceOutput>, GameApiOutput>(
            reachability, serviceResponses,
            [this, id](ApiCallback<GameApiOutput> done) { return api->GetGame(id, std::move(done)); },
            [](const GameApiOutput& m) {
                return std::optional(MatchServiceOutput{m.id, m.secondUser ? m.secondUser->displayName.value_or("") : "",
                                                        m.rounds ? m.rounds->size() : 0});
            },
            std::move(callback));
    }

    // Starts one call; `done` is set when its callback ran with success.
    void Start(Reply reply, std::int64_t id, bool& done) {
        if (reply == Reply::Step) {
            runner.Start(GetStep(id, [&done](const ServiceResponse<std::optional<StepServiceOutput>>& r) {
                done = r.isSucceeded;
                benchmark::DoNotOptimize(r.output);
            }));
        } else {
            runner.Start(GetGame(id, [&done](const ServiceResponse<std::optional<MatchServiceOutput>>& r) {
                done = r.isSucceeded;
                benchmark::DoNotOptimize(r.output);
            }));
        }
    }
};

double ThreadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void ReportCpu(benchmark::State& state, double cpu, const char* goal) {
    state.counters["client_cpu_us"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.SetLabel(goal);
}

// ---- over loopback -------------------------------------------------------------

// The app's side: its HTTP client on libcurl under the whole road, driven as the app's
// frame loop drives it.
struct AppLoop {
    Platform::Http::HttpClient client;
    PlatformHttpTransport transport{client};
    Road road;
    Reply reply;
    std::int64_t id = 0;

    AppLoop(const std::string& baseUrl, Reply r) : road(baseUrl, transport), reply(r) {}

    void Once() {
        bool done = false;
        road.Start(reply, ++id, done);
        while (!done) {
            client.Poll(std::chrono::milliseconds(1));
            road.clock->Advance(std::chrono::microseconds(100));
            road.runtime.RunFrame();
        }
    }
};

void CallOverLoopback(benchmark::State& state, Reply reply) {
    Testing::LoopbackServer server;
    server.Route("GET", kPaths[static_cast<int>(reply)], Testing::LoopbackReply::Json(ReplyText(reply)));
    AppLoop app(server.BaseUrl(), reply);
    double cpu = 0;
    for (auto _ : state) {
        double before = ThreadCpuMicros();
        app.Once();
        cpu += ThreadCpuMicros() - before;
    }
    ReportCpu(state, cpu,
              reply == Reply::Step ? "goal: client_cpu_us <= 1.2x BareCurl/step"
                                   : "goal: client_cpu_us <= 1.2x BareCurlAndParse/match");
}
void BM_CallOverLoopback_Step(benchmark::State& state) { CallOverLoopback(state, Reply::Step); }
void BM_CallOverLoopback_Match(benchmark::State& state) { CallOverLoopback(state, Reply::Match); }

// The reference: the same request (URL, headers, time-out) by hand on one kept-alive
// easy handle, its options set once.
enum class Parse { None, Plain, Arena };
class BareLoop {
public:
    BareLoop(const std::string& baseUrl, Reply reply) {
        // The URL and headers the app's builder and hook make for this call.
        InstantTransport unused(ReplyText(reply));
        Road road(baseUrl, unused);
        RequestPtr sample = road.apiBuilder->Get(
            road.urls.CreateUrl(reply == Reply::Step ? "TurnBasedGames/GetStep" : "TurnBasedGames/GetGame"),
            reply == Reply::Step ? std::vector<std::string>{"gameId", "100001", "index", "1"}
                                 : std::vector<std::string>{"gameId", "100001"});
        for (const auto& [name, value] : sample->headers())
            headers_ = curl_slist_append(headers_, (name + ": " + value).c_str());
        if (reply == Reply::Step) {
            // The step is a replayed operation: the pending slot adds these two.
            headers_ = curl_slist_append(headers_, "RequestId: 0f8e6c1a-4b2d-4e7f-9a3c-5d6b7e8f9a0b");
            headers_ = curl_slist_append(headers_, "IsRetry: false");
        }
        headers_ = curl_slist_append(headers_, "Accept:");
        headers_ = curl_slist_append(headers_, "Expect:");
        url_ = sample->url();
        curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(sample->timeout) * 1000L);
        curl_easy_setopt(easy_, CURLOPT_PROXY, "");
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) {
            static_cast<std::string*>(user)->append(data, size * count);
            return size * count;
        });
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &body_);
    }
    BareLoop(const BareLoop&) = delete;
    BareLoop& operator=(const BareLoop&) = delete;
    ~BareLoop() {
        curl_easy_cleanup(easy_);
        curl_multi_cleanup(multi_);
        curl_slist_free_all(headers_);
    }

    // One transfer (and the parse asked for); false when the transfer failed.
    bool Once(Parse parse) {
        body_.clear();
        curl_multi_add_handle(multi_, easy_);
        int running = 1;
        while (running) {
            curl_multi_perform(multi_, &running);
            if (running) curl_multi_poll(multi_, nullptr, 0, 1, nullptr);
        }
        bool ok = true;
        int queued = 0;
        while (CURLMsg* m = curl_multi_info_read(multi_, &queued)) {
            if (m->msg == CURLMSG_DONE && m->data.result != CURLE_OK) ok = false;
        }
        curl_multi_remove_handle(multi_, easy_);
        if (parse == Parse::Plain) {
            auto value = boost::json::parse(body_);
            benchmark::DoNotOptimize(value);
        } else if (parse == Parse::Arena) {
            unsigned char buffer[4096];
            boost::json::monotonic_resource arena(buffer, sizeof buffer);
            auto value = boost::json::parse(body_, &arena);
            benchmark::DoNotOptimize(value);
        }
        return ok;
    }

private:
    curl_slist* headers_ = nullptr;
    std::string url_;
    std::string body_;
    CURLM* multi_ = curl_multi_init();
    CURL* easy_ = curl_easy_init();
};

void BareCurl(benchmark::State& state, Reply reply, Parse parse) {
    Testing::LoopbackServer server;
    server.Route("GET", kPaths[static_cast<int>(reply)], Testing::LoopbackReply::Json(ReplyText(reply)));
    BareLoop bare(server.BaseUrl(), reply);
    double cpu = 0;
    std::int64_t failures = 0;
    for (auto _ : state) {
        double before = ThreadCpuMicros();
        if (!bare.Once(parse)) ++failures;
        cpu += ThreadCpuMicros() - before;
    }
    if (failures) state.SkipWithError("a bare transfer failed");
    ReportCpu(state, cpu, "reference");
}
void BM_BareCurl_Step(benchmark::State& state) { BareCurl(state, Reply::Step, Parse::None); }
void BM_BareCurl_Match(benchmark::State& state) { BareCurl(state, Reply::Match, Parse::None); }
void BM_BareCurlAndParse_Match(benchmark::State& state) { BareCurl(state, Reply::Match, Parse::Plain); }
// Context for the small call: the bare loop plus the arena parse the app's reading starts with.
void BM_BareCurlAndArenaParse_Step(benchmark::State& state) { BareCurl(state, Reply::Step, Parse::Arena); }
// A stricter floor than the goal's: the parse into an arena, as the app parses.
void BM_BareCurlAndArenaParse_Match(benchmark::State& state) { BareCurl(state, Reply::Match, Parse::Arena); }

// The call and its reference taken in turn within one run, on one server: each
// iteration makes one bare transfer and one call (in alternating order), so that the
// machine's state (other load, how the scheduler places the client and the server
// thread) weighs on both alike. "ratio" is the call's client CPU over the reference's.
void InTurn(benchmark::State& state, Reply reply, Parse parse) {
    Testing::LoopbackServer server;
    server.Route("GET", kPaths[static_cast<int>(reply)], Testing::LoopbackReply::Json(ReplyText(reply)));
    BareLoop bare(server.BaseUrl(), reply);
    AppLoop app(server.BaseUrl(), reply);
    double bareCpu = 0;
    double callCpu = 0;
    std::int64_t failures = 0;
    bool bareFirst = true;
    auto timeBare = [&] {
        double before = ThreadCpuMicros();
        if (!bare.Once(parse)) ++failures;
        bareCpu += ThreadCpuMicros() - before;
    };
    auto timeCall = [&] {
        double before = ThreadCpuMicros();
        app.Once();
        callCpu += ThreadCpuMicros() - before;
    };
    for (auto _ : state) {
        if (bareFirst) {
            timeBare();
            timeCall();
        } else {
            timeCall();
            timeBare();
        }
        bareFirst = !bareFirst;
    }
    if (failures) state.SkipWithError("a bare transfer failed");
    state.counters["bare_cpu_us"] = benchmark::Counter(bareCpu, benchmark::Counter::kAvgIterations);
    state.counters["call_cpu_us"] = benchmark::Counter(callCpu, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bareCpu > 0 ? callCpu / bareCpu : 0;
    state.SetLabel(reply == Reply::Step ? "goal: ratio <= 1.2 (reference: BareCurl)"
                                        : "goal: ratio <= 1.2 (reference: BareCurlAndParse)");
}
void BM_InTurn_Step(benchmark::State& state) { InTurn(state, Reply::Step, Parse::None); }
void BM_InTurn_Match(benchmark::State& state) { InTurn(state, Reply::Match, Parse::Plain); }

// The transport alone: the same request built as a WebRequest each time and run by
// the app's HTTP client, without the API client, hook or classification around it.
void BM_HttpClientOnly_Step(benchmark::State& state) {
    Testing::LoopbackServer server;
    server.Route("GET", kPaths[0], Testing::LoopbackReply::Json(StepReplyText()));
    InstantTransport unused(StepReplyText());
    Road road(server.BaseUrl(), unused);
    RequestPtr sample = road.apiBuilder->Get(road.urls.CreateUrl("TurnBasedGames/GetStep"),
                                             std::vector<std::string>{"gameId", "100001", "index", "1"});
    Platform::Http::HttpClient client;
    double cpu = 0;
    std::int64_t failures = 0;
    for (auto _ : state) {
        double before = ThreadCpuMicros();
        auto web = std::make_shared<Platform::Http::WebRequest>("GET", sample->url());
        for (const auto& [name, value] : sample->headers()) web->SetRequestHeader(name, value);
        web->SetRequestHeader("RequestId", "0f8e6c1a-4b2d-4e7f-9a3c-5d6b7e8f9a0b");
        web->SetRequestHeader("IsRetry", "false");
        web->timeout = sample->timeout;
        client.Send(web);
        while (!web->isDone()) client.Poll(std::chrono::milliseconds(1));
        if (web->result() != Platform::Http::WebRequestResult::Success) ++failures;
        benchmark::DoNotOptimize(web->downloadedData());
        cpu += ThreadCpuMicros() - before;
    }
    if (failures) state.SkipWithError("a transfer failed");
    ReportCpu(state, cpu, "the HTTP client alone");
}

// Interleaved, so that a busy machine weighs on the call and its reference alike.
BENCHMARK(BM_BareCurl_Step)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CallOverLoopback_Step)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_HttpClientOnly_Step)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BareCurlAndArenaParse_Step)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BareCurl_Match)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BareCurlAndParse_Match)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BareCurlAndArenaParse_Match)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CallOverLoopback_Match)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_InTurn_Step)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_InTurn_Match)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---- the stages, no socket -----------------------------------------------------

void BM_Stage_BuildRequest(benchmark::State& state) {
    InstantTransport transport(StepReplyText());
    HttpRequest plain(nullptr, transport);
    ServerSettings settings{"2", "http://127.0.0.1:1"};
    UrlService urls(settings);
    for (auto _ : state) {
        auto request = plain.Get(urls.CreateUrl("TurnBasedGames/GetStep"), {"gameId", "100001", "index", "1"});
        benchmark::DoNotOptimize(request);
    }
    state.SetLabel("URL and request, no hook");
}
BENCHMARK(BM_Stage_BuildRequest);

void BM_Stage_Hook(benchmark::State& state) {
    InstantTransport transport(StepReplyText());
    Road road("http://127.0.0.1:1", transport);
    HttpRequest plain(nullptr, transport);
    auto request = plain.Get(road.urls.CreateUrl("TurnBasedGames/GetStep"), {"gameId", "100001"});
    for (auto _ : state) {
        road.hook.Set(*request);  // replaces the same headers each time
        benchmark::DoNotOptimize(request);
    }
    state.SetLabel("token, device headers, time-out");
}
BENCHMARK(BM_Stage_Hook);

template <Reply R, bool WithModel>
void BM_Stage_Classify(benchmark::State& state) {
    InstantTransport transport(ReplyText(R));
    HttpRequest plain(nullptr, transport);
    auto request = plain.Get("http://127.0.0.1:1/x", {});
    request->SetOutcome(TransportResult::Success, 200, {}, ReplyText(R));
    HttpResponseHandler handler;
    for (auto _ : state) {
        if constexpr (!WithModel) {
            auto response = handler.Handle(*request);
            benchmark::DoNotOptimize(response);
        } else if constexpr (R == Reply::Step) {
            auto response = handler.Handle<GetStepApiOutput>(*request);
            benchmark::DoNotOptimize(response);
        } else {
            auto response = handler.Handle<GameApiOutput>(*request);
            benchmark::DoNotOptimize(response);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * ReplyText(R).size()));
    state.SetLabel(WithModel ? "envelope and model" : "envelope only");
}
BENCHMARK(BM_Stage_Classify<Reply::Step, false>);
BENCHMARK(BM_Stage_Classify<Reply::Step, true>);
BENCHMARK(BM_Stage_Classify<Reply::Match, false>);
BENCHMARK(BM_Stage_Classify<Reply::Match, true>);

template <Reply R>
void BM_Stage_WholeCallNoSocket(benchmark::State& state) {
    InstantTransport transport(ReplyText(R));
    Road road("http://127.0.0.1:1", transport);
    std::int64_t id = 0;
    double cpu = 0;
    for (auto _ : state) {
        double before = ThreadCpuMicros();
        bool done = false;
        road.Start(R, ++id, done);
        if (!done) state.SkipWithError("the call did not finish in its first advance");
        cpu += ThreadCpuMicros() - before;
    }
    ReportCpu(state, cpu, "build, hook, classify, map, service response");
}
BENCHMARK(BM_Stage_WholeCallNoSocket<Reply::Step>);
BENCHMARK(BM_Stage_WholeCallNoSocket<Reply::Match>);

}  // namespace

BENCHMARK_MAIN();
