#include "Presentation/WebSocket/GameHubBinder.h"

#include "Platform/Engine/Application.h"
#include "Platform/Engine/LogText.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IAccountService.h"
#include "Services/IGameHelperService.h"
#include "Services/IStartupService.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace Palquin::Presentation::WebSocket {

using Domain::Enums::ReportType;
using Platform::Engine::Routine;
using Platform::Engine::Subscription;
using Services::Infrastructure::ServiceResponse;

GameHubBinder::GameHubBinder(IGameHub& gameHub, ServiceRunners::ServiceRunner& serviceRunner,
                             Services::IGameHelperService& gameHelperService,
                             Services::IStartupService& startupService, Services::IAccountService& accountService)
    : _accountService(accountService),
      _gameHelperService(gameHelperService),
      _gameHub(gameHub),
      _serviceRunner(serviceRunner),
      _startupService(startupService) {}

void GameHubBinder::Bind() {
    std::vector<Subscription> s;
    auto& h = _gameHub;
    s.push_back(h.onDisconnect.Subscribe([] {}));
    s.push_back(h.onPrivateMessageReceived.Subscribe(
        [this](std::int64_t sender, std::int64_t id, std::string text) { OnPrivateMessageReceived(sender, id, text); }));
    s.push_back(h.onGameUpdated.Subscribe([this](std::int64_t gameId) { OnGameUpdated(gameId); }));
    s.push_back(h.onJoinedGroup.Subscribe([this] { OnJoinedGroup(); }));
    s.push_back(h.onKickedFromGroup.Subscribe([this] { OnKickedFromGroup(); }));
    s.push_back(h.onInboxMessage.Subscribe([this] { OnInboxMessage(); }));
    s.push_back(h.onRejectFriendlyMatch.Subscribe([](std::int64_t) {}));
    s.push_back(h.onReportReplied.Subscribe([this](ReportType type) { OnReportReplied(type); }));
    for (auto* event : {&h.onFinishedFriendlyGameTimeForWinner, &h.onFinishedFriendlyGameTimeForLoser,
                        &h.onFinishedRankedGameTimeForWinner, &h.onFinishedRankedGameTimeForLoser})
        s.push_back(event->Subscribe([this](std::int64_t gameId) { OnTimeFinished(gameId); }));
    s.push_back(h.onUserDetailsUpdated.Subscribe(
        [this](const Models::UserDetailsModel& model) { OnUserDetailsUpdated(model); }));
    s.push_back(h.onRealtimeMiniGameHubConnectionNeeded.Subscribe(
        [this](std::int64_t gameId) { OnRealtimeMiniGameHubConnectionNeeded(gameId); }));
    s.push_back(h.onRealtimeMiniGameFinished.Subscribe(
        [this](std::int32_t score, std::int32_t experience, std::optional<std::int32_t> prize) {
            OnRealtimeMiniGameFinished(score, experience, prize);
        }));
    s.push_back(h.onRealtimeMiniGameInSearchPlayerCountUpdated.Subscribe(
        [this](std::int32_t count) { OnRealtimeMiniGameInSearchPlayerCountUpdated(count); }));
    bindings_.push_back(std::move(s));
}

void GameHubBinder::Unbind() { bindings_.clear(); }

void GameHubBinder::SetDependencies(IGameMenuUI* gameMenuUI, IHomePageUI* homePageUI,
                                    IGroupContainerUI* groupContainerUI) {
    _gameMenuUI = gameMenuUI;
    _homePageUI = homePageUI;
    _groupContainerUI = groupContainerUI;
    if (notificationManager_) notificationManager_->SetHomePageUI(homePageUI);
}

double GameHubBinder::GameFetchDelaySeconds(int tryIndex) {
    if (tryIndex <= 0) return 0;
    return std::min(30.0, std::pow(2.0, tryIndex - 1) * 2.0);
}

namespace {

struct GameFetch {
    std::optional<ServiceResponse<Services::GamePtr>> response;
    int tries = 0;
};

// A plain function, so the coroutine keeps its own copies of what it uses.
Routine FetchGame(Services::IGameHelperService& gameHelperService, std::shared_ptr<GameFetch> fetch,
                  std::int64_t gameId) {
    fetch->response.reset();
    double delay = GameHubBinder::GameFetchDelaySeconds(fetch->tries++);
    if (delay > 0) co_await Platform::Engine::WaitForSecondsRealtime(delay);
    // Plain captures only: g++ 12 destroys some temporaries of a co_await expression twice.
    GameFetch* kept = fetch.get();
    co_await gameHelperService.GetGame(gameId, [kept](const auto& response) { kept->response = response; });
}

}  // namespace

void GameHubBinder::OnGameUpdated(std::int64_t gameId) {
    auto fetch = std::make_shared<GameFetch>();
    auto task = _serviceRunner.RunAsLowPriority(
        [this, fetch, gameId] { return FetchGame(_gameHelperService, fetch, gameId); }, getGameTag);
    task->onFinish = [this, fetch] {
        if (!fetch->response) return fetch->tries >= maxGameFetchTries;
        const auto& r = *fetch->response;
        if (r.isSucceeded) {
            if (_gameMenuUI) _gameMenuUI->RebindUI();
            return true;
        }
        bool clientError = r.httpStatusCode >= 400 && r.httpStatusCode < 500;
        return clientError || r.isHandled || fetch->tries >= maxGameFetchTries;
    };
}

bool GameHubBinder::CloseMatchPage(std::int64_t gameId) {
    auto* status = _gameMenuUI ? _gameMenuUI->gameStatusUI() : nullptr;
    if (!status || status->shownGameId() != gameId) return false;
    for (auto* page : {status->getReadyPage(), status->questionPage()}) {
        if (page && page->isOpen() && page->isHead()) {
            page->ForceClose();
            return true;
        }
    }
    return false;
}

void GameHubBinder::OnTimeFinished(std::int64_t gameId) {
    if (!CloseMatchPage(gameId)) OnGameUpdated(gameId);
}

void GameHubBinder::Banner(const std::string& text, NotificationColor color) {
    if (notificationManager_) notificationManager_->Enqueue(text, color);
    else Platform::Engine::Debug::LogWarning("No banner queue for: " + Platform::Engine::LogText(text));
}

void GameHubBinder::OnJoinedGroup() {
    Banner(joinedGroupText, NotificationColor::Green);
    if (_groupContainerUI) _groupContainerUI->JoinCurrentGroup();
}

void GameHubBinder::OnKickedFromGroup() {
    Banner(kickedFromGroupText, NotificationColor::Red);
    if (_groupContainerUI) _groupContainerUI->LeaveGroup();
}

void GameHubBinder::OnInboxMessage() {
    if (auto* data = _accountService.data()) data->newInboxMessageCount(data->newInboxMessageCount() + 1);
}

void GameHubBinder::OnReportReplied(ReportType reportType) {
    const auto& gameData = _startupService.gameData();
    if (!gameData) return;
    auto& counts = gameData->notSeenReportCount;
    switch (reportType) {
        case ReportType::Content: ++counts.content; break;
        case ReportType::Bug: ++counts.bug; break;
        case ReportType::SuggestionCriticism: ++counts.suggestions; break;
        case ReportType::ContactUs: ++counts.contactUs; break;
        case ReportType::Payment: ++counts.payment; break;
        default: break;
    }
    if (_homePageUI) _homePageUI->UpdateUnreadSettingsCounter();
}

void GameHubBinder::OnPrivateMessageReceived(std::int64_t senderUserId, std::int64_t messageId,
                                             const std::string& message) {
    if (_gameMenuUI) _gameMenuUI->OnNewChatMessage(senderUserId, messageId, message);
}

void GameHubBinder::OnUserDetailsUpdated(const Models::UserDetailsModel& model) {
    auto* data = _accountService.data();
    if (!data) return;
    data->coins(model.coins);
    data->experience(model.experience);
    data->level(model.level);
    data->score(model.score);
}

void GameHubBinder::OnRealtimeMiniGameHubConnectionNeeded(std::int64_t gameId) {
    auto* lobby = _gameMenuUI ? _gameMenuUI->realtimeMiniGameChallengeTypeUI() : nullptr;
    if (lobby) lobby->ConnectHub(gameId);
}

void GameHubBinder::OnRealtimeMiniGameFinished(std::int32_t receivedScore, std::int32_t experience,
                                               std::optional<std::int32_t> prizeCoins) {
    auto* lobby = _gameMenuUI ? _gameMenuUI->realtimeMiniGameChallengeTypeUI() : nullptr;
    if (lobby) lobby->FinishGame(receivedScore, experience, prizeCoins);
}

void GameHubBinder::OnRealtimeMiniGameInSearchPlayerCountUpdated(std::int32_t playerCount) {
    auto* search = _homePageUI ? _homePageUI->realtimeInformativeChallengeSearchUI() : nullptr;
    if (search) search->inSearchPlayerCount(playerCount);
}

}  // namespace Palquin::Presentation::WebSocket
