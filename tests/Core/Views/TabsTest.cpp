#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/UiFixture.h"

#include "Core/Views/Tabs/TabButton.h"
#include "Core/Views/Tabs/TabButtonMotion.h"
#include "Core/Views/Tabs/TabContainer.h"
#include "Platform/Animation/Animator.h"

using namespace Palquin::Core::Views::Tabs;
using namespace Palquin::Testing;
using Palquin::Platform::Animation::Animator;
using Palquin::Platform::Animation::AnimatorController;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::UI::Image;
using Palquin::Platform::UI::UiDriver;

namespace {

enum class MotionKind { None, Tween, Animate };

class Tabs : public UiFixture {
protected:
    struct Selection {
        bool initial;
        bool skipped;
        bool operator==(const Selection&) const = default;
    };

    TabButton* MakeTab(int i, MotionKind kind) {
        auto* button = UiBuild::AddButton(canvas, "Tab" + std::to_string(i), "tab", {i * 200.0f - 200, 0});
        GameObject* o = button->gameObject();
        auto* normal = UiBuild::Object(o, "Normal")->AddComponent<Image>();
        auto* pressed = UiBuild::Object(o, "Pressed")->AddComponent<Image>();
        normal->raycastTarget = pressed->raycastTarget = false;
        if (kind == MotionKind::Tween) o->AddComponent<TweenTabButtonMotion>();
        if (kind == MotionKind::Animate) {
            auto controller = std::make_shared<AnimatorController>();
            controller->AddState("Idle").AddBool("SkipTransition").AddBool("Selected");
            o->AddComponent<Animator>()->SetController(controller);
            o->AddComponent<AnimateTabButtonMotion>();
        }
        auto* tab = o->AddComponent<TabButton>();
        tab->button = button;
        tab->normalImage = normal;
        tab->pressedImage = pressed;
        return tab;
    }

    void Build(MotionKind kind, int defaultIndex = 1, int count = 3) {
        for (int i = 0; i < count; ++i) tabs.push_back(MakeTab(i, kind));
        strip = UiBuild::Object(canvas, "Strip")->AddComponent<TabContainer>(tabs, tabs[defaultIndex], false);
        subscription = strip->onSelect.Subscribe([this](bool initial, bool skipped) {
            raised.push_back({initial, skipped});
        });
        strip->Initialize();
    }

    static bool Shown(Image* image) { return image->gameObject()->activeSelf(); }
    UiDriver::PressResult Tap(int i) { return ui.Press(tabs[i]->button); }

    std::vector<TabButton*> tabs;
    TabContainer* strip = nullptr;
    std::vector<Selection> raised;
    Palquin::Platform::Engine::Subscription subscription;
};

TEST_F(Tabs, InitializeSelectsTheDefaultWithoutTransitionAndRaisesInitialOnce) {
    for (MotionKind kind : {MotionKind::None, MotionKind::Tween}) {
        SCOPED_TRACE(kind == MotionKind::None ? "images" : "tween motion");
        tabs.clear();
        raised.clear();
        Build(kind);
        EXPECT_TRUE(strip->initialized());
        EXPECT_EQ(strip->selectedIndex(), 1);
        EXPECT_EQ(raised, (std::vector<Selection>{{true, true}}));
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(tabs[i]->selected, i == 1);
            EXPECT_FALSE(tabs[i]->inTransition);
            EXPECT_EQ(Shown(tabs[i]->pressedImage), i == 1);
            EXPECT_EQ(Shown(tabs[i]->normalImage), i != 1);
        }
        for (auto* t : tabs) GameObject::DestroyImmediate(t->gameObject());
        GameObject::DestroyImmediate(strip->gameObject());
    }
}

TEST_F(Tabs, TappingTheSelectedTabChangesNothing) {
    Build(MotionKind::None);
    raised.clear();
    EXPECT_EQ(Tap(1), UiDriver::PressResult::Pressed);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(strip->selectedIndex(), 1);
}

TEST_F(Tabs, TapsDuringTheSelectionAnimationAreDroppedNotQueued) {
    Build(MotionKind::Tween);
    raised.clear();
    Tap(2);
    EXPECT_EQ(raised, (std::vector<Selection>{{false, false}}));
    EXPECT_TRUE(tabs[2]->inTransition);

    Tap(0);  // while tab 2 animates
    strip->Select(1, true);
    EXPECT_EQ(strip->selectedIndex(), 2);
    EXPECT_EQ(raised.size(), 1u);

    RunFor(0.3);
    EXPECT_FALSE(tabs[2]->inTransition);
    EXPECT_EQ(strip->selectedIndex(), 2) << "nothing was queued";
    EXPECT_EQ(raised.size(), 1u);

    Tap(0);
    EXPECT_EQ(strip->selectedIndex(), 0);
    EXPECT_EQ(raised.back(), (Selection{false, false}));
}

TEST_F(Tabs, SelectByIndexCarriesTheSkipFlag) {
    struct Case {
        bool skip;
        bool transitionAfter;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skip);
        tabs.clear();
        raised.clear();
        Build(MotionKind::Tween);
        strip->Select(2, c.skip);
        EXPECT_EQ(raised.back(), (Selection{false, c.skip}));
        EXPECT_EQ(tabs[2]->inTransition, c.transitionAfter);
        EXPECT_FALSE(tabs[1]->selected);
        RunFor(0.3);
        for (auto* t : tabs) GameObject::DestroyImmediate(t->gameObject());
        GameObject::DestroyImmediate(strip->gameObject());
    }
}

TEST_F(Tabs, CallerFaultsThrow) {
    Build(MotionKind::None);
    EXPECT_THROW(strip->Select(3, false), std::out_of_range);
    EXPECT_THROW(strip->Select(-1, false), std::out_of_range);
    EXPECT_THROW(strip->Select(static_cast<TabButton*>(nullptr), false), std::invalid_argument);
}

TEST_F(Tabs, AForeignTabGivesIndexMinusOne) {
    Build(MotionKind::None);
    TabButton* stray = MakeTab(7, MotionKind::None);
    stray->Initialize();
    strip->Select(stray, true);
    EXPECT_EQ(strip->selected(), stray);
    EXPECT_EQ(strip->selectedIndex(), -1);
}

TEST_F(Tabs, RepeatedInitializeReturnsToTheDefaultAndATapStillSelectsOnce) {
    Build(MotionKind::None);
    strip->Select(0, true);
    raised.clear();
    strip->Initialize();
    EXPECT_EQ(strip->selectedIndex(), 1);
    EXPECT_EQ(raised, (std::vector<Selection>{{true, true}}));
    Tap(2);  // bound twice now
    EXPECT_EQ(raised.size(), 2u);
    EXPECT_EQ(strip->selectedIndex(), 2);
}

TEST_F(Tabs, TweenPopLastsItsDurationWithAShortRiseAndFadeIn) {
    Build(MotionKind::Tween);
    SetFrameDelta(1.0 / 240);
    Tap(0);
    Image* pressed = tabs[0]->pressedImage;
    EXPECT_TRUE(Shown(pressed));
    EXPECT_EQ(pressed->color.a, 0.0f);
    RunFor(0.25 / 15 + 1.0 / 240);  // the tween's clock starts with the next frame
    EXPECT_NEAR(pressed->rectTransform().localScale.x, 1.05f, 0.01f);
    EXPECT_NEAR(pressed->color.a, 1.0f, 0.01f);
    EXPECT_TRUE(Shown(tabs[0]->normalImage)) << "the normal image goes only when the pop ends";
    RunFor(0.25 - 0.25 / 15 - 0.015);
    EXPECT_TRUE(tabs[0]->inTransition);
    RunFor(0.02);
    EXPECT_FALSE(tabs[0]->inTransition);
    EXPECT_NEAR(pressed->rectTransform().localScale.x, 1.0f, 1e-4f);
    EXPECT_FALSE(Shown(tabs[0]->normalImage));
    // The old tab fades out over the same time, then hides its pressed image.
    EXPECT_FALSE(Shown(tabs[1]->pressedImage));
    EXPECT_TRUE(Shown(tabs[1]->normalImage));
}

TEST_F(Tabs, AnimatorMotionHoldsTheTransitionUntilTheClipEvent) {
    Build(MotionKind::Animate);
    EXPECT_TRUE(tabs[1]->inTransition) << "even a skipped selection waits for the clip's event";
    tabs[1]->GetComponent<Animator>()->FireEvent("OnAnimationEvent_EndSelect");
    Tap(2);
    auto* animator = tabs[2]->GetComponent<Animator>();
    EXPECT_TRUE(animator->GetBool("Selected"));
    EXPECT_FALSE(animator->GetBool("SkipTransition"));
    EXPECT_FALSE(tabs[1]->GetComponent<Animator>()->GetBool("Selected"));
    EXPECT_TRUE(tabs[2]->inTransition);
    RunFrames(10);
    Tap(0);
    EXPECT_EQ(strip->selectedIndex(), 2) << "the end event has not come";

    EXPECT_EQ(animator->FireEvent("OnAnimationEvent_EndSelect"), 1u);
    EXPECT_FALSE(tabs[2]->inTransition);
    Tap(0);
    EXPECT_EQ(strip->selectedIndex(), 0);
}

TEST_F(Tabs, ShowingATabAgainReplaysItsStateAtOnce) {
    Build(MotionKind::Tween);
    Tap(0);
    EXPECT_TRUE(tabs[0]->inTransition);
    tabs[0]->gameObject()->SetActive(false);
    tabs[0]->gameObject()->SetActive(true);
    EXPECT_FALSE(tabs[0]->inTransition);
    EXPECT_FALSE(Shown(tabs[0]->normalImage));
    EXPECT_EQ(tabs[0]->pressedImage->color.a, 1.0f);
    RunFor(0.5);
    EXPECT_TRUE(Shown(tabs[0]->pressedImage));
}

}  // namespace

namespace {

TEST_F(Tabs, MadeWithItsSceneDataTheStripInitialisesItself) {
    for (int i = 0; i < 2; ++i) tabs.push_back(MakeTab(i, MotionKind::None));
    auto* automatic = UiBuild::Object(canvas, "Auto")->AddComponent<TabContainer>(tabs, tabs[0]);
    EXPECT_TRUE(automatic->initialized());
    EXPECT_EQ(automatic->selectedIndex(), 0);
    auto* bare = UiBuild::Object(canvas, "Bare")->AddComponent<TabContainer>();
    EXPECT_FALSE(bare->initialized()) << "nothing to initialise before the screen gives it tabs";
    EXPECT_EQ(bare->selectedIndex(), -1);
}

}  // namespace
