#pragma once

// The lobby of the real-time competitions: one item per table (title, entry,
// first prize, seats, players online), the tables' scoring in the header's
// help balloon, and the start of a search at a table, which hides the lobby
// behind the wait page. The game hub binder also brings the match's start
// and end here: `ConnectHub` connects the mini-game hub and, once it is
// connected, closes the wait page and opens the match page over the lobby;
// `FinishGame` opens the reward page of a match that was connected (a result that
// arrives before the final standings is shown when they have ended the match, so the
// outcome and rank are the final ones).
//
//   lobby->SetData(tables);  lobby->UpdateUI();  lobby->Open(gameMenu);
//   lobby->ConnectHub(gameId);         // "RealtimeMiniGameHubConnectionNeeded"
//   lobby->FinishGame(10, 5, 50);      // "RealtimeMiniGameFinished"
//
// The hub reports a connection again after every reconnect; only the first
// one of a match closes the wait page and opens the match page, so a
// reconnect neither stacks the match page twice nor stops a search again.
// The help handler is subscribed at most once, however often the lobby comes
// back to the front. Main thread only; the scene owns the pages.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Page/Page.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Template.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/MiniGameAudio.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/WebSocket/HubPages.h"
#include "Services/IRealtimeInformativeGameService.h"

namespace Palquin::Platform::UI {
class Canvas;
}
namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {
class ConnectionRealtimeMiniGameHub;
class RealtimeCompetitionUI;
}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI

namespace Palquin::Presentation::HomePage::Home::RealtimeMiniGameChallenge {

class RealtimeMiniGameChallengeRewardUI;
class RealtimeMiniGameChallengeSearchUI;
class RealtimeMiniGameChallengeTypeItemView;

class RealtimeMiniGameChallengeTypeUI : public Core::Page::Page, public WebSocket::IRealtimeMiniGameChallengeTypeUI {
public:
    PALQUIN_PAGE_NAME(RealtimeMiniGameChallengeTypeUI)
    using Table = Services::Models::RealtimeInformativeGame::GetTablesServiceOutput;
    using Scores = std::vector<Services::Models::RealtimeInformativeGame::ScoreClass>;

    static constexpr const char* helpTitle = "چالش اطلاعات";

    RealTimeCompetitionUI::RealtimeCompetitionUI* competitionUI = nullptr;
    RealTimeCompetitionUI::ConnectionRealtimeMiniGameHub* connectionRealtimeInformativeGameHub = nullptr;
    Platform::UI::Template itemViewTemplate;  // makes one RealtimeMiniGameChallengeTypeItemView
    Platform::Engine::GameObject* itemViewParent = nullptr;
    RealtimeMiniGameChallengeRewardUI* realtimeInformativeChallengeRewardUI = nullptr;
    RealtimeMiniGameChallengeSearchUI* searchUI = nullptr;
    // The home header's help button and balloon, and the sounds the lobby and
    // the pages beside it play. The scene builds the header after the tab pages
    // and passes these in one call to Link, before injecting the lobby (which
    // hands the sounds to its search and match pages); an empty hook does nothing.
    struct Links {
        Platform::Engine::Event<>* helpButtonClick = nullptr;
        std::function<void(const std::string& title, const std::string& message)> openHelpBalloon{};
        Audio::IMiniGameAudio* audio = nullptr;  // outlives the scene
    };
    // Replaces the links; a lobby shown now follows the new help button.
    void Link(Links links);
    const Links& links() const { return links_; }

    void InjectServices(Platform::DI::DiContainer& diContainer, Applications::IApplicationService& applicationService,
                        ServiceRunners::ServiceRunner& serviceRunner,
                        Services::IRealtimeInformativeGameService& realtimeInformativeGameService);

    void tablesData(std::vector<Table> value) { _tablesData = std::move(value); }
    const std::vector<Table>& tablesData() const { return _tablesData; }
    void SetData(std::vector<Table> list) { tablesData(std::move(list)); }
    void UpdateUI();

    void OnOpen(bool initial) override;
    void OnHelpButtonClick();
    void StartSearching(RealtimeMiniGameChallengeTypeItemView& itemView);
    void Hide();

    // The game hub binder's side.
    void ConnectHub(std::int64_t gameId) override;
    void FinishGame(std::int32_t receivedScore, std::int32_t experience,
                    std::optional<std::int32_t> prizeCoins) override;

    const std::vector<RealtimeMiniGameChallengeTypeItemView*>& itemViews() const { return _itemViews; }
    bool connected() const { return _connected; }

    // The help balloon's text for `tables`.
    static std::string HelpMessage(const std::vector<Table>& tables);
    static std::string GetText(const Scores& scores);
    // "اول" .. "بیستم"; empty outside 1 to 20.
    static std::string GetRankPersianString(std::int32_t rank);

    // The lobby under `parent`, its table list between the header and the screen's foot, and
    // beside it the match, wait and reward pages and the hub connection; all closed. Injecting
    // the lobby injects them too.
    static RealtimeMiniGameChallengeTypeUI* Build(Platform::Engine::GameObject* parent);

protected:
    void OnClose() override;

private:
    struct Result {
        std::int32_t receivedScore = 0;
        std::int32_t experience = 0;
        std::optional<std::int32_t> prizeCoins;
    };

    void StartSearching(std::int32_t tableId);
    void OpenReward(const Result& result);
    // What runs each time the mini-game hub reports a connection.
    void OnHubConnected();
    void Play(const std::string& name) {
        if (links_.audio) links_.audio->Play(name);
    }

    Links links_;
    Applications::IApplicationService* _applicationService = nullptr;
    Platform::UI::Canvas* _canvas = nullptr;
    bool _connected = false;
    std::vector<RealtimeMiniGameChallengeTypeItemView*> _itemViews;
    Services::IRealtimeInformativeGameService* _realtimeInformativeGameService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    std::vector<Table> _tablesData;
    // A result that came while the match still ran; shown when it ends.
    std::optional<Result> pendingResult_;
    Platform::Engine::Subscription help_;
    Platform::Engine::Subscription finalClose_;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealtimeMiniGameChallenge
