// 10,000 running tweens advanced frame by frame; the goal is under 30 ns per
// tween per frame. Reports ns per tween in the "per_tween" counter.
// Arg 0: 10,000 looping tweens of a vector with mixed easings (the goal).
// Arg 1: half of the objects run a two-tween sequence instead; "per_tween"
// then counts objects, each sequence object paying for the sequence and its child.
// BM_RectangleTweens: 10,000 anchored-position tweens of game objects, as screens make them.

#include "Platform/Animation/TransformTweens.h"
#include "Platform/Animation/TweenManager.h"
#include "Platform/Engine/Clock.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Runtime.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Palquin::Platform::Animation;

namespace {

struct Vec {
    float x = 0, y = 0, z = 0;
    Vec operator+(const Vec& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec operator-(const Vec& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec operator*(float k) const { return {x * k, y * k, z * k}; }
};

constexpr int tweenCount = 10000;
constexpr Ease eases[] = {Ease::OutQuad, Ease::InSine, Ease::OutBack, Ease::InOutCubic, Ease::OutElastic};

void BM_RunningTweens(benchmark::State& state) {
    const bool withSequences = state.range(0) != 0;
    TweenManager tweens;
    std::vector<Vec> positions(tweenCount);
    std::vector<float> alphas(tweenCount, 1.0f);
    for (int i = 0; i < tweenCount; ++i) {
        Vec* p = &positions[static_cast<std::size_t>(i)];
        float* a = &alphas[static_cast<std::size_t>(i)];
        const Ease ease = eases[i % std::size(eases)];
        if (withSequences && i % 2 == 1) {
            // Half of them as two-tween sequences: one tween per object still runs at a time.
            Sequence s = tweens.NewSequence();
            s.Append(tweens.To<float>([a] { return *a; }, [a](const float& v) { *a = v; }, 0.0f, 1.0f).SetEase(ease))
                .Append(tweens.To<float>([a] { return *a; }, [a](const float& v) { *a = v; }, 1.0f, 1.0f))
                .SetLoops(-1);
        } else {
            tweens.To<Vec>([p] { return *p; }, [p](const Vec& v) { *p = v; }, Vec{100, 50, 0}, 2.0f)
                .SetEase(ease)
                .SetLoops(-1, LoopType::Yoyo);
        }
    }
    tweens.Update(0, 0);  // starts them all
    for (auto _ : state) {
        tweens.Update(1.0f / 60, 1.0f / 60);
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(alphas.data());
    }
    state.counters["per_tween"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * tweenCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel("goal: per_tween under 30 ns");
}

// What screens make: tweens of objects' rectangles, each linked to its object.
void BM_RectangleTweens(benchmark::State& state) {
    using namespace Palquin::Platform::Engine;
    Runtime runtime(std::make_shared<VirtualClock>());
    std::vector<GameObject*> objects;
    for (int i = 0; i < tweenCount; ++i) {
        GameObject* o = GameObject::Create("Item");
        objects.push_back(o);
        AnchorPosTo(o->rectTransform(), {100, 50}, 2.0f).SetEase(eases[i % std::size(eases)]).SetLoops(-1, LoopType::Yoyo);
    }
    TweenManager& tweens = Tweens();
    tweens.Update(0, 0);
    for (auto _ : state) {
        tweens.Update(1.0f / 60, 1.0f / 60);
        benchmark::DoNotOptimize(objects.data());
    }
    state.counters["per_tween"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * tweenCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel("goal: per_tween under 30 ns");
    tweens.Clear();
}

}  // namespace

BENCHMARK(BM_RunningTweens)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RectangleTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
