#pragma once

// The player header of the match page: the player widget plus the player's
// points in this match, or the placeholder opponent while the match has none.
//
//   view->Set(user.id, user.displayName, user.avatarPartIds, user.level, user.points);
//   view->SetAsUnspecifiedCompetitor();
//
// Main thread only.

#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/Avatars/UnspecifiedCompetitor.h"

namespace Palquin::Presentation::Avatars {

class GameStatusAvatarView : public UserInfoView {
public:
    Platform::UI::Text* pointsText = nullptr;
    Platform::Engine::GameObject* pointsTextContainer = nullptr;

    // The placeholder opponent, and the avatar table the player widget draws from.
    void InjectServices(Avatars::UnspecifiedCompetitor& unspecifiedCompetitor, const AvatarService& avatarService) {
        _unspecifiedCompetitor = &unspecifiedCompetitor;
        UserInfoView::InjectServices(avatarService);
    }

    void Set(std::int64_t userId, const std::optional<std::string>& displayName,
             const std::optional<std::string>& avatarPartIds, std::int32_t level, std::int32_t points);
    void SetAsUnspecifiedCompetitor();

    std::optional<std::string> points() const;
    // Empty writes "0" and leaves the visibility alone.
    void points(const std::string& value);
    void pointsVisibility(bool value);

    static GameStatusAvatarView* Build(Platform::Engine::GameObject* object);

private:
    Avatars::UnspecifiedCompetitor* _unspecifiedCompetitor = nullptr;
};

}  // namespace Palquin::Presentation::Avatars
