#include "Presentation/HomePage/Home/GameStatus/RoundListViews/RoundItemView.h"

#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::GameStatus::RoundListViews {

using Platform::Engine::GameObject;

const std::vector<Platform::UI::CanvasGroup*>& RoundItemView::canvasGroups() {
    if (!_canvasGroups) _canvasGroups = gameObject()->GetComponentsInChildren<Platform::UI::CanvasGroup>(true);
    return *_canvasGroups;
}

void RoundItemView::Set(GameObject* leftTurnStateView, GameObject* rightTurnStateView,
                        const std::optional<Domain::Enums::Category>& category) {
    for (auto* group : canvasGroups()) {
        group->alpha = 1;
        group->interactable = true;
        group->blocksRaycasts = true;
    }
    if (leftTurnStateView && leftPlaceholder) leftTurnStateView->SetParent(leftPlaceholder);
    if (rightTurnStateView && rightPlaceholder) rightTurnStateView->SetParent(rightPlaceholder);
    if (categoryContainer) categoryContainer->SetActive(category.has_value());
    if (category && categoryName) {
        categoryName->SetRichText(false);
        categoryName->SetText(category->title.value_or(""));
    }
}

void RoundItemView::SetAsInactive() {
    for (auto* group : canvasGroups()) {
        group->alpha = invactiveAlpha;
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    if (categoryContainer) categoryContainer->SetActive(false);
    if (categoryName) categoryName->SetText("");
}

GameObject* RoundItemView::Build(GameObject* parent) {
    using namespace Theme;
    auto* root = GameObject::Create("RoundItemView", parent, /*active=*/false);
    root->AddComponent<Platform::UI::CanvasGroup>();
    auto* card = MakeCard("Card", root, Styles::listRow.card);
    (void)card;
    auto* left = GameObject::Create("LeftPlaceholder", root);
    PlaceAt(*left, {-330, 0}, {300, 110});
    auto* right = GameObject::Create("RightPlaceholder", root);
    PlaceAt(*right, {330, 0}, {300, 110});
    auto* category = MakePanel("Category", root, Palette::secondary, Radius::pill);
    PlaceAt(*category, {0, 0}, {300, 90});
    auto* icon = category->GetComponent<Platform::UI::Image>();
    auto* name = MakeLabel("Name", category, "", FontSize::body, Palette::onSecondary,
                           Platform::UI::TextAlignment::Center);
    auto* view = root->AddComponent<RoundItemView>();
    view->categoryIcon = icon;
    view->categoryName = name;
    view->categoryContainer = category;
    view->leftPlaceholder = left;
    view->rightPlaceholder = right;
    root->SetActive(true);
    return root;
}

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus::RoundListViews
