#pragma once

// The rows of the inviters page. `MyInviterItemView`: a player the player
// invited, how long ago they registered, the reward for that invitation and a
// claim button until it is taken. `TopInviterItemView`: one place of the
// top-inviters table (rank medal, the player, what their invitations earned).
// `InvitersTimer`: the countdown to the first day of the next Persian month,
// when the top-inviters table starts again.
//
//   cell->Set(row);            // and later cell->claimed(true); cell->RefreshCellView();
//   timer->RemainderTime(ServerTime::now());
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Core/Utils/DateTime.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Math.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Sprite.h"
#include "Platform/UI/Template.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Home/League/LeagueTimer.h"
#include "Presentation/Widgets/RowListController.h"
#include "Services/Models/Users/UserServiceModels.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Presentation::HomePage::Home::Inviters {

using Services::Models::Users::InvitedUserServiceOutput;

struct TopInvitedUserServiceOutput {
    std::optional<std::string> avatarPartIds;
    std::optional<std::string> displayName;
    bool isMyUser = false;
    std::int32_t score = 0;
    std::int32_t level = 0;
    std::int32_t rank = 0;
    std::int32_t totalPayment = 0;
    std::int64_t userId = 0;
};

class MyInviterItemView : public Platform::UI::ScrollerCellView {
public:
    Avatars::UserInfoView* userInfoView = nullptr;
    Platform::UI::Text* registerDateText = nullptr;
    Platform::Engine::GameObject* coinsContainer = nullptr;
    Platform::UI::Text* coinsText = nullptr;
    Platform::UI::Button* button = nullptr;       // claim
    Platform::Engine::GameObject* received = nullptr;
    std::function<void(MyInviterItemView*)> onClick;
    InvitedUserServiceOutput Data;

    void registerDate(const Core::Utils::DateTime& value);
    void claimed(bool value);
    void coins(std::int32_t value);

    void Set(const InvitedUserServiceOutput& row);
    void UpdateValues();
    void RefreshCellView() override;
    // The injector of the parts the cell injects once, on its first call.
    using Parts = Platform::DI::PartInjector<Avatars::UserInfoView>;
    void Inject(const Parts& container);

    static Platform::UI::Template MakeTemplate();

private:
    bool _injected = false;
    Platform::Engine::Subscription click_;
};

class MyInvitersScrollController : public Widgets::RowListController<InvitedUserServiceOutput, MyInviterItemView> {
public:
    std::function<void(MyInviterItemView*)> onClick;

    // Marks the row shown by `cell` claimed, so a recycled cell shows it so too.
    void MarkClaimed(const MyInviterItemView* cell);

    static MyInvitersScrollController* Build(Platform::Engine::GameObject* parent);

protected:
    void BindCell(MyInviterItemView& cell, const InvitedUserServiceOutput& row) override;
};

class TopInviterItemView : public Platform::UI::ScrollerCellView {
public:
    Avatars::UserInfoView* userInfoView = nullptr;
    Platform::UI::Text* index = nullptr;
    Platform::UI::Image* rankImage = nullptr;
    Platform::UI::SpritePtr gold, silver, bronze, empty;
    Platform::UI::Image* background = nullptr;
    Platform::Engine::Color SelfColor;
    Platform::UI::Text* totalPayment = nullptr;
    Platform::UI::Button* button = nullptr;
    std::function<void(TopInviterItemView*)> onClick;

    void Set(std::int32_t rank, std::int64_t userId, const std::optional<std::string>& displayName,
             const std::optional<std::string>& avatarPartIds, std::int32_t level, std::int32_t totalPayment,
             bool isMyUser, std::int32_t score);
    // The injector of the parts the cell injects once, on its first call.
    using Parts = Platform::DI::PartInjector<Avatars::UserInfoView>;
    void Inject(const Parts& container);

    static Platform::UI::Template MakeTemplate();

private:
    bool _injected = false;
    Platform::Engine::Subscription click_;
};

class TopInvitersScrollController : public Widgets::RowListController<TopInvitedUserServiceOutput, TopInviterItemView> {
public:
    std::function<void(const TopInvitedUserServiceOutput&)> onClick;

    static TopInvitersScrollController* Build(Platform::Engine::GameObject* parent);

protected:
    void BindCell(TopInviterItemView& cell, const TopInvitedUserServiceOutput& row) override;
};

// Counts down to 00:00 of the first day of the next Persian month, once a second.
class InvitersTimer : public League::LeagueTimer {
public:
    void RemainderTime(const Core::Utils::DateTime& serverTime);

    static InvitersTimer* Build(Platform::Engine::GameObject* parent);
};

}  // namespace Palquin::Presentation::HomePage::Home::Inviters
