/*
 * Shows one picture tile of the ring and passes its clicks on. MakeTemplate builds the tile and
 * wires its parts; SetValues then readies it for a round and may be called again to reuse it. A
 * click on the button raises OnClick with the item itself. The tile judges nothing: Select is told
 * whether the pick was right and shows the verdict after a short delay. SetValues stores
 * EndPosition without moving the tile, so placing, scaling and activating it are separate calls.
 */
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MemoryWheel/MemoryWheelItemView.h"

#include "Platform/Animation/TransformTweens.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/WidgetTweens.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardPicture.h"
#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

using Platform::UI::Vector2;

void MemoryWheelItemView::PictureId(int id) {
    _pictureId = id;
    // The id is kept even when there is no image to draw it on; without a CardPicture instance the
    // image is given a null sprite.
    if (Picture) {
        MiniGames::MiniGameStyle::ApplySprite(*Picture, CardPicture::instance ? CardPicture::instance->SpritePicture(id) : nullptr);
    }
}

void MemoryWheelItemView::IsHelped(bool value) {
    _isHelped = value;
    // This drops the event's subscribers, not the button's own listener. SetValues lowers the flag
    // but does not bring them back, so a reused item needs a new subscription.
    if (value) OnClick.Clear();
}

void MemoryWheelItemView::SetValues(int pictureId, Vector2 endPosition, MemoryWheelButtonState buttonState) {
    IsSelected = false;
    _isHelped = false;
    PictureId(pictureId);
    SetButtonState(buttonState);
    EndPosition = endPosition;
    // A tile reused within 0.25 s of Select still has a sprite change pending, which would paint
    // the old verdict over the new state.
    CancelInvoke("WaitForChangeSprite");
    // Undoes Hide and the fade of PlayHelpTween. The scale that tween takes to 0 is not restored
    // here; ChangeScale does that.
    if (canvasGroup) {
        canvasGroup->alpha = 1;
        canvasGroup->blocksRaycasts = true;
    }
    if (SelectedButton) {
        // Without this, each reuse would add one more listener and a single click would raise
        // OnClick several times.
        SelectedButton->onClick.RemoveAllListeners();
        clicked_ = SelectedButton->onClick.AddListener([this] { OnClick.Raise(this); });
    }
}

void MemoryWheelItemView::SetButtonState(MemoryWheelButtonState state) {
    // Stored before the check, so state() is right even on a tile without a background.
    state_ = state;
    if (!Background) return;
    // The state's number is the index, so the order must follow the enum: Missing is 4 and takes
    // the fifth entry. A number outside the table leaves the background as it was.
    const Platform::UI::SpritePtr* sprites[] = {&DeactiveSprite, &ActiveSprite, &CorrectSprite, &WrongSprite,
                                                &MissingSprite};
    const auto i = static_cast<std::size_t>(state);
    if (i < std::size(sprites)) MiniGames::MiniGameStyle::ApplySprite(*Background, *sprites[i]);
}

void MemoryWheelItemView::SetPosition(Vector2 position) { gameObject()->rectTransform().anchoredPosition = position; }

void MemoryWheelItemView::ChangeScale(float scale) { gameObject()->rectTransform().localScale = {scale, scale, 0}; }

void MemoryWheelItemView::SetActive(bool value) { gameObject()->SetActive(value); }

void MemoryWheelItemView::Hide() {
    if (!canvasGroup) return;
    canvasGroup->alpha = 0;
    canvasGroup->blocksRaycasts = false;
}

void MemoryWheelItemView::Select(bool correct) {
    // Set at once, while state() changes only 0.25 s later, so IsSelected is the one to test for a
    // tile already picked.
    IsSelected = true;
    const auto state = correct ? MemoryWheelButtonState::Correct : MemoryWheelButtonState::Wrong;
    Invoke("WaitForChangeSprite", 0.25, [this, state] { SetButtonState(state); });
    Platform::Animation::PunchScale(gameObject()->rectTransform(), {1.2f, 1.2f, 0}, 0.5f, 7, 0.1f);
}

void MemoryWheelItemView::PlayShinyEffect() {
    if (ShinyEffect) ShinyEffect->Play();
}

void MemoryWheelItemView::PlayHelpTween() {
    using Platform::Animation::Ease;
    // Shrink and fade both last 0.2 s and end together. The object stays active afterwards.
    Platform::Animation::ScaleTo(gameObject()->rectTransform(), 0.0f, 0.2f).SetEase(Ease::InBack);
    if (canvasGroup) Platform::UI::FadeTo(*canvasGroup, 0.0f, 0.2f).SetEase(Ease::InSine);
}

Platform::UI::Template MemoryWheelItemView::MakeTemplate() {
    return Platform::UI::Template("MemoryWheelItem", [](Platform::Engine::GameObject* parent) {
        using namespace Theme;
        constexpr float size = 120;
        auto* button = MakeButton("MemoryWheelItem", parent, "",
                                  ButtonStyle{Palette::surface, Palette::text, FontSize::caption, size, size,
                                              Radius::medium});
        auto* object = button->gameObject();
        auto* item = object->AddComponent<MemoryWheelItemView>();
        item->SelectedButton = button;
        // The button's own image serves as the background, so a state change repaints the whole
        // tile behind the picture.
        item->Background = object->GetComponent<Platform::UI::Image>();
        item->canvasGroup = object->AddComponent<Platform::UI::CanvasGroup>();
        item->ShinyEffect = object->AddComponent<Platform::UI::ShineEffect>();
        item->ShinyEffect->duration = 0.6f;
        auto* picture = MakePanel("Picture", object, Platform::UI::Color::white(), Radius::small);
        auto& rt = picture->rectTransform();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0.5f};
        // 120 - 28 leaves a picture of 92, so a 14 unit rim of the background stays visible to
        // show the state.
        rt.sizeDelta = {size - 28, size - 28};
        item->Picture = picture->GetComponent<Platform::UI::Image>();
        item->DeactiveSprite = MiniGames::MiniGameStyle::Sprite("MemoryWheelDeactive", Palette::divider);
        item->ActiveSprite = MiniGames::MiniGameStyle::Sprite("MemoryWheelActive", Palette::secondary);
        item->CorrectSprite = MiniGames::MiniGameStyle::Sprite("MemoryWheelCorrect", Palette::success);
        item->WrongSprite = MiniGames::MiniGameStyle::Sprite("MemoryWheelWrong", Palette::danger);
        item->MissingSprite = MiniGames::MiniGameStyle::Sprite("MemoryWheelMissing", Palette::accent);
        // Has to follow the Background and sprite assignments, as it paints from them.
        item->SetButtonState(MemoryWheelButtonState::Deactive);
        return object;
    });
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
