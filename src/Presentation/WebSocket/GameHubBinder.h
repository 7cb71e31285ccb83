#pragma once

// Turns each push of the game hub into changes of the cached account, the
// report counters kept with the game data, the stored matches and whatever
// pages are open.
//
//   binder.Bind();
//   binder.SetDependencies(gameMenu, homePage, groupContainer);   // same main-thread step
//   ...
//   binder.Unbind();
//
// A "GameUpdated" refetches that match in the background, silently: a retry
// waits a growing delay, and the fetch gives up after `maxGameFetchTries` tries,
// on any 4xx, or on a failure the central handler already showed, so a broken
// match never keeps the device busy or prompts again and again. Main thread only.

#include "Platform/Engine/Event.h"
#include "Platform/Engine/Routine.h"
#include "Presentation/WebSocket/GameHub.h"
#include "Presentation/WebSocket/HubPages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::Services {
class IAccountService;
class IGameHelperService;
class IStartupService;
}  // namespace Palquin::Services

namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}

namespace Palquin::Presentation::WebSocket {

class GameHubBinder {
public:
    static constexpr const char* getGameTag = "_gameHelperService.GetGame";
    static constexpr const char* joinedGroupText = "درخواست عضویتت در گروه پذیرفته شد";
    static constexpr const char* kickedFromGroupText = "عضویتت در گروه لغو شده";
    static constexpr int maxGameFetchTries = 5;

    GameHubBinder(IGameHub& gameHub, ServiceRunners::ServiceRunner& serviceRunner,
                  Services::IGameHelperService& gameHelperService, Services::IStartupService& startupService,
                  Services::IAccountService& accountService);

    // Each call subscribes once more, as the shell expects to pair it with Unbind.
    void Bind();
    void Unbind();
    void SetDependencies(IGameMenuUI* gameMenuUI, IHomePageUI* homePageUI, IGroupContainerUI* groupContainerUI);
    void SetNotificationManager(INotificationManager* notificationManager) { notificationManager_ = notificationManager; }

    // The delay before fetch try `tryIndex` (0 for the first try: none).
    static double GameFetchDelaySeconds(int tryIndex);

private:
    void OnGameUpdated(std::int64_t gameId);
    void OnTimeFinished(std::int64_t gameId);
    bool CloseMatchPage(std::int64_t gameId);
    void OnJoinedGroup();
    void OnKickedFromGroup();
    void OnInboxMessage();
    void OnReportReplied(Domain::Enums::ReportType reportType);
    void OnPrivateMessageReceived(std::int64_t senderUserId, std::int64_t messageId, const std::string& message);
    void OnUserDetailsUpdated(const Models::UserDetailsModel& model);
    void OnRealtimeMiniGameHubConnectionNeeded(std::int64_t gameId);
    void OnRealtimeMiniGameFinished(std::int32_t receivedScore, std::int32_t experience,
                                    std::optional<std::int32_t> prizeCoins);
    void OnRealtimeMiniGameInSearchPlayerCountUpdated(std::int32_t playerCount);
    void Banner(const std::string& text, NotificationColor color);

    Services::IAccountService& _accountService;
    Services::IGameHelperService& _gameHelperService;
    IGameHub& _gameHub;
    ServiceRunners::ServiceRunner& _serviceRunner;
    Services::IStartupService& _startupService;
    IGameMenuUI* _gameMenuUI = nullptr;
    IGroupContainerUI* _groupContainerUI = nullptr;
    IHomePageUI* _homePageUI = nullptr;
    INotificationManager* notificationManager_ = nullptr;
    // One bound set per Bind.
    std::vector<std::vector<Platform::Engine::Subscription>> bindings_;
};

}  // namespace Palquin::Presentation::WebSocket
