// 1,000 sequential GETs over one kept-alive connection to the loopback server:
// requests per second and the median round trip, through the same client and
// polling the app uses (Poll with a short wait stands in for the frame loop).
// "client_cpu_us" is the calling thread's CPU time per request (the loopback
// server runs on its own thread). Goal: within 1.2x of the bare libcurl loop of
// bench_webapi (BM_BareCurl_Step), which sends a larger request.

#include "Platform/Http/HttpClient.h"

#include "support/LoopbackServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

using Palquin::Platform::Http::HttpClient;
using Palquin::Platform::Http::WebRequest;
using Palquin::Platform::Http::WebRequestResult;
using Palquin::Testing::LoopbackReply;
using Palquin::Testing::LoopbackServer;

void SequentialGets(benchmark::State& state) {
    constexpr int kRequests = 1000;
    LoopbackServer server;
    server.Route("GET", "/api/v1/Ping/Ping", LoopbackReply::Envelope(0, "", "{\"serverTime\":\"2026-01-01T00:00:00\"}"));
    const std::string url = server.Url("/api/v1/Ping/Ping");
    HttpClient client;
    std::vector<double> roundTrips;
    roundTrips.reserve(kRequests);
    std::int64_t failures = 0;
    auto threadCpu = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
    };
    double cpu = 0;

    for (auto _ : state) {
        double before = threadCpu();
        roundTrips.clear();
        for (int i = 0; i < kRequests; ++i) {
            auto start = std::chrono::steady_clock::now();
            auto request = WebRequest::Get(url);
            request->SetRequestHeader("Authorization", "Bearer token");
            client.Send(request);
            while (!request->isDone()) client.Poll(std::chrono::milliseconds(1));
            roundTrips.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            if (request->result() != WebRequestResult::Success) ++failures;
        }
        cpu += threadCpu() - before;
    }
    std::nth_element(roundTrips.begin(), roundTrips.begin() + kRequests / 2, roundTrips.end());
    state.counters["requests_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kRequests), benchmark::Counter::kIsRate);
    state.counters["median_round_trip_us"] = roundTrips[kRequests / 2];
    state.counters["connections"] = static_cast<double>(server.ConnectionCount());
    state.counters["failures"] = static_cast<double>(failures);
    state.counters["client_cpu_us"] = cpu / static_cast<double>(state.iterations() * kRequests);
    state.SetLabel("goal: client_cpu_us <= 1.2x bench_webapi BM_BareCurl_Step");
}
BENCHMARK(SequentialGets)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
