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
#include "Platform/DI/PartInjector.h"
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
namespace Palquin::Presentation::HomePage::Dialogs {
class NewsDialogBox;
class ReviewDialogBox;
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
    // The list the builder made; injected with the page.
    Scroller::GameMenuScrollDataProvider* gameMenuScrollDataProvider = nullptr;

    // The pages the main panel and the rows open, and what the inbox and the
    // real-time lobby do with what this page fetched for them. The scene builds
    // those pages after this one (they lie above it) and passes them in one
    // call to Link; a handle answers null once its page is gone, and a button
    // whose page is missing does nothing.
    struct Links {
        Platform::Engine::Weak<Core::Page::Page> avatarShopUI{};
        Platform::Engine::Weak<Core::Page::Page> changeDisplayNameUI{};
        Platform::Engine::Weak<Core::Page::Page> friendsAndRequesters{};
        Platform::Engine::Weak<Core::Page::Page> eventPageUI{};
        Platform::Engine::Weak<Core::Page::Page> tableSelectionUI{};
        Platform::Engine::Weak<GameStatus::GameStatusUI> gameStatusPage{};
        Platform::Engine::Weak<Core::Page::Page> inboxUI{};
        Platform::Engine::Weak<Core::Page::Page> invitersUI{};
        Platform::Engine::Weak<Core::Page::Page> leagueUI{};
        Platform::Engine::Weak<Core::Page::Page> rankingUI{};
        Platform::Engine::Weak<Core::Page::Page> recordGameSubjectSelectionUI{};
        Platform::Engine::Weak<Core::Page::Page> topQuestionDesignersUI{};
        Platform::Engine::Weak<Core::Page::Page> videoUICategorySelection{};
        // The real-time lobby; `realtimeMiniGameChallengeTypeUI()` is the hub binder's view of it.
        Platform::Engine::Weak<Core::Page::Page> realtimeMiniGameChallengeTypePage{};
        std::function<void(const std::vector<Services::Models::Inbox::InboxServiceOutput>&)> showInbox{};
        std::function<void(const Services::IRealtimeInformativeGameService::Tables&)> showRealtimeTables{};
        // What the main panel's coin button does (the shell opens its coin shop).
        std::function<void()> openCoinShop{};
    };
    // Replaces the links, follows the match page's news that the list is stale,
    // and hands the coin button's hook to the list.
    void Link(Links links);
    const Links& links() const { return links_; }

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
        return dynamic_cast<WebSocket::IRealtimeMiniGameChallengeTypeUI*>(links_.realtimeMiniGameChallengeTypePage.Get());
    }

    // Row events.
    void OnClick(const Scroller::GameModel& gameModel) override;
    void OnClearButtonClick(const Scroller::HeaderModel& headerModel) override;

    // Main panel events.
    void OnAvatarViewClick() override { HideAndOpen(links_.avatarShopUI.Get(), /*clickSound=*/false); }
    void OnDisplayNameClick() override { HideAndOpen(links_.changeDisplayNameUI.Get()); }
    void OnFriendsAndRequestersButtonClick() override { HideAndOpen(links_.friendsAndRequesters.Get()); }
    void OnInvitersButtonClick() override { HideAndOpen(links_.invitersUI.Get()); }
    void OnLeaugeButtonClick() override { HideAndOpen(links_.leagueUI.Get()); }
    void OnNewsButtonClick() override;
    // The news items in their dialog (which counts the inbox as read).
    void OnNewsDialogButtonClick() override { ShowNews(); }
    // The app rating dialog.
    void OnReviewButtonClick() override;
    void ShowNews();
    void OnRanksButtonClick() override { HideAndOpen(links_.rankingUI.Get()); }
    void OnRecordGameClick() override { HideAndOpen(links_.recordGameSubjectSelectionUI.Get()); }
    void OnShareButtonClick() override;
    void OnTopQustionDesignersButtonClick() override { HideAndOpen(links_.topQuestionDesignersUI.Get()); }
    void OnRealTimeGameButtonClick() override;
    void OnVideoButtonClick() override { HideAndOpen(links_.videoUICategorySelection.Get()); }
    void OnEventClick() override;
    void OnTableSelectionClick() override;

    // The page with its list, filling `parent`; the match page is the scene's.
    static GameMenuUI* Build(Platform::Engine::GameObject* parent);

    static constexpr const char* sharingPoster = "SharingPoster.jpg";
    static const char* const promotionText;

protected:
    void Awake() override;
    void OnClose() override;

private:
    // Hides the list and opens `page` over it, then plays the click.
    void HideAndOpen(Core::Page::Page* page, bool clickSound = true);
    Services::GamePtr FindGame(std::int64_t id) const;
    void DeleteFinishedGames();
    void GetTables();
    void Share(const Services::Models::Account::InviteCodeServiceOutput& links);
    void WireTurnButtons(Platform::Engine::Weak<Core::Dialogs::DialogBox> popup);
    RankedMatchStart& rankedMatchStart();

    std::unique_ptr<RankedMatchStart> rankedMatchStart_;
    Links links_;

    // What the share button takes beyond the injection entry's services; the
    // container fills it while the page is injected.
    struct ShareTools {
        Platform::Http::HttpClient* httpClient = nullptr;
        Platform::Share::ShareSheet* shareSheet = nullptr;
        void InjectServices(Platform::Http::HttpClient& http, Platform::Share::ShareSheet& sheet) {
            httpClient = &http;
            shareSheet = &sheet;
        }
    };

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    // The dialogs it opens.
    Platform::DI::PartInjector<Dialogs::NewsDialogBox, Dialogs::ReviewDialogBox> _diContainer;
    ShareTools share_;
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
