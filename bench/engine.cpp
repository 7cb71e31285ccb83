// One frame of the runtime with 10,000 components and 10,000 suspended tasks.
// Goals: an idle component (one that overrides only Update) costs at most 2x one
// virtual call a frame ("per_component" beside "bare_call_ns", the same virtual call
// made by hand on the same objects; "VirtualCallReference" shows the call on objects
// packed together); a task waiting for a time costs
// under 1 ns a frame ("per_task": the frame minus an empty frame of the same
// runtime, divided by the tasks). "per_item" is the mixed run, the empty frame
// subtracted too; resuming tasks are shown for comparison.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/Engine/Runtime.h"

using namespace Palquin::Platform::Engine;

namespace {

constexpr int kCount = 10'000;

struct Idle : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
    // The bare reference: the same virtual call, made by hand.
    void Tick() { Update(); }
};
// Exists so the compiler cannot turn the reference's call on an Idle* into a direct
// one: with two possible targets it has to dispatch as the runtime does.
struct IdleTwin final : Idle {
    void Update() override { ticks += 2; }
};

// Overrides no per-frame hook at all.
struct Passive : Component {
    int value = 0;
};

Routine WaitLong() {
    while (true) co_await WaitForSeconds(1e9);
}

Routine WaitLongRealtime() {
    while (true) co_await WaitForSecondsRealtime(1e9);
}

// The clock steps 1/60 s per frame; a virtual clock keeps it from sleeping.
struct Bench {
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    Runtime runtime{clock};
    void Frame() {
        clock->Advance(std::chrono::nanoseconds(16'666'667));
        runtime.RunFrame();
    }
    // Mean nanoseconds of one frame over `frames` frames.
    double TimeFrames(int frames) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) Frame();
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / frames;
    }
};

// Runs the benchmark loop over frames and reports (frame - empty frame) / items.
void FramesPerItem(benchmark::State& state, Bench& b, double emptyFrameNs, int items, const char* counter) {
    b.Frame();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) b.Frame();
    double frameNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                     static_cast<double>(state.iterations());
    state.counters[counter] = (frameNs - emptyFrameNs) / items;
    state.counters["empty_frame_ns"] = emptyFrameNs;
}

struct Callee {
    virtual ~Callee() = default;
    virtual void Call() = 0;
    char padding[80] = {};  // about a component's size, so the loop walks memory alike
};
struct Counter : Callee {
    int ticks = 0;
    void Call() override { ++ticks; }
};
struct CounterTwin final : Counter {  // keeps the call virtual, as IdleTwin does
    void Call() override { ticks += 2; }
};

// The reference: one virtual call on each of 10,000 heap objects.
void VirtualCallReference(benchmark::State& state) {
    std::vector<std::unique_ptr<Callee>> owned;
    std::vector<Callee*> objects;
    for (int i = 0; i < kCount; ++i) {
        owned.push_back(std::make_unique<Counter>());
        objects.push_back(owned.back().get());
    }
    owned.push_back(std::make_unique<CounterTwin>());
    benchmark::DoNotOptimize(objects.data());
    for (auto _ : state) {
        for (Callee* c : objects) c->Call();
        benchmark::ClobberMemory();
    }
    state.counters["per_call"] = benchmark::Counter(
        static_cast<double>(kCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(VirtualCallReference)->Unit(benchmark::kMicrosecond);

void BM_ActiveComponents(benchmark::State& state) {
    Bench b;
    b.Frame();
    double empty = b.TimeFrames(20'000);
    std::vector<Idle*> idle;
    for (int i = 0; i < kCount; ++i) idle.push_back(GameObject::Create("o")->AddComponent<Idle>());
    auto* twin = GameObject::Create("twin", nullptr, false)->AddComponent<IdleTwin>();
    benchmark::DoNotOptimize(twin);
    benchmark::DoNotOptimize(idle.data());
    // One virtual call on each of the same objects, where they lie in memory.
    constexpr int kRounds = 2'000;
    auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < kRounds; ++r) {
        for (Idle* c : idle) c->Tick();
        benchmark::ClobberMemory();
    }
    state.counters["bare_call_ns"] =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kRounds / kCount;
    FramesPerItem(state, b, empty, kCount, "per_component");
    state.SetLabel("goal: per_component <= 2x bare_call_ns");
}
BENCHMARK(BM_ActiveComponents)->Unit(benchmark::kMicrosecond);

void BM_PassiveComponents(benchmark::State& state) {
    Bench b;
    b.Frame();
    double empty = b.TimeFrames(20'000);
    for (int i = 0; i < kCount; ++i) GameObject::Create("o")->AddComponent<Passive>();
    FramesPerItem(state, b, empty, kCount, "per_component");
    state.SetLabel("goal: about 0 (no hook to call)");
}
BENCHMARK(BM_PassiveComponents)->Unit(benchmark::kMicrosecond);

void BM_SuspendedTasks(benchmark::State& state) {
    Bench b;
    b.Frame();
    double empty = b.TimeFrames(20'000);
    RoutineRunner runner;
    for (int i = 0; i < kCount; ++i) runner.Start(i % 2 ? WaitLong() : WaitLongRealtime());
    FramesPerItem(state, b, empty, kCount, "per_task");
    state.SetLabel("goal: per_task < 1 ns");
}
BENCHMARK(BM_SuspendedTasks)->Unit(benchmark::kMicrosecond);

// Both at once, tasks started on the components.
void BM_ComponentsAndTasks(benchmark::State& state) {
    Bench b;
    b.Frame();
    double empty = b.TimeFrames(20'000);
    for (int i = 0; i < kCount; ++i) {
        auto* c = GameObject::Create("o")->AddComponent<Idle>();
        c->StartCoroutine(WaitLong());
    }
    FramesPerItem(state, b, empty, 2 * kCount, "per_item");
    state.SetLabel("goal: per_item <= 2x a virtual call");
}
BENCHMARK(BM_ComponentsAndTasks)->Unit(benchmark::kMicrosecond);

// Tasks that do resume every frame, for comparison.
Routine EveryFrame() {
    while (true) co_await NextFrame{};
}
void BM_ResumingTasks(benchmark::State& state) {
    Bench b;
    b.Frame();
    double empty = b.TimeFrames(20'000);
    RoutineRunner runner;
    for (int i = 0; i < kCount; ++i) runner.Start(EveryFrame());
    FramesPerItem(state, b, empty, kCount, "per_task");
    state.SetLabel("no goal: for comparison");
}
BENCHMARK(BM_ResumingTasks)->Unit(benchmark::kMicrosecond);

// One call as a Web API call makes it: a started task (the service's) awaits a
// child (the API client's operation), which awaits a grandchild (the exchange),
// which awaits an operation that is completed from outside the tasks; the next
// frame resumes the chain and the outer task ends. Per call: the start, the three
// frames, the wait's registration, the frame that picks the finished operation up,
// and freeing it all. The empty frame is not subtracted: one frame per call is due.
struct CallReply {
    int value = 0;
};
Task<CallReply> AwaitExchange(AsyncOperationPtr operation) {
    co_await operation;
    co_return CallReply{1};
}
Routine AwaitOperation(AsyncOperationPtr operation, std::function<void(CallReply)> callback) {
    Task<CallReply> exchange = AwaitExchange(std::move(operation));
    CallReply reply = co_await exchange;
    callback(reply);
}
Routine AwaitCall(AsyncOperationPtr operation, std::function<void(const CallReply&)> callback) {
    std::optional<CallReply> reply;
    Routine child = AwaitOperation(std::move(operation), [&reply](CallReply r) { reply = r; });
    co_await child;
    if (reply) callback(*reply);
}
void BM_AwaitedOperation(benchmark::State& state) {
    Bench b;
    b.Frame();
    RoutineRunner runner;
    int answered = 0;
    for (auto _ : state) {
        auto operation = std::make_shared<AsyncOperation>();
        runner.Start(AwaitCall(operation, [&answered](const CallReply& r) { answered += r.value; }));
        operation->Complete();
        b.Frame();
    }
    if (answered != static_cast<int>(state.iterations())) state.SkipWithError("a call did not answer in its frame");
    state.SetLabel("no goal: the engine's share of one Web API call, a frame included");
}
BENCHMARK(BM_AwaitedOperation)->Unit(benchmark::kNanosecond);

// A frame of an otherwise empty runtime with the frame hooks the app has (the HTTP
// client's and the downloader's polls, the event system, deferred calls at input;
// the window's draw at the end), each doing nothing: what raising them costs.
void BM_FrameWithHooks(benchmark::State& state) {
    Bench b;
    int calls = 0;
    std::vector<Subscription> hooks;
    for (int i = 0; i < 4; ++i) hooks.push_back(b.runtime.AddFrameHook(FramePhase::Input, [&calls] { ++calls; }));
    hooks.push_back(b.runtime.AddFrameHook(FramePhase::FrameEnd, [&calls] { ++calls; }));
    for (auto _ : state) b.Frame();
    benchmark::DoNotOptimize(calls);
    state.SetLabel("no goal: the frame's fixed cost with five hooks");
}
BENCHMARK(BM_FrameWithHooks)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
