/*
 * Draws a badge by copying the pictures and tints of one table entry onto two images, the icon
 * being a child of the background. The number and the table may arrive in either order: whichever
 * comes second triggers the drawing.
 */
#include "Presentation/GroupViews/GroupBadgeView.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Image.h"
#include "Presentation/GroupViews/GroupBadgeDescriptor.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::GroupViews {

void GroupBadgeView::InjectServices(const GroupBadgeDescriptor& groupBadgeDescriptor) {
    groupBadgeDescriptor_ = &groupBadgeDescriptor;
    // Draws the number kept so far, which is 0 if none was set.
    badgeId(badgeId_);
}

void GroupBadgeView::badgeId(std::int32_t value) {
    badgeId_ = value;
    if (!groupBadgeDescriptor_) return;
    const auto& badge = groupBadgeDescriptor_->Get(value);
    if (auto* icon = iconImage.Get()) {
        icon->sprite = badge.iconSprite;
        icon->color = badge.iconTint;
    }
    if (auto* background = backgroundImage.Get()) {
        background->sprite = badge.backgroundSprite;
        background->color = badge.backgroundTint;
    }
}

GroupBadgeView* GroupBadgeView::Build(Platform::Engine::GameObject* parent) {
    using namespace Theme;
    auto* root = MakePanel("GroupBadgeView", parent, Palette::secondary, Radius::pill);
    auto* icon = MakePanel("Icon", root, Palette::onPrimary, Radius::small);
    auto& rt = icon->rectTransform();
    // The icon spans the middle 40 percent of the badge each way: 40 units in a badge of 100.
    rt.anchorMin = {0.3f, 0.3f};
    rt.anchorMax = {0.7f, 0.7f};
    rt.sizeDelta = {0, 0};
    // Neither image takes touches, so a button the badge lies on still gets them.
    root->GetComponent<Platform::UI::Image>()->raycastTarget = false;
    icon->GetComponent<Platform::UI::Image>()->raycastTarget = false;
    auto* view = root->AddComponent<GroupBadgeView>();
    view->backgroundImage = root->GetComponent<Platform::UI::Image>();
    view->iconImage = icon->GetComponent<Platform::UI::Image>();
    return view;
}

}  // namespace Palquin::Presentation::GroupViews
