#include "Presentation/HomePage/Home/GameMenu/Scroller/HeaderView.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/Text.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller {

using namespace Theme;
using Platform::Engine::GameObject;

void HeaderView::Awake() {
    if (clearButton && !click_.IsActive())
        click_ = clearButton->onClick.AddListener([this] {
            if (_eventListener && _model) _eventListener->OnClearButtonClick(*_model);
        });
}

void HeaderView::Set(std::shared_ptr<HeaderModel> model, IHeaderViewEvents* eventListener) {
    _model = std::move(model);
    UpdateView();
    _eventListener = eventListener;
}

void HeaderView::UpdateView() {
    if (!_model) return;
    if (titleText) titleText->SetText(_model->title);
    if (clearButton) clearButton->gameObject()->SetActive(_model->showClearButton);
}

GameObject* HeaderView::Build(GameObject* parent) {
    auto* root = GameObject::Create("HeaderView", parent, /*active=*/false);
    root->rectTransform().sizeDelta = {Size::designWidth, height};
    root->AddComponent<Platform::UI::LayoutElement>()->minHeightValue = height;
    auto* title = MakeLabel("Title", root, "", Styles::titleText);
    // The page's margin at the sides only: the row is barely taller than its title.
    title->style.margin = {Spacing::page, 0, Spacing::page, 0};
    ButtonStyle small = Styles::dangerButton;
    small.fontSize = FontSize::caption;
    auto* clear = MakeButton("ClearButton", root, "پاک کردن", small);
    PlaceAt(*clear->gameObject(), {-400, 0}, {200, 76});
    auto* view = root->AddComponent<HeaderView>();
    view->titleText = title;
    view->clearButton = clear;
    root->SetActive(true);
    return root;
}

}  // namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller
