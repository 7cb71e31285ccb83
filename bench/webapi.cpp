// The whole road of one Web API call: build the URL and the request, run the
// request hook (token, headers, time-out), send it, classify the reply, map the
// payload and build the ServiceResponse through the central preprocessor.
//
// BM_CallOverLoopback sends each call over keep-alive HTTP to the in-process
// loopback server: its real time is the round trip; "client_cpu_us" is the CPU
// time of the calling thread per call (the client's own work, libcurl's share
// included), which leaves out the wire and the server's thread.
// BM_CallClientOnly runs the same road with a transport that answers at once
// with the same reply bytes: the client's CPU alone, with no socket at all.
// Goal: under 30 microseconds of client CPU per call.

#include <benchmark/benchmark.h>

#include "Core/Json/JsonModel.h"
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
#include "WebApi/ApiClient.h"
#include "WebApi/Infrastructure/HttpRequest.h"
#include "WebApi/Infrastructure/PendingRequestService.h"
#include "WebApi/Infrastructure/PlatformHttpTransport.h"
#include "WebApi/Infrastructure/UrlService.h"
#include "support/LoopbackServer.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

using namespace Palquin;
using namespace Palquin::WebApi;
using namespace Palquin::WebApi::Infrastructure;
using namespace Palquin::Services::Infrastructure;

namespace BenchModels {
struct PlayerApiModel {
    std::int64_t id = 0;
    std::optional<std::string> displayName;
    std::optional<std::string> avatar;
    std::int32_t level = 0;
    std::int32_t score = 0;
};
BOOST_DESCRIBE_STRUCT(PlayerApiModel, (), (id, displayName, avatar, level, score))

struct GameApiOutput {
    std::int64_t id = 0;
    std::int32_t state = 0;
    Core::Json::DateTime startDate;
    PlayerApiModel firstUser;
    PlayerApiModel secondUser;
    std::vector<std::int32_t> scores;
};
BOOST_DESCRIBE_STRUCT(GameApiOutput, (), (id, state, startDate, firstUser, secondUser, scores))
}  // namespace BenchModels

namespace {

using BenchModels::GameApiOutput;

struct GameServiceOutput {
    std::int64_t id = 0;
    std::string opponent;
    std::int32_t total = 0;
};

const char* const kReply =
    R"({"code":0,"message":null,"model":{"id":123456789,"state":1,"startDate":"2026-12-27T10:15:30.25Z",)"
    R"("firstUser":{"id":1,"displayName":"علی","avatar":"1-4-9-2","level":12,"score":3400},)"
    R"("secondUser":{"id":2,"displayName":"سارا","avatar":"3-3-1-7","level":15,"score":4100},)"
    R"("scores":[3,2,3,1,0,3]}})";

class GameApi : private ApiClient {
public:
    GameApi(IHttpRequest& r, IUrlService& u, const Core::Json::IJsonService& j, IHttpResponseHandler& h,
            IPendingRequestService& p)
        : ApiClient(r, u, h, &j, &p) {}
    Routine GetGame(std::int64_t gameId, ApiCallback<GameApiOutput> callback) {
        return Get<GameApiOutput>("TurnBasedGames/GetGame", {"gameId", QueryText(gameId)}, Replayed::No,
                                  std::move(callback));
    }
};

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
    Platform::Engine::AsyncOperationPtr Start(const RequestPtr& request) override {
        request->SetOutcome(TransportResult::Success, 200, {}, kReply);
        auto op = std::make_shared<Platform::Engine::AsyncOperation>();
        op->Complete();
        return op;
    }
};

// Everything of the road but the transport.
struct Road {
    std::shared_ptr<Platform::Engine::VirtualClock> clock = std::make_shared<Platform::Engine::VirtualClock>();
    Platform::Engine::Runtime runtime{clock};
    ServerSettings settings;
    UrlService urls{settings};
    MemoryTokens tokenRows;
    UserTokenService tokens = UserTokenService::WithLegacyReader(tokenRows, {});
    RequestPreprocessorService hook = RequestPreprocessorService::WithDevice(tokens, settings, {false, "Pixel 7", "Android OS 14 / API-34"});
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

    // The service operation, as a service writes it.
    Routine GetGame(std::int64_t id, ServiceCallback<std::optional<GameServiceOutput>> callback) {
        return RemoteCall<std::optional<GameServiceOutput>, GameApiOutput>(
            reachability, serviceResponses,
            [this, id](ApiCallback<GameApiOutput> done) { return api->GetGame(id, std::move(done)); },
            [](const GameApiOutput& m) {
                std::int32_t total = 0;
                for (auto s : m.scores) total += s;
                return std::optional(GameServiceOutput{m.id, m.secondUser.displayName.value_or(""), total});
            },
            std::move(callback));
    }
};

double ThreadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void BM_CallOverLoopback(benchmark::State& state) {
    Testing::LoopbackServer server;
    server.Route("GET", "/api/v2/TurnBasedGames/GetGame", Testing::LoopbackReply::Json(kReply));
    Platform::Http::HttpClient client;
    PlatformHttpTransport transport(client);
    Road road(server.BaseUrl(), transport);
    std::int64_t id = 0;
    double cpu = 0;
    for (auto _ : state) {
        double before = ThreadCpuMicros();
        bool done = false;
        road.runner.Start(road.GetGame(++id, [&](const ServiceResponse<std::optional<GameServiceOutput>>& r) {
            done = r.isSucceeded;
            benchmark::DoNotOptimize(r.output);
        }));
        while (!done) {
            client.Poll(std::chrono::milliseconds(1));
            road.clock->Advance(std::chrono::microseconds(100));
            road.runtime.RunFrame();
        }
        cpu += ThreadCpuMicros() - before;
    }
    state.counters["client_cpu_us"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CallOverLoopback)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CallClientOnly(benchmark::State& state) {
    InstantTransport transport;
    Road road("http://127.0.0.1:1", transport);
    std::int64_t id = 0;
    double cpu = 0;
    for (auto _ : state) {
        double before = ThreadCpuMicros();
        bool done = false;
        road.runner.Start(road.GetGame(++id, [&](const ServiceResponse<std::optional<GameServiceOutput>>& r) {
            done = r.isSucceeded;
            benchmark::DoNotOptimize(r.output);
        }));
        if (!done) state.SkipWithError("the call did not finish in its first advance");
        cpu += ThreadCpuMicros() - before;
    }
    state.counters["client_cpu_us"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CallClientOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
