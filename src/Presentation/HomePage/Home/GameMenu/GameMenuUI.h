#pragma once

// The root page of the home tab: the player's main panel and matches in one
// list, and the entry to the app's other features. It listens to every row of
// the list: a match row opens the match page over it, the finished section's
// clear button deletes the finished matches, and the main panel's buttons open
// the other pages on the page's own stack (the list hides itself first, and
// rebuilds when the child closes).
//
//   gameMenu->Open(homeUI);              // first opening: rows built, event button checked
//   gameMenu->RebindUI();                // after a pushed match update was fetched
//
// The pages it opens are references set by the scene; one that is not set is
// not opened. A row or a chat message naming a match that has meanwhile left
// the cache changes nothing (the list is rebuilt instead). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Page/Page.h"
#include "Platform/DI/DiContainer.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Core/Dialogs/DialogBox.h"
#include "Presentation/HomePage/Home/GameMenu/RankedMatchStart.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/GameMenuScrollDataProvider.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/ViewEvents.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/WebSocket/HubPages.h"
#include "Services/IAccountService.h"
#include "Services/IGameEventsService.h"
#include "Services/IGameHelperService.h"
#include "Services/IGameService.h"
#include "Services/IInboxService.h"
#include "Services/IRealtimeInformativeGameService.h"
#include "Services/IStartupService.h"
#include "Services/ISupportService.h"
#include "Services/Infrastructure/AppSettings.h"

namespace Palquin::Platform::Http {
class HttpClient;
}
namespace Palquin::Platform::Share {
class ShareSheet;
}
namespace Palquin::Presentation::HomePage::Home::GameStatus {
class GameStatusUI;
}

namespace Palquin::Presentation::HomePage::Home::GameMenu {

class GameMenuUI : public Core::Page::Page,
                   public Scroller::IMainPanelViewEvents,
                   public Scroller::IGameViewEvents,
                   public Scroller::IHeaderViewEvents,
                   public WebSocket::IGameMenuUI {
public:
    PALQUIN_PAGE_NAME(GameMenuUI)
    // Pages of the scene; null until their screens exist.
    Core::Page::Page* avatarShopUI = nullptr;
    Core::Page::Page* changeDisplayNameUI = nullptr;
    Core::Page::Page* friendsAndRequesters = nullptr;
    Scroller::GameMenuScrollDataProvider* gameMenuScrollDataProvider = nullptr;
    Core::Page::Page* eventPageUI = nullptr;
    Core::Page::Page* tableSelectionUI = nullptr;
    GameStatus::GameStatusUI* gameStatusPage = nullptr;
    Core::Page::Page* inboxUI = nullptr;
    Core::Page::Page* invitersUI = nullptr;
    Core::Page::Page* leagueUI = nullptr;
    Core::Page::Page* rankingUI = nullptr;
    Core::Page::Page* recordGameSubjectSelectionUI = nullptr;
    Core::Page::Page* topQuestionDesignersUI = nullptr;
    Core::Page::Page* videoUICategorySelection = nullptr;
    Core::Page::Page* realtimeMiniGameChallengeTypePage = nullptr;  // the lobby page; the method of that name is the hub binder's

    // What the inbox and the real-time lobby do with what this page fetched for
    // them; set by whoever builds those pages.
    std::function<void(const std::vector<Services::Models::Inbox::InboxServiceOutput>&)> showInbox;
    std::function<void(const Services::IRealtimeInformativeGameService::Tables&)> showRealtimeTables;

    void InjectServices(Platform::DI::DiContainer& diContainer, ServiceRunners::ServiceRunner& serviceRunner,
                        Services::IAccountService& accountService, Services::IInboxService& newsService,
                        Services::ISupportService& supportService, Services::IGameHelperService& gameHelperService,
                        Services::IInboxService& inboxService, Applications::IApplicationService& applicationService,
                        Services::IGameService& gameService, Services::IStartupService& startupService,
                        Services::Infrastructure::AppSettings& appSettings,
                        Services::IRealtimeInformativeGameService& realtimeInformativeGameService,
                        Services::IGameEventsService& gameEventsService);

    void OnOpen(bool initial) override;
    // Deactivates the page's object; it stays open on its stack.
    void Hide();
    void LoadInboxMessages(std::function<void(const std::vector<Services::Models::Inbox::InboxServiceOutput>&)> onDone);
    void CheckEventButtonState();

    // Ranked matches: the turn-length popup, then the creation with the full-games ways out.
    void OpenRankedMatchFlow();
    // With no dialog to close; the match page opens over `returnParent`, or over this
    // page (hidden first) when there is none.
    void NewRankedMatch(std::int32_t turnDuration, Core::Page::Page* returnParent,
                        std::optional<std::int64_t> missionTaskId);
    void NewRankedMatch(Core::Dialogs::DialogBox* dialog, std::int32_t turnDuration, Core::Page::Page* returnParent,
                        std::optional<std::int64_t> missionTaskId);
    void ActiveUnlimitedGame(std::function<void()> onActivated);
    void NewRankedGameByCoin(std::int32_t turnDuration);

    // The game hub binder's side.
    void RebindUI() override;
    void OnNewChatMessage(std::int64_t userId, std::int64_t messageId, const std::string& message) override;
    WebSocket::IGameStatusUI* gameStatusUI() override;
    WebSocket::IRealtimeMiniGameChallengeTypeUI* realtimeMiniGameChallengeTypeUI() override {
        return dynamic_cast<WebSocket::IRealtimeMiniGameChallengeTypeUI*>(realtimeMiniGameChallengeTypePage);
    }

    // Row events.
    void OnClick(const Scroller::GameModel& gameModel) override;
    void OnClearButtonClick(const Scroller::HeaderModel& headerModel) override;

    // Main panel events.
    void OnAvatarViewClick() override { HideAndOpen(avatarShopUI); }
    void OnDisplayNameClick() override { HideAndOpen(changeDisplayNameUI); }
    void OnFriendsAndRequestersButtonClick() override { HideAndOpen(friendsAndRequesters); }
    void OnInvitersButtonClick() override { HideAndOpen(invitersUI); }
    void OnLeaugeButtonClick() override { HideAndOpen(leagueUI); }
    void OnNewsButtonClick() override;
    // The news items in their dialog (which counts the inbox as read).
    void OnNewsDialogButtonClick() override { ShowNews(); }
    // The app rating dialog.
    void OnReviewButtonClick() override;
    void ShowNews();
    void OnRanksButtonClick() override { HideAndOpen(rankingUI); }
    void OnRecordGameClick() override { HideAndOpen(recordGameSubjectSelectionUI); }
    void OnShareButtonClick() override;
    void OnTopQustionDesignersButtonClick() override { HideAndOpen(topQuestionDesignersUI); }
    void OnRealTimeGameButtonClick() override;
    void OnVideoButtonClick() override { HideAndOpen(videoUICategorySelection); }
    void OnEventClick() override;
    void OnTableSelectionClick() override;

    // The page with its list, filling `parent`; the match page is the scene's.
    static GameMenuUI* Build(Platform::Engine::GameObject* parent);

    static constexpr const char* sharingPoster = "SharingPoster.jpg";
    static const char* const promotionText;

protected:
    void Awake() override;
    void Start() override;
    void OnClose() override;

private:
    void HideAndOpen(Core::Page::Page* page);
    Services::GamePtr FindGame(std::int64_t id) const;
    void DeleteFinishedGames();
    void GetTables();
    void Share(const Services::Models::Account::InviteCodeServiceOutput& links);
    void WireTurnButtons(Platform::Engine::Weak<Core::Dialogs::DialogBox> popup);
    RankedMatchStart& rankedMatchStart();

    std::unique_ptr<RankedMatchStart> _rankedMatchStart;

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Platform::DI::DiContainer* _diContainer = nullptr;
    Platform::Http::HttpClient* httpClient_ = nullptr;
    Platform::Share::ShareSheet* shareSheet_ = nullptr;
    Platform::Engine::Subscription gameListStale_;
    Services::IAccountService* _accountService = nullptr;
    Services::IInboxService* _newsService = nullptr;
    Services::IGameHelperService* _gameHelperService = nullptr;
    Services::IInboxService* _inboxService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    Services::IGameService* _gameService = nullptr;
    Services::IStartupService* _startupService = nullptr;
    Services::Infrastructure::AppSettings* _appSettings = nullptr;
    Services::IRealtimeInformativeGameService* _realtimeInformativeGameService = nullptr;
    Services::IGameEventsService* _gameEventsService = nullptr;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameMenu
