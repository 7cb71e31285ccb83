#pragma once

// The turn-based match area of the Web API, mapped to the service's own models.
// Every operation checks reachability first (unreachable: an immediate answer,
// nothing sent), answers its callback exactly once, and maps a payload whenever
// one came, whatever the flags. A list output is absent only when the reply
// carried no payload; an empty list stays an empty list.
//
//   runner.Start(games.GetGame(id, [](const ServiceResponse<std::optional<GameServiceOutput>>& r) {
//       if (r.isSucceeded && r.output) Show(*r.output);
//   }));
//
// The only local effect: a paid new ranked match (NewRankedGameByCoin) lowers
// the balance by the extra-match price after a successful reply, before the
// callback. Main thread only.

#include "Domain/Enums/MatchEnums.h"
#include "Platform/Engine/Routine.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Models/Games/GameServiceOutput.h"
#include "Services/Models/Games/GameServiceOutputs.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Palquin::Services {

class IGameService {
public:
    using Routine = Platform::Engine::Routine;
    using MultipleChoice = Domain::Enums::MultipleChoice;
    using Plain = Infrastructure::ServiceCallback<>;
    template <typename T>
    using One = Infrastructure::ServiceCallback<std::optional<T>>;
    template <typename T>
    using Many = Infrastructure::ServiceCallback<std::optional<std::vector<T>>>;
    using GameOutput = Models::Games::GameServiceOutput;

    virtual ~IGameService() = default;

    virtual Routine AcceptFriendlyGame(std::int64_t userId, Plain callback) = 0;
    virtual Routine ActiveUnlimitedGame(Plain callback) = 0;
    virtual Routine AllowAnsweringMultipleTime(std::int64_t gameId, std::int32_t stepIndex, Plain callback) = 0;
    virtual Routine Answer(std::int64_t gameId, std::int32_t stepIndex, MultipleChoice userAnswer,
                           One<Models::Games::AnswerServiceOutput> callback) = 0;
    virtual Routine ChangeCategories(std::int64_t gameId,
                                     Many<Models::Games::ChangeCategoriesServiceOutput> callback) = 0;
    virtual Routine DeleteFinishedGames(Plain callback) = 0;
    virtual Routine GetRecordGameGroups(Many<Models::Games::RecordGameServiceOutput> callback) = 0;
    virtual Routine GetCorrectAnswer(std::int64_t gameId, std::int32_t stepIndex,
                                     One<Models::Games::CorrectAnswerServiceOutput> callback) = 0;
    virtual Routine GetDescriptiveAnswer(std::int32_t id,
                                         One<Models::Games::GetCompleteAnswerServiceOutput> callback) = 0;
    virtual Routine GetGame(std::int64_t gameId, One<GameOutput> callback) = 0;
    virtual Routine GetGamesHistory(Many<Models::Games::GameHistoryServiceOuput> callback) = 0;
    virtual Routine GetStep(std::int64_t gameId, std::int32_t stepIndex,
                            One<Models::Games::GetStepServiceOutput> callback) = 0;
    virtual Routine NewRankedGame(std::int32_t turnDuration, One<GameOutput> callback) = 0;
    virtual Routine NewRankedGame(std::int32_t turnDuration, std::optional<std::int64_t> missionTaskId,
                                  One<GameOutput> callback) = 0;
    virtual Routine NewRankedGameByCoin(std::int32_t turnDuration, One<GameOutput> callback) = 0;
    virtual Routine NewRankedGameByCoin(std::int32_t turnDuration, std::optional<std::int64_t> missionTaskId,
                                        One<GameOutput> callback) = 0;
    virtual Routine GetTurnDurations(Many<Models::Games::TableServiceOutput> callback) = 0;
    virtual Routine RejectFriendlyGame(std::int64_t requesterId, Plain callback) = 0;
    virtual Routine RequestFriendlyGame(std::int64_t userId, Plain callback) = 0;
    virtual Routine SelectCategory(std::int64_t gameId, std::int32_t categoryId, Plain callback) = 0;
    virtual Routine UseExtraTime(std::int64_t gameId, std::int32_t stepIndex,
                                 One<Models::Games::UseExtraTimeServiceOutput> callback) = 0;
    // The wrong choices the hint removes, as the server lists them.
    virtual Routine UseToWrongChoicesHint(std::int64_t gameId, std::int32_t stepIndex,
                                          Many<MultipleChoice> callback) = 0;
};

}  // namespace Palquin::Services
