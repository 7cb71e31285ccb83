#include "Presentation/HomePage/Dialogs/GroupBadgeDialogBox.h"

#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/LayoutGroup.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/GroupViews/GroupBadgeDescriptor.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Dialogs {

using Platform::Engine::GameObject;
using Platform::Engine::Weak;

void GroupBadgeItemView::Awake() {
    if (auto* b = button.Get())
        if (auto* g = b->targetGraphic.Get()) defaultColor_ = g->color;
}

void GroupBadgeItemView::selected(bool value) {
    selected_ = value;
    if (auto* b = button.Get())
        if (auto* g = b->targetGraphic.Get()) g->color = value ? selectColor : defaultColor_;
}

void GroupBadgeItemView::RegisterOnClick(std::function<void()> onClick) {
    click_.Reset();
    auto* b = button.Get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    click_ = b->onClick.AddListener([onClick = std::move(onClick)] {
        if (onClick) onClick();
    });
}

void GroupBadgeItemView::Set(std::int32_t id, bool isSelected) {
    Set(id);
    selected(isSelected);
}

void GroupBadgeDialogBox::OnCreate() {
    DialogBox::OnCreate();
    if (auto* cancel = cancelButton.Get()) {
        Weak<GroupBadgeDialogBox> self(this);
        Keep(cancel->onClick.AddListener([self] {
            if (auto* box = self.Get()) box->OnButtonClick(box->cancelButton.Get());
        }));
    }
}

void GroupBadgeDialogBox::InjectServices(Platform::DI::DiContainer& container,
                                         const GroupViews::GroupBadgeDescriptor& descriptor) {
    parts_ = Platform::DI::PartInjector<GroupViews::GroupBadgeView>(container);
    std::vector<GroupBadgeItem> items;
    for (std::size_t i = 0; i < descriptor.groupBadges.size(); ++i) items.push_back({static_cast<std::int32_t>(i), false});
    Weak<GroupBadgeDialogBox> self(this);
    list_ = std::make_unique<List>(
        items,
        [self](const GroupBadgeItem& item, GroupBadgeItemView* view) -> GroupBadgeItemView* {
            auto* box = self.Get();
            if (!box) return view;
            if (!view) {
                view = box->itemTemplate.Instantiate<GroupBadgeItemView>(box->groupBadgeListViewContainer.Get());
                if (view) box->parts_.Inject(*view);
            }
            if (view) view->Set(item.badgeId, item.selected);
            return view;
        },
        [](const GroupBadgeItem&, GroupBadgeItemView* view) {
            if (view) Platform::Engine::Object::Destroy(view->gameObject());
        },
        [self](const GroupBadgeItem& item) {
            if (auto* box = self.Get()) box->onSelect.Raise(item.badgeId);
        });
    list_->Refresh();
}

GroupBadgeItemView* GroupBadgeDialogBox::ItemView(std::int32_t badgeId) const {
    if (!list_ || badgeId < 0 || static_cast<std::size_t>(badgeId) >= list_->views().size()) return nullptr;
    return list_->views()[static_cast<std::size_t>(badgeId)];
}

GroupBadgeDialogBox* GroupBadgeDialogBox::Open(std::int32_t selectedBadgeId) {
    if (list_ && selectedBadgeId >= 0 && static_cast<std::size_t>(selectedBadgeId) < list_->size()) {
        list_->Set(selectedBadgeId, {selectedBadgeId, true});
        list_->InvalidateItemViewAt(selectedBadgeId);
    }
    DialogBox::Open();
    return this;
}

void GroupBadgeDialogBox::OnButtonClick(Platform::UI::Button* sender) {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
    selectedButton_ = sender && sender == cancelButton.Get() ? BTN_CANCEL : BTN_NONE;
    Close();
}

void GroupBadgeDialogBox::Escape() {
    DialogBox::Escape();
    OnButtonClick(cancelButton.Get());
}

namespace {

using namespace Theme;

GameObject* BuildTemplate(GameObject* parent) {
    constexpr float height = 1100;
    auto [root, form, title] = MakeDialogFrame(GroupBadgeDialogBox::templateName, parent, height, "نشان گروه", Size::icon);
    auto* grid = GameObject::Create("Badges", form);
    PlaceBetween(*grid, Size::icon + 2 * Spacing::medium, Size::buttonHeight + 2 * Spacing::medium);
    grid->rectTransform().sizeDelta.x = -2 * Spacing::large;
    auto* layout = grid->AddComponent<Platform::UI::GridLayoutGroup>();
    layout->cellSize = {Size::avatar + Spacing::medium, Size::avatar + Spacing::medium};
    layout->spacing = {Spacing::medium, Spacing::medium};
    auto* cancel = MakeButtonFromBottom("Cancel", form, "انصراف", Styles::secondaryButton, Spacing::medium);
    auto* box = root->AddComponent<GroupBadgeDialogBox>();
    box->form = form;
    box->titleText = title;
    box->cancelButton = cancel;
    box->groupBadgeListViewContainer = grid;
    box->itemTemplate = Platform::UI::Template("GroupBadgeItemView", [](GameObject* p) {
        auto* item = MakePanel("GroupBadgeItemView", p, Palette::surface, Radius::medium);
        auto* button = item->AddComponent<Platform::UI::Button>();
        button->SetTargetGraphic(item->GetComponent<Platform::UI::Image>());
        auto* holder = GameObject::Create("Badge", item);
        Stretch(*holder, Spacing::small);
        auto* badge = GroupViews::GroupBadgeView::Build(holder);
        auto* view = item->AddComponent<GroupBadgeItemView>();
        view->backgroundImage = badge->backgroundImage;
        view->iconImage = badge->iconImage;
        view->button = button;
        view->selectColor = Palette::accent;
        Platform::Engine::Object::DestroyImmediate(badge);
        return item;
    });
    return root;
}

}  // namespace

void GroupBadgeDialogBox::Register(Core::Dialogs::DialogBoxManager& manager) {
    manager.AddTemplate(templateName, BuildTemplate);
}

}  // namespace Palquin::Presentation::HomePage::Dialogs
