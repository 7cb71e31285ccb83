#pragma once

// One row of the record game's top users: rank with its medal, the player's
// avatar, name, level and record, and the player's own row in its own colour.
// A press raises `onClick` with the cell.
//
//   cell->Set(rank, userId, name, avatar, level, score, isMyUser);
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
#include "Platform/Engine/Math.h"
#include "Presentation/Avatars/UserInfoView.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::RecordGameRanking {

class RecordGameRankingItemView : public Platform::UI::ScrollerCellView {
public:
    Platform::UI::Image* background = nullptr;
    Platform::UI::Button* button = nullptr;
    Platform::UI::Text* Index = nullptr;
    Platform::UI::Image* RankImage = nullptr;
    Platform::UI::SpritePtr Gold, Silver, Bronze, Empty;
    Platform::Engine::Color SelfColor;
    Avatars::UserInfoView* userInfoView = nullptr;
    std::function<void(RecordGameRankingItemView*)> onClick;

    void Set(std::int32_t rank, std::int64_t userId, const std::optional<std::string>& displayName,
             const std::optional<std::string>& avatarPartIds, std::int32_t level, std::int32_t score, bool isMyUser);
    // The injector of the parts the cell injects once, on its first call.
    using Parts = Platform::DI::PartInjector<Avatars::UserInfoView>;
    void Inject(const Parts& container);

    // The row template ("RecordGameRankingItemView").
    static Platform::UI::Template MakeTemplate();

protected:
    void Awake() override;

private:
    bool _injected = false;
    Platform::Engine::Subscription click_;
};

}  // namespace Palquin::Presentation::HomePage::Home::RecordGameRanking
