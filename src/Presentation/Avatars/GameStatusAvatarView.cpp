#include "Presentation/Avatars/GameStatusAvatarView.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Text.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::Avatars {

void GameStatusAvatarView::Set(std::int64_t userId, const std::optional<std::string>& displayName,
                               const std::optional<std::string>& avatarPartIds, std::int32_t level,
                               std::int32_t points) {
    UserInfoView::Set(userId, displayName, avatarPartIds, 0, level, 0);
    this->points(std::to_string(points));
}

void GameStatusAvatarView::SetAsUnspecifiedCompetitor() {
    const Avatars::UnspecifiedCompetitor fallback;
    const auto& who = _unspecifiedCompetitor ? *_unspecifiedCompetitor : fallback;
    displayNameView.Set(who.id, who.displayName);
    UserInfoView::avatar(who.avatarPartIds);
    levelVisibility(false);
    experienceVisibility(false);
    scoreVisibility(false);
    pointsVisibility(true);
    points("0");
}

std::optional<std::string> GameStatusAvatarView::points() const {
    if (!pointsText) return std::nullopt;
    return pointsText->text();
}

void GameStatusAvatarView::points(const std::string& value) {
    if (!pointsText) return;
    if (value.empty()) {
        pointsText->SetText("0");
        return;
    }
    pointsText->SetText(value);
    pointsVisibility(true);
}

void GameStatusAvatarView::pointsVisibility(bool value) {
    if (pointsTextContainer) pointsTextContainer->SetActive(value);
}

}  // namespace Palquin::Presentation::Avatars

namespace Palquin::Presentation::Avatars {

GameStatusAvatarView* GameStatusAvatarView::Build(Platform::Engine::GameObject* object) {
    using namespace Theme;
    auto* view = BuildAs<GameStatusAvatarView>(object, Layout::Header);
    auto* container = MakePanel("Points", object, Palette::primary, Radius::pill);
    PlaceAt(*container, {0, -140}, {160, 76});
    view->pointsText = MakeLabel("Value", container, "0", FontSize::title, Palette::onPrimary,
                                 Platform::UI::TextAlignment::Center);
    view->pointsTextContainer = container;
    return view;
}

}  // namespace Palquin::Presentation::Avatars
