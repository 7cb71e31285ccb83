#pragma once

// The records of group-versus-group matches as the service hands them out:
// made afresh for each reply and owned by the caller. Every match-shaped record
// is already sided: `currentGroup` is the player's group, `opponentGroup` the
// other one, and each round's `teammateRound` the turn of the player's side.

#include "Core/Utils/DateTime.h"
#include "Domain/Enums/Category.h"
#include "Domain/Enums/GroupEnums.h"
#include "Domain/Enums/MatchEnums.h"
#include "Domain/Games/Questions/Question.h"
#include "Services/Models/GroupGames/CategoryModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::Services::Models::GroupGames {

using Core::Utils::DateTime;
using OptionalText = std::optional<std::string>;

// One side of a match.
struct GroupModel {
    std::int32_t badgeId = 0;
    OptionalText displayName;
    std::int64_t id = 0;
    std::int32_t totalPoints = 0;  // the group's points in this match
    bool operator==(const GroupModel&) const = default;
};

namespace Users {

struct UserModel {
    OptionalText avatarPartIds;
    OptionalText displayName;
    std::int64_t id = 0;
    std::int32_t level = 0;
    bool operator==(const UserModel&) const = default;
};

// A player of the running match.
struct ActiveGameUserModel : UserModel {
    std::int32_t playedTime = 0;  // turns finished in this match
    bool operator==(const ActiveGameUserModel&) const = default;
};

// A member of the player's group in the lobby.
struct GroupStateUserModel : UserModel {
    bool readyForGroupGame = false;
    Domain::Enums::GroupRole role = Domain::Enums::GroupRole::Leader;
    std::int32_t score = 0;
    bool operator==(const GroupStateUserModel&) const = default;
};

// One member's turn in one round.
struct UserRoundModel {
    std::int32_t answeredCount = 0;
    std::int32_t starCount = 0;
    bool finished = false;
    std::int64_t userId = 0;
    bool operator==(const UserRoundModel&) const = default;
};

}  // namespace Users

struct GroupGameRoundServiceModel {
    std::optional<Domain::Enums::Category> category;
    std::optional<Users::UserRoundModel> competitorRound;  // none when the server sent none
    std::int64_t id = 0;
    std::int32_t index = 0;
    std::optional<Users::UserRoundModel> teammateRound;  // none when the server sent none
    bool operator==(const GroupGameRoundServiceModel&) const = default;
};

struct GroupGameServiceOutput {
    std::vector<CategoryModel> categories;
    GroupModel currentGroup;
    std::optional<DateTime> endDate;  // none while the match runs
    std::vector<GroupGameRoundServiceModel> groupGameRounds;
    std::vector<Users::UserModel> groupGameUsers;
    std::int64_t id = 0;  // the gameId of the step operations
    GroupModel opponentGroup;
    DateTime startDate{};
};

struct GroupGameHistoryServiceOutput {
    GroupModel currentGroup;
    DateTime endDate{};
    std::int64_t id = 0;
    GroupModel opponentGroup;
    bool operator==(const GroupGameHistoryServiceOutput&) const = default;
};

// The running match as the lobby sees it: `users[i]` plays against `opponents[i]`.
struct ActiveGameDetailsServiceModel {
    GroupModel currentGroup;
    GroupModel opponentGroup;
    std::vector<Users::ActiveGameUserModel> opponents;
    DateTime startDate{};
    std::vector<Users::ActiveGameUserModel> users;
};

struct GroupStateServiceOutput {
    std::optional<ActiveGameDetailsServiceModel> activeGameDetails;
    std::int32_t coinRewardForLosing = 0;
    std::int32_t coinRewardForTying = 0;
    std::int32_t coinRewardForWinning = 0;
    std::int32_t gameDurationHours = 0;
    std::optional<GroupGameHistoryServiceOutput> lastFinishedGame;
    std::vector<std::int32_t> participantNumbers;  // allowed numbers of members chosen for a match
    std::int32_t startGameCoins = 0;
    Domain::Enums::GroupGameState state = Domain::Enums::GroupGameState::Idle;
    bool userReadyState = false;
    std::optional<std::vector<Users::GroupStateUserModel>> users;  // none when the server sent none
};

struct GroupGameAnswer {
    std::optional<Domain::Enums::MultipleChoice> answer;  // none when the member gave none
    bool rightAnswered = false;
    bool operator==(const GroupGameAnswer&) const = default;
};

// One member's answered turn; element i of both lists is the same question.
struct TurnDetailsServiceOutput {
    std::optional<std::vector<GroupGameAnswer>> answers;  // none when the reply had no model
    std::optional<std::vector<Domain::Games::Questions::Question>> questions;
};

// The question of one step, without its right answer.
struct GroupGetStepServiceOutput {
    std::int32_t id = 0;
    std::int32_t index = 0;
    OptionalText choiceA;
    OptionalText choiceB;
    OptionalText choiceC;
    OptionalText choiceD;
    std::int64_t gameId = 0;
    OptionalText question;
    std::int32_t time = 0;  // where the answer timer starts
    bool operator==(const GroupGetStepServiceOutput&) const = default;
};

struct GroupAnswerServiceOutput {
    std::optional<Domain::Enums::MultipleChoice> correctAnswer;
};

struct GroupCorrectAnswerServiceOutput {
    Domain::Enums::MultipleChoice correctAnswer = Domain::Enums::MultipleChoice::A;
};

struct GroupUseExtraTimeServiceOutput {
    std::int32_t remainingSeconds = 0;
};

}  // namespace Palquin::Services::Models::GroupGames
