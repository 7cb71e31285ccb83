#pragma once

// One player's row of the real-time match standings: rank (a medal for the
// first three), the player card, points, total remaining time and right
// answers. The player's own row is tinted `SelfColor`.
//
//   row->SetData(user);
//   row->UpdateView();
//
// Main thread only.

#include <cstdint>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Math.h"
#include "Platform/UI/Sprite.h"
#include "Platform/UI/Template.h"
#include "Services/Models/RealtimeInformativeGame/RealtimeInformativeGameServiceModels.h"

namespace Palquin::Platform::UI {
class Image;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Presentation::Avatars {
class UserInfoView;
}
namespace Palquin::Services {
class IAccountService;
}

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class DetailsRealtimeMiniGameChallengeItemView : public Platform::Engine::Component {
public:
    using Row = Services::Models::RealtimeInformativeGame::RealtimeMiniGameUserServiceOutput;

    Avatars::UserInfoView* userInfoView = nullptr;
    Platform::UI::Text* rankText = nullptr;
    Platform::UI::Image* rankImage = nullptr;
    Platform::UI::SpritePtr defaultSprite, firstSprite, secondSprite, thirdSprite;
    Platform::UI::Text* pointsText = nullptr;
    Platform::UI::Text* totalRemaningTimeInSecondsText = nullptr;
    Platform::UI::Text* rightAnsweredCountText = nullptr;
    Platform::UI::Image* Background = nullptr;
    Platform::Engine::Color SelfColor;

    void InjectServices(Services::IAccountService& accountService) { _accountService = &accountService; }

    void SetData(const Row& row) { _data = row; }
    const Row& data() const { return _data; }
    void UpdateView();

    std::int32_t points() const { return _points; }
    void points(std::int32_t value);
    std::int32_t totalRemaningTimeInSeconds() const { return _totalRemaningTimeInSeconds; }
    void totalRemaningTimeInSeconds(std::int32_t value);
    std::int32_t rightAnsweredCount() const { return _rightAnsweredCount; }
    void rightAnsweredCount(std::int32_t value);
    std::int32_t rank() const { return _rank; }
    void rank(std::int32_t value);

    static constexpr float height = 150;
    static constexpr float width = 1000;
    // The row as a template (its own look); the row list makes its rows from it.
    static Platform::UI::Template MakeTemplate();
    // The captions over the rows' number columns, lined up with them.
    static Platform::Engine::GameObject* BuildCaptions(Platform::Engine::GameObject* parent);

private:
    Row _data;
    Services::IAccountService* _accountService = nullptr;
    std::int32_t _points = 0;
    std::int32_t _totalRemaningTimeInSeconds = 0;
    std::int32_t _rightAnsweredCount = 0;
    std::int32_t _rank = 0;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
