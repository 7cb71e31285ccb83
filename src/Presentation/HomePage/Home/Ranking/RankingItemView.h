#pragma once

// One row of a player ranking list: the rank with its medal, the row's
// background by rank (the player's own row has its own set), the player's
// avatar, name, level and score, and, in a list by questions, "سوال: {0}"
// with the confirmed-question count. A press raises `onClick` with the cell.
//
//   cell->Set(rank, userId, name, avatar, level, score, isMyUser, confirmed, UserRankViewMode::Question);
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Sprite.h"
#include "Platform/UI/Template.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/GroupViews/GroupInfoView.h"
#include "Presentation/HomePage/Home/Ranking/RankingModels.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::Ranking {

class RankingItemView : public Platform::UI::ScrollerCellView {
public:
    Platform::UI::Image* background = nullptr;
    Platform::UI::SpritePtr bronze, silver, gold;
    Platform::UI::Button* button = nullptr;
    Platform::UI::SpritePtr empty;
    Platform::UI::SpritePtr userDefaultBG, userBronzeBG, userSilverBG, userGoldBG;
    Platform::UI::SpritePtr defaultBG, defaultBronzeBG, defaultSilverBG, defaultGoldBG;
    Platform::UI::Text* confirmedQuestionText = nullptr;
    std::function<void(RankingItemView*)> onClick;
    Platform::UI::Image* rankImage = nullptr;
    Platform::UI::Text* index = nullptr;
    Avatars::UserInfoView* userInfoView = nullptr;

    // The injector of the parts the cell injects once, on its first call.
    using Parts = Platform::DI::PartInjector<Avatars::UserInfoView>;
    void Inject(const Parts& container);
    void Set(std::int32_t rank, std::int64_t userId, const std::optional<std::string>& displayName,
             const std::optional<std::string>& avatarPartIds, std::int32_t level, std::int32_t score, bool isMyUser,
             std::int32_t ConfirmedQuestion, UserRankViewMode userRankViewMode);
    void RegisterOnClick();

    // The row template ("RankingItemView").
    static Platform::UI::Template MakeTemplate();

private:
    bool _injected = false;
    Platform::Engine::Subscription click_;
};

// One row of a group ranking list: the rank with its medal, the group widget
// (badge, title, total score, member count) and its wins. Group rows do not react
// to a touch.
class GroupRankingItemView : public Platform::UI::ScrollerCellView {
public:
    Platform::UI::SpritePtr Bronze, Empty, Gold, Silver;
    Platform::UI::Image* ImageRanking = nullptr;
    Platform::UI::Image* background = nullptr;
    Platform::UI::Text* Index = nullptr;
    GroupViews::GroupInfoView* groupItemView = nullptr;  // badge, name, total score, members
    Platform::UI::Text* winsText = nullptr;

    // The first time only: the group widget gets the badge table.
    using Parts = Platform::DI::PartInjector<GroupViews::GroupInfoView>;
    void Inject(const Parts& container);
    void Set(const GroupModel& model);
    std::int32_t wins() const { return _wins; }
    void wins(std::int32_t value);

    // The row template ("GroupRankingItemView").
    static Platform::UI::Template MakeTemplate();

private:
    std::int32_t _wins = 0;
    bool _injected = false;
};

}  // namespace Palquin::Presentation::HomePage::Home::Ranking
