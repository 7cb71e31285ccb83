#pragma once

// The single-player record game: categories, a new run (optionally for an event
// task), its steps, answers and three paid helps, the state after a wrong answer,
// continuing and finishing, and the top list. Every operation checks
// reachability first (unreachable: an immediate answer, nothing sent), answers
// its callback exactly once, and maps a payload whenever one came, whatever the
// flags; every reply goes through the central response handling.
//
//   runner.Run(records.NewRecordGame(std::nullopt, [&](const auto& r) {
//       if (r.isSucceeded && r.output) Play(r.output->gameId);
//   }), false, AsyncTaskPriority::High);
//
// The only local effect: a new run whose reply carries a payload with result
// Ok lowers the balance by the record-game price before the callback (the
// gameplay screen itself debits the continue price). Keeps no state.
// Main thread only.

#include "Domain/Enums/MatchEnums.h"
#include "Platform/Engine/Routine.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Models/RecordGame/RecordGameServiceModels.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Palquin::Services {

class IRecordGameService {
public:
    using Routine = Platform::Engine::Routine;
    using MultipleChoice = Domain::Enums::MultipleChoice;
    using Plain = Infrastructure::ServiceCallback<>;
    template <typename T>
    using One = Infrastructure::ServiceCallback<std::optional<T>>;
    template <typename T>
    using Many = Infrastructure::ServiceCallback<std::optional<std::vector<T>>>;

    virtual ~IRecordGameService() = default;

    virtual Routine Answer(std::int64_t gameId, std::int32_t stepIndex, MultipleChoice userAnswer,
                           One<Models::RecordGame::AnswerServiceOutput> callback) = 0;
    virtual Routine GetCorrectAnswer(std::int64_t gameId, std::int32_t stepIndex,
                                     One<Models::RecordGame::CorrectAnswerServiceOutput> callback) = 0;
    virtual Routine GetStep(std::int64_t gameId, std::int32_t stepIndex,
                            One<Models::RecordGame::GetStepServiceOutput> callback) = 0;
    virtual Routine GetLastGameState(std::int64_t gameId,
                                     One<Models::RecordGame::GetLastGameStateServiceOutput> callback) = 0;
    // No category: any category.
    virtual Routine NewRecordGame(std::optional<std::int32_t> categoryId,
                                  One<Models::RecordGame::NewGameServiceOutput> callback) = 0;
    // Counted for the event task `missionTaskId` when one is given.
    virtual Routine NewRecordGame(std::optional<std::int32_t> categoryId, std::optional<std::int64_t> missionTaskId,
                                  One<Models::RecordGame::NewGameServiceOutput> callback) = 0;
    virtual Routine UseExtraTime(std::int64_t gameId, std::int32_t stepIndex,
                                 One<Models::RecordGame::UseExtraTimeServiceOutput> callback) = 0;
    // The two wrong choices to hide, as the server lists them.
    virtual Routine UseToWrongChoicesHint(std::int64_t gameId, std::int32_t stepIndex,
                                          Many<MultipleChoice> callback) = 0;
    virtual Routine GetCagetories(Many<Models::RecordGame::GetCategoriesServiceOutput> callback) = 0;
    virtual Routine AllowAnsweringMultipleTime(std::int64_t gameId, std::int32_t stepIndex, Plain callback) = 0;
    virtual Routine Continue(std::int64_t gameId, Plain callback) = 0;
    virtual Routine Finish(std::int64_t gameId, std::int32_t stepIndex, Plain callback) = 0;
    // In the server's order, ranked from 1.
    virtual Routine GetTopUsers(Many<Models::RecordGame::TopUserServiceOutput> callback) = 0;
};

}  // namespace Palquin::Services
