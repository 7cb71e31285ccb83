#pragma once

// One row of a player league table: rank with its medal and background (gold,
// silver, bronze for ranks 1 to 3, the plain ones otherwise), the league
// score, and the player's avatar, name, level and score. A press raises
// `onClick` with the cell; the owner reads the row through the cell's data
// index, so a recycled cell always reports the row it shows.
//
//   cell->Set(rank, userId, name, avatar, level, score, /*donate=*/0, /*isMyUser=*/false, leagueScore);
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

namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::League {

class LeagueItemView : public Platform::UI::ScrollerCellView {
public:
    Platform::UI::Image* background = nullptr;
    Platform::UI::SpritePtr bronze, silver, gold;
    Platform::UI::Button* button = nullptr;
    Platform::UI::SpritePtr empty;
    Platform::UI::SpritePtr defaultBG, bronzeBG, silverBG, goldBG;
    Platform::UI::Text* index = nullptr;
    std::function<void(LeagueItemView*)> onClick;
    Platform::UI::Image* rankImage = nullptr;
    Avatars::UserInfoView* userInfoView = nullptr;
    Platform::UI::Text* win = nullptr;

    // The injector of the parts the cell injects once, on its first call.
    using Parts = Platform::DI::PartInjector<Avatars::UserInfoView>;
    void Inject(const Parts& container);
    void Set(std::int32_t rank, std::int64_t userId, const std::optional<std::string>& displayName,
             const std::optional<std::string>& avatarPartIds, std::int32_t level, std::int32_t score,
             std::int32_t donate, bool isMyUser, std::int32_t leagueScore);
    void SetRank(std::int32_t rank);
    void SetLeagueScore(std::int32_t number);
    void SetColorBackground(bool) {}
    void RegisterOnClick();

    // The row template ("LeagueItemView"): medal, rank, player, league score.
    static Platform::UI::Template MakeTemplate();
    // One row built under `parent` (the page's own-entry row).
    static LeagueItemView* Build(Platform::Engine::GameObject* parent, const std::string& name);

private:
    bool _injected = false;
    Platform::Engine::Subscription click_;
};

}  // namespace Palquin::Presentation::HomePage::Home::League
