#pragma once

// What the turn-based match service answers besides a whole match (which is a
// GameServiceOutput). Plain records filled from the Web API reply; the caller
// owns them.

#include "Core/Json/JsonModel.h"
#include "Domain/Enums/MatchEnums.h"
#include "Services/Models/Games/TableServiceOutput.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::WebApi::Models::Shared {
struct StepQuestionOutput;
}

namespace Palquin::Services::Models::Games {

using Core::Json::DateTime;
using Text = std::optional<std::string>;

// Absent when the reply names no right choice.
struct AnswerServiceOutput {
    std::optional<Domain::Enums::MultipleChoice> correctAnswer;
    bool operator==(const AnswerServiceOutput&) const = default;
};

// One category of the offer that replaces a round's categories.
struct ChangeCategoriesServiceOutput {
    std::int32_t id = 0;  // what SelectCategory sends later
    Text title;
    Text uniqueName;
    bool operator==(const ChangeCategoriesServiceOutput&) const = default;
};

struct CorrectAnswerServiceOutput {
    Domain::Enums::MultipleChoice correctAnswer = Domain::Enums::MultipleChoice::A;
    bool operator==(const CorrectAnswerServiceOutput&) const = default;
};

// One finished match of the player's history. The server's spelling of the name is kept.
struct GameHistoryServiceOuput {
    struct OpponentModel {
        Text avatar;
        Text displayName;
        std::int64_t id = 0;
        std::int32_t level = 0;
        std::int32_t points = 0;
        bool operator==(const OpponentModel&) const = default;
    };
    DateTime endDate{};
    bool isGameStarter = false;  // the player was the match's first user
    std::optional<OpponentModel> opponent;
    std::int32_t points = 0;
    std::int32_t receivedCoins = 0;
    std::int32_t receivedExperience = 0;
    std::int32_t receivedScore = 0;
    Domain::Enums::GameState state = Domain::Enums::GameState::Playing;
    Domain::Enums::GameType type = Domain::Enums::GameType::RankedMatch;
    bool operator==(const GameHistoryServiceOuput&) const = default;
};

struct GetCompleteAnswerServiceOutput {
    Text descriptiveAnswer;
    Text source;
    bool operator==(const GetCompleteAnswerServiceOutput&) const = default;
};

// The question of one step; the right choice comes later (Answer, GetCorrectAnswer).
struct GetStepServiceOutput {
    std::int32_t id = 0;  // the question's id, the one GetDescriptiveAnswer takes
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
    bool operator==(const GetStepServiceOutput&) const = default;

    // The question's id is the reply's triviaQuestionId.
    static GetStepServiceOutput FromApi(const WebApi::Models::Shared::StepQuestionOutput& reply);
};

// One record-game category group.
struct RecordGameServiceOutput {
    std::int32_t id = 0;
    Text title;
    bool operator==(const RecordGameServiceOutput&) const = default;
};

struct UseExtraTimeServiceOutput {
    std::int32_t remainingSeconds = 0;  // where the question's timer is set
    bool operator==(const UseExtraTimeServiceOutput&) const = default;
};

}  // namespace Palquin::Services::Models::Games
