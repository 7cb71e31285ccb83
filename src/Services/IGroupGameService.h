#pragma once

// Group-versus-group matches: the lobby (group state, ready flag, search for an
// opponent group, starting the player's turn), the current and past matches,
// one member's answered turn, the question steps with their helps, and the
// stored answer cache of the question being played.
//
//   runner.Start(groupGames.GetCurrentGame([&](const ServiceResponse<std::optional<GroupGameServiceOutput>>& r) {
//       if (r.output) Draw(r.output->groupGameRounds);
//   }));
//   if (groupGames.isLatesetQuestionSeenButNotSubmitted()) ...;
//
// Only GetCurrentGame, SaveAnswerStartDate and ClearCache change local state;
// nothing here touches the cached coins (pages debit prices after a success).
// Main thread only.

#include "Domain/Enums/Category.h"
#include "Domain/Enums/MatchEnums.h"
#include "Platform/Engine/Routine.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Models/GroupGames/GroupGameModels.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Palquin::Services {

class IGroupGameService {
public:
    using Routine = Platform::Engine::Routine;
    using MultipleChoice = Domain::Enums::MultipleChoice;
    template <typename T>
    using Callback = Infrastructure::ServiceCallback<T>;
    virtual ~IGroupGameService() = default;

    // The player's open turn has a question that was shown and not submitted.
    virtual bool isLatesetQuestionSeenButNotSubmitted() const = 0;
    // Empties the answer cache and saves it.
    virtual void ClearCache() = 0;
    virtual Routine GetCurrentGame(Callback<std::optional<Models::GroupGames::GroupGameServiceOutput>> callback) = 0;
    virtual Routine GetGameHistories(
        Callback<std::optional<std::vector<Models::GroupGames::GroupGameHistoryServiceOutput>>> callback) = 0;
    virtual Routine GetGameHistory(std::int64_t gameId,
                                   Callback<std::optional<Models::GroupGames::GroupGameServiceOutput>> callback) = 0;
    virtual Routine GetGroupState(Callback<std::optional<Models::GroupGames::GroupStateServiceOutput>> callback) = 0;
    // `category` is not sent; the output is made in every case.
    virtual Routine GetTurnDetails(std::int64_t roundId, std::int64_t userId, Domain::Enums::Category category,
                                   Callback<Models::GroupGames::TurnDetailsServiceOutput> callback) = 0;
    // The server time at which the latest step was shown, saved at once.
    virtual void SaveAnswerStartDate() = 0;
    virtual Routine SetReadyState(bool isReady, Callback<void> callback) = 0;
    virtual Routine StartGame(Domain::Enums::Category category, Callback<void> callback) = 0;
    virtual Routine StartSearching(std::vector<std::int64_t> userIds, Callback<void> callback) = 0;
    virtual Routine StopSearching(Callback<void> callback) = 0;
    virtual Routine Answer(std::int64_t gameId, std::int32_t index, MultipleChoice userAnswer,
                           Callback<std::optional<Models::GroupGames::GroupAnswerServiceOutput>> callback) = 0;
    virtual Routine GetStep(std::int64_t gameId, std::int32_t index,
                            Callback<std::optional<Models::GroupGames::GroupGetStepServiceOutput>> callback) = 0;
    virtual Routine GetCorrectAnswer(
        std::int64_t gameId, std::int32_t index,
        Callback<std::optional<Models::GroupGames::GroupCorrectAnswerServiceOutput>> callback) = 0;
    virtual Routine UseExtraTime(std::int64_t gameId, std::int32_t index,
                                 Callback<std::optional<Models::GroupGames::GroupUseExtraTimeServiceOutput>> callback) = 0;
    virtual Routine AllowAnsweringMultipleTime(std::int64_t gameId, std::int32_t index, Callback<void> callback) = 0;
    // The wrong choices to hide, as the server sent them.
    virtual Routine UseToWrongChoicesHint(std::int64_t gameId, std::int32_t index,
                                          Callback<std::optional<std::vector<MultipleChoice>>> callback) = 0;
};

}  // namespace Palquin::Services
