#include "Presentation/HomePage/Home/GameStatus/RoundListViews/TurnStates/AnswerResultIndicator.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Presentation/Theme/Sprites.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::GameStatus::RoundListViews::TurnStates {

void AnswerResultIndicator::Awake() {
    _button = gameObject()->GetComponent<Platform::UI::Button>();
    if (_button && !click_.IsActive())
        click_ = _button->onClick.AddListener([this] {
            if (onClick) onClick();
        });
}

void AnswerResultIndicator::DisplayAs(bool correct) {
    correct_ = correct;
    const ButtonState& state = correct ? correctState : wrongState;
    if (backgroundImage) backgroundImage->color = state.color;
    if (highlightImage) highlightImage->color = state.highlight;
    if (iconImage) {
        iconImage->sprite = state.icon;
        iconImage->color = Platform::UI::Color::white();  // the mark in its own colour
    }
}

Platform::Engine::GameObject* AnswerResultIndicator::Build(Platform::Engine::GameObject* parent) {
    using namespace Theme;
    auto* root = Platform::Engine::GameObject::Create("AnswerResultIndicator", parent, /*active=*/false);
    Stretch(*root);
    auto* background = root->AddComponent<Platform::UI::Image>();
    background->cornerRadius = Radius::pill;
    auto* button = root->AddComponent<Platform::UI::Button>();
    button->SetTargetGraphic(background);
    auto* highlight = MakePanel("Highlight", root, Palette::surface, Radius::pill);
    Stretch(*highlight, 10);
    auto* icon = Platform::Engine::GameObject::Create("Icon", root);
    PlaceAt(*icon, {0, 0}, {36, 36});
    icon->AddComponent<Platform::UI::Image>()->color = Platform::UI::Color::clear();  // until a verdict shows its mark
    auto* view = root->AddComponent<AnswerResultIndicator>();
    view->backgroundImage = background;
    view->highlightImage = highlight->GetComponent<Platform::UI::Image>();
    view->iconImage = icon->GetComponent<Platform::UI::Image>();
    view->correctState = {Palette::success, Palette::success, Sprites::Get("AnswerRight", {36, 36})};
    view->wrongState = {Palette::danger, Palette::danger, Sprites::Get("AnswerWrong", {36, 36})};
    root->SetActive(true);
    return root;
}

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus::RoundListViews::TurnStates
