#include "Presentation/HomePage/Home/SelectGameCategory/CategoryCard.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::SelectGameCategory {

using Domain::Enums::Category;

Platform::UI::Color CategoryCard::backgroundColor() const {
    return backgroundImage ? backgroundImage->color : Platform::UI::Color{};
}

void CategoryCard::backgroundColor(Platform::UI::Color value) {
    if (backgroundImage) backgroundImage->color = value;
}

std::string CategoryCard::title() const { return titleText ? titleText->text() : std::string(); }

void CategoryCard::title(const std::string& value) {
    if (!titleText) return;
    titleText->SetRichText(false);
    titleText->SetText(value);
}

void CategoryCard::Set(const Category& category) {
    _category = category;
    title(category.title.value_or(""));
    click_.Reset();
}

void CategoryCard::Set(const Category& category, std::function<void(const Category&)> onClick) {
    Set(category);
    if (!button) return;
    click_ = button->onClick.AddListener([this, onClick = std::move(onClick)] {
        if (onClick && _category) onClick(*_category);
    });
}

CategoryCard* CategoryCard::Build(Platform::Engine::GameObject* parent, const std::string& name, bool pressable) {
    using namespace Theme;
    auto* root = MakeCard(name, parent, CardStyle{Palette::primary, Radius::large, Spacing::medium});
    auto* background = root->GetComponent<Platform::UI::Image>();
    Platform::UI::Button* button = nullptr;
    if (pressable) {
        button = root->AddComponent<Platform::UI::Button>();
        button->SetTargetGraphic(background);
    }
    auto* title = MakeLabel("Title", root, "", FontSize::headline, Palette::onPrimary, Platform::UI::TextAlignment::Center);
    auto* card = root->AddComponent<CategoryCard>();
    card->backgroundImage = background;
    card->button = button;
    card->titleText = title;
    return card;
}

}  // namespace Palquin::Presentation::HomePage::Home::SelectGameCategory
