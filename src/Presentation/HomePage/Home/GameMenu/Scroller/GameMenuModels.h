#pragma once

// The rows of the home match list: row 0 is always the main panel, then up to
// three sections (your turn, the competitor's turn, finished), each led by a
// header. Plain data owned by the list; views draw them and read them back
// when pressed. In a game row `userId`, `displayName`, `avatarPartIds` and
// `level` describe the competitor, not the player. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Core/Utils/DateTime.h"
#include "Domain/Enums/MatchEnums.h"
#include "Domain/Games/GameResult.h"

namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller {

using Core::Utils::DateTime;

class Model {
public:
    virtual ~Model() = default;
};
using ModelPtr = std::shared_ptr<Model>;

class MainPanelModel : public Model {
public:
    std::string userAvatarPartIds;
    std::string userDisplayName;
    std::int32_t userExperience = 0;
    std::int32_t userExperienceCapacity = 0;
    std::int64_t userId = 0;
    std::int32_t userLevel = 0;
    std::int32_t userScore = 0;
    std::int32_t userUnreadNewsCount = 0;
    std::int32_t userCoins = 0;
    std::optional<DateTime> unlitmitedTurnBasedGameUntilDate;  // kept, shown nowhere
    bool hasActiveEvent = false;  // false until the event check says otherwise
};

class HeaderModel : public Model {
public:
    HeaderModel(std::string title, bool showClearButton) : title(std::move(title)), showClearButton(showClearButton) {}
    std::string title;
    bool showClearButton = false;
};

class GameModel : public Model {
public:
    std::string avatarPartIds;
    std::int32_t competitorUserPoints = 0;
    std::int32_t currentUserPoints = 0;
    std::string displayName;
    std::int64_t gameId = 0;
    Domain::Enums::GameType gameType = Domain::Enums::GameType::RankedMatch;
    std::int32_t level = 0;
    std::int32_t unreadMessageCount = 0;
    std::int64_t userId = 0;
    bool isOpponentOnline = false;
    std::optional<float> remainingMinutes;
};

class CurrentUserTurnGameModel : public GameModel {
public:
    std::optional<DateTime> turnStartedDate;
};

class CompetitorUserTurnGameModel : public GameModel {
public:
    std::string elapsedTime;  // empty while the match has no opponent
};

class FinishedGameModel : public CompetitorUserTurnGameModel {
public:
    Domain::Games::GameResult gameResult;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller
