#pragma once

// What the record-game service answers: plain records filled from the Web API
// reply; the caller owns them. The four step records have the same shape as the
// turn-based match service's and are those records under this area's names.

#include "Domain/Enums/MatchEnums.h"
#include "Platform/Engine/Math.h"
#include "Platform/UI/Sprite.h"
#include "Services/Models/Games/GameServiceOutputs.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::Services::Models::RecordGame {

using Text = std::optional<std::string>;

// Absent when the server does not tell the right choice.
using AnswerServiceOutput = Games::AnswerServiceOutput;
using CorrectAnswerServiceOutput = Games::CorrectAnswerServiceOutput;
// The question of a step; `id` is the question's id.
using GetStepServiceOutput = Games::GetStepServiceOutput;
using UseExtraTimeServiceOutput = Games::UseExtraTimeServiceOutput;

// One category a run can be limited to.
struct GetCategoriesServiceOutput {
    std::optional<std::int32_t> id;  // always set from the reply
    Domain::Enums::Grade grade = Domain::Enums::Grade::None;  // the subject group it belongs to
    Text title;
    Text uniqName;  // the category's stable key
    bool isSpecial = false;
    bool operator==(const GetCategoriesServiceOutput&) const = default;
};

struct GetLastGameStateServiceOutput {
    bool canContinue = false;
    std::optional<std::int32_t> continueCoin;  // the price of continuing
    std::int32_t stepCount = 0;                // questions answered in the run
    bool operator==(const GetLastGameStateServiceOutput&) const = default;
};

// Built by the subject screen, one per grade group of categories; the service never fills it.
struct GetSubjectsServiceOutput {
    std::int32_t id = 0;
    Text title;
    Text description;
    Platform::UI::SpritePtr icon;
    Platform::Engine::Color color;
    Domain::Enums::Grade grade = Domain::Enums::Grade::None;
};

struct NewGameServiceOutput {
    std::int64_t gameId = 0;
    bool operator==(const NewGameServiceOutput&) const = default;
};

struct TopUserServiceOutput {
    Text avatar;  // avatar part ids
    Text displayName;
    std::int32_t level = 0;
    std::int32_t score = 0;
    std::int32_t rank = 0;  // the row's place in the server's order, from 1
    std::int64_t userId = 0;
    bool operator==(const TopUserServiceOutput&) const = default;
};

}  // namespace Palquin::Services::Models::RecordGame
