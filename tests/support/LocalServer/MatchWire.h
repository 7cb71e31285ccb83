/*
 * Describes the JSON of turn-based matches as plain structs, each followed by a Boost.Describe
 * list of its members. GameApiOutput is the root of the match record: it holds rounds, a round
 * holds the offered categories, the questions and one turn per user, and a turn holds its steps.
 * The functions of MatchRules.h take that record by reference, change it in place and hand back
 * small replies such as GetStepApiOutput and AnswerApiOutput. A new member has to be added to its
 * struct and to the describe list below it, because code that walks the descriptors sees nothing
 * else. Optional members can be absent, while the others start from a fixed default.
 */
#pragma once

// The local server's own reading of the wire of turn-based matches ("TurnBasedGames/..."):
// the match record it keeps and sends, the bodies it reads and the replies it writes,
// named as the server's documents name them. Kept apart from the app's models on
// purpose: a member the app names wrongly is then read wrongly by the app alone, and an
// end-to-end test sees it. Written and read by the JSON rules of Core/Json (nulls left
// out, names matched without regard to case, enumerations as numbers).

#include "Core/Json/JsonModel.h"
#include "Core/Utils/DateTime.h"
#include "Domain/Enums/Enums.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::Testing::LocalServer::Wire {

using Text = std::optional<std::string>;
// An absent list and an empty one are two different values here, so readers must test the optional
// before they walk the vector.
template <typename T>
using List = std::optional<std::vector<T>>;
using DateTime = Core::Utils::DateTime;
using Domain::Enums::GameState;
using Domain::Enums::GameTurnType;
using Domain::Enums::GameType;
using Domain::Enums::MultipleChoice;

// ---- the match record

struct MatchUser {
    Text avatar;
    Text displayName;
    std::int64_t id = 0;
    std::int32_t level = 0;
    std::int32_t points = 0;
};
BOOST_DESCRIBE_STRUCT(MatchUser, (), (avatar, displayName, id, level, points))

struct MatchResult {
    std::int32_t coinsReward = 0;
    std::int32_t experienceReward = 0;
    std::int32_t receivedScore = 0;
};
BOOST_DESCRIBE_STRUCT(MatchResult, (), (coinsReward, experienceReward, receivedScore))

struct MatchCategory {
    std::int32_t id = 0;
    Text title;
    Text uniqueName;
};
BOOST_DESCRIBE_STRUCT(MatchCategory, (), (id, title, uniqueName))

struct MatchQuestion {
    Text choiceA;
    Text choiceB;
    Text choiceC;
    Text choiceD;
    // Not optional, so a question in the record goes out together with its right choice.
    // GetStepApiOutput, the reply for an opened step, has no such member.
    MultipleChoice correctAnswer = MultipleChoice::A;
    std::int32_t id = 0;
    Text question;
    std::int32_t time = 0;
    std::int32_t index = 0;
};
BOOST_DESCRIBE_STRUCT(MatchQuestion, (),
                      (choiceA, choiceB, choiceC, choiceD, correctAnswer, id, question, time, index))

struct MatchStep {
    // The outcome of a step is optional and its start date is not: a step can stand in the record
    // as opened, with no choice made yet.
    std::optional<MultipleChoice> answer;
    std::optional<bool> answeredCorrectly;
    std::optional<DateTime> endDate;
    std::optional<DateTime> finishDate;
    DateTime startDate{};
    std::int32_t index = 0;
};
BOOST_DESCRIBE_STRUCT(MatchStep, (), (answer, answeredCorrectly, endDate, finishDate, startDate, index))

struct MatchTurn {
    bool finished = false;
    List<MatchStep> steps;
};
BOOST_DESCRIBE_STRUCT(MatchTurn, (), (finished, steps))

struct MatchRound {
    List<MatchCategory> categories;
    // Turns are stored by user, not by order of play. In round 1 the second user starts, so
    // secondUserTurn is the one played first there.
    std::optional<MatchTurn> firstUserTurn;
    List<MatchQuestion> questions;
    std::int32_t index = 0;
    std::optional<MatchTurn> secondUserTurn;
    // Empty while the round's category is still to be chosen; a new offer of categories is
    // possible just in that time.
    std::optional<MatchCategory> selectedCategory;
};
BOOST_DESCRIBE_STRUCT(MatchRound, (),
                      (categories, firstUserTurn, questions, index, secondUserTurn, selectedCategory))

// One match as the server holds it: the reply of GetGame and the new-match routes, and
// an element of the game data.
struct GameApiOutput {
    using UserModel = MatchUser;
    using UserGameResultModel = MatchResult;
    using RoundModel = MatchRound;
    using CategoryModel = MatchCategory;
    using QuestionModel = MatchQuestion;
    using UserTurnModel = MatchTurn;
    using StepModel = MatchStep;

    bool isOpponentOnline = false;
    std::optional<DateTime> endDate;
    std::optional<MatchUser> firstUser;
    std::optional<MatchResult> firstUserGameResult;
    std::int64_t id = 0;
    DateTime modifiedDate{};
    List<MatchRound> rounds;
    std::optional<MatchUser> secondUser;
    std::optional<MatchResult> secondUserGameResult;
    DateTime startDate{};
    GameState state = GameState::Playing;
    // Optional, so the record can also stand without a side to move; check it before comparing it
    // with a side.
    std::optional<GameTurnType> turn;
    std::optional<DateTime> turnStartedDate;
    GameType type = GameType::RankedMatch;
    // A fraction of a minute can be expressed: 90 seconds are 1.5.
    std::optional<float> remainingMinutes;
};
BOOST_DESCRIBE_STRUCT(GameApiOutput, (),
                      (isOpponentOnline, endDate, firstUser, firstUserGameResult, id, modifiedDate, rounds,
                       secondUser, secondUserGameResult, startDate, state, turn, turnStartedDate, type,
                       remainingMinutes))

// ---- bodies read

struct AnswerApiInput {
    std::int64_t gameId = 0;
    std::int32_t index = 0;
    // Starts as A, so the struct by itself can't tell a chosen A from a value that was never set.
    MultipleChoice userAnswer = MultipleChoice::A;
};
BOOST_DESCRIBE_STRUCT(AnswerApiInput, (), (gameId, index, userAnswer))

// The body of the three paid helps, of turn-based and record games alike.
struct StepInput {
    std::int64_t gameId = 0;
    std::int32_t index = 0;
};
BOOST_DESCRIBE_STRUCT(StepInput, (), (gameId, index))

struct GameReference {
    std::int64_t gameId = 0;
};
BOOST_DESCRIBE_STRUCT(GameReference, (), (gameId))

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

struct UserInput {
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(UserInput, (), (userId))

// ---- replies written

struct GetStepApiOutput {
    // The question's id goes by another name here than in MatchQuestion, where it is plain id; the
    // step's place in the round is index.
    std::int32_t triviaQuestionId = 0;
    std::int32_t index = 0;
    Text choiceA;
    Text choiceB;
    Text choiceC;
    Text choiceD;
    std::int64_t gameId = 0;
    Text question;
    std::int32_t time = 0;
    Text imageUrl;
    Text audioUrl;
    Text videoUrl;
};
BOOST_DESCRIBE_STRUCT(GetStepApiOutput, (),
                      (triviaQuestionId, index, choiceA, choiceB, choiceC, choiceD, gameId, question, time, imageUrl,
                       audioUrl, videoUrl))

struct AnswerApiOutput {
    // Optional, unlike the member of the same name in CorrectAnswerApiOutput below: an answer can
    // be accepted without telling the right choice, while the help that asks for it has to name
    // one.
    std::optional<MultipleChoice> correctAnswer;
};
BOOST_DESCRIBE_STRUCT(AnswerApiOutput, (), (correctAnswer))

struct CorrectAnswerApiOutput {
    MultipleChoice correctAnswer = MultipleChoice::A;
};
BOOST_DESCRIBE_STRUCT(CorrectAnswerApiOutput, (), (correctAnswer))

struct ExtraTimeOutput {
    std::int32_t remainingSeconds = 0;
};
BOOST_DESCRIBE_STRUCT(ExtraTimeOutput, (), (remainingSeconds))

using ChangeCategoriesApiOutput = MatchCategory;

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

struct HistoryOpponent {
    // The same members as MatchUser, but a type of its own, so the history reply can change
    // without touching the match record.
    Text avatar;
    Text displayName;
    std::int64_t id = 0;
    std::int32_t level = 0;
    std::int32_t points = 0;
};
BOOST_DESCRIBE_STRUCT(HistoryOpponent, (), (avatar, displayName, id, level, points))

struct GameHistoryApiOuput {
    using OpponentModel = HistoryOpponent;
    DateTime endDate{};
    bool isGameStarter = false;
    std::optional<HistoryOpponent> opponent;
    std::int32_t points = 0;
    std::int32_t receivedCoins = 0;
    std::int32_t receivedExperience = 0;
    std::int32_t receivedScore = 0;
    // The default says the match is still being played, so whoever fills a history row has to set
    // the real state.
    GameState state = GameState::Playing;
    GameType type = GameType::RankedMatch;
};
BOOST_DESCRIBE_STRUCT(GameHistoryApiOuput, (),
                      (endDate, isGameStarter, opponent, points, receivedCoins, receivedExperience, receivedScore,
                       state, type))

}  // namespace Palquin::Testing::LocalServer::Wire
