// One frame of the runtime with 10,000 active components and 10,000 suspended
// tasks. The goal is under 50 ns per idle component and per waiting task.
// Counters: "per_component" (components only), "per_task" (tasks only: the frame
// cost minus an empty frame, divided by the tasks), "per_item" for the mixed run.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Platform/Engine/Runtime.h"

using namespace Palquin::Platform::Engine;

namespace {

constexpr int kCount = 10'000;

struct Idle : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

Routine WaitLong() {
    while (true) co_await WaitForSeconds(1e9);
}

// The clock steps 1/60 s per read pair; a virtual clock keeps it from sleeping.
struct Bench {
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    Runtime runtime{clock};
    void Frame() {
        clock->Advance(std::chrono::nanoseconds(16'666'667));
        runtime.RunFrame();
    }
};

void BM_ActiveComponents(benchmark::State& state) {
    Bench b;
    for (int i = 0; i < kCount; ++i) GameObject::Create("o")->AddComponent<Idle>();
    b.Frame();
    for (auto _ : state) b.Frame();
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(kCount), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_ActiveComponents)->Unit(benchmark::kMicrosecond);

void BM_SuspendedTasks(benchmark::State& state) {
    Bench b;
    RoutineRunner runner;
    for (int i = 0; i < kCount; ++i) runner.Start(WaitLong());
    b.Frame();
    for (auto _ : state) b.Frame();
    state.counters["per_task"] = benchmark::Counter(
        static_cast<double>(kCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SuspendedTasks)->Unit(benchmark::kMicrosecond);

// The case of the goal: both at once, tasks started on the components.
void BM_ComponentsAndTasks(benchmark::State& state) {
    Bench b;
    for (int i = 0; i < kCount; ++i) {
        auto* c = GameObject::Create("o")->AddComponent<Idle>();
        c->StartCoroutine(WaitLong());
    }
    b.Frame();
    for (auto _ : state) b.Frame();
    state.counters["per_item"] = benchmark::Counter(
        static_cast<double>(2 * kCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentsAndTasks)->Unit(benchmark::kMicrosecond);

// Tasks that do resume every frame, for comparison.
Routine EveryFrame() {
    while (true) co_await NextFrame{};
}
void BM_ResumingTasks(benchmark::State& state) {
    Bench b;
    RoutineRunner runner;
    for (int i = 0; i < kCount; ++i) runner.Start(EveryFrame());
    b.Frame();
    for (auto _ : state) b.Frame();
    state.counters["per_task"] = benchmark::Counter(
        static_cast<double>(kCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumingTasks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
