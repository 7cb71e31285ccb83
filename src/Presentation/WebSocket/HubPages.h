#pragma once

// What the hub binders need of the pages they serve. The home page shell, the
// game menu, the groups tab and the competition pages implement these; the
// binders hold plain pointers set by the shell, valid for one home scene.

#include "Presentation/WebSocket/Models/HubModels.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::Presentation::WebSocket {

// A page of the match status page that a turn time-out may close.
class IForceClosablePage {
public:
    virtual ~IForceClosablePage() = default;
    virtual bool isOpen() const = 0;
    // The head (top) of its page stack.
    virtual bool isHead() const = 0;
    virtual void ForceClose() = 0;
};

// The match status page of the home tab's game menu.
class IGameStatusUI {
public:
    virtual ~IGameStatusUI() = default;
    // The match the page shows; none when it shows none.
    virtual std::optional<std::int64_t> shownGameId() const = 0;
    virtual IForceClosablePage* getReadyPage() = 0;
    virtual IForceClosablePage* questionPage() = 0;
    // A question is being answered (the question page's IsPlaying).
    virtual bool isQuestionPlaying() const { return false; }
    // A turn is under way: from its start until its questions are asked or force-closed
    // (the round list's isPlaying).
    virtual bool isTurnPlaying() const { return false; }
};

// The real-time competition lobby held by the game menu.
class IRealtimeMiniGameChallengeTypeUI {
public:
    virtual ~IRealtimeMiniGameChallengeTypeUI() = default;
    // Connects the mini-game hub and opens the match page.
    virtual void ConnectHub(std::int64_t gameId) = 0;
    virtual void FinishGame(std::int32_t receivedScore, std::int32_t experience,
                            std::optional<std::int32_t> prizeCoins) = 0;
};

class IRealtimeMiniGameChallengeSearchUI {
public:
    virtual ~IRealtimeMiniGameChallengeSearchUI() = default;
    virtual void inSearchPlayerCount(std::int32_t value) = 0;
};

class IGameMenuUI {
public:
    virtual ~IGameMenuUI() = default;
    virtual void RebindUI() = 0;
    virtual void OnNewChatMessage(std::int64_t senderUserId, std::int64_t messageId, const std::string& message) = 0;
    virtual IGameStatusUI* gameStatusUI() = 0;
    virtual IRealtimeMiniGameChallengeTypeUI* realtimeMiniGameChallengeTypeUI() = 0;
};

class IGroupGameUI {
public:
    virtual ~IGroupGameUI() = default;
    virtual void GetGroupGameState() = 0;
};

enum class GroupGameStatusViewMode : std::int32_t { CurrentGame = 0, History = 1 };

class IGroupGameStatusUI {
public:
    virtual ~IGroupGameStatusUI() = default;
    virtual GroupGameStatusViewMode viewMode() const = 0;
    virtual void GetCurrentGame() = 0;
};

// The groups tab's root page.
class IGroupContainerUI {
public:
    // The exact kind of the top page of the tab's stack, as far as the group hub cares.
    enum class TopPage { Other, GroupGame, GroupGameStatus };

    virtual ~IGroupContainerUI() = default;
    virtual void JoinCurrentGroup() = 0;
    virtual void LeaveGroup() = 0;
    virtual void ResetPagesToDefaultState() = 0;
    virtual void RepopulateChatListView() = 0;
    virtual void RefreshGroupEvent(std::int64_t eventId) = 0;
    virtual TopPage topPage() const = 0;
    // The group page's group match page, and that page's status page; null when not made.
    virtual IGroupGameUI* groupGameUI() = 0;
    virtual IGroupGameStatusUI* groupGameStatusUI() = 0;
};

class IHomePageUI {
public:
    // The groups tab's bottom button (button 3 is the settings tab, whose badge
    // counts unseen support replies).
    static constexpr int groupsButtonIndex = 4;

    virtual ~IHomePageUI() = default;
    virtual void UpdateUnreadSettingsCounter() = 0;
    // Whether the active root page is `page`.
    virtual bool IsActiveRootPage(const IGroupContainerUI& page) const = 0;
    // The unread counter of a bottom-navigation button.
    virtual std::int32_t unreadCounter(int buttonIndex) const = 0;
    virtual void unreadCounter(int buttonIndex, std::int32_t value) = 0;
    virtual IRealtimeMiniGameChallengeSearchUI* realtimeInformativeChallengeSearchUI() = 0;
};

// The match page of a real-time competition.
class IRealtimeCompetitionUI {
public:
    virtual ~IRealtimeCompetitionUI() = default;
    virtual void LeaderboardUpdated(const Models::InformativeGameLeaderboardModel& model) = 0;
    virtual void NewMiniGame(const Models::RealTimeMiniGameModel& model) = 0;
    virtual void MiniGameTimeFinished() = 0;
    virtual void AnswerResult() = 0;
};

enum class NotificationColor : std::int32_t { Green = 0, Red = 1 };

// The in-app banner queue.
class INotificationManager {
public:
    virtual ~INotificationManager() = default;
    virtual void Enqueue(const std::string& message, NotificationColor color) = 0;
    virtual void SetHomePageUI(IHomePageUI* homePageUI) = 0;
};

}  // namespace Palquin::Presentation::WebSocket
