#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Engine/Runtime.h"
#include "Platform/Engine/Time.h"
#include "support/RuntimeFixture.h"

namespace Palquin::Platform::Engine {
namespace {

using Palquin::Testing::RuntimeFixture;

class Blinker : public Component {
public:
    std::vector<int> blinks;  // frame of each call
    static void DeclareMessages(MessageTable& t) { t.Add("Blink", &Blinker::Blink); }
    void Blink() { blinks.push_back(Time::frameCount()); }
};

TEST_F(RuntimeFixture, DelayedCallsFireOnTheFirstFrameAtOrAfterTheirDueTime) {
    struct Case {
        const char* name;
        double delta;
        double delay;
        double period;  // 0: once
        int frames;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"once after 0.5 s at 60 fps", 1.0 / 60, 0.5, 0, 60, {30}},
        {"once after 0.25 s at 10 fps", 0.1, 0.25, 0, 10, {3}},
        {"zero delay fires in the next frame's call step", 1.0 / 60, 0, 0, 5, {1}},
        {"repeating every 0.1 s from 0.2 s", 0.05, 0.2, 0.1, 10, {4, 6, 8, 10}},
        {"period shorter than a frame fires once a frame", 0.1, 0.1, 0.01, 4, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Palquin::Testing::VirtualRuntime engine(c.delta);
        auto* b = GameObject::Create("b")->AddComponent<Blinker>();
        if (c.period > 0) {
            b->InvokeRepeating("Blink", c.delay, c.period);
        } else {
            b->Invoke("Blink", c.delay);
        }
        engine.RunFrames(c.frames);
        EXPECT_EQ(b->blinks, c.expected);
    }
}

TEST_F(RuntimeFixture, CancelInvokeByNameLeavesTheOthers) {
    auto* b = GameObject::Create("b")->AddComponent<Blinker>();
    int hides = 0, shows = 0;
    b->InvokeRepeating("Hide", 0.1, 0.1, [&] { ++hides; });
    b->Invoke("Show", 0.5, [&] { ++shows; });
    EXPECT_TRUE(b->IsInvoking("Hide"));
    EXPECT_TRUE(b->IsInvoking());
    RunFor(0.25);
    b->CancelInvoke("Hide");
    EXPECT_FALSE(b->IsInvoking("Hide"));
    EXPECT_TRUE(b->IsInvoking("Show"));
    RunFor(1);
    EXPECT_EQ(hides, 2);
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(b->IsInvoking()) << "a one-shot call is over once it ran";
    b->InvokeRepeating("Hide", 0.1, 0.1, [&] { ++hides; });
    b->CancelInvoke();
    RunFor(1);
    EXPECT_EQ(hides, 2);
}

TEST_F(RuntimeFixture, DelayedCallsFireWhileInactiveAndAreDroppedOnDestroy) {
    auto* b = GameObject::Create("b")->AddComponent<Blinker>();
    b->InvokeRepeating("Blink", 0.1, 0.1);
    RunFor(0.2);
    ASSERT_EQ(b->blinks.size(), 2u);
    b->gameObject()->SetActive(false);
    RunFor(0.2);
    EXPECT_EQ(b->blinks.size(), 4u) << "deactivation does not stop delayed calls";
    int late = 0;
    b->Invoke("Late", 0.05, [&] { ++late; });
    Object::Destroy(b->gameObject());
    RunFor(1);
    EXPECT_EQ(late, 0) << "destruction drops them";
}

TEST_F(RuntimeFixture, InvokeOfAnUnknownNameIsReportedAndABadPeriodIsRefused) {
    auto* b = GameObject::Create("b")->AddComponent<Blinker>();
    b->Invoke("Nope", 0);
    b->InvokeRepeating("Blink", 0, 0);
    EXPECT_FALSE(b->IsInvoking("Blink"));
    RunFrame();
    EXPECT_EQ(Logs(LogType::Error).size(), 2u);
    EXPECT_TRUE(b->blinks.empty());
}

TEST_F(RuntimeFixture, ADelayedCallMayScheduleAndCancelFromInsideItself) {
    auto* b = GameObject::Create("b")->AddComponent<Blinker>();
    int calls = 0;
    std::function<void()> again = [&] {
        ++calls;
        b->CancelInvoke("Tick");
        if (calls < 3) b->Invoke("Tick", 0, again);
    };
    b->Invoke("Tick", 0, again);
    RunFrames(5);
    EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace Palquin::Platform::Engine
