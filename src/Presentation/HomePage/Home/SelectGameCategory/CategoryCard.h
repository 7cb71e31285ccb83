#pragma once

// The card of one question category: its title on a coloured background and,
// when the card has a button and was given an action, a press that reports
// the category.
//
//   card->Set(category, [this](const Category& c) { OnCategorySelected(c); });
//   card->Set(category);            // shows it; presses report nothing
//
// Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "Domain/Enums/Category.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Geometry.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::SelectGameCategory {

class CategoryCard : public Platform::Engine::Component {
public:
    Platform::UI::Image* backgroundImage = nullptr;
    Platform::UI::Button* button = nullptr;  // may be absent
    Platform::UI::Text* titleText = nullptr;

    const std::optional<Domain::Enums::Category>& category() const { return _category; }
    Platform::UI::Color backgroundColor() const;
    void backgroundColor(Platform::UI::Color value);
    std::string title() const;
    void title(const std::string& value);

    void Set(const Domain::Enums::Category& category);
    void Set(const Domain::Enums::Category& category, std::function<void(const Domain::Enums::Category&)> onClick);

    // A card of the given size under `parent`; with a button when `pressable`.
    static CategoryCard* Build(Platform::Engine::GameObject* parent, const std::string& name, bool pressable);

private:
    std::optional<Domain::Enums::Category> _category;
    Platform::Engine::Subscription click_;
};

}  // namespace Palquin::Presentation::HomePage::Home::SelectGameCategory
