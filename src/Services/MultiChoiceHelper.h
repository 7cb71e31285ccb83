#pragma once

// The one IMultiChoiceHelper. Holds references to the two match services, owned
// by the composition root; they must outlive every task it hands out. Main
// thread only.

#include "Services/IGameService.h"
#include "Services/IGroupGameService.h"
#include "Services/IMultiChoiceHelper.h"
#include "Services/IRecordGameService.h"

namespace Palquin::Services {

class MultiChoiceHelper final : public IMultiChoiceHelper {
public:
    MultiChoiceHelper(IGameService& gameService, IGroupGameService& groupGameService)
        : _gameService(gameService), groupGameService_(groupGameService) {}

    Routine Answer(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex, MultipleChoice userAnswer,
                   One<Domain::MultiChoice::MultiChoiceAnswerOutput> callback) override;
    Routine GetCorrectAnswer(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex,
                             One<Domain::MultiChoice::MultiChoiceCorrectAnswerOutput> callback) override;
    Routine UseExtraTime(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex,
                         One<Domain::MultiChoice::MultiChoiceUseExtraTimeOutput> callback) override;
    Routine AllowAnsweringMultipleTime(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex,
                                       Infrastructure::ServiceCallback<> callback) override;
    Routine UseToWrongChoicesHint(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex,
                                  One<std::vector<MultipleChoice>> callback) override;

private:
    IGameService& _gameService;
    IGroupGameService& groupGameService_;
};

// The same five actions for the steps of a record game, over the record-game
// service (whose step records are the match service's); `isInGroup` is
// ignored. The service must outlive it and its tasks. Main thread only.
class RecordGameMultiChoiceHelper final : public IMultiChoiceHelper {
public:
    explicit RecordGameMultiChoiceHelper(IRecordGameService& recordGameService)
        : _recordGameService(recordGameService) {}

    Routine Answer(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex, MultipleChoice userAnswer,
                   One<Domain::MultiChoice::MultiChoiceAnswerOutput> callback) override;
    Routine GetCorrectAnswer(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex,
                             One<Domain::MultiChoice::MultiChoiceCorrectAnswerOutput> callback) override;
    Routine UseExtraTime(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex,
                         One<Domain::MultiChoice::MultiChoiceUseExtraTimeOutput> callback) override;
    Routine AllowAnsweringMultipleTime(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex,
                                       Infrastructure::ServiceCallback<> callback) override;
    Routine UseToWrongChoicesHint(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex,
                                  One<std::vector<MultipleChoice>> callback) override;

private:
    IRecordGameService& _recordGameService;
};

}  // namespace Palquin::Services
