#pragma once

// One turn-based match as the server describes it: carried by the game data and
// answered by the match service. Plain records; the holder owns every part, and
// each reply brings new ones.

#include "Core/Json/JsonModel.h"
#include "Domain/Enums/MatchEnums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::WebApi::Models::Games {
struct GameApiOutput;
}

namespace Palquin::Services::Models::Games {

using Core::Json::DateTime;
using Domain::Enums::GameState;
using Domain::Enums::GameTurnType;
using Domain::Enums::GameType;
using Domain::Enums::MultipleChoice;

struct GameServiceOutput {
    struct UserModel {
        std::optional<std::string> avatar;  // avatar part ids
        std::optional<std::string> displayName;
        std::int64_t id = 0;
        std::int32_t level = 0;
        std::int32_t points = 0;
        bool operator==(const UserModel&) const = default;
        BOOST_DESCRIBE_CLASS(UserModel, (), (avatar, displayName, id, level, points), (), ())
    };
    struct UserGameResultModel {
        std::int32_t coinsReward = 0;
        std::int32_t experienceReward = 0;
        std::int32_t receivedScore = 0;
        bool operator==(const UserGameResultModel&) const = default;
        BOOST_DESCRIBE_CLASS(UserGameResultModel, (), (coinsReward, experienceReward, receivedScore), (), ())
    };
    struct CategoryModel {
        std::int32_t id = 0;
        std::optional<std::string> title;
        std::optional<std::string> uniqueName;
        bool operator==(const CategoryModel&) const = default;
        BOOST_DESCRIBE_CLASS(CategoryModel, (), (id, title, uniqueName), (), ())
    };
    struct QuestionModel {
        std::optional<std::string> choiceA;
        std::optional<std::string> choiceB;
        std::optional<std::string> choiceC;
        std::optional<std::string> choiceD;
        MultipleChoice correctAnswer = MultipleChoice::A;
        std::int32_t id = 0;
        std::optional<std::string> question;
        std::int32_t time = 0;  // the answer time the server gives
        std::int32_t index = 0;
        bool operator==(const QuestionModel&) const = default;
        BOOST_DESCRIBE_CLASS(QuestionModel, (),
                             (choiceA, choiceB, choiceC, choiceD, correctAnswer, id, question, time, index), (), ())
    };
    struct StepModel {
        std::optional<MultipleChoice> answer;
        std::optional<bool> answeredCorrectly;
        std::optional<DateTime> endDate;
        std::optional<DateTime> finishDate;
        DateTime startDate{};
        std::int32_t index = 0;
        bool operator==(const StepModel&) const = default;
        BOOST_DESCRIBE_CLASS(StepModel, (), (answer, answeredCorrectly, endDate, finishDate, startDate, index), (),
                             ())
    };
    struct UserTurnModel {
        bool finished = false;
        std::vector<StepModel> steps;
        bool operator==(const UserTurnModel&) const = default;
        BOOST_DESCRIBE_CLASS(UserTurnModel, (), (finished, steps), (), ())
    };
    struct RoundModel {
        std::vector<CategoryModel> categories;  // the categories offered
        std::optional<UserTurnModel> firstUserTurn;
        std::vector<QuestionModel> questions;
        std::int32_t index = 0;
        std::optional<UserTurnModel> secondUserTurn;
        std::optional<CategoryModel> selectedCategory;
        bool operator==(const RoundModel&) const = default;
        BOOST_DESCRIBE_CLASS(RoundModel, (),
                             (categories, firstUserTurn, questions, index, secondUserTurn, selectedCategory), (), ())
    };

    bool isOpponentOnline = false;
    std::optional<DateTime> endDate;  // absent while the match runs
    std::optional<UserModel> firstUser;
    std::optional<UserGameResultModel> firstUserGameResult;
    std::int64_t id = 0;
    DateTime modifiedDate{};
    std::vector<RoundModel> rounds;
    std::optional<UserModel> secondUser;
    std::optional<UserGameResultModel> secondUserGameResult;
    DateTime startDate{};
    GameState state = GameState::Playing;
    std::optional<GameTurnType> turn;
    std::optional<DateTime> turnStartedDate;
    GameType type = GameType::RankedMatch;
    std::optional<float> remainingMinutes;  // of the current turn

    bool operator==(const GameServiceOutput&) const = default;

    // Field for field under the same names; absent parts stay absent and a list
    // the server left out is empty.
    static GameServiceOutput FromApi(const WebApi::Models::Games::GameApiOutput& reply);
    // The same, taking the reply's texts and lists instead of copying them.
    static GameServiceOutput FromApi(WebApi::Models::Games::GameApiOutput&& reply);
};
BOOST_DESCRIBE_STRUCT(GameServiceOutput, (),
                      (isOpponentOnline, endDate, firstUser, firstUserGameResult, id, modifiedDate, rounds,
                       secondUser, secondUserGameResult, startDate, state, turn, turnStartedDate, type,
                       remainingMinutes))

}  // namespace Palquin::Services::Models::Games
