/*
 * Holds the state of one memory card and shows it through the parts that CardFace built.
 * MakeTemplate wires those parts, then SetValues deals the card and connects its tap; until then a
 * tap raises nothing. A tap only raises OnClick with this card, and turning or colouring it is
 * left to the listener.
 */
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatch/MemoryMatchItemView.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/Animation/TransformTweens.h"
#include "Platform/UI/WidgetTweens.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/CardFace.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardPicture.h"
#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

namespace {
// Seconds for each half, so a whole turn takes 0.2; the fade to FalseColor lasts one half.
constexpr float halfTurn = 0.1f;
}

void MemoryMatchItemView::Id(int value) {
    _id = value;
    if (Picture) {
        // Without a CardPicture instance the number is still stored, and a null sprite is applied.
        MiniGames::MiniGameStyle::ApplySprite(*Picture, CardPicture::instance ? CardPicture::instance->SpritePicture(value) : nullptr);
    }
}

void MemoryMatchItemView::SetValues(int id, int index) {
    IsSelected = false;
    Id(id);
    Index = index;
    // A card can be dealt again while it is turning or fading. Both tweens are stopped before
    // colour and scale are reset, as a running one would overwrite the new values.
    Platform::Animation::KillTweens(*gameObject());
    if (Front) {
        Platform::Animation::KillTweens(*Front->gameObject());
        Front->color = Platform::UI::Color::white();
    }
    gameObject()->rectTransform().localScale = {1, 1, 1};
    if (Back) Back->gameObject()->SetActive(true);
    if (Front) Front->gameObject()->SetActive(false);
    if (SelectButton) {
        // Dealing the same card again must not add a second listener, or one tap would raise
        // OnClick twice. This also drops listeners that others put on the button.
        SelectButton->onClick.RemoveAllListeners();
        clicked_ = SelectButton->onClick.AddListener([this] { OnClick.Raise(this); });
    }
}

void MemoryMatchItemView::Rotate(std::function<void()> onComplete) { Turn(true, std::move(onComplete)); }

void MemoryMatchItemView::RotateBackwards(std::function<void()> onComplete) { Turn(false, std::move(onComplete)); }

// The current side is not checked: turning a card up that is already up plays the motion and
// leaves it up.
void MemoryMatchItemView::Turn(bool up, std::function<void()> onComplete) {
    CardFace::Turn(
        *gameObject(), halfTurn,
        [this, up] {
            if (Back) Back->gameObject()->SetActive(!up);
            if (Front) Front->gameObject()->SetActive(up);
        },
        std::move(onComplete));
}

void MemoryMatchItemView::False() {
    // Only the front panel is tinted, as the picture is an image of its own. The tint stays until
    // SetValues makes the front white again.
    if (Front) Platform::UI::ColorTo(*Front, FalseColor, halfTurn);
}

void MemoryMatchItemView::SetActive(bool value) { gameObject()->SetActive(value); }

Platform::UI::Template MemoryMatchItemView::MakeTemplate() {
    return Platform::UI::Template("MemoryMatchItemView", [](Platform::Engine::GameObject* parent) {
        auto parts = CardFace::Build(parent, "Item");
        auto* view = parts.root->AddComponent<MemoryMatchItemView>();
        view->Picture = parts.picture;
        view->SelectButton = parts.button;
        view->Back = parts.back;
        view->Front = parts.front;
        view->CorrectColor = Theme::Palette::success;
        view->FalseColor = Theme::Palette::danger;
        return parts.root;
    });
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
