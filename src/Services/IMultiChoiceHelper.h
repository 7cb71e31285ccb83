#pragma once

// The five server actions of the one question player, for turn-based and group
// matches alike: each goes to the match service or, with `isInGroup`, to the
// group-match service, with the arguments unchanged, and the two services'
// replies come back as one set of neutral results.
//
//   runner.Run(multiChoice.UseExtraTime(isInGroup, gameId, step, [&](const auto& r) {
//       if (r.isSucceeded && r.output) countdown.Restart(r.output->remainingSeconds);
//   }), false, AsyncTaskPriority::High);
//
// A response keeps every flag, the status, message and result code of the
// service's response; it carries the neutral result only when the call
// succeeded. This layer keeps no cache, takes no coins and never repeats a
// call; charging for paid helps is the question player's job, done through the
// match cache. Main thread only.

#include "Domain/Enums/MatchEnums.h"
#include "Domain/MultiChoice/MultiChoiceOutputs.h"
#include "Platform/Engine/Routine.h"
#include "Services/Infrastructure/ServiceResponse.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Palquin::Services {

class IMultiChoiceHelper {
public:
    using Routine = Platform::Engine::Routine;
    using MultipleChoice = Domain::Enums::MultipleChoice;
    template <typename T>
    using One = Infrastructure::ServiceCallback<std::optional<T>>;

    virtual ~IMultiChoiceHelper() = default;

    virtual Routine Answer(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex, MultipleChoice userAnswer,
                           One<Domain::MultiChoice::MultiChoiceAnswerOutput> callback) = 0;
    virtual Routine GetCorrectAnswer(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex,
                                     One<Domain::MultiChoice::MultiChoiceCorrectAnswerOutput> callback) = 0;
    virtual Routine UseExtraTime(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex,
                                 One<Domain::MultiChoice::MultiChoiceUseExtraTimeOutput> callback) = 0;
    virtual Routine AllowAnsweringMultipleTime(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex,
                                               Infrastructure::ServiceCallback<> callback) = 0;
    // The two choices to hide.
    virtual Routine UseToWrongChoicesHint(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex,
                                          One<std::vector<MultipleChoice>> callback) = 0;
};

}  // namespace Palquin::Services
