// The two scripted steps of the home list: the display-name step (pointer and
// text box after the dim, a dim tap closes the box, the button completes it) and
// the two-phase ranked-match step (header text box, then the ranked button with
// its pulsing icon), and that a press before either step runs uses nothing up.

#include <gtest/gtest.h>

#include "Core/Tutorials/TutorialManager.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/RectGeometry.h"
#include "Presentation/HomePage/Header/Header.h"
#include "Presentation/HomePage/Home/SelectGameType/RankedMatchButton.h"
#include "Presentation/Tutorials/GameMenuTutorials.h"
#include "support/UiFixture.h"

namespace {

using namespace Palquin;
using Core::Tutorials::TutorialStatus;
using Core::Tutorials::TutorialTextbox;
using Platform::Engine::GameObject;
using Platform::UI::UiDriver;
using Presentation::Tutorials::GeneralGameMenuUITutorial;
using Presentation::Tutorials::SecondRankedMatchTutorial;
namespace UiBuild = Testing::UiBuild;

// StepObject creates the dim, its button and the pointer and stores them in the fields below,
// replacing those of an earlier call. UseDim and the pointer assignment therefore have to follow
// the StepObject call they belong to.
class GameMenuTutorialsTest : public Testing::UiFixture {
protected:
    // With frames of 0.05 s, RunFor(0.5) is ten frames, and the two frames run between the phases
    // are 0.1 s.
    GameMenuTutorialsTest() { SetFrameDelta(0.05); }

    // A full-screen step object with its dim image, pointer and one text box per name.
    GameObject* StepObject(const std::string& name) {
        // Created inactive so that the step added to it does not start listening while its
        // references are still unset.
        auto* object = GameObject::Create(name, canvas, /*active=*/false);
        Platform::UI::RectGeometry::Stretch(object->rectTransform());
        // The image begins fully transparent and covers the whole canvas; the button on the same
        // object turns a tap anywhere on the dim into a click.
        dimImage = object->AddComponent<Platform::UI::Image>();
        dimImage->color = Platform::UI::Color(0, 0, 0, 0);
        dimButton = object->AddComponent<Platform::UI::Button>();
        pointer = UiBuild::Object(object, "Pointer", {0, 0}, {40, 40});
        return object;
    }
    TutorialTextbox* Textbox(GameObject* step, const std::string& name) {
        auto* box = UiBuild::Object(step, name, {0, 300}, {300, 100})->AddComponent<TutorialTextbox>();
        return box;
    }
    // A template, since both step types offer the same dim members. The fade of 0.3 s ends well
    // within the 0.5 s that the tests wait after Run.
    template <class T>
    void UseDim(T* step) {
        step->dim.image = dimImage;
        step->dim.button = dimButton;
        step->dim.duration = 0.3f;
    }

    // Pointers into the canvas's tree, null until StepObject has run.
    Platform::UI::Image* dimImage = nullptr;
    Platform::UI::Button* dimButton = nullptr;
    GameObject* pointer = nullptr;
};

TEST_F(GameMenuTutorialsTest, DisplayNameStepShowsAfterTheDimAndCompletesByTheButton) {
    auto* nameButton = UiBuild::AddButton(canvas, "DisplayName", "نام", {0, -200});
    auto* object = StepObject("Name");
    auto* box = Textbox(object, "Box");
    auto* step = object->AddComponent<GeneralGameMenuUITutorial>();
    step->changeDisplayNameButton = nameButton;
    step->changeDisplayNameTextbox = box;
    step->pointer = pointer;
    UseDim(step);
    int closes = 0;
    auto closed = box->onClose.Subscribe([&] { ++closes; });

    // The status stays None after this press, so it counts neither as a start nor as a completion.
    ASSERT_EQ(ui.Press(nameButton), UiDriver::PressResult::Pressed) << "before the step: a plain press";
    EXPECT_EQ(step->status(), TutorialStatus::None);

    ASSERT_TRUE(step->Run());
    EXPECT_EQ(step->status(), TutorialStatus::Running);
    EXPECT_FALSE(pointer->activeSelf()) << "hidden until the dim is up";
    EXPECT_FALSE(box->gameObject()->activeSelf());
    // Waits past the 0.3 s fade; the pointer and the box may appear only after it.
    RunFor(0.5);
    EXPECT_TRUE(pointer->activeSelf());
    EXPECT_TRUE(box->gameObject()->activeSelf());
    // The name button lies under the full-screen dim, so the step has to lift it for the later
    // press to get through.
    EXPECT_TRUE(step->dim.IsLifted(nameButton->gameObject()));

    // A tap on the dim closes the text box once; the step goes on.
    dimButton->onClick.Invoke();
    // The second tap finds the box already closed and must not raise onClose again, hence one
    // close for two taps.
    dimButton->onClick.Invoke();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(step->status(), TutorialStatus::Running);

    // The text box is closed by now, so completion hangs on this press alone and not on the order
    // in which the player dismisses things.
    ASSERT_EQ(ui.Press(nameButton), UiDriver::PressResult::Pressed);
    EXPECT_EQ(step->status(), TutorialStatus::Completed);
    EXPECT_FALSE(pointer->activeSelf());
    EXPECT_FALSE(box->gameObject()->activeSelf());
}

TEST_F(GameMenuTutorialsTest, RankedMatchStepGoesFromTheHeaderToThePulsingButton) {
    auto* headerObject = UiBuild::Object(canvas, "Energies", {0, 800}, {200, 80});
    auto* header = headerObject->AddComponent<Presentation::HomePage::Header::HeaderButton>();
    auto* rankedObject = UiBuild::Object(canvas, "Ranked", {0, -400}, {400, 120});
    auto* ranked = rankedObject->AddComponent<Presentation::HomePage::Home::SelectGameType::RankedMatchButton>();
    // The clickable button is a child of the object that carries RankedMatchButton. The step has
    // to lift and listen to this child, which is why the lift check below asks for its object and
    // not for the component's.
    ranked->button = UiBuild::AddButton(rankedObject, "Button", "رقابت", {0, 0}, {400, 120});
    auto* icon = UiBuild::Object(rankedObject, "Icon", {0, 0}, {40, 40});

    auto* object = StepObject("Ranked");
    auto* headerBox = Textbox(object, "HeaderBox");
    // The header box has a button of its own, but this test leaves it alone and closes the box
    // through the dim.
    headerBox->button = UiBuild::AddButton(headerBox->gameObject(), "Ok", "باشه");
    auto* rankedBox = Textbox(object, "RankedBox");
    auto* step = object->AddComponent<SecondRankedMatchTutorial>();
    step->energiesHeaderButton = header;
    step->energiesHeaderTextbox = headerBox;
    step->rankedMatchButton = ranked;
    step->rankedMatchButtonIcon = icon;
    // The curve runs from 1 at 0 s to 2 at 1 s, so the icon's scale after t seconds is 1 + t.
    step->rankedMatchButtonIconAnimation = Platform::Animation::AnimationCurve::Linear(0, 1, 1, 2);
    step->rankedMatchTextbox = rankedBox;
    step->pointer = pointer;
    UseDim(step);

    ASSERT_TRUE(step->Run());
    EXPECT_FALSE(headerBox->gameObject()->activeSelf());
    EXPECT_FALSE(rankedBox->gameObject()->activeSelf());
    RunFor(0.5);
    EXPECT_TRUE(headerBox->gameObject()->activeSelf()) << "phase one: the header's text box";
    EXPECT_FALSE(rankedBox->gameObject()->activeSelf());
    // The icon belongs to the second phase and has to stay still while the header is explained.
    EXPECT_FALSE(step->isAnimatingIcon());
    EXPECT_TRUE(step->dim.IsLifted(headerObject));

    // Phase two: the header box closed by a dim tap.
    dimButton->onClick.Invoke();
    // Two frames give the step time to move on to the ranked button before the second phase is
    // checked.
    RunFrames(2);
    EXPECT_TRUE(rankedBox->gameObject()->activeSelf());
    EXPECT_TRUE(pointer->activeSelf());
    EXPECT_TRUE(step->dim.IsLifted(ranked->button->gameObject()));
    EXPECT_TRUE(step->isAnimatingIcon());
    RunFor(0.5);
    // Half a second on the curve gives 1.5. The slack of 0.1 leaves room for the frames already
    // run since the phase began.
    EXPECT_NEAR(icon->rectTransform().localScale.x, 1.5f, 0.1f) << "scale follows the curve over the seconds";
    // The curve's value goes to the axes alike, so the icon grows without being distorted.
    EXPECT_FLOAT_EQ(icon->rectTransform().localScale.x, icon->rectTransform().localScale.z);

    ASSERT_EQ(ui.Press(ranked->button), UiDriver::PressResult::Pressed);
    EXPECT_EQ(step->status(), TutorialStatus::Completed);
    // Completion has to stop the pulse too, or the icon would go on changing after the step is
    // over.
    EXPECT_FALSE(step->isAnimatingIcon());
    EXPECT_FALSE(rankedBox->gameObject()->activeSelf());
    EXPECT_FALSE(pointer->activeSelf());
}

// The step listens to the ranked button from its first activation, possibly long before it runs.
// If an early press used up a one-time listener, the step could start but would never complete by
// the button.
TEST_F(GameMenuTutorialsTest, RankedPressBeforeTheStepRunsKeepsItsListener) {
    auto* rankedObject = UiBuild::Object(canvas, "Ranked", {0, -400}, {400, 120});
    auto* ranked = rankedObject->AddComponent<Presentation::HomePage::Home::SelectGameType::RankedMatchButton>();
    ranked->button = UiBuild::AddButton(rankedObject, "Button", "رقابت", {0, 0}, {400, 120});
    auto* object = StepObject("Ranked");
    auto* headerBox = Textbox(object, "HeaderBox");
    auto* step = object->AddComponent<SecondRankedMatchTutorial>();
    // The pointer, the icon, the header button and the ranked text box stay unassigned, so both
    // phases have to manage without them.
    step->rankedMatchButton = ranked;
    step->energiesHeaderTextbox = headerBox;
    step->dim.enabled = false;
    dimImage->raycastTarget = false;  // no dim: nothing lies over the button
    object->SetActive(true);  // created: listening from now on
    // Off again, so the early press comes while the step is idle; the listener has to survive the
    // deactivation.
    object->SetActive(false);

    ASSERT_EQ(ui.Press(ranked->button), UiDriver::PressResult::Pressed);
    EXPECT_EQ(step->status(), TutorialStatus::None);
    ASSERT_TRUE(step->Run());
    // Closing the header box is what moves the step on, here by a direct call instead of a tap on
    // the dim.
    headerBox->Close();  // phase two
    ASSERT_EQ(ui.Press(ranked->button), UiDriver::PressResult::Pressed);
    EXPECT_EQ(step->status(), TutorialStatus::Completed) << "the early press did not use the listener up";
}

}  // namespace
