#pragma once

// The record game's best players as the server ranks them: one request each
// time the page opens, the rows replaced by the reply's in its order, the
// player's own row highlighted, another player's row opening that player's
// card. The list is one page long.
//
//   ranking->Open(subjectPage);
//
// HTTP 404 keeps what the list showed, without a message; other failures
// offer retry or quit. Main thread only.

#include <functional>
#include <string>
#include <utility>

#include "Core/Page/Page.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Event.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/HomePage/Home/League/LeagueModel.h"
#include "Presentation/HomePage/Home/RecordGameRanking/RankModel.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IAccountService.h"
#include "Services/IRecordGameService.h"

namespace Palquin::Platform::UI {
class CanvasGroup;
}

namespace Palquin::Presentation::HomePage::Header {
class Header;
}

namespace Palquin::Presentation::HomePage::Home::RecordGameRanking {

class RecordGameRankingScrollController;

class RecordGameRankingUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(RecordGameRankingUI)
    RecordGameRankingScrollController* scrollController = nullptr;
    Platform::UI::CanvasGroup* canvasGroup = nullptr;
    // The shell's header; the home page's when not set.
    Header::Header* header = nullptr;
    std::function<void(const std::string&)> playSound;

    void InjectServices(Services::IAccountService& accountService, Applications::IApplicationService& applicationService,
                        ServiceRunners::ServiceRunner& serviceRunner, Platform::DI::DiContainer& diContainer,
                        Services::IRecordGameService& userService);

    void OnOpen(bool initial) override;
    void GetTopUsers();
    void OpenUserRankModel(const RankModel& rankModel);
    bool IsMyUser(std::int64_t userId) const;
    void OnHelpButtonClick();

    // What a row of another player opens: that player's card. The scene passes
    // it to Build; without it such a row does nothing.
    struct Links {
        League::OpenUserDialogBox openUserDialogBox{};
    };
    static RecordGameRankingUI* Build(Platform::Engine::GameObject* parent, Links links);

protected:
    void Start() override;
    void OnClose() override;

private:
    Links links_;
    Header::Header* ActiveHeader() const;
    void Play(const std::string& sound) const;

    Services::IAccountService* _accountService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IRecordGameService* _userService = nullptr;
    Platform::Engine::Subscription help_;
};

}  // namespace Palquin::Presentation::HomePage::Home::RecordGameRanking
