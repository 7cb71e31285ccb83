/*
 * Runs small UI components one at a time on a test canvas: badge counter, rapid button, stepper,
 * switch, foldout, label mirror, animation event dispatcher, drag threshold, scroll occlusion and
 * frame rate overlay. A test builds its objects, changes them by queued pointer input, by direct
 * calls or by letting simulated time run, and reads the component's state back. Queued input is
 * followed by a frame before its effect is checked, so the order of queueing, running and checking
 * matters. Unless a test sets another step, a frame lasts 1/60 s.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/UiFixture.h"

#include "Core/Applications/FPSCounter.h"
#include "Core/Views/AnimationEventDispatcher.h"
#include "Core/Views/Counter.h"
#include "Core/Views/FoldoutView.h"
#include "Core/Views/LabelMirror.h"
#include "Core/Views/RapidButton.h"
#include "Core/Views/ScrollViewDragThreshold.h"
#include "Core/Views/ScrollViewOcclusion.h"
#include "Core/Views/Stepper.h"
#include "Core/Views/SwitchButton.h"
#include "Platform/Engine/Time.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Gui.h"
#include "Platform/UI/Input.h"
#include "Platform/UI/LayoutGroup.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/ScrollRect.h"

using namespace Palquin::Core::Views;
using namespace Palquin::Testing;
using Palquin::Core::Applications::FPSCounter;
using Palquin::Platform::Engine::Color;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Engine::LogType;
using Palquin::Platform::Engine::MessageTable;
using Palquin::Platform::Engine::Subscription;
using Palquin::Platform::UI::Button;
using Palquin::Platform::UI::Canvas;
using Palquin::Platform::UI::CanvasGroup;
using Palquin::Platform::UI::EventSystem;
using Palquin::Platform::UI::Image;
using Palquin::Platform::UI::Input;
using Palquin::Platform::UI::ScrollRect;
using Palquin::Platform::UI::Text;
using Palquin::Platform::UI::Vector2;
using Palquin::Platform::UI::VerticalLayoutGroup;
namespace RG = Palquin::Platform::UI::RectGeometry;

namespace {

using SmallViews = UiFixture;

TEST_F(SmallViews, CounterShowsOnlyPositiveValues) {
    auto* badge = UiBuild::Object(canvas, "Badge");
    auto* counter = badge->AddComponent<Counter>();
    counter->valueText = UiBuild::AddText(badge, "Value", "");
    RunFrame();
    EXPECT_FALSE(badge->activeSelf()) << "a badge never set stays hidden";
    // The rows build on each other: 0 and -3 hide the badge but leave the earlier "5" in the text,
    // while intValue still reports the value that was set.
    struct Case {
        int value;
        bool shown;
        std::string text;
    } cases[] = {{5, true, "5"}, {0, false, "5"}, {-3, false, "5"}, {12, true, "12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        counter->SetIntValue(c.value);
        EXPECT_EQ(badge->activeSelf(), c.shown);
        EXPECT_EQ(counter->valueText->text(), c.text);
        EXPECT_EQ(counter->intValue(), c.value);
    }
}

// Holds one 200 by 80 button and records the engine time of each rapid click, so tests can check
// both how many clicks came and how far apart.
class Rapid : public UiFixture {
protected:
    void SetUp() override {
        auto* o = UiBuild::Object(canvas, "Plus", {0, 0}, {200, 80});
        o->AddComponent<Image>();
        button = o->AddComponent<RapidButton>();
        id = button->onRapidClick.AddListener([this] { clicks.push_back(Palquin::Platform::Engine::Time::time()); });
        centre = RG::GetWorldBounds(o->rectTransform()).center();
        RunFrame();
    }
    RapidButton* button = nullptr;
    Palquin::Platform::Engine::Subscription id;
    std::vector<float> clicks;
    Vector2 centre;
};

TEST_F(Rapid, APressFiresAtOnceAndHoldingRepeatsOnTheCurve) {
    Input::QueuePointerDown(centre);
    RunFrame();
    const float down = clicks.at(0);
    EXPECT_TRUE(button->isHoldDown());
    RunFor(0.95);
    // Held for 0.95 s the button is still at its first click; the next 0.06 s takes the hold to
    // 1.01 s, just past the first repeat.
    EXPECT_EQ(clicks.size(), 1u);
    RunFor(0.06);
    ASSERT_EQ(clicks.size(), 2u) << "the first repeat comes 1 s after the press";
    // A repeat can only land on a frame, so it may come up to one frame of 1/60 s late; the rest
    // is float slack.
    EXPECT_NEAR(clicks[1] - down, 1.0f, 1.0f / 60 + 1e-4f);
    // Runs well past the 5 s at which repeats reach full speed, then counts the clicks of a single
    // second. One click of tolerance covers where that second starts and ends.
    RunFor(6);
    const std::size_t before = clicks.size();
    RunFor(1.0);
    EXPECT_NEAR(static_cast<double>(clicks.size() - before), 5.0, 1.0) << "5 a second after 5 s";
}

TEST_F(Rapid, ReleasingMovingOffOrHidingStopsTheRepeats) {
    struct Case {
        const char* how;
    } cases[] = {{"release"}, {"move off"}, {"hide"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        clicks.clear();
        Input::QueuePointerDown(centre);
        RunFrame();
        std::string how = c.how;
        if (how == "release") Input::QueuePointerUp(centre);
        if (how == "move off") Input::QueuePointerMove({5, 5});
        if (how == "hide") button->gameObject()->SetActive(false);
        RunFrame();
        EXPECT_FALSE(button->isHoldDown());
        // Shown again with no new press, so the hold must not resume by itself.
        if (how == "hide") button->gameObject()->SetActive(true);
        // Two seconds is longer than the 1 s before a first repeat, so a hold that survived would
        // add clicks.
        RunFor(2);
        EXPECT_EQ(clicks.size(), 1u);
        // Leaves the pointer up, so that the next case starts with a real press.
        Input::QueuePointerUp(centre);
        RunFrame();
    }
}

TEST_F(SmallViews, StepperClampsWithTheMinimumWinning) {
    Stepper::Settings s;
    s.constraintMaxValue = s.constraintMinValue = true;
    s.minValue = 1;
    s.maxValue = 10;
    s.valueText = UiBuild::AddText(canvas, "Value", "");
    auto* stepper = UiBuild::Object(canvas, "Stepper")->AddComponent<Stepper>(s);
    EXPECT_EQ(stepper->intValue(), 1) << "the default 0 clamped";
    int changes = 0;
    auto changed = stepper->onValueChange.AddListener([&] { ++changes; });

    stepper->SetIntValue(12);
    EXPECT_EQ(stepper->intValue(), 10);
    EXPECT_EQ(changes, 1);
    // A marker text: the value is already 10, so no event follows, but the marker must still be
    // overwritten.
    s.valueText->SetText("x");
    stepper->SetIntValue(10);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(s.valueText->text(), "10") << "the text is rewritten anyway";
    // Returns whether the value changed after clamping: 0 becomes 1, which differs from 10, so
    // true; asking for 1 again then gives false. Neither raises the event.
    EXPECT_TRUE(stepper->SetValueSilently(0));
    EXPECT_EQ(stepper->intValue(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(stepper->SetValueSilently(1));

    // The limits now cross, minimum 5 above maximum 3. The maximum is applied first and the
    // minimum has the last word: 100 is cut to 3, then raised to 5.
    stepper->minValue = 5;
    stepper->maxValue = 3;
    for (int v : {-4, 0, 4, 5, 9, 100}) {
        SCOPED_TRACE(v);
        stepper->SetIntValue(v);
        EXPECT_EQ(stepper->intValue(), 5);
    }
}

TEST_F(SmallViews, StepperButtonsStepOnRapidClicks) {
    auto* minus = UiBuild::Object(canvas, "Minus", {-300, 0}, {100, 100});
    minus->AddComponent<Image>();
    auto* plus = UiBuild::Object(canvas, "Plus", {300, 0}, {100, 100});
    plus->AddComponent<Image>();
    Stepper::Settings s;
    s.decreaseButton = minus->AddComponent<RapidButton>();
    s.increaseButton = plus->AddComponent<RapidButton>();
    s.defaultValue = 4;
    s.stepValue = 2;
    auto* stepper = UiBuild::Object(canvas, "Stepper")->AddComponent<Stepper>(s);
    EXPECT_EQ(stepper->intValue(), 4);
    RunFrame();
    // Down and up are handled in one frame; the click fires on the press, so a short tap is one
    // step of 2, from 4 to 6.
    Input::QueuePointerDown(RG::GetWorldBounds(plus->rectTransform()).center());
    Input::QueuePointerUp(RG::GetWorldBounds(plus->rectTransform()).center());
    RunFrame();
    EXPECT_EQ(stepper->intValue(), 6);
    Input::QueuePointerDown(RG::GetWorldBounds(minus->rectTransform()).center());
    Input::QueuePointerUp(RG::GetWorldBounds(minus->rectTransform()).center());
    RunFrame();
    EXPECT_EQ(stepper->intValue(), 4);
}

TEST_F(SmallViews, SwitchFlipsOnTapsAndSetsSilently) {
    auto* button = UiBuild::AddButton(canvas, "Switch", "");
    SwitchViewState on{UiBuild::Object(button->gameObject(), "On")->AddComponent<Image>(), nullptr};
    SwitchViewState off{UiBuild::Object(button->gameObject(), "Off")->AddComponent<Image>(), nullptr};
    // Both images lie over the button, so they are taken out of pointer hits and the tap reaches
    // the button beneath.
    on.image->raycastTarget = off.image->raycastTarget = false;
    auto* sw = button->gameObject()->AddComponent<SwitchButton>(on, off, true);
    std::vector<bool> raised;
    Subscription sub = sw->onSwitch.Subscribe([&](bool a) { raised.push_back(a); });
    EXPECT_TRUE(sw->active());
    EXPECT_TRUE(on.image->gameObject()->activeSelf());
    EXPECT_FALSE(off.image->gameObject()->activeSelf());

    ui.Press(button);
    EXPECT_FALSE(sw->active());
    EXPECT_FALSE(on.image->gameObject()->activeSelf());
    EXPECT_TRUE(off.image->gameObject()->activeSelf());
    EXPECT_EQ(raised, (std::vector<bool>{false}));

    // This sets the switch's own state, not the object's active flag; it changes the shown image
    // but adds nothing to raised.
    sw->SetActive(true);
    EXPECT_TRUE(on.image->gameObject()->activeSelf());
    EXPECT_EQ(raised.size(), 1u);
}

TEST_F(SmallViews, FoldoutFoldsOutOnceAndSizesByTheShownView) {
    auto* o = UiBuild::Object(canvas, "Foldout", {0, 0}, {300, 100});
    auto* small = UiBuild::Object(o, "Small", {0, 0}, {300, 100});
    auto* big = UiBuild::Object(o, "Big", {0, 0}, {300, 400});
    small->AddComponent<CanvasGroup>();
    big->AddComponent<CanvasGroup>();
    auto* f = o->AddComponent<FoldoutView>(&small->rectTransform(), &big->rectTransform());
    RunFrame();
    EXPECT_TRUE(small->activeSelf());
    EXPECT_FALSE(big->activeSelf());
    // The test asks for the layout inputs by hand, as a layout pass would, before reading them;
    // the height comes from the 100 high folded-in view.
    f->CalculateLayoutInputVertical();
    EXPECT_EQ(f->preferredHeight(), 100);

    f->FoldOut();
    EXPECT_EQ(f->state(), FoldoutState::FoldingOut);
    EXPECT_FALSE(small->activeSelf());
    EXPECT_TRUE(big->activeSelf());
    f->CalculateLayoutInputVertical();
    f->CalculateLayoutInputHorizontal();
    EXPECT_EQ(f->minHeight(), 400);
    EXPECT_EQ(f->preferredWidth(), 300);
    EXPECT_EQ(f->flexibleHeight(), -1);
    RunFrames(3);
    EXPECT_EQ(f->state(), FoldoutState::FoldingOut) << "nothing moves it on";
    f->FoldOut();
    EXPECT_EQ(f->state(), FoldoutState::FoldingOut);
}

TEST_F(SmallViews, FoldoutWithoutFadeGroupsFailsNamingTheView) {
    struct Case {
        bool smallGroup;
        bool bigGroup;
        const char* mentions;
    } cases[] = {{false, true, "folded-in"}, {true, false, "folded-out"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mentions);
        auto* o = UiBuild::Object(canvas, "Foldout");
        auto* small = UiBuild::Object(o, "Small");
        auto* big = UiBuild::Object(o, "Big");
        if (c.smallGroup) small->AddComponent<CanvasGroup>();
        if (c.bigGroup) big->AddComponent<CanvasGroup>();
        auto* f = o->AddComponent<FoldoutView>(&small->rectTransform(), &big->rectTransform());
        // Switched off so that the set-up runs inside the try block below, where its exception can
        // be caught and its text checked.
        f->autoInitialize = false;
        try {
            f->Initialize();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST_F(SmallViews, LabelMirrorFollowsItsParentsTextAndStyle) {
    Text* source = UiBuild::AddText(canvas, "Title", "سلام");
    source->isRightToLeftText = true;
    source->preserveNumbers = true;
    source->style.fontSize = 48;
    source->style.richText = true;
    LabelMirror* mirror = LabelMirror::CreateDuplicateFromTarget(source->gameObject());
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->gameObject()->name(), "Title Mirror");
    EXPECT_EQ(mirror->gameObject()->parent(), source->gameObject());
    Text* copy = mirror->self();
    EXPECT_EQ(copy->text(), "سلام");
    EXPECT_EQ(copy->style.fontSize, 48);
    EXPECT_TRUE(copy->style.richText);
    EXPECT_TRUE(copy->preserveNumbers);

    source->SetText("خداحافظ");
    EXPECT_EQ(copy->text(), "خداحافظ");
    source->SetEnabled(false);
    RunFrame();
    EXPECT_FALSE(copy->enabled());

    // Destroyed at once, so the next text change would reach a dead object if the mirror had
    // stayed subscribed.
    GameObject::DestroyImmediate(mirror->gameObject());
    source->SetText("again");  // the destroyed mirror heard nothing
}

TEST_F(SmallViews, LabelMirrorWithoutLabelsWarnsAndStaysInert) {
    auto* o = UiBuild::Object(canvas, "Plain");
    auto* mirror = UiBuild::Object(o, "Mirror")->AddComponent<LabelMirror>();
    EXPECT_EQ(mirror->target(), nullptr);
    auto warnings = Logs(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no label found"), std::string::npos);
}

// Records the calls the dispatcher makes.
std::vector<std::string>* calls = nullptr;
// Takes one message of each parameter kind and writes the call, with its value, to the vector
// behind calls; a test must point calls at a live vector before dispatching.
class Receiver : public Palquin::Platform::Engine::Component {
public:
    static void DeclareMessages(MessageTable& t) {
        t.Add("Plain", &Receiver::Plain);
        t.Add("Count", &Receiver::Count);
        t.Add("Scale", &Receiver::Scale);
        t.Add("Say", &Receiver::Say);
    }
    void Plain() { calls->push_back("Plain()"); }
    void Count(std::int32_t v) { calls->push_back("Count(" + std::to_string(v) + ")"); }
    void Scale(float v) { calls->push_back("Scale(" + std::to_string(v) + ")"); }
    void Say(std::string v) { calls->push_back("Say(" + v + ")"); }
};

TEST_F(SmallViews, AnimationEventDispatcherParsesNameAndTypedParameter) {
    std::vector<std::string> log;
    calls = &log;
    auto* target = UiBuild::Object(canvas, "Target");
    target->AddComponent<Receiver>();
    auto* d = UiBuild::Object(canvas, "Dispatcher")->AddComponent<AnimationEventDispatcher>();
    d->target = target;
    // An event is a message name, a space, then a type letter, a colon and a value: i is an
    // integer, f a float, s a string. Text after the next space or the next colon is dropped, so
    // "Say s:hello:world" sends hello. The float shows six decimals because std::to_string prints
    // them.
    struct Case {
        const char* event;
        const char* call;
    } ok[] = {
        {"Plain", "Plain()"},
        {"Count i:3", "Count(3)"},
        {"Count i:-7 ignored", "Count(-7)"},
        {"Scale f:2.5", "Scale(2.500000)"},
        {"Say s:hello:world", "Say(hello)"},
    };
    for (const Case& c : ok) {
        SCOPED_TRACE(c.event);
        log.clear();
        d->DispatchAnimationEvent(c.event);
        EXPECT_EQ(log, (std::vector<std::string>{c.call}));
    }
    // Each parameter is refused before anything is sent: an unknown type letter, a missing value,
    // letters where a number belongs, a fraction for an integer, a decimal comma. An empty message
    // means that the wording of the error is not checked.
    struct Bad {
        const char* event;
        const char* message;
    } bad[] = {
        {"Count x:1", "Invalid Parameter type: 'x'"},
        {"Count i", ""},
        {"Count i:abc", ""},
        {"Count i:3.5", ""},
        {"Scale f:1,5", ""},
    };
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.event);
        log.clear();
        try {
            d->DispatchAnimationEvent(c.event);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            if (*c.message) { EXPECT_EQ(std::string(e.what()), c.message); }
        }
        EXPECT_TRUE(log.empty()) << "nothing sent";
    }
    d->DispatchAnimationEvent("Nobody");
    EXPECT_EQ(Logs(LogType::Error).size(), 1u) << "a receiver is required";
    // log is local to this test, so the shared pointer must not keep its address.
    calls = nullptr;
}

TEST_F(SmallViews, DragThresholdScalesWithTheCanvas) {
    GameObject* root = UiBuild::RootCanvas("Scaled", 2.5f);
    root->AddComponent<ScrollViewDragThreshold>(eventSystem);
    // The threshold is a base value times the canvas scale: the default 30 times 2.5 is 75, and
    // below, 10 times 1.33 is 13.3, stored as 13.
    EXPECT_EQ(eventSystem->pixelDragThreshold, 75);
    GameObject* odd = UiBuild::RootCanvas("Odd", 1.33f);
    odd->AddComponent<ScrollViewDragThreshold>(eventSystem, 10);
    EXPECT_EQ(eventSystem->pixelDragThreshold, 13) << "truncated toward zero";
}

TEST_F(SmallViews, OcclusionHidesItemsBeyondHalfTheViewPlusOneItem) {
    auto* view = UiBuild::Object(canvas, "Scroll", {0, 0}, {600, 800});
    auto* content = UiBuild::Object(view, "Content", {0, 0}, {600, 2000});
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    // Distances from the view's centre. Half of the 800 high view plus one 100 high item is 500,
    // so 500 and -500 are still shown while 501 and -520 are hidden.
    const float offsets[] = {0, 450, 500, 501, -500, -520};
    for (int i = 0; i < 6; ++i) UiBuild::Object(content, "Item" + std::to_string(i), {0, offsets[i]}, {600, 100});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    auto* occlusion = view->AddComponent<ScrollViewOcclusion>(true);
    column->SetEnabled(false);  // keep the hand-placed items where they are for the check
    occlusion->Init();
    ASSERT_EQ(occlusion->items.size(), 6u);
    // Switched on again to give OnScroll something to switch off; a running layout would move the
    // remaining items as others are hidden.
    column->SetEnabled(true);

    occlusion->OnScroll({0, 0.5f});
    EXPECT_TRUE(occlusion->hasDisabledGridComponents);
    EXPECT_FALSE(column->enabled());
    const bool shown[] = {true, true, true, false, true, false};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(content->GetChild(i)->activeSelf(), shown[i]);
    }
}

TEST_F(SmallViews, OcclusionWithoutScrollViewLogsAndStaysInert) {
    auto* o = UiBuild::Object(canvas, "NoScroll");
    auto* occlusion = o->AddComponent<ScrollViewOcclusion>();
    EXPECT_TRUE(occlusion->items.empty());
    ASSERT_EQ(Logs(LogType::Error).size(), 1u);
    // Must return without work, as no scroll view was found; the flag stays false because no
    // layout was switched off.
    occlusion->OnScroll({0, 0});
    EXPECT_FALSE(occlusion->hasDisabledGridComponents);
}

TEST_F(SmallViews, OcclusionOfAnEmptyListDoesNotFail) {
    auto* view = UiBuild::Object(canvas, "Scroll", {0, 0}, {600, 800});
    auto* content = UiBuild::Object(view, "Content");
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    auto* occlusion = view->AddComponent<ScrollViewOcclusion>();
    // With no items there is no item size to take the limit from, yet the call still marks the
    // layout as switched off.
    occlusion->OnScroll({0, 0});
    EXPECT_TRUE(occlusion->hasDisabledGridComponents);
}

TEST_F(SmallViews, FrameRateOverlayKeepsItsReadingHeadless) {
    auto* fps = UiBuild::Object(canvas, "Fps")->AddComponent<FPSCounter>();
    RunFor(0.6);
    EXPECT_EQ(fps->displayText(), "60.0 FPS");
    EXPECT_EQ(fps->displayColor(), Color::green());
    EXPECT_TRUE(fps->shown());
    // From here on it is 20 frames a second; 1.1 s is long enough for a new reading to consist of
    // slow frames alone.
    SetFrameDelta(1.0 / 20);
    RunFor(1.1);
    EXPECT_EQ(fps->fpsString(), "20.0");
    EXPECT_EQ(fps->displayColor(), Color::red());
    fps->updateColor = false;
    EXPECT_EQ(fps->displayColor(), Color::white());
    fps->sizeScale = 2;
    EXPECT_EQ(fps->windowRect(), (Palquin::Platform::Engine::Rect{20, 20, 150, 60}));
    // The overlay is drawn while a frame runs and leaves two commands, first one covering the
    // window's rectangle, then the text.
    RunFrame();
    const auto& drawn = Palquin::Platform::UI::Gui::commands();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].rect, fps->windowRect());
    EXPECT_EQ(drawn[1].text, "20.0 FPS");
    EXPECT_EQ(drawn[1].color, Color::white());

    // The boundaries: 30 is already green and 10 already yellow, with red for the values between.
    struct Case {
        float fps;
        Color color;
    } cases[] = {{30, Color::green()}, {29.9f, Color::red()}, {10.1f, Color::red()}, {10, Color::yellow()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        EXPECT_EQ(FPSCounter::ColorFor(c.fps), c.color);
    }
}

TEST_F(SmallViews, FrameRateOverlaySurvivesAPausedClock) {
    auto* fps = UiBuild::Object(canvas, "Fps")->AddComponent<FPSCounter>();
    // Scaled time stands still while frames go on, so a rate taken from it could divide by zero;
    // the text must show neither nan nor inf.
    Palquin::Platform::Engine::Time::SetTimeScale(0);
    RunFor(1.0);
    Palquin::Platform::Engine::Time::SetTimeScale(1);
    EXPECT_EQ(fps->fpsString().find("nan"), std::string::npos);
    EXPECT_EQ(fps->fpsString().find("inf"), std::string::npos);
}

}  // namespace
