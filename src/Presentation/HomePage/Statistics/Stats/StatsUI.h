#pragma once

// A player's statistics panel: the user card, match counts (the total is wins +
// draws + losses, not a server count), group match stars, donations, the group
// (or the no-group mark) and one accuracy bar per category. The statistics tab
// shows the player himself with `ShowCurrentUserProfile`, which loads at most
// once per 10 seconds after a success and retries a failed load silently after
// a growing wait, then with a prompt (BackgroundRetry); the profile dialog fills
// its own panel with `UpdateUI`.
//
//   auto* stats = StatsUI::Build(dialogBody);
//   container.Inject(*stats);
//   stats->UpdateUI(userStats);
//
// Category rows are made from the `CategoryInformation` template (they need no services).
// Owned by its page or dialog. Main thread only.

#include <cstdint>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Template.h"
#include "Presentation/ServiceRunners/BackgroundRetry.h"
#include "Services/Models/Users/UserServiceModels.h"

namespace Palquin::Platform::DI {
class DiContainer;
}
namespace Palquin::Platform::UI {
class Image;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Services {
class IAccountService;
class IUsersService;
}  // namespace Palquin::Services
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}
namespace Palquin::Presentation::Avatars {
class UserInfoView;
}
namespace Palquin::Presentation::GroupViews {
class GroupInfoView;
}

namespace Palquin::Presentation::HomePage::Statistics::Stats {

// One category's accuracy: its name, the percent and a bar of that width.
class CategoryInformation : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<Platform::UI::Text> CategoryNameText;
    Platform::Engine::Weak<Platform::UI::Text> PercentText;
    Platform::Engine::Weak<Platform::UI::Image> ImagePercent;

    void SetStats(const Services::Models::Users::StatsModel& stats);
    const std::string& CategoryName() const { return categoryName_; }
    void CategoryName(const std::string& value);
    int Percent() const { return percent_; }
    // Clamped to 0..100; 0 or less shows "-" and an empty bar.
    void Percent(int value);
    void SetWidth(int percent);
    // -1 without answers; else the rounded share of right answers, halves to even.
    static int GetPercent(int correct, int incorrect);

    static Platform::Engine::GameObject* BuildTemplate(Platform::Engine::GameObject* parent);

private:
    std::string categoryName_;
    int percent_ = 0;
};

class StatsUI : public Platform::Engine::Component {
public:
    static constexpr double reloadSeconds = 10;

    Platform::Engine::Weak<Avatars::UserInfoView> userInfoView;
    Platform::Engine::Weak<Platform::UI::Text> UserIdText, WinsText, DrawsText, LossesText, NumberOfAllGamesText,
        GroupGameStarCountText, DonateText;
    // The group's card (badge and name) and the mark shown without a group.
    Platform::Engine::Weak<GroupViews::GroupInfoView> GroupInfoView;
    Platform::Engine::Weak<Platform::Engine::GameObject> WithoutGroup;
    Platform::Engine::Weak<Platform::Engine::GameObject> Parent, ParentContainer;
    Platform::UI::Template categoryInformationTemplate;
    std::vector<Platform::Engine::Weak<Platform::Engine::GameObject>> loadingObjects;
    std::vector<Platform::Engine::Weak<Platform::Engine::GameObject>> leagueContainers;  // always hidden

    void InjectServices(Services::IUsersService& usersService, Applications::IApplicationService& applicationService,
                        Services::IAccountService& accountService, Platform::DI::DiContainer& container,
                        ServiceRunners::ServiceRunner& serviceRunner);

    void ShowCurrentUserProfile();
    void UpdateUI(const Services::Models::Users::UserStatsServiceOutput& output);
    void ResetValues();
    void ActiveRunedService() { runedService_ = false; }
    bool loading() const { return runedService_; }

    std::int64_t UserId() const { return userId_; }
    void UserId(std::int64_t value);
    int Wins() const { return wins_; }
    void Wins(int value);
    int Draws() const { return draws_; }
    void Draws(int value);
    int Losses() const { return losses_; }
    void Losses(int value);
    int NumberOfAllGames() const { return numberOfAllGames_; }
    void NumberOfAllGames(int value);
    int GroupGameStarCount() const { return groupGameStarCount_; }
    void GroupGameStarCount(int value);
    int Donate() const { return donate_; }
    void Donate(int value);
    const std::vector<CategoryInformation*>& categories() const { return catgories_; }

    // The panel's tree on `object`.
    static StatsUI* Build(Platform::Engine::GameObject* object);

private:
    void GetUserStats(std::int64_t userId);

    Services::IUsersService* usersService_ = nullptr;
    Services::IAccountService* _accountService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;

    std::int64_t userId_ = 0;
    int wins_ = 0, draws_ = 0, losses_ = 0, numberOfAllGames_ = 0, groupGameStarCount_ = 0, donate_ = 0;
    bool runedService_ = false;
    ServiceRunners::BackgroundRetry retry_;
    std::vector<CategoryInformation*> catgories_;
};

}  // namespace Palquin::Presentation::HomePage::Statistics::Stats
