#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Tutorials/SimpleTutorial.h"
#include "Core/Tutorials/StandardTutorial.h"
#include "Core/Tutorials/TutorialManager.h"
#include "Core/Tutorials/TutorialTextbox.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/RectGeometry.h"
#include "support/UiFixture.h"

namespace {

using namespace Palquin::Core::Tutorials;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::UI::Button;
using Palquin::Platform::UI::Canvas;
using Palquin::Platform::UI::GraphicRaycaster;
using Palquin::Platform::UI::Image;
using Palquin::Platform::UI::UiDriver;
namespace UiBuild = Palquin::Testing::UiBuild;

class TutorialTest : public Palquin::Testing::UiFixture {
protected:
    TutorialTest() {
        SetFrameDelta(0.1);
        auto* managerObject = GameObject::Create("Tutorials");
        manager = managerObject->AddComponent<TutorialManager>();
    }

    // A step over the screen with a dim image and one target button.
    SimpleTutorial* MakeStep(const std::string& id, float duration = 0.5f) {
        auto* object = GameObject::Create(id, canvas, /*active=*/false);
        Palquin::Platform::UI::RectGeometry::Stretch(object->rectTransform());
        auto* dimImage = object->AddComponent<Image>();
        dimImage->color = Palquin::Platform::UI::Color(0, 0, 0, 0);
        auto* step = object->AddComponent<SimpleTutorial>();
        step->id = id;
        step->dim.image = dimImage;
        step->dim.alpha = 0.8f;
        step->dim.duration = duration;
        step->transparentTargets = {target->gameObject()};
        step->targetButtons = {target};
        auto* pointerObject = UiBuild::Object(object, "Pointer", {0, 0}, {50, 50});
        step->pointer = pointerObject;
        step->pointerTarget = target->gameObject();
        auto* box = UiBuild::Object(object, "Textbox", {0, 0}, {300, 100})->AddComponent<TutorialTextbox>();
        step->textbox = box;
        manager->tutorials.emplace_back(step);
        return step;
    }

    void SetUp() override {
        target = UiBuild::AddButton(canvas, "Play", "بازی", {0, -300});
        listening.push_back(target->onClick.AddListener([this] { ++plays; }));
    }

    TutorialManager* manager = nullptr;
    Button* target = nullptr;
    int plays = 0;
};

TEST_F(TutorialTest, StepRunsDimsAndCompletesByItsTarget) {
    auto* step = MakeStep("FirstMatch");
    std::vector<Tutorial*> completed;
    auto s = manager->onTutorialCompleted.Subscribe([&](Tutorial* t) { completed.push_back(t); });

    EXPECT_EQ(manager->Run("firstmatch"), step) << "found whatever the letter case";
    EXPECT_EQ(step->status(), TutorialStatus::Running);
    EXPECT_TRUE(step->gameObject()->activeSelf());
    EXPECT_EQ(step->dim.status(), DimStatus::Dimming);
    EXPECT_FALSE(step->pointer->activeSelf()) << "the pointer waits for the dim";
    EXPECT_FALSE(target->GetComponent<GraphicRaycaster>()->enabled()) << "lifted but not clickable while dimming";

    step->Complete();
    EXPECT_EQ(step->status(), TutorialStatus::Running) << "cannot complete while the dim fades in";

    RunFor(0.25);
    EXPECT_NEAR(step->dim.image->color.a, 0.8f * 0.5f, 0.1f);
    RunFor(0.4);
    EXPECT_EQ(step->dim.status(), DimStatus::Dimmed);
    EXPECT_FLOAT_EQ(step->dim.image->color.a, 0.8f);
    EXPECT_TRUE(step->pointer->activeSelf());
    EXPECT_TRUE(step->textbox->gameObject()->activeSelf());
    EXPECT_TRUE(target->GetComponent<Canvas>()->overrideSorting);
    EXPECT_EQ(target->GetComponent<Canvas>()->sortingOrder, 2);

    ASSERT_EQ(ui.Press(target), UiDriver::PressResult::Pressed);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(step->status(), TutorialStatus::Completed);
    EXPECT_FLOAT_EQ(step->dim.image->color.a, 0.0f) << "closing clears the overlay";
    EXPECT_FALSE(step->pointer->activeSelf());
    EXPECT_FALSE(step->textbox->gameObject()->activeSelf());
    EXPECT_EQ(completed, (std::vector<Tutorial*>{step}));
    EXPECT_FALSE(step->gameObject()->activeSelf());
    EXPECT_EQ(step->dim.status(), DimStatus::None);
    EXPECT_EQ(manager->currentTutorial(), step);
    RunFrame();
    EXPECT_EQ(target->GetComponent<Canvas>(), nullptr) << "the layer it was given is taken away";
    EXPECT_EQ(target->GetComponent<GraphicRaycaster>(), nullptr);
}

TEST_F(TutorialTest, RunningTwiceReportsTheCompletionOnce) {
    auto* step = MakeStep("Twice", 0);
    int reports = 0;
    auto s = manager->onTutorialCompleted.Subscribe([&](Tutorial*) { ++reports; });
    manager->Run("Twice");
    manager->Run(step);
    step->Complete();
    EXPECT_EQ(reports, 1);
    step->Complete();  // not run through the manager again
    EXPECT_EQ(reports, 1);
}

TEST_F(TutorialTest, UnknownIdIsTheCallersFault) {
    MakeStep("Known");
    EXPECT_EQ(manager->Get("unknown"), nullptr);
    EXPECT_THROW(manager->Run("unknown"), std::invalid_argument);
    EXPECT_EQ(manager->Get<SimpleTutorial>("KNOWN")->id, "Known");
}

TEST_F(TutorialTest, LiftKeepsWhatTheElementHadOfItsOwn) {
    struct Case {
        const char* what;
        bool ownCanvas, ownReceiver;
    };
    const Case cases[] = {
        {"nothing of its own: both added, both removed", false, false},
        {"own layer and receiver: both given back", true, true},
        {"own layer only", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* element = UiBuild::Object(canvas, "Element");
        Canvas* own = nullptr;
        if (c.ownCanvas) {
            own = element->AddComponent<Canvas>();
            own->sortingOrder = 7;
        }
        if (c.ownReceiver) element->AddComponent<GraphicRaycaster>();
        auto* host = UiBuild::Object(canvas, "Host")->AddComponent<StandardTutorial>();
        host->dim.duration = 0;
        host->dim.SetTransparentObjects({element, element});
        EXPECT_EQ(host->dim.transparentObjects().size(), 1u);
        host->dim.Open(*host, nullptr, nullptr);
        EXPECT_EQ(host->dim.status(), DimStatus::Dimmed);
        ASSERT_NE(element->GetComponent<Canvas>(), nullptr);
        ASSERT_NE(element->GetComponent<GraphicRaycaster>(), nullptr);
        EXPECT_TRUE(element->GetComponent<GraphicRaycaster>()->enabled());
        RunFor(0.2);
        EXPECT_TRUE(element->GetComponent<Canvas>()->overrideSorting);
        host->dim.Close();
        RunFrame();
        EXPECT_EQ(element->GetComponent<Canvas>() != nullptr, c.ownCanvas);
        EXPECT_EQ(element->GetComponent<GraphicRaycaster>() != nullptr, c.ownReceiver);
        if (own) {
            EXPECT_FALSE(own->overrideSorting);
            EXPECT_EQ(own->sortingOrder, 7);
        }
        if (c.ownReceiver) {
            EXPECT_TRUE(element->GetComponent<GraphicRaycaster>()->enabled());
        }
        GameObject::Destroy(element);
        GameObject::Destroy(host->gameObject());
        RunFrame();
    }
}

// A step completed within the moment before the lifted layer sorts itself must
// not leave the element's own layer sorting above everything.
TEST_F(TutorialTest, RestoredElementIsNotSortedLater) {
    auto* element = UiBuild::Object(canvas, "Element");
    auto* own = element->AddComponent<Canvas>();
    auto* host = UiBuild::Object(canvas, "Host")->AddComponent<StandardTutorial>();
    host->dim.duration = 0;
    host->dim.SetTransparentObjects({element});
    host->dim.Open(*host, nullptr, nullptr);
    host->dim.Close();
    RunFor(0.3);
    EXPECT_FALSE(own->overrideSorting);
}

TEST_F(TutorialTest, DimCallbacksRunOnceAndCloseStopsTheFade) {
    auto* host = UiBuild::Object(canvas, "Host")->AddComponent<StandardTutorial>();
    host->dim.duration = 1;
    int opened = 0, closed = 0;
    host->dim.Open(*host, [&] { ++opened; }, [&] { ++closed; });
    RunFor(0.3);
    host->dim.Close();
    host->dim.Close();
    RunFor(1.5);
    EXPECT_EQ(opened, 0) << "a closed dim does not finish fading in";
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(host->dim.status(), DimStatus::None);
}

TEST_F(TutorialTest, DimClickIsReported) {
    auto* dimButton = UiBuild::AddButton(canvas, "Dim", "");
    auto* host = UiBuild::Object(canvas, "Host")->AddComponent<StandardTutorial>();
    host->dim.button = dimButton;
    int clicks = 0;
    auto s = host->dim.onClick.Subscribe([&] { ++clicks; });
    host->dim.Open(*host, nullptr, nullptr);
    host->dim.Close();
    host->dim.Open(*host, nullptr, nullptr);  // bound once
    ui.Press(dimButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(TutorialTest, TargetsChangedWhileDimmedAreLiftedAtOnce) {
    auto* step = MakeStep("Change", 0);
    auto* other = UiBuild::AddButton(canvas, "Shop", "فروشگاه", {0, 300});
    manager->Run("Change");
    ASSERT_EQ(step->dim.status(), DimStatus::Dimmed);
    step->ChangeTransparentTargets({other->gameObject()});
    RunFrame();
    EXPECT_EQ(target->GetComponent<Canvas>(), nullptr) << "the old target is put back";
    ASSERT_NE(other->GetComponent<GraphicRaycaster>(), nullptr);
    EXPECT_TRUE(other->GetComponent<GraphicRaycaster>()->enabled()) << "clickable: the dim is up";
}

TEST_F(TutorialTest, PointerIsPlacedOverItsTarget) {
    auto* step = MakeStep("Point", 0);
    step->pointerPivot = {0.5f, 1.0f};
    manager->Run("Point");
    const auto top = Palquin::Platform::UI::RectGeometry::LocalToWorldPoint(target->rectTransform(), {0, 40});
    const auto at = Palquin::Platform::UI::RectGeometry::GetWorldPosition(step->pointer->rectTransform());
    EXPECT_NEAR(at.x, top.x, 1e-3);
    EXPECT_NEAR(at.y, top.y, 1e-3);
}

TEST_F(TutorialTest, PointerCyclesItsPicturesFromTheFirstEachTimeItIsShown) {
    auto* object = GameObject::Create("Pointer", canvas, false);
    auto* image = object->AddComponent<Image>();
    auto* pointer = object->AddComponent<Pointer>();
    pointer->image = image;
    pointer->speed = 0.5f;
    for (const char* n : {"p0", "p1", "p2"}) pointer->sprites.push_back(Palquin::Platform::UI::Sprite::Create(n));
    std::vector<std::string> shown;
    object->SetActive(true);
    shown.push_back(image->spriteName());
    for (int i = 0; i < 4; ++i) {
        RunFor(0.5);
        shown.push_back(image->spriteName());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"p0", "p1", "p2", "p0", "p1"}));
    object->SetActive(false);
    RunFor(1.0);
    EXPECT_EQ(image->spriteName(), "p1") << "stopped while hidden";
    object->SetActive(true);
    EXPECT_EQ(image->spriteName(), "p0");
}

TEST_F(TutorialTest, TextboxClickCallsBackAndClosesOnlyWhenAsked) {
    for (bool closeOnClick : {false, true}) {
        SCOPED_TRACE(closeOnClick);
        auto* object = GameObject::Create("Textbox", canvas, false);
        auto* button = UiBuild::AddButton(object, "Next", "بعدی");
        auto* box = object->AddComponent<TutorialTextbox>();
        box->button = button;
        box->closeOnClick = closeOnClick;
        int clicks = 0, closes = 0;
        box->onClick = [&] { ++clicks; };
        auto s = box->onClose.Subscribe([&] { ++closes; });
        object->SetActive(true);
        ui.Press(button);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(closes, closeOnClick ? 1 : 0);
        GameObject::Destroy(object);
        RunFrame();
    }
}

TEST_F(TutorialTest, StepWithoutDimLeavesTheSceneAsItIs) {
    auto* step = MakeStep("Plain");
    step->dim.enabled = false;
    step->pointer->SetActive(true);
    manager->Run("Plain");
    EXPECT_TRUE(step->pointer->activeSelf());
    EXPECT_EQ(target->GetComponent<Canvas>(), nullptr);
    ui.Press(target);
    EXPECT_EQ(step->status(), TutorialStatus::Running) << "no click listener without the dim";
    step->Complete();
    EXPECT_EQ(step->status(), TutorialStatus::Completed);
}

// The standard step runs first (its onRun sees the scene as it was), then the pointer
// and the text box are hidden until the dim has opened; a dim without fade time opens
// inside the standard step, and they stay shown.
TEST_F(TutorialTest, PointerAndTextboxAreHiddenAfterTheStandardStep) {
    for (float duration : {0.5f, 0.0f}) {
        SCOPED_TRACE(duration);
        auto* step = MakeStep("Order" + std::to_string(duration), duration);
        step->pointer->SetActive(true);
        step->textbox->gameObject()->SetActive(true);
        bool pointerAtRun = false, textboxAtRun = false;
        auto s = step->onRun.Subscribe([&] {
            pointerAtRun = step->pointer->activeSelf();
            textboxAtRun = step->textbox->gameObject()->activeSelf();
        });
        manager->Run(step);
        EXPECT_TRUE(pointerAtRun && textboxAtRun) << "hidden only after the standard step";
        const bool dimmed = duration == 0.0f;
        EXPECT_EQ(step->dim.status(), dimmed ? DimStatus::Dimmed : DimStatus::Dimming);
        EXPECT_EQ(step->pointer->activeSelf(), dimmed);
        EXPECT_EQ(step->textbox->gameObject()->activeSelf(), dimmed);
        RunFor(0.7);
        EXPECT_TRUE(step->pointer->activeSelf());
        EXPECT_TRUE(step->textbox->gameObject()->activeSelf());
        ASSERT_EQ(ui.Press(target), UiDriver::PressResult::Pressed);
        EXPECT_EQ(step->status(), TutorialStatus::Completed);
        RunFrame();
    }
}

// The task form of the delayed drawing-order change.
TEST_F(TutorialTest, DimTestSortsTheLayerATenthOfASecondLater) {
    auto* host = UiBuild::Object(canvas, "Host")->AddComponent<StandardTutorial>();
    auto* layer = UiBuild::Object(canvas, "Layer")->AddComponent<Canvas>();
    host->dim.canvasSortOrder = 7;
    SetFrameDelta(0.02);
    host->StartCoroutine(host->dim.test(layer));
    RunFor(0.06);
    EXPECT_FALSE(layer->overrideSorting);
    RunFor(0.06);
    EXPECT_TRUE(layer->overrideSorting);
    EXPECT_EQ(layer->sortingOrder, 7);

    auto* gone = UiBuild::Object(canvas, "Gone")->AddComponent<Canvas>();
    host->StartCoroutine(host->dim.test(gone));
    GameObject::Destroy(gone->gameObject());
    RunFor(0.2);  // a layer destroyed meanwhile is left alone
}

}  // namespace
