/*
 * Shows a few pictures on a ring, spins a wheel, then shows a second set and judges the clicks on
 * it. `SetValues` starts the `MoveItems` routine, which slides the items out from the centre,
 * waits for the showing time and calls `Spin`; the spin swaps the pictures midway and opens them
 * for picking at its end. Item views are pooled in `ItemsView` and reused from the first one on,
 * while `ActiveItems` lists those handed out in the round. Both phases move the same wheel and
 * views, so `StopMotion` must end a former round before a new one is laid out.
 */
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MemoryWheel/MemoryWheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Platform/Animation/AnimationSystem.h"
#include "Platform/Animation/TransformTweens.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/WidgetTweens.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/CardFace.h"
#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

using Platform::Animation::Ease;
using Platform::Animation::Tweens;
using Platform::UI::Vector2;

void MemoryWheel::Awake() {
    // The place of rest, put back after a shake and at the start of a round.
    if (Wheel) _wheelPosition = Wheel->gameObject()->rectTransform().anchoredPosition;
}

void MemoryWheel::Discription(std::string value) {
    _discription = std::move(value);
    if (TitleText) TitleText->SetText(_discription);
}

Vector2 MemoryWheel::EndPosition(int count, int index) {
    // Without items there is no angle to divide, so the top of the ring is given.
    if (count <= 0) return {0, ringRadius};
    const double theta = 2 * std::numbers::pi * index / count;
    // The minus sign runs the ring leftwards from the top: of four items, index 0 is at the top, 1
    // on the left, 2 at the bottom and 3 on the right.
    const auto x = static_cast<float>(-ringRadius * std::sin(theta));
    const auto y = static_cast<float>(ringRadius * std::cos(theta));
    // Exact zeros at the quarter turns, so the sides line up.
    return {std::abs(x) < 1e-3f ? 0.0f : x, std::abs(y) < 1e-3f ? 0.0f : y};
}

std::optional<std::string> MemoryWheel::ReadGameModel() {
    // Parsing comes first, as the validation reads the filled model; the first refusal met is
    // returned.
    if (auto refused = ParseRecord(gameModel_)) return refused;
    return MemoryWheelJudge::Validate(*gameModel_, &CardFace::HasPicture);
}

void MemoryWheel::ResetValues() {
    DeactiveActiveItems();
    judge_ = MemoryWheelJudge(gameModel_->primaryPictures, gameModel_->totalPictures);
    ActiveItems.clear();
    _rightAnswered = false;
}

// Ends whatever the last round left running. A routine left waiting would otherwise call `Spin` in
// the middle of the new round.
void MemoryWheel::StopMotion() {
    if (_moveCorotine) StopCoroutine(_moveCorotine);
    _moveSequence.Kill();
    _spinSequence.Kill();
    shake_.Kill();
}

void MemoryWheel::SetValues() {
    const MemoryWheelQuestion& model = *gameModel_;
    // Must come before the wheel is reset, or a running tween would write its own rotation and
    // position over the values set here.
    StopMotion();
    if (Wheel) {
        auto& rt = Wheel->gameObject()->rectTransform();
        rt.localRotation = 0;
        rt.anchoredPosition = _wheelPosition;
        MiniGames::MiniGameStyle::ApplySprite(*Wheel, WheelSprite);
    }
    Discription(rememberTitle);
    DeactiveActiveItems();
    SpawnItems(model.primaryPictures);
    _moveCorotine = StartCoroutine(MoveItems());
    // The countdown is begun along with the showing, not after the spin.
    timer->Beginning(model.time, [this] { OnEndTime(); });
}

MemoryWheelItemView* MemoryWheel::ItemAt(std::size_t i) {
    // The pool grows on demand and is not shrunk: asking for index 5 when three views exist makes
    // 3, 4 and 5.
    while (ItemsView.size() <= i) {
        auto* made = ItemView.Instantiate<MemoryWheelItemView>(Contents);
        made->gameObject()->SetName("Item" + std::to_string(ItemsView.size()));
        made->SetPosition({0, 0});
        made->ChangeScale(_defaultScale);
        ItemsView.push_back(made);
    }
    return ItemsView[i];
}

void MemoryWheel::DeactiveActiveItems() {
    // Goes through the whole pool, not just `ActiveItems`, which is left as it is.
    for (auto* view : ItemsView) {
        view->SetActive(false);
        view->ChangeScale(_defaultScale);
    }
    // The click subscriptions belong to the set being hidden; `SpawnNewItems` makes new ones for
    // the next.
    clicks_.clear();
}

void MemoryWheel::SpawnItems(const std::vector<std::int32_t>& pictures) {
    const int n = static_cast<int>(pictures.size());
    for (int i = 0; i < n; ++i) {
        auto* view = ItemAt(static_cast<std::size_t>(i));
        view->SetValues(pictures[i], EndPosition(n, i), MemoryWheelButtonState::Active);
        // The place on the ring is stored in the view, but it starts at the centre, from where
        // `MoveItems` brings it out.
        view->SetPosition({0, 0});
        view->SetActive(true);
        view->Hide();
        ActiveItems.push_back(view);
    }
}

void MemoryWheel::SpawnNewItems(const std::vector<std::int32_t>& pictures) {
    const int n = static_cast<int>(pictures.size());
    for (int i = 0; i < n; ++i) {
        auto* view = ItemAt(static_cast<std::size_t>(i));
        clicks_.push_back(view->OnClick.Subscribe([this](MemoryWheelItemView* v) { OnClickItemView(v); }));
        view->SetValues(pictures[i], EndPosition(n, i), MemoryWheelButtonState::Deactive);
        // This set appears right on the ring, with no slide. It stays in the `Deactive` state
        // until the spin has ended.
        view->SetPosition(view->EndPosition);
        view->SetActive(true);
        ActiveItems.push_back(view);
    }
}

Platform::Engine::Routine MemoryWheel::MoveItems() {
    auto settle = Platform::Engine::WaitForSeconds(0.5);
    co_await settle;

    _moveSequence = Tweens().NewSequence();
    for (std::size_t i = 0; i < ActiveItems.size(); ++i) {
        auto* item = ActiveItems[i];
        // Starts are 0.125 s apart and a move takes 0.25 s, so neighbours overlap by half. Four
        // items are all out after 3 * 0.125 + 0.25 = 0.625 s.
        const float at = static_cast<float>(i) * 0.125f;
        auto move = Platform::Animation::AnchorPosTo(item->gameObject()->rectTransform(), item->EndPosition, 0.25f);
        move.SetEase(Ease::OutBack).OnStart([this] { PlaySound("AudioMemoryWheelMoveItem"); });
        _moveSequence.Insert(at, move);
        if (item->canvasGroup) {
            auto fade = Platform::UI::FadeTo(*item->canvasGroup, 1.0f, 0.1f);
            fade.SetEase(Ease::InSine);
            _moveSequence.Insert(at, fade);
        }
    }
    // A negative showing time counts as zero.
    const float timeToShow = std::max(0.0f, gameModel_->timeToShow);
    _moveSequence.OnComplete([this, timeToShow] {
        for (auto* item : ActiveItems) {
            if (item->canvasGroup) item->canvasGroup->blocksRaycasts = true;
        }
        if (Wheel) {
            // Played backwards from its end, the fading shake builds up until the spin.
            shake_ = Platform::Animation::ShakeAnchorPos(Wheel->gameObject()->rectTransform(), timeToShow, 7, 20, 90,
                                                         false, true);
            // Without auto-kill the tween outlives `Complete`, which jumps to its end so that it
            // can be played backwards from there.
            shake_.SetEase(Ease::InExpo).SetAutoKill(false);
            shake_.Complete();
            shake_.PlayBackwards();
        }
        for (auto* item : ActiveItems) item->SetButtonState(MemoryWheelButtonState::Deactive);
    });

    // This wait runs beside the sequence and not after it, so the showing time includes the items'
    // way out.
    auto show = Platform::Engine::WaitForSeconds(timeToShow);
    co_await show;
    // A show shorter than the items' way out ends it here.
    _moveSequence.Kill();
    // The shake begins once the items are out but is as long as the whole showing time, so it can
    // still be running here. Killing it may leave the wheel off its place, hence the reset below.
    shake_.Kill();
    if (Wheel) Wheel->gameObject()->rectTransform().anchoredPosition = _wheelPosition;
    Spin();
}

// With `Duration` 3 the wheel turns away from 0 to 1 s, rests until 2 s and turns back until 4 s.
// It grows to full size from 1 to 2 s and shrinks to 0.9 from 2 to 3 s. The whole takes four
// thirds of `Duration`.
void MemoryWheel::Spin() {
    const float d = Duration;
    if (!Wheel) return;
    auto& rt = Wheel->gameObject()->rectTransform();
    MiniGames::MiniGameStyle::ApplySprite(*Wheel, WheelSprite);
    Discription("");

    _spinSequence = Tweens().NewSequence();
    auto away = Platform::Animation::RotateTo(rt, 180.0f, d / 3);
    // The first pictures go as the blurred sprite comes on, so the ring is empty during the rest.
    away.SetEase(Ease::InBack).OnComplete([this] {
        MiniGames::MiniGameStyle::ApplySprite(*Wheel, WheelBluredSprite);
        DeactiveActiveItems();
    });
    _spinSequence.Append(away);
    _spinSequence.AppendInterval(d / 3);
    auto back = Platform::Animation::RotateTo(rt, 0.0f, 2 * d / 3, Platform::Animation::RotateMode::FastBeyond360);
    // The new set is laid out as the turn back starts, when the sharp sprite returns.
    back.SetEase(Ease::OutElastic).OnStart([this] {
        MiniGames::MiniGameStyle::ApplySprite(*Wheel, WheelSprite);
        DeactiveActiveItems();
        SpawnNewItems(gameModel_->totalPictures);
    });
    _spinSequence.Append(back);
    // Inserted at set times, so the scaling runs beside the rest and the turn back without making
    // the sequence longer.
    _spinSequence.Insert(d / 3, Platform::Animation::ScaleTo(rt, 1.0f, d / 3));
    _spinSequence.Insert(2 * d / 3, Platform::Animation::ScaleTo(rt, 0.9f, d / 3));
    _spinSequence.OnComplete([this] {
        Discription(pickTitle);
        for (auto* item : ActiveItems) {
            // `ActiveItems` still holds the entries of the first set, so views not shown now are
            // passed over.
            if (!item->gameObject()->activeSelf()) continue;
            item->SetButtonState(MemoryWheelButtonState::Active);
            item->PlayShinyEffect();
        }
    });
}

void MemoryWheel::OnClickItemView(MemoryWheelItemView* itemView) {
    // A view already picked or helped is ignored, so it reaches the judge once at most.
    if (!isGameRun() || itemView->IsHelped() || itemView->IsSelected) return;
    const MemoryWheelPick pick = judge_.Pick(itemView->PictureId());
    if (pick.right) {
        // A right pick carries a verdict when it settles the game; before that it just plays the
        // card sound and marks the item.
        if (pick.verdict) {
            Finish(true);
            PlaySound("AudioTrue");
        }
        PlaySound("AudioCard");
    } else {
        // The new pictures are revealed.
        for (auto* item : ActiveItems) {
            if (item->gameObject()->activeSelf() && judge_.IsAnswer(item->PictureId())) {
                item->SetButtonState(MemoryWheelButtonState::Correct);
            }
        }
        // One wrong pick ends the game, after the answers have been marked.
        Finish(false);
        PlaySound("AudioFalse");
    }
    // Brought to the front of its siblings, so that neighbours do not cover it.
    itemView->gameObject()->rectTransform().SetAsLastSibling();
    itemView->Select(pick.right);
}

void MemoryWheel::Finish(bool rightAnswered) {
    _rightAnswered = rightAnswered;
    SendAnswer(rightAnswered);
}

void MemoryWheel::AnswerResult() {
    // The countdown is stopped first, so that it does not run out while the base class handles the
    // answer.
    timer->Stop();
    MiniGameChallengeGame::AnswerResult();
}

void MemoryWheel::MiniGameTimeFinished() { MiniGameChallengeGame::MiniGameTimeFinished(); }

MemoryWheel* MemoryWheel::Build(Platform::Engine::GameObject* parent) {
    using namespace Theme;
    auto* root = MiniGames::MiniGameStyle::BuildViewRoot("MemoryWheel", parent);
    auto* timer = MiniGames::MiniGameStyle::BuildTimer(root);
    auto* title = MakeLabel("Title", root, "", FontSize::title, Palette::text, Platform::UI::TextAlignment::Center);
    MiniGames::MiniGameStyle::PlaceFromTop(title->gameObject(), MiniGames::MiniGameStyle::boardTop, {1000, 90});

    constexpr float wheelTop = MiniGames::MiniGameStyle::boardTop + 90 + Spacing::large + 120;
    constexpr float wheelSize = 360;
    auto* wheel = MakePanel("Wheel", root, Palette::secondary, Radius::pill);
    // Puts the wheel's centre `ringRadius` below `wheelTop`, so the top item of the ring is
    // centred on `wheelTop`.
    MiniGames::MiniGameStyle::PlaceFromTop(wheel, wheelTop + ringRadius - wheelSize / 2, {wheelSize, wheelSize});
    wheel->rectTransform().pivot = {0.5f, 0.5f};
    wheel->rectTransform().anchoredPosition.y -= wheelSize / 2;
    // The scale at rest, to which the spin returns after growing to 1.
    wheel->rectTransform().localScale = {0.9f, 0.9f, 1};
    // The items sit over the wheel, on their own ring that does not turn with it.
    auto* contents = Platform::Engine::GameObject::Create("Contents", root);
    auto& crt = contents->rectTransform();
    crt.anchorMin = crt.anchorMax = {0.5f, 1};
    crt.pivot = {0.5f, 0.5f};
    // Shares the wheel's centre, from which `EndPosition` counts.
    crt.anchoredPosition = wheel->rectTransform().anchoredPosition;
    crt.sizeDelta = {2 * ringRadius, 2 * ringRadius};

    auto* game = root->AddComponent<MemoryWheel>();
    game->timer = timer;
    game->TitleText = title;
    game->Wheel = wheel->GetComponent<Platform::UI::Image>();
    game->WheelSprite = MiniGames::MiniGameStyle::Sprite("MemoryWheelWheel", Palette::secondary);
    game->WheelBluredSprite = MiniGames::MiniGameStyle::Sprite("MemoryWheelWheelBlured", Palette::divider);
    game->Contents = contents;
    game->ItemView = MemoryWheelItemView::MakeTemplate();
    MiniGames::MiniGameStyle::ApplySprite(*game->Wheel, game->WheelSprite);
    return game;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
