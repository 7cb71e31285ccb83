#include "Platform/Animation/AnimatorStateMachine.h"
#include "support/DialogAnimator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Palquin::Platform::Animation;

namespace {

// Frame times are binary fractions so the expected frames are exact.
class StateMachine : public ::testing::Test {
protected:
    struct Fired {
        int frame;
        std::string name;
        bool operator==(const Fired&) const = default;
    };

    void Frame(float dt) {
        ++frame;
        machine.Advance(dt, [this](const AnimationEvent& e) {
            fired.push_back({frame, e.functionName});
            if (onEvent) onEvent(e);
            return true;
        });
    }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    // A dialog: opens, idles, closes on a trigger from any state.
    static std::shared_ptr<AnimatorController> Dialog() { return Palquin::Testing::DialogAnimatorController(); }

    AnimatorStateMachine machine;
    std::vector<Fired> fired;
    std::function<void(const AnimationEvent&)> onEvent;
    int frame = 0;
};

TEST_F(StateMachine, TriggerMovesBetweenStatesAndEventsFireInTheirFrame) {
    machine.SetController(Dialog());
    EXPECT_EQ(machine.currentStateName(), "Open") << "the first state is the default";
    Frames(3, 0.125f);
    EXPECT_TRUE(fired.empty());
    Frame(0.125f);  // 0.5 s: the end of the open clip
    EXPECT_EQ(fired, (std::vector<Fired>{{4, "OnOpenAnimationEvent"}}));
    EXPECT_EQ(machine.currentStateName(), "Idle") << "left with its exit time";
    Frames(10, 0.125f);
    EXPECT_EQ(fired.size(), 1u);

    EXPECT_TRUE(machine.SetTrigger("Close"));
    EXPECT_TRUE(machine.GetBool("Close"));
    Frame(0.125f);
    EXPECT_EQ(machine.currentStateName(), "Close");
    EXPECT_FALSE(machine.GetBool("Close")) << "the transition took the trigger";
    EXPECT_FLOAT_EQ(machine.time(), 0.125f) << "the frame's time went to the new state";
    EXPECT_EQ(fired.size(), 1u);
    Frame(0.125f);
    EXPECT_EQ(fired.back(), (Fired{16, "OnCloseAnimationEvent"}));
    Frames(8, 0.125f);
    EXPECT_EQ(fired.size(), 2u) << "a clip that does not loop fires once";
    EXPECT_EQ(machine.currentStateName(), "Close") << "no way out: it holds";
}

TEST_F(StateMachine, TriggerWaitsUntilATransitionTakesIt) {
    auto c = Dialog();
    c->AddTrigger("Renew");
    c->AddTransition("Idle", "Open").If("Renew");
    machine.SetController(c);
    machine.SetTrigger("Renew");
    Frame(0.25f);
    EXPECT_EQ(machine.currentStateName(), "Open");
    EXPECT_TRUE(machine.GetBool("Renew")) << "still set: nothing from Open uses it";
    Frame(0.25f);  // Open ends and goes to Idle, which takes the trigger at once
    Frame(0.125f);
    EXPECT_EQ(machine.currentStateName(), "Open");
    EXPECT_FALSE(machine.GetBool("Renew"));
    machine.SetTrigger("Renew");
    machine.ResetTrigger("Renew");
    Frames(4, 0.125f);
    EXPECT_EQ(machine.currentStateName(), "Idle");
}

TEST_F(StateMachine, LoopingClipFiresEachEventOncePerPass) {
    auto c = std::make_shared<AnimatorController>();
    c->AddClip({"Spin", 1.0f, true, {{0.0f, "Begin"}, {0.5f, "Half"}}}).AddState("Spin", "Spin");
    struct Case {
        const char* name;
        std::vector<float> frames;
        std::vector<Fired> expected;
    };
    const Case cases[] = {
        {"quarter frames",
         {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
         {{1, "Begin"}, {2, "Half"}, {4, "Begin"}, {6, "Half"}}},
        {"uneven frames",
         {0.375f, 0.25f, 0.5f, 0.125f, 0.875f},
         {{1, "Begin"}, {2, "Half"}, {3, "Begin"}, {5, "Half"}, {5, "Begin"}}},
        {"one long frame", {2.5f}, {{1, "Begin"}, {1, "Half"}, {1, "Begin"}, {1, "Half"}, {1, "Begin"}, {1, "Half"}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        machine.SetController(c);
        fired.clear();
        frame = 0;
        for (float dt : k.frames) Frame(dt);
        EXPECT_EQ(fired, k.expected);
    }
}

TEST_F(StateMachine, TheRestOfTheFrameGoesToTheNextState) {
    auto c = std::make_shared<AnimatorController>();
    c->AddClip({"A", 0.5f, false, {{0.5f, "EndA"}}})
        .AddClip({"B", 1.0f, false, {{0.0f, "StartB"}, {0.125f, "EarlyB"}, {0.25f, "LateB"}}})
        .AddState("A", "A")
        .AddState("B", "B");
    c->AddTransition("A", "B").ExitTime(1);
    machine.SetController(c);
    Frame(0.625f);
    EXPECT_EQ(fired, (std::vector<Fired>{{1, "EndA"}, {1, "StartB"}, {1, "EarlyB"}}));
    EXPECT_FLOAT_EQ(machine.time(), 0.125f);
    EXPECT_FLOAT_EQ(machine.normalizedTime(), 0.125f);
}

TEST_F(StateMachine, ConditionsOnBoolsIntsAndFloats) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle").AddState("Selected").AddState("Many").AddState("Fast").AddState("Exact");
    c->AddBool("Selected").AddInt("Count").AddFloat("Speed");
    c->AddTransition("Idle", "Selected").If("Selected");
    c->AddTransition("Selected", "Idle").IfNot("Selected");
    c->AddTransition("Idle", "Many").Greater("Count", 2);
    c->AddTransition("Many", "Idle").Less("Count", 3);
    c->AddTransition("Idle", "Fast").Greater("Speed", 1.5f);
    c->AddTransition("Fast", "Idle").Less("Speed", 1.5f);
    c->AddTransition("Idle", "Exact").Equals("Count", -1);
    c->AddTransition("Exact", "Idle").NotEqual("Count", -1);
    struct Case {
        const char* name;
        std::function<void(AnimatorStateMachine&)> set;
        const char* expected;
    };
    const Case cases[] = {
        {"bool on", [](auto& m) { m.SetBool("Selected", true); }, "Selected"},
        {"bool off", [](auto& m) { m.SetBool("Selected", false); }, "Idle"},
        {"int at the threshold", [](auto& m) { m.SetInteger("Count", 2); }, "Idle"},
        {"int above", [](auto& m) { m.SetInteger("Count", 3); }, "Many"},
        {"int below", [](auto& m) { m.SetInteger("Count", 0); }, "Idle"},
        {"float above", [](auto& m) { m.SetFloat("Speed", 2.0f); }, "Fast"},
        {"float below", [](auto& m) { m.SetFloat("Speed", 1.0f); }, "Idle"},
        {"int equal", [](auto& m) { m.SetInteger("Count", -1); }, "Exact"},
        {"int not equal", [](auto& m) { m.SetInteger("Count", 1); }, "Idle"},
    };
    machine.SetController(c);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        k.set(machine);
        Frame(0.125f);
        EXPECT_EQ(machine.currentStateName(), k.expected);
    }
}

TEST_F(StateMachine, ExitTimeWaitsForBothTheTimeAndTheConditions) {
    auto c = std::make_shared<AnimatorController>();
    c->AddClip({"Show", 0.5f, false, {}}).AddState("Show", "Show").AddState("Hidden").AddBool("Hide");
    c->AddTransition("Show", "Hidden").ExitTime(1).If("Hide");
    machine.SetController(c);
    machine.SetBool("Hide", true);
    Frame(0.25f);
    EXPECT_EQ(machine.currentStateName(), "Show") << "before its exit time";
    machine.SetBool("Hide", false);
    Frames(4, 0.25f);
    EXPECT_EQ(machine.currentStateName(), "Show") << "past it, without the condition";
    machine.SetBool("Hide", true);
    Frame(0.125f);
    EXPECT_EQ(machine.currentStateName(), "Hidden") << "past it with the condition: leaves at once";
}

TEST_F(StateMachine, PlayStartsAStateAndResetReturnsToTheDefault) {
    auto c = Dialog();
    c->AddClip({"Lock", 0.5f, false, {{0.0f, "LockStart"}}}).AddState("Lock", "Lock");
    machine.SetController(c);
    EXPECT_TRUE(machine.Play("Lock"));
    Frame(0.25f);
    EXPECT_EQ(fired, (std::vector<Fired>{{1, "LockStart"}}));
    EXPECT_TRUE(machine.Play("Lock"));
    Frame(0.125f);
    EXPECT_FLOAT_EQ(machine.time(), 0.375f) << "playing the current state without a time keeps it going";
    EXPECT_TRUE(machine.Play("Lock", 0));
    EXPECT_FLOAT_EQ(machine.time(), 0);
    Frame(0.125f);
    EXPECT_EQ(fired.size(), 2u) << "from its start: the event at 0 again";
    EXPECT_TRUE(machine.Play("Lock", 0.5f));
    EXPECT_FLOAT_EQ(machine.time(), 0.25f);

    machine.SetTrigger("Close");
    machine.Reset();
    EXPECT_EQ(machine.currentStateName(), "Open");
    EXPECT_FLOAT_EQ(machine.time(), 0);
    EXPECT_TRUE(machine.GetBool("Close")) << "parameters survive a reset";
}

TEST_F(StateMachine, UnknownNamesChangeNothing) {
    machine.SetController(Dialog());
    EXPECT_FLOAT_EQ(machine.GetClipLength("DialogOpen"), 0.5f);
    EXPECT_FLOAT_EQ(machine.GetClipLength("Rotate"), 0.0f);
    EXPECT_FALSE(machine.Play("Nowhere"));
    EXPECT_EQ(machine.currentStateName(), "Open");
    EXPECT_FALSE(machine.SetBool("Close", true)) << "a trigger is not a bool";
    EXPECT_FALSE(machine.SetTrigger("Missing"));
    EXPECT_FALSE(machine.SetInteger("Close", 1));
    EXPECT_FALSE(machine.GetBool("Missing"));
    EXPECT_EQ(machine.GetInteger("Missing"), 0);

    AnimatorStateMachine empty;
    EXPECT_FLOAT_EQ(empty.GetClipLength("DialogOpen"), 0.0f);
    EXPECT_FALSE(empty.Play("Open"));
    empty.Advance(1.0f, {});
    EXPECT_EQ(empty.currentStateName(), "");
}

TEST_F(StateMachine, AnEventThatPlaysAnotherStateEndsTheFrame) {
    auto c = std::make_shared<AnimatorController>();
    c->AddClip({"A", 1.0f, false, {{0.25f, "First"}, {0.5f, "Second"}}})
        .AddClip({"B", 1.0f, false, {{0.0f, "StartB"}}})
        .AddState("A", "A")
        .AddState("B", "B");
    machine.SetController(c);
    onEvent = [this](const AnimationEvent& e) {
        if (e.functionName == "First") machine.Play("B");
    };
    Frame(0.75f);
    EXPECT_EQ(fired, (std::vector<Fired>{{1, "First"}}));
    EXPECT_EQ(machine.currentStateName(), "B");
    Frame(0.125f);
    EXPECT_EQ(fired.back(), (Fired{2, "StartB"}));

    // A handler replacing the controller under the running advance.
    machine.SetController(c);
    onEvent = [this, c](const AnimationEvent&) { machine.SetController(std::make_shared<AnimatorController>(*c)); };
    Frame(1.0f);
    EXPECT_EQ(machine.currentStateName(), "A");
}

TEST_F(StateMachine, ZeroLengthStatesCannotHangAFrame) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Ping").AddState("Pong");
    c->AddTransition("Ping", "Pong").ExitTime(1);
    c->AddTransition("Pong", "Ping").ExitTime(1);
    machine.SetController(c);
    Frame(0.125f);
    EXPECT_FALSE(machine.currentStateName().empty());
}

}  // namespace
