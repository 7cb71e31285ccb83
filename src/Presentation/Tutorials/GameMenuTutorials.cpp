/*
 * Drives two dimmed tutorial steps through the callbacks of StandardTutorial: Awake subscribes to
 * the buttons, OnRun lifts the first element with its clicks off, OnDimOpen brings in the text
 * box, and OnComplete hides the helpers again. The first step ends with a press of its button. The
 * second changes phase within one run when its header text box closes, then waits for the
 * ranked-match button. The button listeners are live from Awake on, so their handlers act only
 * while the status is Running, whereas the dim is listened to from OnDimOpen and for one tap at
 * most.
 */
#include "Presentation/Tutorials/GameMenuTutorials.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Time.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Presentation/HomePage/Header/Header.h"
#include "Presentation/HomePage/Home/SelectGameType/RankedMatchButton.h"

namespace Palquin::Presentation::Tutorials {

using Core::Tutorials::StandardTutorial;
using Core::Tutorials::TutorialTextbox;
using Platform::Engine::GameObject;

namespace {

// Null passes through as null, which the helpers below accept, so callers need no check of their
// own for an unset button.
GameObject* ObjectOf(Platform::UI::Button* button) { return button ? button->gameObject() : nullptr; }

// Clicks reach a lifted element through its own receiver; the step keeps the
// element visible but not clickable until it asks for the click.
void DisableRaycaster(GameObject* element) {
    if (!element) return;
    if (auto* receiver = element->GetComponent<Platform::UI::GraphicRaycaster>()) receiver->SetEnabled(false);
}

void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void ShowTextbox(TutorialTextbox* box, bool shown) {
    if (box) box->gameObject()->SetActive(shown);
}

// Over the target at the pivot fractions, then shown; nothing without the box.
void PlaceTextbox(TutorialTextbox* box, GameObject* target, Platform::Engine::Vector2 pivot) {
    if (!box) return;
    // Without a target the box is still shown, at the place it already has.
    if (target) StandardTutorial::TransformToLocalSpace(*target, *box->gameObject(), pivot);
    box->gameObject()->SetActive(true);
}

void PlacePointer(GameObject* pointer, GameObject* target, Platform::Engine::Vector2 pivot) {
    if (!pointer) return;
    if (target) StandardTutorial::TransformToLocalSpace(*target, *pointer, pivot);
    pointer->SetActive(true);
}

}  // namespace

// ---- GeneralGameMenuUITutorial ----

void GeneralGameMenuUITutorial::Awake() {
    if (changeDisplayNameButton)
        buttonClick_ = changeDisplayNameButton->onClick.AddListener([this] { OnTargetButtonClick(nullptr); });
}

void GeneralGameMenuUITutorial::OnRun() {
    // Filled before the base call so that the base run starts with the button already in the list.
    transparentTargets = {ObjectOf(changeDisplayNameButton)};
    StandardTutorial::OnRun();
    DisableRaycaster(ObjectOf(changeDisplayNameButton));
    // While the dim is still on its way, the pointer and text box stay hidden until OnDimOpen. If
    // the base call has already brought it to Dimmed, they are left as they are, since hiding them
    // then could undo what OnDimOpen showed.
    if (dim.enabled && dim.status() != Core::Tutorials::DimStatus::Dimmed) {
        Show(pointer.Get(), false);
        ShowTextbox(changeDisplayNameTextbox.Get(), false);
    }
}

void GeneralGameMenuUITutorial::OnDimOpen() {
    StandardTutorial::OnDimOpen();
    dim.AddTransparentObject(ObjectOf(changeDisplayNameButton));
    // The text box is placed at the end of the frame, so changes made to the button's layout
    // during this frame count in its position. The pointer is placed at once.
    StartCoroutine(PlaceAtEndOfFrame());
    PlacePointer(pointer.Get(), ObjectOf(changeDisplayNameButton), pointerPivot);
    dimClick_ = dim.onClick.Subscribe([this] {
        // Dropping the subscription first makes this a one-time reaction: later taps on the dim do
        // not close the box again.
        dimClick_.Reset();
        if (auto* box = changeDisplayNameTextbox.Get()) box->Close();
    });
}

Platform::Engine::Routine GeneralGameMenuUITutorial::PlaceAtEndOfFrame() {
    co_await Platform::Engine::WaitForEndOfFrame{};
    PlaceTextbox(changeDisplayNameTextbox.Get(), ObjectOf(changeDisplayNameButton), changeDisplayNameTextboxPivot);
}

void GeneralGameMenuUITutorial::OnComplete() {
    Show(pointer.Get(), false);
    ShowTextbox(changeDisplayNameTextbox.Get(), false);
    dimClick_.Reset();
    StandardTutorial::OnComplete();
}

// ---- SecondRankedMatchTutorial ----

namespace {

GameObject* ObjectOf(HomePage::Header::HeaderButton* button) { return button ? button->gameObject() : nullptr; }

// Null covers both a missing ranked-match element and one whose `button` is not set.
Platform::UI::Button* ButtonOf(HomePage::Home::SelectGameType::RankedMatchButton* ranked) {
    return ranked ? ranked->button : nullptr;
}

}  // namespace

void SecondRankedMatchTutorial::Awake() {
    if (auto* box = energiesHeaderTextbox.Get()) {
        box->closeOnClick = true;
        // Closing this box is the signal for phase two, whether the tap fell on the box or on the
        // dim, so both ways share one path.
        headerTextboxClose_ = box->onClose.Subscribe([this] { GoToNextPhase(); });
    }
    if (auto* button = ButtonOf(rankedMatchButton))
        rankedClick_ = button->onClick.AddListener([this] { OnRankedMatchButtonClick(); });
}

void SecondRankedMatchTutorial::HideAll() {
    Show(pointer.Get(), false);
    ShowTextbox(energiesHeaderTextbox.Get(), false);
    ShowTextbox(rankedMatchTextbox.Get(), false);
}

void SecondRankedMatchTutorial::OnRun() {
    transparentTargets = {ObjectOf(energiesHeaderButton)};
    StandardTutorial::OnRun();
    DisableRaycaster(ObjectOf(energiesHeaderButton));
    if (dim.enabled) HideAll();
}

void SecondRankedMatchTutorial::OnDimOpen() {
    StandardTutorial::OnDimOpen();
    // Repeated after the base call, so that the header button stays unclickable in phase one even
    // if its receiver was turned on since OnRun.
    DisableRaycaster(ObjectOf(energiesHeaderButton));
    PlaceTextbox(energiesHeaderTextbox.Get(), ObjectOf(energiesHeaderButton), energiesHeaderTextboxPivot);
    dimClick_ = dim.onClick.Subscribe([this] {
        dimClick_.Reset();
        if (auto* box = energiesHeaderTextbox.Get()) box->Close();  // its close starts phase two
    });
}

void SecondRankedMatchTutorial::GoToNextPhase() {
    // The box may also close while the step is not running, and that must not start phase two.
    if (status() != Core::Tutorials::TutorialStatus::Running) return;
    // After a tap on the box itself the dim subscription is still there; without this, a later tap
    // on the dim would close the header box again.
    dimClick_.Reset();
    ShowTextbox(energiesHeaderTextbox.Get(), false);
    auto* target = ButtonOf(rankedMatchButton) ? ButtonOf(rankedMatchButton)->gameObject() : nullptr;
    dim.AddTransparentObject(target);
    StartCoroutine(PlaceRankedMatchAtEndOfFrame());
    PlacePointer(pointer.Get(), target, pointerPivot);
    // A repeated call restarts the pulse from time zero instead of leaving two coroutines writing
    // the same scale.
    if (_animateButtonIcon.IsRunning()) StopCoroutine(_animateButtonIcon);
    _animateButtonIcon = StartCoroutine(AnimateButtonIcon());
}

Platform::Engine::Routine SecondRankedMatchTutorial::PlaceRankedMatchAtEndOfFrame() {
    co_await Platform::Engine::WaitForEndOfFrame{};
    auto* target = ButtonOf(rankedMatchButton) ? ButtonOf(rankedMatchButton)->gameObject() : nullptr;
    PlaceTextbox(rankedMatchTextbox.Get(), target, rankedMatchTextboxPivot);
}

Platform::Engine::Routine SecondRankedMatchTutorial::AnimateButtonIcon() {
    const float start = Platform::Engine::Time::time();
    for (;;) {
        if (auto* icon = rankedMatchButtonIcon.Get()) {
            const float scale = rankedMatchButtonIconAnimation.Evaluate(Platform::Engine::Time::time() - start);
            icon->rectTransform().localScale = {scale, scale, scale};
        }
        co_await Platform::Engine::NextFrame{};
    }
}

void SecondRankedMatchTutorial::OnRankedMatchButtonClick() {
    // A press before the step runs (the button is live all the time) must not use up the listener.
    if (status() != Core::Tutorials::TutorialStatus::Running) return;
    rankedClick_.Reset();
    Complete();
}

void SecondRankedMatchTutorial::OnComplete() {
    // Hiding goes through SetActive rather than the header box's Close, which is the call that
    // leads to phase two.
    HideAll();
    if (_animateButtonIcon.IsRunning()) StopCoroutine(_animateButtonIcon);
    dimClick_.Reset();
    StandardTutorial::OnComplete();
}

}  // namespace Palquin::Presentation::Tutorials
