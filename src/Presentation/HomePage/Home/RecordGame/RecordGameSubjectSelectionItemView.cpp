#include "Presentation/HomePage/Home/RecordGame/RecordGameSubjectSelectionItemView.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/Text.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/Utilities/ButtonGridPager.h"

namespace Palquin::Presentation::HomePage::Home::RecordGame {

using Platform::Engine::GameObject;

namespace {

bool IsWhite(const Platform::Engine::Color& c) {
    const float d = (c.r - 1) * (c.r - 1) + (c.g - 1) * (c.g - 1) + (c.b - 1) * (c.b - 1) + (c.a - 1) * (c.a - 1);
    return d < 1e-10f;
}

}  // namespace

void RecordGameSubjectSelectionItemView::RegisterOnClick() {
    if (!_selectSubjectButton) return;
    click_ = _selectSubjectButton->onClick.AddListener([this] {
        if (onClick) onClick(data);
    });
}

void RecordGameSubjectSelectionItemView::SetData(Subject subject) {
    ButtonCellView::SetData(std::move(subject));
    if (_title) _title->SetText(data.title.value_or(""));
    if (_description) _description->SetText(data.description.value_or(""));
    if (_icon) {
        _icon->sprite = data.icon;
        _icon->SetEnabled(data.icon != nullptr);
    }
    if (_bg) {
        _bg->color = data.color;
        _bg->sprite = IsWhite(data.color) ? hefzSprite : defaultBgSprite;
    }
}

Platform::UI::Template RecordGameSubjectSelectionItemView::MakeTemplate() {
    return Platform::UI::Template("RecordGameSubjectSelectionItemView", [](GameObject* parent) {
        using namespace Theme;
        constexpr float height = Utilities::ButtonGridPager<Subject, RecordGameSubjectSelectionItemView>::CELL_VIEW_SIZE;
        auto* root = GameObject::Create("RecordGameSubjectSelectionItemView", parent, /*active=*/false);
        root->rectTransform().sizeDelta = {Size::designWidth, height};
        root->AddComponent<Platform::UI::LayoutElement>()->minHeightValue = height;
        auto* card = MakePanel("Card", root, Palette::primary, Radius::large);
        Stretch(*card, Spacing::tiny);
        card->rectTransform().sizeDelta.x = -2 * Spacing::page;
        auto* button = card->AddComponent<Platform::UI::Button>();
        auto* bg = card->GetComponent<Platform::UI::Image>();
        button->SetTargetGraphic(bg);
        auto* icon = MakePanel("Icon", card, Palette::surface, Radius::pill);
        PlaceAt(*icon, {400, 0}, {Size::icon, Size::icon});
        auto* title = MakeLabel("Title", card, "", FontSize::title, Palette::onPrimary);
        PlaceAt(*title->gameObject(), {-50, 20}, {760, 56});
        title->style.fontStyle = Platform::UI::FontStyleBold;
        auto* description = MakeLabel("Description", card, "", FontSize::caption, Palette::onPrimary);
        PlaceAt(*description->gameObject(), {-50, -30}, {760, 40});
        auto* view = root->AddComponent<RecordGameSubjectSelectionItemView>();
        view->_selectSubjectButton = button;
        view->_title = title;
        view->_description = description;
        view->_icon = icon->GetComponent<Platform::UI::Image>();
        view->_bg = bg;
        view->defaultBgSprite = Platform::UI::Sprite::Create("SubjectBackground");
        view->hefzSprite = Platform::UI::Sprite::Create("SubjectBackgroundHefz");
        root->SetActive(true);
        return root;
    });
}

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
