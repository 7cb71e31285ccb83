#include "Platform/Animation/AnimationSystem.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Animation/TransformTweens.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/Time.h"
#include "support/DialogAnimator.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Palquin::Platform::Animation;
using namespace Palquin::Platform::Engine;
using Palquin::Testing::RuntimeFixture;

namespace {

// Records the clip events it receives, with the frame they came in.
class Receiver : public Component {
public:
    static void DeclareMessages(MessageTable& t) {
        t.Add("OnOpenAnimationEvent", &Receiver::OnOpen);
        t.Add("OnCloseAnimationEvent", &Receiver::OnClose);
        t.Add("Named", &Receiver::Named);
        t.Add("Tick", &Receiver::Tick);
    }
    void OnOpen() { calls.push_back("open@" + std::to_string(Time::frameCount())); }
    void OnClose() {
        calls.push_back("close@" + std::to_string(Time::frameCount()));
        if (hideOnClose) gameObject()->SetActive(false);
    }
    void Named(std::string value) { calls.push_back("named:" + value); }
    void Tick() { calls.push_back("tick@" + std::to_string(Time::frameCount())); }

    std::vector<std::string> calls;
    bool hideOnClose = false;
};

// Sets a trigger from its Update, as screen code does.
class Closer : public Component {
public:
    int closeAtFrame = -1;

protected:
    void Update() override {
        if (Time::frameCount() == closeAtFrame) GetComponent<Animator>()->SetTrigger("Close");
    }
};

// The tests' dialog controller with a looping state of its own that ticks.
std::shared_ptr<AnimatorController> DialogController() {
    auto c = Palquin::Testing::DialogAnimatorController();
    c->AddClip({"Pulse", 0.5f, true, {{0.25f, "Tick"}}}).AddState("Pulse", "Pulse");
    return c;
}

class AnimationInRuntime : public RuntimeFixture {
protected:
    void SetUp() override {
        SetFrameDelta(0.125);
        object = GameObject::Create("Dialog");
        receiver = object->AddComponent<Receiver>();
        animator = object->AddComponent<Animator>();
        animator->SetController(DialogController());
    }

    GameObject* object = nullptr;
    Receiver* receiver = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimationInRuntime, TriggerFromUpdateMovesStatesAndEventsCallMethodsByName) {
    auto* closer = object->AddComponent<Closer>();
    closer->closeAtFrame = 6;
    RunFrames(3);
    EXPECT_TRUE(receiver->calls.empty());
    RunFrame();  // frame 4: 0.5 s into the open clip
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"open@4"}));
    EXPECT_EQ(animator->currentStateName(), "Idle");
    RunFrame();
    RunFrame();  // frame 6: the trigger is set in Update and taken in the same frame's animation step
    EXPECT_EQ(animator->currentStateName(), "Close");
    RunFrames(4);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"open@4", "close@7"}));
}

TEST_F(AnimationInRuntime, EachActivationPlaysTheDefaultStateFromItsStart) {
    receiver->hideOnClose = true;
    RunFrames(5);
    animator->SetTrigger("Close");
    RunFrames(4);
    EXPECT_FALSE(object->activeSelf()) << "the close event hid the dialog";
    RunFrames(4);
    object->SetActive(true);
    EXPECT_EQ(animator->currentStateName(), "Open");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0);
    RunFrames(4);
    ASSERT_EQ(receiver->calls.size(), 3u);
    EXPECT_EQ(receiver->calls[2], "open@17") << "the whole open clip again";
}

TEST_F(AnimationInRuntime, PlayWhileInactiveStartsThereOnActivation) {
    object->SetActive(false);
    animator->Play("Close");
    EXPECT_EQ(animator->currentStateName(), "Open") << "nothing plays while inactive";
    object->SetActive(true);
    EXPECT_EQ(animator->currentStateName(), "Close");
    RunFrames(2);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"close@2"}));
}

TEST_F(AnimationInRuntime, LoopingEventsFireOncePerPass) {
    animator->Play("Pulse");
    RunFrames(9);  // 1.125 s of a 0.5 s clip with an event at 0.25
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"tick@2", "tick@6"}));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().IsName("Pulse"), true);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().loop);
}

TEST_F(AnimationInRuntime, ClipLengthsAndUnknownNames) {
    EXPECT_FLOAT_EQ(animator->GetClipLength("DialogClose"), 0.25f);
    EXPECT_FLOAT_EQ(animator->GetClipLength("Rotate Back"), 0.0f);
    animator->Play("Nowhere");
    animator->SetBool("Selected", true);
    EXPECT_EQ(animator->currentStateName(), "Open");
    const auto warnings = Logs(LogType::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("'Nowhere'"), std::string::npos);
    EXPECT_NE(warnings[1].find("'Selected'"), std::string::npos);
}

TEST_F(AnimationInRuntime, EventsCanBeFiredByHand) {
    EXPECT_EQ(animator->FireEvent("OnOpenAnimationEvent"), 1u);
    EXPECT_EQ(animator->FireEvent("Named", std::string("x")), 1u);
    EXPECT_EQ(animator->FireEvent("NoSuchMethod"), 0u);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"open@0", "named:x"}));
    EXPECT_EQ(Logs(LogType::Error).size(), 1u) << "an event nobody answers is reported";
}

TEST_F(AnimationInRuntime, DisabledAnimatorStandsStill) {
    animator->SetEnabled(false);
    RunFrames(8);
    EXPECT_TRUE(receiver->calls.empty());
    animator->SetEnabled(true);
    RunFrames(4);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"open@12"}));
}

TEST_F(AnimationInRuntime, AnimatorOnUnscaledTimeRunsWhileTimeIsStopped) {
    Time::SetTimeScale(0);
    RunFrames(4);
    EXPECT_TRUE(receiver->calls.empty());
    animator->updateMode = Animator::UpdateMode::UnscaledTime;
    RunFrames(4);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"open@8"}));
    Time::SetTimeScale(1);
}

// ---- tweens in the frame

TEST_F(AnimationInRuntime, TweensAdvanceInTheFrameOnScaledOrUnscaledTime) {
    RectTransform& rt = object->rectTransform();
    rt.anchoredPosition = {0, 0};
    AnchorPosTo(rt, {80, 40}, 1.0f).SetEase(Ease::Linear);
    ScaleTo(rt, 2.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    RunFrame();  // made between frames: the clock starts with this one
    RunFrames(4);
    EXPECT_FLOAT_EQ(rt.anchoredPosition.x, 40);
    EXPECT_FLOAT_EQ(rt.localScale.x, 1.5f);
    Time::SetTimeScale(0);
    RunFrames(2);
    EXPECT_FLOAT_EQ(rt.anchoredPosition.x, 40);
    EXPECT_FLOAT_EQ(rt.localScale.x, 1.75f);
    Time::SetTimeScale(1);
    RunFrames(8);
    EXPECT_FLOAT_EQ(rt.anchoredPosition.y, 40);
    EXPECT_FLOAT_EQ(rt.localScale.z, 2);
    EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(AnimationInRuntime, TweensMoveBeforeLateUpdateOfTheSameFrame) {
    class Reader : public Component {
    public:
        std::vector<float> seen;

    protected:
        void Update() override { seen.push_back(-gameObject()->rectTransform().localScale.x); }
        void LateUpdate() override { seen.push_back(gameObject()->rectTransform().localScale.x); }
    };
    auto* reader = object->AddComponent<Reader>();
    ScaleTo(object->rectTransform(), 2.0f, 0.25f).SetEase(Ease::Linear);
    RunFrames(3);
    // Update sees last frame's value, LateUpdate this frame's.
    EXPECT_EQ(reader->seen, (std::vector<float>{-1, 1, -1, 1.5f, -1.5f, 2}));
}

TEST_F(AnimationInRuntime, RectangleTweensReachTheirFields) {
    RectTransform& rt = object->rectTransform();
    rt.sizeDelta = {0, -80};
    rt.localRotation = 180;
    SizeDeltaTo(rt, {0, 146}, 0.5f).SetEase(Ease::Linear);
    RotateTo(rt, Vector3(0, 0, 0), 0.5f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    AnchorPosYTo(rt, -10, 0.5f).SetEase(Ease::Linear);
    RunFrame();
    RunFrames(2);
    EXPECT_FLOAT_EQ(rt.sizeDelta.y, 33);
    EXPECT_FLOAT_EQ(rt.localRotation, 90) << "beyond 360: straight back down";
    EXPECT_FLOAT_EQ(rt.anchoredPosition.y, -5);
    RunFrames(2);
    EXPECT_FLOAT_EQ(rt.localRotation, 0);

    rt.localRotation = 350;
    RotateTo(rt, 10.0f, 0.5f).SetEase(Ease::Linear);
    RunFrame();
    RunFrames(2);
    EXPECT_FLOAT_EQ(rt.localRotation, 360) << "the short way round";
}

TEST_F(AnimationInRuntime, KillByObjectLeavesValuesAndDestroyedObjectsAreNotWritten) {
    GameObject* coin = GameObject::Create("Coin");
    RectTransform& rt = coin->rectTransform();
    int completions = 0;
    AnchorPosTo(rt, {100, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    PunchScale(rt, {1.2f, 1.2f, 0}, 0.5f, 7, 0.1f);
    Tween other = AnchorPosTo(object->rectTransform(), {100, 0}, 5.0f);
    RunFrame();
    RunFrames(2);
    EXPECT_FLOAT_EQ(rt.anchoredPosition.x, 25);
    EXPECT_EQ(KillTweens(*coin), 2);
    RunFrames(2);
    EXPECT_FLOAT_EQ(rt.anchoredPosition.x, 25);
    EXPECT_EQ(completions, 0);

    ShakeAnchorPos(rt, 1.0f, 7, 20);
    RunFrame();
    Object::Destroy(coin);
    RunFrame();  // destroyed at the end of this frame
    RunFrames(3);  // AddressSanitizer would catch a write into the freed object
    EXPECT_EQ(Tweens().ActiveCount(), 1) << "the shake died with its object";
    EXPECT_TRUE(other.IsActive());
}

TEST_F(AnimationInRuntime, ATaskAwaitsATween) {
    class Waiter : public Component {
    public:
        Routine Run(Tween t) {
            co_await t.WaitForCompletion();
            resumedAt = Time::frameCount();
        }
        int resumedAt = -1;
    };
    auto* waiter = object->AddComponent<Waiter>();
    Tween t = ScaleTo(object->rectTransform(), 2.0f, 0.5f);
    waiter->StartCoroutine(waiter->Run(t));
    RunFrames(5);  // the clock starts in frame 1, so 0.5 s are reached in frame 5
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(waiter->resumedAt, -1) << "completed in step 6 of frame 5; tasks resume in step 5";
    RunFrame();
    EXPECT_EQ(waiter->resumedAt, 6);
}

TEST(AnimationSystem, EachRuntimeAdvancesOnlyItsOwnTweens) {
    float a = 0, b = 0;
    Palquin::Testing::VirtualRuntime first(0.125);
    Tweens().To<float>([&] { return a; }, [&](const float& v) { a = v; }, 1.0f, 1.0f);
    Palquin::Testing::VirtualRuntime second(0.125);
    Tweens().To<float>([&] { return b; }, [&](const float& v) { b = v; }, 1.0f, 1.0f);
    EXPECT_NE(&AnimationSystem::Of(first.runtime()).tweens(), &AnimationSystem::Of(second.runtime()).tweens());
    second.RunFrames(3);
    EXPECT_EQ(a, 0) << "the first world is not run";
    EXPECT_GT(b, 0);
    first.RunFrames(3);
    EXPECT_GT(a, 0);
    EXPECT_EQ(AnimationSystem::Of(first.runtime()).tweens().ActiveCount(), 1);
}

TEST(AnimationSystem, ANewRuntimeStartsWithoutTheOldOnesTweens) {
    float value = 0;
    {
        Palquin::Testing::VirtualRuntime first(0.125);
        Tweens().To<float>([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 1.0f).OnKill([&] {
            value = -1;  // would run with the first world's objects gone
        });
        first.RunFrames(2);
        EXPECT_GT(value, 0);
    }
    const float left = value;
    Palquin::Testing::VirtualRuntime second(0.125);
    EXPECT_EQ(Tweens().ActiveCount(), 0);
    second.RunFrames(4);
    EXPECT_FLOAT_EQ(value, left) << "dropped without callbacks, never advanced again";
}

}  // namespace
