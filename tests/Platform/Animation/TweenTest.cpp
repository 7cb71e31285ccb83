#include "Platform/Animation/AnimationCurve.h"
#include "Platform/Animation/TweenManager.h"
#include "Platform/Engine/AsyncOperation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Palquin::Platform::Animation;

namespace {

struct Vec {
    float x = 0, y = 0, z = 0;
    Vec operator+(const Vec& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec operator-(const Vec& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec operator*(float k) const { return {x * k, y * k, z * k}; }
};

// A colour-like value without arithmetic: tweened through its own Lerp.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
    static Rgba Lerp(const Rgba& p, const Rgba& q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }
};

class Tweens : public ::testing::Test {
protected:
    // The first update after making tweens starts them without moving them.
    void Step(float dt) { tweens.Update(dt, dt); }
    void Run(const std::vector<float>& frames) {
        for (float dt : frames) Step(dt);
    }
    Tween Float(float& value, float end, float duration) {
        return tweens.To<float>([&value] { return value; }, [&value](const float& v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }

    TweenManager tweens;
    std::vector<std::string> log;
    auto Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

TEST_F(Tweens, MovesFromTheStartValueAndCompletesOnceAtTheEnd) {
    float value = 2;
    int completions = 0;
    Float(value, 12, 1.0f).OnComplete([&] { ++completions; });
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 2) << "the clock starts in the frame that made the tween";
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 4.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 9.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 12);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0) << "killed once complete";
    Step(1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, DefaultEasingIsOutQuad) {
    float value = 0;
    tweens.To<float>([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 1.0f);
    Step(0);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(Tweens, TweenMadeByACallbackCountsTimeFromTheNextFrame) {
    float a = 0, b = 0;
    Float(a, 1, 0.5f).OnComplete([&] { Float(b, 1, 0.5f); });
    Step(0);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0);
    Step(0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f) << "made during the frame at 0.5 s, half done at 0.75 s";
    Step(0.25f);
    EXPECT_FLOAT_EQ(b, 1);
}

TEST_F(Tweens, DelayWaitsAndTheStartValueIsReadWhenItStarts) {
    float value = 0;
    int starts = 0;
    Float(value, 10, 1.0f).SetDelay(0.5f).OnStart([&] { ++starts; });
    Step(0);
    Step(0.3f);
    EXPECT_EQ(starts, 0);
    value = 4;  // changed while the tween waits
    Step(0.3f);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(value, 4.6f, 1e-5) << "0.1 s into a tween from 4 to 10";
    Step(2.0f);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(value, 10);
}

TEST_F(Tweens, LoopsEndWhereTheyShouldUnderUnevenFrames) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<float> frames;
        float expected;
        int steps;
    };
    const std::vector<float> uneven = {0.3f, 0.05f, 0.9f, 0.4f, 0.01f, 1.7f, 3.0f};
    const std::vector<float> oneBigFrame = {10.0f};
    const Case cases[] = {
        {"yoyo twice ends at the start", 2, LoopType::Yoyo, uneven, 0, 2},
        {"yoyo three times ends at the end", 3, LoopType::Yoyo, uneven, 10, 3},
        {"yoyo twice in one frame", 2, LoopType::Yoyo, oneBigFrame, 0, 2},
        {"yoyo four times in one frame", 4, LoopType::Yoyo, oneBigFrame, 0, 4},
        {"restart twice ends at the end", 2, LoopType::Restart, uneven, 10, 2},
        {"incremental three times adds up", 3, LoopType::Incremental, uneven, 30, 3},
        {"single pass", 1, LoopType::Yoyo, uneven, 10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 0;
        int steps = 0, completions = 0;
        Float(value, 10, 1.0f)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completions; });
        Step(0);
        Run(c.frames);
        EXPECT_FLOAT_EQ(value, c.expected);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(Tweens, YoyoRunsBackOnTheOddPasses) {
    float value = 0;
    Float(value, 10, 1.0f).SetLoops(-1, LoopType::Yoyo);
    Step(0);
    const struct {
        float dt;
        float expected;
    } frames[] = {{0.5f, 5}, {0.75f, 7.5f}, {0.5f, 2.5f}, {0.5f, 2.5f}, {1.0f, 7.5f}};
    for (const auto& f : frames) {
        Step(f.dt);
        EXPECT_NEAR(value, f.expected, 1e-4);
    }
}

TEST_F(Tweens, EndlessLoopsNeverCompleteUntilCompletedByHand) {
    float value = 0;
    int completions = 0;
    Tween t = Float(value, 10, 1.0f).SetLoops(-1).OnComplete([&] { ++completions; });
    Step(0);
    Run({0.7f, 0.7f, 5.0f, 0.2f});
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_TRUE(std::isinf(t.Duration()));
    t.Complete();
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(value, 10) << "ends with its current pass";
}

TEST_F(Tweens, KillingLeavesTheValueAndFiresNoCompletion) {
    struct Case {
        const char* name;
        void (*kill)(TweenManager&, Tween&, const void* target, const void* owner);
    };
    const Case cases[] = {
        {"by handle", [](TweenManager&, Tween& t, const void*, const void*) { t.Kill(); }},
        {"by target", [](TweenManager& m, Tween&, const void* target, const void*) { EXPECT_EQ(m.Kill(target), 1); }},
        {"by owner", [](TweenManager& m, Tween&, const void*, const void* owner) { EXPECT_EQ(m.Kill(owner), 1); }},
        {"by id", [](TweenManager& m, Tween&, const void*, const void*) { EXPECT_EQ(m.KillById("fade"), 1); }},
        {"all", [](TweenManager& m, Tween&, const void*, const void*) { EXPECT_EQ(m.KillAll(), 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 0, other = 0;
        int target = 0, owner = 0;
        int completions = 0, kills = 0;
        Tween t = Float(value, 10, 1.0f)
                      .SetTarget(&target, &owner)
                      .SetId("fade")
                      .OnComplete([&] { ++completions; })
                      .OnKill([&] { ++kills; });
        Float(other, 10, 1.0f);  // must survive all but KillAll
        auto done = t.WaitForCompletion();
        Step(0);
        Step(0.4f);
        c.kill(tweens, t, &target, &owner);
        EXPECT_FALSE(t.IsActive());
        EXPECT_TRUE(done->isDone()) << "a task awaiting it resumes";
        Step(0.4f);
        EXPECT_FLOAT_EQ(value, 4);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(kills, 1);
        t.Complete();
        t.Play();
        Step(1.0f);
        EXPECT_FLOAT_EQ(value, 4) << "a killed tween stays dead";
        EXPECT_EQ(completions, 0);
        tweens.KillAll();
        Step(0);
    }
}

TEST_F(Tweens, KillWithCompleteJumpsToTheEnd) {
    float value = 0;
    int completions = 0;
    int target = 0;
    Float(value, 10, 1.0f).SetTarget(&target).OnComplete([&] { ++completions; });
    Step(0);
    Step(0.2f);
    EXPECT_EQ(tweens.Kill(&target, true), 1);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.Kill(&target), 0);
    EXPECT_EQ(tweens.Kill(nullptr), 0);
}

TEST_F(Tweens, CompletedThenPlayedBackwardsRunsToTheStartAndStops) {
    float value = 0;
    Tween t = Float(value, 10, 1.0f);
    t.Complete();
    EXPECT_FLOAT_EQ(value, 10) << "completing a tween that has not run yet starts it";
    t.PlayBackwards();
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 10) << "first update only starts the clock";
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 7.5f);
    Step(2.0f);
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_TRUE(t.IsActive()) << "not killed: it did not complete forwards";
    EXPECT_FALSE(t.IsPlaying());
    t.PlayForward();
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(Tweens, RewindReturnsToTheStartAndRestartReplays) {
    float value = 0;
    Tween blink = Float(value, 10, 0.5f).SetLoops(-1, LoopType::Yoyo);
    Step(0);
    Step(0.3f);
    Step(0.4f);
    EXPECT_NEAR(value, 6, 1e-4);
    blink.Rewind();
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_FALSE(blink.IsPlaying());
    Step(0.2f);
    EXPECT_FLOAT_EQ(value, 0);
    blink.Restart();
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(Tweens, UnscaledTweensIgnoreTheTimeScale) {
    float scaled = 0, unscaled = 0;
    Float(scaled, 10, 1.0f);
    Float(unscaled, 10, 1.0f).SetUpdate(true);
    tweens.Update(0, 0);
    tweens.Update(0, 0.5f);  // time scale 0, as while paused
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 5);
}

TEST_F(Tweens, ValuesWithTheirOwnLerpAndVectors) {
    Rgba colour{1, 1, 1, 1};
    tweens.To<Rgba>([&] { return colour; }, [&](const Rgba& c) { colour = c; }, Rgba{0, 0, 0, 0}, 1.0f)
        .SetEase(Ease::Linear)
        .SetRelative();  // ignored: colours do not add
    Vec pos{1, 2, 3};
    tweens.To<Vec>([&] { return pos; }, [&](const Vec& v) { pos = v; }, Vec{10, 0, 0}, 1.0f)
        .SetEase(Ease::Linear)
        .SetRelative();
    float scroll = -1;
    tweens.FromTo<float>([&](const float& v) { scroll = v; }, 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear);
    Step(0);
    Step(0.5f);
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
    EXPECT_FLOAT_EQ(colour.r, 0.5f);
    EXPECT_FLOAT_EQ(pos.x, 6);
    EXPECT_FLOAT_EQ(pos.y, 2);
    EXPECT_FLOAT_EQ(scroll, 0.5f);
}

TEST_F(Tweens, RotationTakesTheShortWayUnlessAllowedBeyond360) {
    struct Case {
        const char* name;
        float from, to;
        RotateMode mode;
        float half, end;
    };
    const Case cases[] = {
        {"across zero", 350, 10, RotateMode::Fast, 360, 370},
        {"the other way", 0, 270, RotateMode::Fast, -45, -90},
        {"beyond 360 goes the long way", 180, 0, RotateMode::FastBeyond360, 90, 0},
        {"beyond 360 takes whole turns", 0, 720, RotateMode::FastBeyond360, 360, 720},
        {"fast drops whole turns", 0, 720, RotateMode::Fast, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vec angles{0, 0, c.from};
        tweens.Rotate<Vec>([&] { return angles; }, [&](const Vec& v) { angles = v; }, Vec{0, 0, c.to}, 1.0f, c.mode)
            .SetEase(Ease::Linear);
        Step(0);
        Step(0.5f);
        EXPECT_NEAR(angles.z, c.half, 1e-3);
        Step(0.5f);
        EXPECT_NEAR(angles.z, c.end, 1e-3);
    }
}

TEST_F(Tweens, PunchSwingsOutAndSettlesAtTheStart) {
    struct Case {
        float elasticity;
        float lowest;  // below the start by at most this
    };
    for (const auto& c : {Case{0.0f, 0.0f}, Case{0.1f, 0.1f * 1.2f}, Case{1.0f, 1.2f}}) {
        SCOPED_TRACE(c.elasticity);
        Vec scale{1, 1, 1};
        tweens.Punch<Vec>([&] { return scale; }, [&](const Vec& v) { scale = v; }, Vec{1.2f, 1.2f, 0}, 0.5f, 7,
                          c.elasticity);
        Step(0);
        float highest = 1, lowest = 1;
        for (int i = 0; i < 60; ++i) {
            Step(1.0f / 100);
            highest = std::max(highest, scale.x);
            lowest = std::min(lowest, scale.x);
            EXPECT_FLOAT_EQ(scale.z, 1);
        }
        EXPECT_GT(highest, 1.8f);
        EXPECT_LE(highest, 2.2f + 1e-4f);
        EXPECT_GE(lowest, 1 - c.lowest - 1e-4f);
        if (c.elasticity > 0.5f) {
            EXPECT_LT(lowest, 0.6f);
        }
        EXPECT_FLOAT_EQ(scale.x, 1);
        EXPECT_FLOAT_EQ(scale.y, 1);
    }
}

TEST_F(Tweens, ShakeStaysWithinStrengthFadesOutAndEndsAtTheStart) {
    tweens.Seed(7);
    Vec pos{100, 50, 5};
    std::vector<float> distances;
    bool whole = true;
    tweens.Shake<Vec>([&] { return pos; }, [&](const Vec& v) { pos = v; }, 1.0f, ShakeStrength(8, 4), 20, 90, true,
                      true)
        .OnUpdate([&] {
            distances.push_back(std::hypot((pos.x - 100) / 8, (pos.y - 50) / 4));
            whole = whole && pos.x == std::round(pos.x) && pos.y == std::round(pos.y);
        });
    Step(0);
    for (int i = 0; i < 100; ++i) Step(0.01f);
    EXPECT_TRUE(whole) << "snapping";
    ASSERT_EQ(distances.size(), 101u);
    float early = 0, late = 0;
    for (std::size_t i = 0; i < 30; ++i) early = std::max(early, distances[i]);
    for (std::size_t i = 80; i < distances.size(); ++i) late = std::max(late, distances[i]);
    for (float d : distances) EXPECT_LE(d, 1.0f + 0.2f);  // rounding may add half a unit per axis
    EXPECT_GT(early, 0.5f);
    EXPECT_LT(late, early);
    EXPECT_FLOAT_EQ(pos.x, 100);
    EXPECT_FLOAT_EQ(pos.y, 50);
    EXPECT_FLOAT_EQ(pos.z, 5);
}

TEST_F(Tweens, ShakeCompletedThenPlayedBackwardsBuildsUp) {
    Vec pos{0, 0, 0};
    Tween shake = tweens.Shake<Vec>([&] { return pos; }, [&](const Vec& v) { pos = v; }, 1.0f, 7.0f, 20, 90, false,
                                    true)
                      .SetEase(Ease::InExpo);
    shake.Complete();
    shake.PlayBackwards();
    EXPECT_FLOAT_EQ(pos.x, 0);
    Step(0);
    std::vector<float> sizes;
    for (int i = 0; i < 10; ++i) {
        Step(0.1f);
        sizes.push_back(std::hypot(pos.x, pos.y));
    }
    EXPECT_TRUE(shake.IsActive());
    float first = *std::max_element(sizes.begin(), sizes.begin() + 3);
    float last = *std::max_element(sizes.begin() + 6, sizes.begin() + 9);
    EXPECT_LT(first, last) << "weak at first, strong towards the start of the shake";
    shake.Kill();
    pos = {0, 0, 0};
    Step(0.1f);
    EXPECT_FLOAT_EQ(pos.x, 0);
}

TEST_F(Tweens, LostLinkStopsWritingAndKillsWithoutCompleting) {
    auto alive = std::make_shared<int>(0);
    float value = 0;
    int completions = 0;
    Tween t = Float(value, 10, 1.0f).SetLink(alive).OnComplete([&] { ++completions; });
    Step(0);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 5);
    alive.reset();
    value = -1;
    Step(0.2f);
    EXPECT_FLOAT_EQ(value, -1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(Tweens, CallbacksMayKillAndMakeTweensMidUpdate) {
    float a = 0, b = 0, c = 0;
    Tween tb = Float(b, 10, 1.0f);
    Tween ta;
    ta = Float(a, 10, 1.0f).OnUpdate([&] {
        if (a >= 5) {
            tb.Kill();
            ta.Kill();
            Float(c, 10, 1.0f);
        }
    });
    Step(0);
    Step(0.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 5);
    EXPECT_FLOAT_EQ(b, 5) << "killed before its turn in that frame";
    EXPECT_FLOAT_EQ(c, 5) << "made at 0.5 s";
    EXPECT_EQ(tweens.ActiveCount(), 1);
}

TEST_F(Tweens, DelayedCallAndAwaitingCompletion) {
    int calls = 0;
    Tween call = tweens.DelayedCall(0.5f, [&] { ++calls; });
    auto done = call.WaitForCompletion();
    Step(0.1f);
    Step(0.3f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(done->isDone());
    Step(0.3f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(done->isDone());
    EXPECT_TRUE(Tween().WaitForCompletion()->isDone()) << "an empty handle has nothing to wait for";
}

TEST_F(Tweens, HandlesOutlivingTheManagerAreInert) {
    Tween t;
    std::shared_ptr<Palquin::Platform::Engine::AsyncOperation> done;
    float value = 0;
    {
        TweenManager local;
        t = local.To<float>([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 1.0f);
        done = t.WaitForCompletion();
    }
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(done->isDone());
    t.Kill();
    t.Complete();
    EXPECT_FLOAT_EQ(value, 0);
}

// ---- sequences

TEST_F(Tweens, SequenceCallbacksFireInTimelineOrderUnderUnevenFrames) {
    const std::vector<std::vector<float>> patterns = {
        std::vector<float>(120, 1.0f / 60),
        {1.5f},
        {0.05f, 0.4f, 0.01f, 0.25f, 0.003f, 0.6f},
        {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f},
    };
    std::vector<std::string> first;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        SCOPED_TRACE(i);
        log.clear();
        float a = 0, b = 0;
        Sequence s = tweens.NewSequence();
        s.Append(Float(a, 1, 0.3f).OnStart(Note("a start")).OnComplete(Note("a end")))
            .InsertCallback(0.1f, Note("at 0.1"))
            .AppendCallback(Note("after a"))
            .Append(Float(b, 1, 0.2f).OnStart(Note("b start")).OnComplete(Note("b end")))
            .InsertCallback(0.45f, Note("at 0.45"))
            .InsertCallback(0, Note("at 0"))
            .AppendInterval(0.2f)
            .AppendCallback(Note("last"))
            .OnComplete(Note("sequence end"));
        Step(0);
        Run(patterns[i]);
        const std::vector<std::string> expected = {"at 0",    "a start", "at 0.1", "a end", "after a",
                                                   "b start", "at 0.45", "b end",  "last",  "sequence end"};
        EXPECT_EQ(log, expected);
        EXPECT_FLOAT_EQ(a, 1);
        EXPECT_FLOAT_EQ(b, 1);
        EXPECT_FLOAT_EQ(s.Duration(), 0.7f);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(Tweens, SequenceReadsEachTweensStartWhenItIsReached) {
    // A pop: up to 1.05, then back to 1 from wherever the first one ended.
    float scale = 1, alpha = 1;
    Sequence s = tweens.NewSequence();
    s.Append(Float(scale, 1.05f, 0.1f)).Append(Float(scale, 1.0f, 0.4f));
    alpha = 0;
    s.Insert(0, Float(alpha, 1, 0.1f));
    Step(0);
    Step(0.05f);
    EXPECT_NEAR(scale, 1.025f, 1e-5);
    EXPECT_NEAR(alpha, 0.5f, 1e-5);
    Step(0.25f);
    EXPECT_NEAR(scale, 1.05f - 0.05f * 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(alpha, 1);
    Step(0.5f);
    EXPECT_FLOAT_EQ(scale, 1);
}

TEST_F(Tweens, JoinInsertAndIntervalsPlaceTweensInTime) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence s = tweens.NewSequence();
    s.Append(Float(a, 10, 1.0f))
        .Join(Float(b, 10, 0.5f))
        .AppendInterval(0.5f)
        .Append(Float(c, 10, 1.0f))
        .Insert(0.25f, Float(d, 10, 0.5f))
        .PrependInterval(1.0f);
    EXPECT_FLOAT_EQ(s.Duration(), 3.5f);
    Step(0);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0);
    Step(0.75f);  // 1.25 s
    EXPECT_FLOAT_EQ(a, 2.5f);
    EXPECT_FLOAT_EQ(b, 5);
    EXPECT_FLOAT_EQ(d, 0) << "inserted at 0.25 s before the interval was prepended: 1.25 s";
    Step(0.5f);  // 1.75 s
    EXPECT_FLOAT_EQ(a, 7.5f);
    EXPECT_FLOAT_EQ(b, 10);
    EXPECT_FLOAT_EQ(d, 10);
    Step(1.0f);  // 2.75 s: c started at 2.5 s
    EXPECT_FLOAT_EQ(c, 2.5f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(c, 10);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Tweens, SequenceLoopsReplayAndYoyoEndsWhereItShould) {
    struct Case {
        int loops;
        LoopType type;
        float expected;
        int lastCalls;
    };
    for (const auto& c : {Case{2, LoopType::Restart, 10, 2}, Case{2, LoopType::Yoyo, 0, 1},
                          Case{3, LoopType::Yoyo, 10, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        float a = 0;
        int lastCalls = 0;
        Sequence s = tweens.NewSequence();
        s.Append(Float(a, 10, 1.0f)).AppendCallback([&] { ++lastCalls; }).SetLoops(c.loops, c.type);
        Step(0);
        Run({0.3f, 0.9f, 0.05f, 0.6f, 0.4f, 0.2f, 1.0f});
        EXPECT_FLOAT_EQ(a, c.expected);
        EXPECT_EQ(lastCalls, c.lastCalls) << "the callback at the end fires once per pass that reaches it";
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(Tweens, KillingASequenceStopsItsTweensWhereTheyAre) {
    float a = 0, b = 0;
    int completions = 0;
    Tween inner = Float(a, 10, 1.0f).OnComplete([&] { ++completions; });
    Sequence s = tweens.NewSequence();
    s.Append(inner).Join(Float(b, 10, 2.0f)).OnComplete([&] { ++completions; });
    Step(0);
    Step(0.5f);
    inner.Kill();  // nested: its sequence plays it
    inner.Pause();
    EXPECT_TRUE(inner.IsActive());
    Step(0.25f);
    EXPECT_FLOAT_EQ(a, 7.5f);
    s.Kill();
    EXPECT_FALSE(inner.IsActive());
    Step(1.0f);
    EXPECT_FLOAT_EQ(a, 7.5f);
    EXPECT_FLOAT_EQ(b, 3.75f);
    EXPECT_EQ(completions, 0);
}

TEST_F(Tweens, SequenceTakesOnlyFreshTweensBeforeItStarts) {
    float a = 0, b = 0, c = 0;
    Tween running = Float(a, 10, 1.0f);
    Step(0);  // started
    Sequence s = tweens.NewSequence();
    s.Append(running).Append(Float(b, 10, 1.0f));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f) << "a started tween is not taken";
    Sequence other = tweens.NewSequence();
    Tween nested = Float(c, 10, 1.0f);
    s.Append(nested);
    other.Append(nested);
    EXPECT_FLOAT_EQ(other.Duration(), 0.0f) << "a tween sits in one sequence only";
    Step(0);
    s.Append(Float(c, 5, 1.0f));
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f) << "no additions once the sequence has started";
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 5) << "still playing on its own";
    EXPECT_FLOAT_EQ(b, 5);
}

TEST_F(Tweens, CompletingASequenceFiresEverythingInOrder) {
    float a = 0, b = 0;
    Sequence s = tweens.NewSequence();
    s.Append(Float(a, 10, 1.0f).OnComplete(Note("a")))
        .AppendCallback(Note("middle"))
        .Append(Float(b, 10, 1.0f).OnComplete(Note("b")))
        .OnComplete(Note("end"));
    auto done = s.WaitForCompletion();
    Step(0);
    Step(0.2f);
    s.Complete();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "middle", "b", "end"}));
    EXPECT_FLOAT_EQ(a, 10);
    EXPECT_FLOAT_EQ(b, 10);
    EXPECT_TRUE(done->isDone());
}

TEST_F(Tweens, RewoundSequenceShowsItsStartValues) {
    float a = 0, b = 0;
    Sequence s = tweens.NewSequence();
    s.Append(Float(a, 10, 1.0f)).Append(Float(b, 10, 1.0f)).SetAutoKill(false);
    Step(0);
    Step(1.5f);
    EXPECT_FLOAT_EQ(b, 5);
    s.Rewind();
    EXPECT_FLOAT_EQ(a, 0);
    EXPECT_FLOAT_EQ(b, 0);
    s.Restart();
    Step(2.5f);
    EXPECT_FLOAT_EQ(a, 10);
    EXPECT_FLOAT_EQ(b, 10);
    EXPECT_TRUE(s.IsActive()) << "kept: auto-kill is off";
    s.PlayBackwards();
    Step(0.5f);
    EXPECT_FLOAT_EQ(b, 5);
    EXPECT_FLOAT_EQ(a, 10);
}

}  // namespace

namespace {

TEST_F(Tweens, NestedSequencesAndDelayedChildrenKeepTimelineOrder) {
    float a = 0, b = 0, c = 0;
    Sequence inner = tweens.NewSequence();
    inner.AppendCallback(Note("inner start"))
        .Append(Float(b, 10, 0.5f).OnComplete(Note("b end")))
        .AppendCallback(Note("inner end"));
    Sequence outer = tweens.NewSequence();
    outer.Append(Float(a, 10, 0.5f).OnComplete(Note("a end")))
        .Append(inner)
        .Join(Float(c, 10, 0.25f).SetDelay(0.125f).OnStart(Note("c start")).OnComplete(Note("c end")))
        .AppendCallback(Note("outer end"))
        .SetAutoKill(false);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
    for (const auto& frames : {std::vector<float>{1.5f}, std::vector<float>(40, 1.0f / 32)}) {
        SCOPED_TRACE(frames.size());
        log.clear();
        if (frames.size() > 1) {
            outer.Rewind();
            EXPECT_FLOAT_EQ(a, 0) << "rewound to the start values";
            EXPECT_FLOAT_EQ(b, 0);
            outer.Restart();
        }
        Step(0);
        Run(frames);
        std::vector<std::string> expected = {"a end", "inner start", "c start", "c end", "b end", "inner end", "outer end"};
        if (frames.size() > 1) expected.erase(expected.begin() + 2);  // OnStart comes with the first start only
        EXPECT_EQ(log, expected);
        EXPECT_FLOAT_EQ(a, 10);
        EXPECT_FLOAT_EQ(b, 10);
        EXPECT_FLOAT_EQ(c, 10);
    }
}

}  // namespace

namespace {

TEST_F(Tweens, DesignerCurveAndNamedEasesDriveTweens) {
    float curved = 0, named = 0;
    const AnimationCurve overshoot({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}});
    tweens.To<float>([&] { return curved; }, [&](const float& v) { curved = v; }, 10.0f, 1.0f).SetEase(overshoot);
    tweens.To<float>([&] { return named; }, [&](const float& v) { named = v; }, 10.0f, 1.0f)
        .SetEase(ParseEase("InOutBack").value_or(defaultEase));
    Step(0);
    Step(0.5f);
    EXPECT_FLOAT_EQ(curved, 12);
    EXPECT_FLOAT_EQ(named, 5);
    Step(0.5f);
    EXPECT_FLOAT_EQ(curved, 10);
    EXPECT_FLOAT_EQ(named, 10);
}

}  // namespace

namespace {

TEST_F(Tweens, ClearingFromACallbackIsSafeInAndOutOfUpdate) {
    // No handle is kept, so the manager holds the only reference while the
    // callback runs (AddressSanitizer watches the rest).
    for (bool inUpdate : {true, false}) {
        SCOPED_TRACE(inUpdate);
        float a = 0;
        int after = 0;
        int key = 0;
        tweens.NewSequence()
            .Append(Float(a, 10, 0.5f))
            .AppendCallback([&] { tweens.Clear(); })
            .AppendCallback([&] { ++after; })
            .SetTarget(&key);
        Step(0);
        if (inUpdate) Step(1.0f);
        else EXPECT_EQ(tweens.Complete(&key), 1);
        EXPECT_EQ(after, 0) << "nothing runs once cleared";
        EXPECT_EQ(tweens.ActiveCount(), 0);
        Step(0.1f);
    }
}

}  // namespace
