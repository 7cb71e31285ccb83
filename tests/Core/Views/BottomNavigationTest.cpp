#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/UiFixture.h"

#include "Core/Views/BottomNavigations/BottomNavigation.h"
#include "Core/Views/BottomNavigations/BottomNavigationMotion.h"
#include "Core/Views/BottomNavigations/Buttons/BottomNavigationButton.h"
#include "Core/Views/BottomNavigations/Buttons/BottomNavigationButtonMotion.h"
#include "Platform/Animation/Animator.h"
#include "Platform/UI/CanvasGroup.h"

using namespace Palquin::Core::Views::BottomNavigations;
using namespace Palquin::Core::Views::BottomNavigations::Buttons;
using namespace Palquin::Testing;
using Palquin::Platform::Animation::Animator;
using Palquin::Platform::Animation::AnimatorController;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Engine::Subscription;
using Palquin::Platform::UI::CanvasGroup;
using Palquin::Platform::UI::Image;
using Palquin::Platform::UI::Text;
using Palquin::Platform::UI::UiDriver;

namespace {

enum class BarMotion { None, Tween, Animate };

class BottomNav : public UiFixture {
protected:
    struct Selection {
        bool initial;
        bool skipped;
        bool operator==(const Selection&) const = default;
    };

    BottomNavigationButton* MakeButton(GameObject* parent, int i, bool withMotion = true) {
        auto* button = UiBuild::AddButton(parent, "Button" + std::to_string(i), "", {i * 200.0f - 400, 0});
        GameObject* o = button->gameObject();
        if (withMotion) o->AddComponent<TweenBottomPageNavigationButtonMotion>();
        auto* b = o->AddComponent<BottomNavigationButton>();
        b->icon = UiBuild::Object(o, "Icon")->AddComponent<Image>();
        b->activeIcon = UiBuild::Object(o, "ActiveIcon")->AddComponent<Image>();
        b->background = UiBuild::Object(o, "Background")->AddComponent<Image>();
        b->title = UiBuild::AddText(o, "Title", "عنوان");
        for (auto* g : std::vector<Palquin::Platform::UI::Graphic*>{b->icon, b->activeIcon, b->background, b->title})
            g->raycastTarget = false;
        return b;
    }

    void Build(BarMotion kind, int count = 5, int defaultIndex = 2) {
        GameObject* o = UiBuild::Object(canvas, "Bar", {0, -800}, {1080, 146});
        group = o->AddComponent<CanvasGroup>();
        for (int i = 0; i < count; ++i) buttons.push_back(MakeButton(o, i));
        if (kind == BarMotion::Tween) o->AddComponent<TweenBottomNavigationMotion>();
        if (kind == BarMotion::Animate) {
            auto c = std::make_shared<AnimatorController>();
            c->AddState("Idle").AddTrigger("Show").AddTrigger("Hide");
            o->AddComponent<Animator>()->SetController(c);
            o->AddComponent<AnimateBottomNavigationMotion>();
        }
        bar = o->AddComponent<BottomNavigation>(buttons, group, buttons[defaultIndex], false);
        sub = bar->onSelect.Subscribe([this](bool initial, bool skipped) { raised.push_back({initial, skipped}); });
        bar->Initialize();
    }

    std::vector<BottomNavigationButton*> buttons;
    BottomNavigation* bar = nullptr;
    CanvasGroup* group = nullptr;
    std::vector<Selection> raised;
    Subscription sub;
};

TEST_F(BottomNav, InitializeShowsTheDeselectedLookAtOnceOnEveryOtherButton) {
    Build(BarMotion::None);
    EXPECT_EQ(bar->selectedIndex(), 2);
    EXPECT_EQ(raised, (std::vector<Selection>{{true, true}}));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto* b = buttons[i];
        EXPECT_FALSE(b->inTransition) << "the skipped motions ended at once";
        const bool sel = i == 2;
        EXPECT_EQ(b->icon->rectTransform().anchoredPosition, (sel ? Palquin::Platform::UI::Vector2{0, 0}
                                                                  : Palquin::Platform::UI::Vector2{0, -10}));
        EXPECT_EQ(b->icon->color.a, sel ? 0.0f : 1.0f);
        EXPECT_EQ(b->activeIcon->color.a, sel ? 1.0f : 0.0f);
        EXPECT_EQ(b->title->color.a, sel ? 1.0f : 0.0f);
    }
}

TEST_F(BottomNav, TapsDuringTheSelectedButtonsAnimationAreDropped) {
    Build(BarMotion::None);
    bar->SetVisibility(true);
    raised.clear();
    EXPECT_EQ(ui.Press(buttons[2]->GetComponent<Palquin::Platform::UI::Button>()), UiDriver::PressResult::Pressed);
    EXPECT_TRUE(raised.empty()) << "the selected button";

    ui.Press(buttons[4]->GetComponent<Palquin::Platform::UI::Button>());
    EXPECT_EQ(raised, (std::vector<Selection>{{false, false}}));
    EXPECT_TRUE(buttons[4]->inTransition);
    ui.Press(buttons[0]->GetComponent<Palquin::Platform::UI::Button>());
    bar->Select(buttons[1], true);
    EXPECT_EQ(bar->selectedIndex(), 4);
    EXPECT_EQ(raised.size(), 1u);

    RunFor(0.3);
    EXPECT_FALSE(buttons[4]->inTransition);
    EXPECT_EQ(buttons[4]->title->color.a, 1.0f);
    EXPECT_EQ(buttons[2]->title->color.a, 0.0f);
    EXPECT_EQ(buttons[2]->background->color.a, 0.0f);
    bar->Select(buttons[1], true);
    EXPECT_EQ(raised.back(), (Selection{false, true}));
    EXPECT_EQ(bar->selectedIndex(), 1);
}

TEST_F(BottomNav, ButtonsWithoutAMotionAreASceneFault) {
    GameObject* o = UiBuild::Object(canvas, "Bar");
    std::vector<BottomNavigationButton*> list{MakeButton(o, 0, false), MakeButton(o, 1, false)};
    auto* b = o->AddComponent<BottomNavigation>(list, nullptr, list[0], false);
    EXPECT_THROW(b->Initialize(), std::logic_error);
    EXPECT_THROW(b->Select(list[1], true), std::logic_error);
}

TEST_F(BottomNav, VisibilityGatesTouchesAsTheBarMoves) {
    struct Case {
        BarMotion kind;
        const char* name;
    } cases[] = {{BarMotion::None, "no motion"}, {BarMotion::Tween, "tween"}, {BarMotion::Animate, "animator"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buttons.clear();
        Build(c.kind);
        auto* first = buttons[0]->GetComponent<Palquin::Platform::UI::Button>();
        group->blocksRaycasts = false;
        group->alpha = 0;

        bar->SetVisibility(false);  // already hidden: nothing
        EXPECT_FALSE(bar->isVisible());
        EXPECT_EQ(group->alpha, 0.0f);

        bar->SetVisibility(true);
        EXPECT_TRUE(bar->isVisible());
        if (c.kind == BarMotion::None) {
            EXPECT_EQ(ui.Press(first), UiDriver::PressResult::Pressed);
        } else {
            EXPECT_EQ(ui.Press(first), UiDriver::PressResult::Blocked) << "until the show motion ends";
            if (c.kind == BarMotion::Animate) bar->GetComponent<Animator>()->FireEvent("OnAnimatorEvent_TransitionComplete");
            RunFor(0.6);
            EXPECT_EQ(group->alpha, 1.0f);
            EXPECT_TRUE(group->blocksRaycasts);
        }
        RunFor(0.3);

        bar->SetVisibility(false);
        EXPECT_FALSE(group->blocksRaycasts) << "a hiding bar ignores touches at once";
        if (c.kind == BarMotion::None) { EXPECT_EQ(group->alpha, 0.0f); }
        if (c.kind == BarMotion::Animate) bar->GetComponent<Animator>()->FireEvent("OnAnimatorEvent_TransitionComplete");
        RunFor(0.6);
        EXPECT_EQ(group->alpha, 0.0f);
        EXPECT_FALSE(group->blocksRaycasts);
        GameObject::DestroyImmediate(bar->gameObject());
    }
}

TEST_F(BottomNav, TweenShowEndsAt146AndHideStartsFrom136) {
    Build(BarMotion::Tween);
    auto& rt = bar->rectTransform();
    bar->SetVisibility(true);
    EXPECT_EQ(rt.sizeDelta.y, -80.0f);
    EXPECT_EQ(group->alpha, 0.0f);
    RunFor(0.55);
    EXPECT_FLOAT_EQ(rt.sizeDelta.y, 146.0f);
    bar->SetVisibility(false);
    EXPECT_EQ(rt.sizeDelta.y, 136.0f);
    EXPECT_EQ(group->alpha, 1.0f);
    RunFor(0.55);
    EXPECT_FLOAT_EQ(rt.sizeDelta.y, -80.0f);
}

TEST_F(BottomNav, AnimatorTriggersFollowTheAskedVisibility) {
    Build(BarMotion::Animate);
    auto* animator = bar->GetComponent<Animator>();
    bar->SetVisibility(true);
    EXPECT_FALSE(group->blocksRaycasts);
    animator->FireEvent("OnAnimatorEvent_TransitionComplete");
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_EQ(group->alpha, 1.0f);
}

}  // namespace
