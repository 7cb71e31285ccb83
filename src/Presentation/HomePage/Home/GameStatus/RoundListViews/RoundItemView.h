#pragma once

// One round row of the match page: the category in the middle, the player's
// half on the left and the competitor's on the right. An inactive row (a
// round not reached yet) is faded and takes no touches. Main thread only.

#include <optional>
#include <vector>

#include "Core/Views/ListViews/IItemView.h"
#include "Domain/Enums/Category.h"
#include "Platform/Engine/Component.h"

namespace Palquin::Platform::UI {
class CanvasGroup;
class Image;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::GameStatus::RoundListViews {

class RoundItemView : public Platform::Engine::Component, public Core::Views::ListViews::IItemView {
public:
    Platform::UI::Image* categoryIcon = nullptr;
    Platform::UI::Text* categoryName = nullptr;
    Platform::Engine::GameObject* categoryContainer = nullptr;
    float invactiveAlpha = 0.75f;
    Platform::Engine::GameObject* leftPlaceholder = nullptr;
    Platform::Engine::GameObject* rightPlaceholder = nullptr;

    void Set(Platform::Engine::GameObject* leftTurnStateView, Platform::Engine::GameObject* rightTurnStateView,
             const std::optional<Domain::Enums::Category>& category);
    void SetAsInactive();
    void RegisterOnClick(std::function<void()>) override {}

    static Platform::Engine::GameObject* Build(Platform::Engine::GameObject* parent);
    static constexpr float height = 150;

private:
    const std::vector<Platform::UI::CanvasGroup*>& canvasGroups();
    std::optional<std::vector<Platform::UI::CanvasGroup*>> _canvasGroups;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus::RoundListViews
