#pragma once

// Turn-based matches: the match record (also carried by the game data), its
// steps, answers, helps, categories, durations and history.

#include "WebApi/Models/GroupGames/CategoryModel.h"
#include "WebApi/Models/Shared/SharedShapes.h"
#include "WebApi/Models/Shared/StepModels.h"
#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::Games {

using Core::Json::DateTime;
using Domain::Enums::GameState;
using Domain::Enums::GameTurnType;
using Domain::Enums::GameType;
using Domain::Enums::MultipleChoice;

// Request bodies.

using AnswerApiInput = Shared::StepAnswerInput;
// One body for the three helps of a step.
using UseExtraTimeApiInput = Shared::StepInput;

struct ChangeCategoriesApiInput {
    std::int64_t gameId = 0;
};
BOOST_DESCRIBE_STRUCT(ChangeCategoriesApiInput, (), (gameId))

struct SelectCategoryApiInput {
    std::int64_t gameId = 0;
    std::int32_t categoryId = 0;
};
BOOST_DESCRIBE_STRUCT(SelectCategoryApiInput, (), (gameId, categoryId))

struct TurnDurationApiInput {
    std::int32_t turnDuration = 0;
    std::optional<std::int64_t> missionTaskId;
};
BOOST_DESCRIBE_STRUCT(TurnDurationApiInput, (), (turnDuration, missionTaskId))

using RequesterApiInput = Shared::UserReference;
using RequestFriendlyMatchApiInput = Shared::UserReference;

// Replies.

namespace GameApiOutputNested {

struct UserModel {
    Text avatar;
    Text displayName;
    std::int64_t id = 0;
    std::int32_t level = 0;
    std::int32_t points = 0;
};
BOOST_DESCRIBE_STRUCT(UserModel, (), (avatar, displayName, id, level, points))

struct UserGameResultModel {
    std::int32_t coinsReward = 0;
    std::int32_t experienceReward = 0;
    std::int32_t receivedScore = 0;
};
BOOST_DESCRIBE_STRUCT(UserGameResultModel, (), (coinsReward, experienceReward, receivedScore))

struct StepModel {
    std::optional<MultipleChoice> answer;
    std::optional<bool> answeredCorrectly;
    std::optional<DateTime> endDate;
    std::optional<DateTime> finishDate;
    DateTime startDate{};
    std::int32_t index = 0;
};
BOOST_DESCRIBE_STRUCT(StepModel, (),
                      (answer, answeredCorrectly, endDate, finishDate, startDate, index))

struct UserTurnModel {
    bool finished = false;
    List<StepModel> steps;
};
BOOST_DESCRIBE_STRUCT(UserTurnModel, (), (finished, steps))

}  // namespace GameApiOutputNested

struct GameApiOutput {
    using UserModel = GameApiOutputNested::UserModel;
    using UserGameResultModel = GameApiOutputNested::UserGameResultModel;
    using CategoryModel = GroupGames::CategoryModel;
    struct QuestionModel {
        Text choiceA;
        Text choiceB;
        Text choiceC;
        Text choiceD;
        MultipleChoice correctAnswer{};
        std::int32_t id = 0;
        Text question;
        std::int32_t time = 0;
        std::int32_t index = 0;
    };
    using StepModel = GameApiOutputNested::StepModel;
    using UserTurnModel = GameApiOutputNested::UserTurnModel;
    struct RoundModel {
        List<CategoryModel> categories;
        Nested<UserTurnModel> firstUserTurn;
        List<QuestionModel> questions;
        std::int32_t index = 0;
        Nested<UserTurnModel> secondUserTurn;
        Nested<CategoryModel> selectedCategory;
    };

    bool isOpponentOnline = false;
    std::optional<DateTime> endDate;
    Nested<UserModel> firstUser;
    Nested<UserGameResultModel> firstUserGameResult;
    std::int64_t id = 0;
    DateTime modifiedDate{};
    List<RoundModel> rounds;
    Nested<UserModel> secondUser;
    Nested<UserGameResultModel> secondUserGameResult;
    DateTime startDate{};
    GameState state{};
    std::optional<GameTurnType> turn;
    std::optional<DateTime> turnStartedDate;
    GameType type{};
    std::optional<float> remainingMinutes;
};
BOOST_DESCRIBE_STRUCT(GameApiOutput::QuestionModel, (),
                      (choiceA, choiceB, choiceC, choiceD, correctAnswer, id, question, time, index))
BOOST_DESCRIBE_STRUCT(GameApiOutput::RoundModel, (),
                      (categories, firstUserTurn, questions, index, secondUserTurn, selectedCategory))
BOOST_DESCRIBE_STRUCT(GameApiOutput, (),
                      (isOpponentOnline, endDate, firstUser, firstUserGameResult, id, modifiedDate, rounds,
                       secondUser, secondUserGameResult, startDate, state, turn, turnStartedDate, type,
                       remainingMinutes))

// The step reply carries no right answer.
using GetStepApiOutput = Shared::StepQuestionOutput;
using AnswerApiOutput = Shared::StepAnswerOutput;
using CorrectAnswerApiOutput = Shared::StepCorrectAnswerOutput;
using UseExtraTimeApiOutput = Shared::ExtraTimeOutput;

// The categories that replace those offered for the current round.
using ChangeCategoriesApiOutput = GroupGames::CategoryModel;

struct GetCompleteAnswerApiOutput {
    Text descriptiveAnswer;
    Text source;
};
BOOST_DESCRIBE_STRUCT(GetCompleteAnswerApiOutput, (), (descriptiveAnswer, source))

struct GetTableApiOutput {
    std::int32_t turnDuration = 0;
    Text title;
};
BOOST_DESCRIBE_STRUCT(GetTableApiOutput, (), (turnDuration, title))

namespace GameHistoryApiOuputNested {

struct OpponentModel {
    Text avatar;
    Text displayName;
    std::int64_t id = 0;
    std::int32_t level = 0;
    std::int32_t points = 0;
};
BOOST_DESCRIBE_STRUCT(OpponentModel, (), (avatar, displayName, id, level, points))

}  // namespace GameHistoryApiOuputNested

// The server spells the type so.
struct GameHistoryApiOuput {
    using OpponentModel = GameHistoryApiOuputNested::OpponentModel;
    DateTime endDate{};
    bool isGameStarter = false;
    Nested<OpponentModel> opponent;
    std::int32_t points = 0;
    std::int32_t receivedCoins = 0;
    std::int32_t receivedExperience = 0;
    std::int32_t receivedScore = 0;
    GameState state{};
    GameType type{};
};
BOOST_DESCRIBE_STRUCT(GameHistoryApiOuput, (),
                      (endDate, isGameStarter, opponent, points, receivedCoins, receivedExperience, receivedScore,
                       state, type))

// Read from an object of four float32 members; all 0 when absent.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
};
BOOST_DESCRIBE_STRUCT(Color, (), (r, g, b, a))

struct GetRecordGameApiOutput {
    std::int32_t id = 0;
    Text title;
    std::int32_t cost = 0;
    Color bgColor;
};
BOOST_DESCRIBE_STRUCT(GetRecordGameApiOutput, (), (id, title, cost, bgColor))

struct GameChatApiOutput {
    struct ChatMessageModel {
        DateTime createdDate{};
        Text message;
        std::int64_t userId = 0;
    };
    bool blockedChat = false;
    List<ChatMessageModel> chats;
    bool otherUserBlockedChat = false;
    bool otherUserReportedChat = false;
    bool reportedChat = false;
};
BOOST_DESCRIBE_STRUCT(GameChatApiOutput::ChatMessageModel, (), (createdDate, message, userId))
BOOST_DESCRIBE_STRUCT(GameChatApiOutput, (),
                      (blockedChat, chats, otherUserBlockedChat, otherUserReportedChat, reportedChat))

// Declared for the server's contract; no operation sends or reads these.

struct BlockFriendlyGameApiInput {
    std::int64_t requesterId = 0;
};
BOOST_DESCRIBE_STRUCT(BlockFriendlyGameApiInput, (), (requesterId))

struct BlockUserGameChatApiInput {
    bool chatBlocked = false;
    std::int64_t gameId = 0;
};
BOOST_DESCRIBE_STRUCT(BlockUserGameChatApiInput, (), (chatBlocked, gameId))

struct GameMessageApiInput {
    std::int64_t gameId = 0;
    Text message;
};
BOOST_DESCRIBE_STRUCT(GameMessageApiInput, (), (gameId, message))

struct MarkQuestionsAsSeenApiInput {
    std::int64_t gameId = 0;
    Text gameRoundId;
};
BOOST_DESCRIBE_STRUCT(MarkQuestionsAsSeenApiInput, (), (gameId, gameRoundId))

struct MatchQuestionsApiOutput {
    Text encryptedGamesJson;
    DateTime gameModifiedDate{};
};
BOOST_DESCRIBE_STRUCT(MatchQuestionsApiOutput, (), (encryptedGamesJson, gameModifiedDate))

struct MatchResultApiInput {
    Text encryptedAnswersJson;
    std::int64_t gameId = 0;
    Text gameRoundId;
};
BOOST_DESCRIBE_STRUCT(MatchResultApiInput, (), (encryptedAnswersJson, gameId, gameRoundId))

struct NewRankedGameApiInput {
    bool byCoin = false;
};
BOOST_DESCRIBE_STRUCT(NewRankedGameApiInput, (), (byCoin))

struct RankedMatchQuestionsApiOutput {
    Text encryptedGamesJson;
    std::int64_t gameLastUpdateTicks = 0;
};
BOOST_DESCRIBE_STRUCT(RankedMatchQuestionsApiOutput, (), (encryptedGamesJson, gameLastUpdateTicks))

struct ReportChatApiInput {
    std::int64_t gameId = 0;
};
BOOST_DESCRIBE_STRUCT(ReportChatApiInput, (), (gameId))

}  // namespace Palquin::WebApi::Models::Games
