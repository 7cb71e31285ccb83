// Round trip of an invocation pushed by the loopback hub to a handler: from the
// push on the benchmark thread, through the server's socket and the client's I/O
// thread, to the handler's signal. Reports the median and the 99th percentile in
// microseconds beside the mean.

#include "Platform/SignalR/HubConnection.h"
#include "support/LoopbackHub.h"
#include "support/LoopbackServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

using namespace Palquin;
using Clock = std::chrono::steady_clock;

void HubPushRoundTrip(benchmark::State& state) {
    Testing::LoopbackServer server;
    Testing::LoopbackHub hub(server, "/signalr/game");
    auto connection = Platform::SignalR::HubConnectionBuilder()
                          .WithUrl(hub.Url())
                          .WithLogger([](Platform::SignalR::HubLogLevel, const std::string&) {})
                          .Build();
    std::atomic<std::int64_t> seen{-1};
    connection->On<std::int64_t>("GameUpdated", [&](std::int64_t id) { seen.store(id, std::memory_order_release); });
    std::promise<bool> started;
    connection->StartAsync([&](const Platform::SignalR::HubStartOperation& op) { started.set_value(op.succeeded()); });
    if (!started.get_future().get() || !hub.WaitForHandshakes(1)) {
        state.SkipWithError("the connection did not start");
        return;
    }

    std::vector<double> micros;
    std::int64_t next = 0;
    for (auto _ : state) {
        auto begin = Clock::now();
        hub.Push("GameUpdated", boost::json::array{next});
        while (seen.load(std::memory_order_acquire) != next) {
            if (Clock::now() - begin > std::chrono::seconds(5)) {
                state.SkipWithError("an invocation was lost");
                return;
            }
        }
        auto elapsed = std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
        state.SetIterationTime(elapsed / 1e6);
        micros.push_back(elapsed);
        ++next;
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
}
BENCHMARK(HubPushRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5000);

}  // namespace

BENCHMARK_MAIN();
