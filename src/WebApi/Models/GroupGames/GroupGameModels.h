#pragma once

// Group-versus-group matches. Match-shaped models describe the two groups in
// parallel "first" and "second" members and never mark the player's own:
// callers compare the group ids with the player's group.

#include "WebApi/Models/GroupGames/CategoryModel.h"
#include "WebApi/Models/Shared/StepModels.h"
#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::GroupGames {

using Core::Json::DateTime;
using Domain::Enums::MultipleChoice;

// Request bodies.

// `userAnswer` is set only by Answer; the helps send it as 0.
using GroupGameAnswerApiInput = Shared::StepAnswerInput;

struct SetReadyStateApiInput {
    bool isReady = false;
};
BOOST_DESCRIBE_STRUCT(SetReadyStateApiInput, (), (isReady))

struct StartGameApiInput {
    std::int32_t categoryId = 0;
};
BOOST_DESCRIBE_STRUCT(StartGameApiInput, (), (categoryId))

struct StartSearchingApiInput {
    List<std::int64_t> userIds;
};
BOOST_DESCRIBE_STRUCT(StartSearchingApiInput, (), (userIds))

// Replies.

struct GroupGameTurnApiModel {
    std::int32_t answeredCount = 0;
    bool finished = false;
    std::int32_t starCount = 0;
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(GroupGameTurnApiModel, (), (answeredCount, finished, starCount, userId))

// The two turns are declared with a capital initial; reading ignores case.
struct GroupGameRoundApiModel {
    Nested<Domain::Enums::Category> category;
    std::int64_t id = 0;
    std::int32_t index = 0;
    Nested<GroupGameTurnApiModel> FirstUserTurn;
    Nested<GroupGameTurnApiModel> SecondUserTurn;
};
BOOST_DESCRIBE_STRUCT(GroupGameRoundApiModel, (), (category, id, index, FirstUserTurn, SecondUserTurn))

struct GroupGameUserApiModel {
    Text avatar;
    Text displayName;
    std::int64_t id = 0;
    std::int32_t level = 0;
};
BOOST_DESCRIBE_STRUCT(GroupGameUserApiModel, (), (avatar, displayName, id, level))

struct GroupGameApiOutput {
    List<CategoryModel> categories;
    std::optional<DateTime> endDate;
    std::int32_t firstGroupBadge = 0;
    std::int64_t firstGroupId = 0;
    std::int32_t firstGroupPoints = 0;
    Text firstGroupTitle;
    List<GroupGameRoundApiModel> rounds;
    List<GroupGameUserApiModel> users;
    std::int64_t id = 0;
    std::int32_t secondGroupBadge = 0;
    std::int64_t secondGroupId = 0;
    std::int32_t secondGroupPoints = 0;
    Text secondGroupTitle;
    DateTime startDate{};
};
BOOST_DESCRIBE_STRUCT(GroupGameApiOutput, (),
                      (categories, endDate, firstGroupBadge, firstGroupId, firstGroupPoints, firstGroupTitle,
                       rounds, users, id, secondGroupBadge, secondGroupId, secondGroupPoints, secondGroupTitle,
                       startDate))

// A finished match without rounds.
struct GroupGameHistoryApiOutput {
    DateTime endDate{};
    std::int32_t firstGroupBadge = 0;
    std::int64_t firstGroupId = 0;
    std::int32_t firstGroupPoints = 0;
    Text firstGroupTitle;
    std::int64_t id = 0;
    std::int32_t secondGroupBadge = 0;
    std::int64_t secondGroupId = 0;
    std::int32_t secondGroupPoints = 0;
    Text secondGroupTitle;
};
BOOST_DESCRIBE_STRUCT(GroupGameHistoryApiOutput, (),
                      (endDate, firstGroupBadge, firstGroupId, firstGroupPoints, firstGroupTitle, id,
                       secondGroupBadge, secondGroupId, secondGroupPoints, secondGroupTitle))

}  // namespace Palquin::WebApi::Models::GroupGames

namespace Palquin::WebApi::Models::GroupGames::States {

using Core::Json::DateTime;

struct ActiveGameUserApiModel {
    Text avatar;
    Text displayName;
    std::int64_t id = 0;
    std::int32_t level = 0;
    std::int32_t playedTime = 0;  // the player's finished games in this match
};
BOOST_DESCRIBE_STRUCT(ActiveGameUserApiModel, (), (avatar, displayName, id, level, playedTime))

// `users` and `opponents` pair up by position.
struct ActiveGameDetailsApiModel {
    std::int32_t firstGroupBadge = 0;
    std::int64_t firstGroupId = 0;
    std::int32_t firstGroupPoints = 0;
    Text firstGroupTitle;
    List<ActiveGameUserApiModel> opponents;
    std::int32_t secondGroupBadge = 0;
    std::int64_t secondGroupId = 0;
    std::int32_t secondGroupPoints = 0;
    Text secondGroupTitle;
    DateTime startDate{};
    List<ActiveGameUserApiModel> users;
};
BOOST_DESCRIBE_STRUCT(ActiveGameDetailsApiModel, (),
                      (firstGroupBadge, firstGroupId, firstGroupPoints, firstGroupTitle, opponents,
                       secondGroupBadge, secondGroupId, secondGroupPoints, secondGroupTitle, startDate, users))

struct GroupUserApiModel {
    Text avatar;
    Text displayName;
    std::int64_t id = 0;
    std::int32_t level = 0;
    bool readyForGroupGame = false;
    Domain::Enums::GroupRole role{};
    std::int32_t score = 0;
};
BOOST_DESCRIBE_STRUCT(GroupUserApiModel, (), (avatar, displayName, id, level, readyForGroupGame, role, score))

}  // namespace Palquin::WebApi::Models::GroupGames::States

namespace Palquin::WebApi::Models::GroupGames {

struct GroupStateApiOutput {
    Nested<States::ActiveGameDetailsApiModel> activeGameDetails;
    std::int32_t coinRewardForLosing = 0;
    std::int32_t coinRewardForTying = 0;
    std::int32_t coinRewardForWinning = 0;
    std::int32_t gameDurationHours = 0;
    Nested<GroupGameHistoryApiOutput> lastFinishedGame;
    List<std::int32_t> participantNumbers;
    std::int32_t startGameCoins = 0;
    Domain::Enums::GroupGameState state{};
    bool userReadyState = false;
    List<States::GroupUserApiModel> users;
};
BOOST_DESCRIBE_STRUCT(GroupStateApiOutput, (),
                      (activeGameDetails, coinRewardForLosing, coinRewardForTying, coinRewardForWinning,
                       gameDurationHours, lastFinishedGame, participantNumbers, startGameCoins, state,
                       userReadyState, users))

struct TurnDetailsApiOutput {
    Text choiceA;
    Text choiceB;
    Text choiceC;
    Text choiceD;
    MultipleChoice correctAnswer{};
    std::optional<MultipleChoice> userAnswer;  // null when not answered
    std::int32_t id = 0;
    std::int32_t index = 0;
    Text question;
};
BOOST_DESCRIBE_STRUCT(TurnDetailsApiOutput, (),
                      (choiceA, choiceB, choiceC, choiceD, correctAnswer, userAnswer, id, index, question))

// Unlike the other areas' steps, a group step carries no media.
struct GroupGetStepApiOutput {
    std::int32_t triviaQuestionId = 0;
    std::int32_t index = 0;
    Text choiceA;
    Text choiceB;
    Text choiceC;
    Text choiceD;
    std::int64_t gameId = 0;
    Text question;
    std::int32_t time = 0;
};
BOOST_DESCRIBE_STRUCT(GroupGetStepApiOutput, (),
                      (triviaQuestionId, index, choiceA, choiceB, choiceC, choiceD, gameId, question, time))

using GroupAnswerApiOutput = Shared::StepAnswerOutput;

// The server spells the key "correnctAnswer"; a reply spelled "correctAnswer" leaves it at A.
struct GroupCorrectAnswerApiOutput {
    MultipleChoice correnctAnswer{};
};
BOOST_DESCRIBE_STRUCT(GroupCorrectAnswerApiOutput, (), (correnctAnswer))

using GroupUseExtraTimeApiOutput = Shared::ExtraTimeOutput;

// Declared for the server's contract; no operation sends or reads these.

struct ConfirmStartGameApiInput {
    std::int64_t roundId = 0;
};
BOOST_DESCRIBE_STRUCT(ConfirmStartGameApiInput, (), (roundId))

struct PlayApiOutput {
    Text encryptedGameJson;
    bool finished = false;
    Text uniqueKey;
};
BOOST_DESCRIBE_STRUCT(PlayApiOutput, (), (encryptedGameJson, finished, uniqueKey))

struct PlayGameApiInput {
    Text encryptedAnswerJson;
    std::int64_t roundId = 0;
    Text uniqueKey;
};
BOOST_DESCRIBE_STRUCT(PlayGameApiInput, (), (encryptedAnswerJson, roundId, uniqueKey))

struct StartGameApiOutput {
    Text encryptedGameJson;
    std::int64_t roundId = 0;
    Text uniqueKey;
};
BOOST_DESCRIBE_STRUCT(StartGameApiOutput, (), (encryptedGameJson, roundId, uniqueKey))

}  // namespace Palquin::WebApi::Models::GroupGames
