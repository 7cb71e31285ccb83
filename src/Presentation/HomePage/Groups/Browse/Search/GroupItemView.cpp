#include "Presentation/HomePage/Groups/Browse/Search/GroupItemView.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Presentation/GroupViews/GroupBadgeDescriptor.h"
#include "Presentation/GroupViews/GroupInfoView.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Groups::Browse::Search {

using Platform::Engine::GameObject;

void GroupItemView::Inject(const Parts& parts) {
    if (injected_) return;
    injected_ = true;
    if (auto* info = groupInfoView.Get()) parts.Inject(*info);
}

void GroupItemView::Set(std::int64_t, const std::optional<std::string>& title, std::int32_t memberCount,
                        std::int32_t totalScore, std::int32_t badge, bool current) {
    if (auto* info = groupInfoView.Get()) info->Set(title, badge, totalScore, memberCount, -1);
    isCurrentGroup(current);
}

void GroupItemView::Set(const Services::Models::Groups::GroupServiceOutput& data, bool current) {
    if (auto* info = groupInfoView.Get()) info->Set(data.title, data.badge, data.totalScore, data.memberCount, -1);
    isCurrentGroup(current);
    RegisterOnClick();
}

bool GroupItemView::isCurrentGroup() const {
    auto* tag = currentGroupTag.Get();
    return tag && tag->activeSelf();
}

void GroupItemView::isCurrentGroup(bool value) {
    if (auto* tag = currentGroupTag.Get()) tag->SetActive(false);
    if (auto* image = backgroundImage.Get()) {
        image->sprite = value ? currentGroup : defaultBackground;
        image->color = value ? Theme::Palette::ownRow : Theme::Palette::surface;
    }
}

void GroupItemView::RegisterOnClick() {
    click_.Reset();
    auto* b = button.Get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    if (isCurrentGroup()) return;
    Platform::Engine::Weak<GroupItemView> self(this);
    click_ = b->onClick.AddListener([self] {
        if (auto* cell = self.Get()) cell->onClick.Raise(cell);
    });
}

GroupItemView* GroupItemView::Build(GameObject* parent) {
    using namespace Theme;
    auto* root = MakePanel("GroupItemView", parent, Palette::surface, Styles::listRow.card.radius);
    auto* button = root->AddComponent<Platform::UI::Button>();
    button->SetTargetGraphic(root->GetComponent<Platform::UI::Image>());
    auto* holder = GameObject::Create("Info", root);
    Stretch(*holder, Spacing::tiny);
    auto* info = GroupViews::GroupInfoView::Build(holder, GroupViews::GroupInfoView::Layout::Cell);
    auto* tag = MakePanel("CurrentGroupTag", root, Palette::accent, Radius::pill);
    PlaceAt(*tag, {0, 0}, {Spacing::small, Spacing::small});
    tag->SetActive(false);
    auto* cell = root->AddComponent<GroupItemView>();
    cell->groupInfoView = info;
    cell->backgroundImage = root->GetComponent<Platform::UI::Image>();
    cell->currentGroup = Platform::UI::Sprite::Create("Groups/CurrentGroupCell");
    cell->defaultBackground = Platform::UI::Sprite::Create("Groups/GroupCell");
    cell->currentGroupTag = tag;
    cell->button = button;
    return cell;
}

Platform::UI::Template GroupItemView::MakeTemplate() {
    return Platform::UI::Template("GroupItemView", [](GameObject* parent) { return Build(parent)->gameObject(); });
}

}  // namespace Palquin::Presentation::HomePage::Groups::Browse::Search
