// Round trip of an invocation pushed by the loopback hub to a handler: from the
// push on the benchmark thread, through the server's socket and the client's I/O
// thread, to the handler's signal. Reports the median and the 99th percentile in
// microseconds beside the mean.
//
// HubSteadyRate pushes one message a millisecond, whether or not the last one
// was handled, as a server streaming a game would, and measures each from the
// server's send to its handler: on the I/O thread, and through the main-thread
// dispatcher drained once a frame by a frame loop at 60 frames a second (the
// time includes waiting for the next frame, as it does in the app).

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Runtime.h"
#include "Platform/SignalR/HubConnection.h"
#include "Presentation/WebSocket/MainThreadDispatcher.h"
#include "support/LoopbackHub.h"
#include "support/LoopbackServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace Palquin;
using Clock = std::chrono::steady_clock;

std::int64_t NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void Report(benchmark::State& state, std::vector<double>& micros) {
    std::sort(micros.begin(), micros.end());
    if (micros.empty()) return;
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["max_us"] = micros.back();
    state.SetLabel("no fixed goal: the latency a player sees, median and p99");
}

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
    Report(state, micros);
}
BENCHMARK(HubPushRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5000);

// Argument 0: handlers on the I/O thread; 1: through the main-thread dispatcher.
void HubSteadyRate(benchmark::State& state) {
    const bool dispatched = state.range(0) == 1;
    constexpr int Messages = 3000;
    constexpr auto Period = std::chrono::milliseconds(1);
    constexpr auto Frame = std::chrono::nanoseconds(16'666'667);

    Testing::LoopbackServer server;
    Testing::LoopbackHub hub(server, "/signalr/game");
    auto clock = std::make_shared<Platform::Engine::VirtualClock>();
    Platform::Engine::Runtime runtime{clock};
    auto* dispatcher = Platform::Engine::GameObject::Create("Dispatcher")
                           ->AddComponent<Presentation::WebSocket::MainThreadDispatcher>();
    dispatcher->maxDispatchPerUpdate = 1000;

    auto builder = Platform::SignalR::HubConnectionBuilder().WithUrl(hub.Url()).WithLogger(
        [](Platform::SignalR::HubLogLevel, const std::string&) {});
    if (dispatched) builder.WithDispatcher(dispatcher->HubDispatcher());
    auto connection = builder.Build();

    std::mutex mutex;
    std::vector<double> micros;
    micros.reserve(Messages);
    std::atomic<int> handled{0};
    connection->On<std::int64_t>("Tick", [&](std::int64_t sentAt) {
        auto latency = static_cast<double>(NowNanos() - sentAt) / 1000.0;
        std::lock_guard lock(mutex);
        micros.push_back(latency);
        handled.fetch_add(1, std::memory_order_release);
    });
    std::atomic<bool> started{false}, failed{false};
    connection->StartAsync([&](const Platform::SignalR::HubStartOperation& op) {
        (op.succeeded() ? started : failed).store(true);
    });
    auto frame = [&] {
        clock->Advance(Frame);
        runtime.RunFrame();
    };
    auto limit = Clock::now() + std::chrono::seconds(5);
    while (!started && !failed && Clock::now() < limit) frame();
    if (!started || !hub.WaitForHandshakes(1)) {
        state.SkipWithError("the connection did not start");
        return;
    }

    for (auto _ : state) {
        std::thread pusher([&] {
            auto next = Clock::now();
            for (int i = 0; i < Messages; ++i) {
                std::this_thread::sleep_until(next);
                hub.Push("Tick", boost::json::array{NowNanos()});
                next += Period;
            }
        });
        // The main thread's frame loop: a frame every 1/60 s, as the app runs.
        auto end = Clock::now() + std::chrono::seconds(30);
        auto nextFrame = Clock::now();
        while (handled.load(std::memory_order_acquire) < Messages && Clock::now() < end) {
            frame();
            nextFrame += Frame;
            std::this_thread::sleep_until(nextFrame);
        }
        pusher.join();
        if (handled.load() < Messages) state.SkipWithError("messages were lost");
    }
    std::lock_guard lock(mutex);
    Report(state, micros);
}
BENCHMARK(HubSteadyRate)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
