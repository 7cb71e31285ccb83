#include "Presentation/HomePage/Home/RealTimeCompetitionUI/Travia/InformativeChallengeOption.h"

#include "Platform/Engine/GameObject.h"
#include "Presentation/MiniGames/MiniGameStyle.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

void InformativeChallengeOption::Init(std::function<void(InformativeChallengeOption*)> onClick,
                                      MultipleChoice multipleChoice) {
    _onClick = std::move(onClick);
    _multipleChoice = multipleChoice;
}

void InformativeChallengeOption::context(std::string value) {
    _context = std::move(value);
    if (text) text->SetText(_context);
}

void InformativeChallengeOption::selected(bool value) {
    _selected = value;
    if (selectButton) selectButton->SetInteractable(!value);
    if (interactable) interactable->SetActive(value);
}

void InformativeChallengeOption::ChangeSprite(const Platform::UI::SpritePtr& sprite) {
    if (image) MiniGames::MiniGameStyle::ApplySprite(*image, sprite);
}

void InformativeChallengeOption::ChangeScale(Platform::UI::Vector2 scale) {
    gameObject()->rectTransform().localScale = {scale.x, scale.y, 0};
}

void InformativeChallengeOption::OnEnable() {
    if (!selectButton) return;
    selectButton->onClick.RemoveAllListeners();
    clicked_ = selectButton->onClick.AddListener([this] {
        if (_onClick) _onClick(this);
    });
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
