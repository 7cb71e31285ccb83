#pragma once

// The top question designers page of the home list: players ranked by their
// confirmed submitted questions, each row with "سوال: {0}" and the count; a
// drop-down chooses the top of that ranking (one page) or the neighbourhood of
// the player's own position (scrolled so that row is in view). Another player's row opens the
// user card. Every opening reloads.
//
//   auto* page = TopQuestionDesignersUI::Build(homeTab);
//   container.Inject(*page);
//   page->Open(gameMenu);
//
// HTTP 404 is an empty answer; other failures offer retry or quit. The list
// never grows past its first page. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "Core/Page/Page.h"
#include "Domain/Enums/AccountEnums.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Event.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/HomePage/Home/League/LeagueModel.h"
#include "Presentation/HomePage/Home/Ranking/RankingModels.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IAccountService.h"
#include "Services/IStartupService.h"
#include "Services/IUsersService.h"

namespace Palquin::Platform::UI {
class CanvasGroup;
class Dropdown;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::Ranking {
class UserRankingListScrollController;
}

namespace Palquin::Presentation::HomePage::Home::TopQuestionDesigners {

class TopQuestionDesignersUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(TopQuestionDesignersUI)
    using PageIndex = Domain::Enums::PageIndex;
    using SubRankViewMode = Ranking::SubRankViewMode;

    Ranking::UserRankingListScrollController* UserScrollController = nullptr;
    Platform::UI::Dropdown* dropdown = nullptr;  // 0 top, 1 nearby
    Platform::UI::CanvasGroup* canvasGroup = nullptr;
    std::function<void(const std::string&)> playSound;

    void InjectServices(Services::IAccountService& accountService, Services::IUsersService& userService,
                        Services::IStartupService& startupService, Applications::IApplicationService& applicationService,
                        ServiceRunners::ServiceRunner& serviceRunner, Platform::DI::DiContainer& container);

    SubRankViewMode userSubRankViewMode() const { return userSubRankViewMode_; }
    void userSubRankViewMode(SubRankViewMode value) { userSubRankViewMode_ = value; }

    void OnOpen(bool initial) override;
    void ChooseUserSubRanking(SubRankViewMode subRankViewMode);
    void ScoreRanking(SubRankViewMode subRankViewMode, PageIndex page);
    bool IsMyUser(std::int64_t userId) const;
    void OpenUserRankModel(const Ranking::RankModel& rankModel);

    // What a row of another player opens: that player's card. The scene passes
    // it to Build; without it such a row does nothing.
    struct Links {
        League::OpenUserDialogBox openUserDialogBox{};
    };
    // The page under `parent` (inactive).
    static TopQuestionDesignersUI* Build(Platform::Engine::GameObject* parent, Links links);

protected:
    void Start() override;
    void OnClose() override;

private:
    Links links_;
    void GetTopUsersByQuestion(PageIndex page);
    void GetNearUsersByQuestion();

    Services::IAccountService* _accountService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IUsersService* _userService = nullptr;
    SubRankViewMode userSubRankViewMode_ = SubRankViewMode::TopUsers;
    Platform::Engine::Subscription changed_;
};

}  // namespace Palquin::Presentation::HomePage::Home::TopQuestionDesigners
