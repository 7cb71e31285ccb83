#include "Services/MultiChoiceHelper.h"

#include <utility>

namespace Palquin::Services {

using namespace Infrastructure;
using namespace Domain::MultiChoice;
using Platform::Engine::Routine;

namespace {

// Hands a service's response on as a neutral one: every flag kept, the result
// made by `neutral` from the service's output only when the call succeeded.
// `neutral` answers none when a succeeded reply carried nothing to copy.
template <typename Out, typename In, typename Neutral>
ServiceCallback<In> Neutrally(IMultiChoiceHelper::One<Out> callback, Neutral neutral) {
    return [callback = std::move(callback), neutral = std::move(neutral)](const ServiceResponse<In>& response) {
        std::optional<Out> output;
        if (response.isSucceeded) output = neutral(response.output);
        if (callback) callback(ServiceResponse<std::optional<Out>>(response, std::move(output)));
    };
}

// A right answer, or a wrong one the step still takes another answer for, names no choice.
const auto answerCopy = [](const auto& output) {
    return std::optional(MultiChoiceAnswerOutput{output ? output->correctAnswer : std::nullopt});
};
// Without a payload there is no right choice to show; A would be a guess.
const auto correctAnswerCopy = [](const auto& output) -> std::optional<MultiChoiceCorrectAnswerOutput> {
    if (!output) return std::nullopt;
    return MultiChoiceCorrectAnswerOutput{output->correctAnswer};
};
const auto extraTimeCopy = [](const auto& output) -> std::optional<MultiChoiceUseExtraTimeOutput> {
    if (!output) return std::nullopt;
    return MultiChoiceUseExtraTimeOutput{output->remainingSeconds};
};
using Choices = std::vector<Domain::Enums::MultipleChoice>;
const auto choicesCopy = [](const std::optional<Choices>& c) { return c; };

}  // namespace

Routine MultiChoiceHelper::Answer(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex,
                                  MultipleChoice userAnswer, One<MultiChoiceAnswerOutput> callback) {
    const auto& copy = answerCopy;
    if (isInGroup)
        return groupGameService_.Answer(
            gameId, stepIndex, userAnswer,
            Neutrally<MultiChoiceAnswerOutput, std::optional<Models::GroupGames::GroupAnswerServiceOutput>>(
                std::move(callback), copy));
    return _gameService.Answer(
        gameId, stepIndex, userAnswer,
        Neutrally<MultiChoiceAnswerOutput, std::optional<Models::Games::AnswerServiceOutput>>(std::move(callback),
                                                                                              copy));
}

Routine MultiChoiceHelper::GetCorrectAnswer(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex,
                                            One<MultiChoiceCorrectAnswerOutput> callback) {
    const auto& copy = correctAnswerCopy;
    if (isInGroup)
        return groupGameService_.GetCorrectAnswer(
            gameId, stepIndex,
            Neutrally<MultiChoiceCorrectAnswerOutput,
                      std::optional<Models::GroupGames::GroupCorrectAnswerServiceOutput>>(std::move(callback), copy));
    return _gameService.GetCorrectAnswer(
        gameId, stepIndex,
        Neutrally<MultiChoiceCorrectAnswerOutput, std::optional<Models::Games::CorrectAnswerServiceOutput>>(
            std::move(callback), copy));
}

Routine MultiChoiceHelper::UseExtraTime(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex,
                                        One<MultiChoiceUseExtraTimeOutput> callback) {
    const auto& copy = extraTimeCopy;
    if (isInGroup)
        return groupGameService_.UseExtraTime(
            gameId, stepIndex,
            Neutrally<MultiChoiceUseExtraTimeOutput,
                      std::optional<Models::GroupGames::GroupUseExtraTimeServiceOutput>>(std::move(callback), copy));
    return _gameService.UseExtraTime(
        gameId, stepIndex,
        Neutrally<MultiChoiceUseExtraTimeOutput, std::optional<Models::Games::UseExtraTimeServiceOutput>>(
            std::move(callback), copy));
}

Routine MultiChoiceHelper::AllowAnsweringMultipleTime(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex,
                                                      ServiceCallback<> callback) {
    // No output to make neutral: the service's response is the answer.
    if (isInGroup) return groupGameService_.AllowAnsweringMultipleTime(gameId, stepIndex, std::move(callback));
    return _gameService.AllowAnsweringMultipleTime(gameId, stepIndex, std::move(callback));
}

Routine MultiChoiceHelper::UseToWrongChoicesHint(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex,
                                                 One<std::vector<MultipleChoice>> callback) {
    auto wrapped = Neutrally<Choices, std::optional<Choices>>(std::move(callback), choicesCopy);
    if (isInGroup) return groupGameService_.UseToWrongChoicesHint(gameId, stepIndex, std::move(wrapped));
    return _gameService.UseToWrongChoicesHint(gameId, stepIndex, std::move(wrapped));
}

// Record games.

Routine RecordGameMultiChoiceHelper::Answer(bool, std::int64_t gameId, std::int32_t stepIndex,
                                            MultipleChoice userAnswer, One<MultiChoiceAnswerOutput> callback) {
    return _recordGameService.Answer(
        gameId, stepIndex, userAnswer,
        Neutrally<MultiChoiceAnswerOutput, std::optional<Models::RecordGame::AnswerServiceOutput>>(
            std::move(callback), answerCopy));
}

Routine RecordGameMultiChoiceHelper::GetCorrectAnswer(bool, std::int64_t gameId, std::int32_t stepIndex,
                                                      One<MultiChoiceCorrectAnswerOutput> callback) {
    return _recordGameService.GetCorrectAnswer(
        gameId, stepIndex,
        Neutrally<MultiChoiceCorrectAnswerOutput, std::optional<Models::RecordGame::CorrectAnswerServiceOutput>>(
            std::move(callback), correctAnswerCopy));
}

Routine RecordGameMultiChoiceHelper::UseExtraTime(bool, std::int64_t gameId, std::int32_t stepIndex,
                                                  One<MultiChoiceUseExtraTimeOutput> callback) {
    return _recordGameService.UseExtraTime(
        gameId, stepIndex,
        Neutrally<MultiChoiceUseExtraTimeOutput, std::optional<Models::RecordGame::UseExtraTimeServiceOutput>>(
            std::move(callback), extraTimeCopy));
}

Routine RecordGameMultiChoiceHelper::AllowAnsweringMultipleTime(bool, std::int64_t gameId, std::int32_t stepIndex,
                                                                ServiceCallback<> callback) {
    return _recordGameService.AllowAnsweringMultipleTime(gameId, stepIndex, std::move(callback));
}

Routine RecordGameMultiChoiceHelper::UseToWrongChoicesHint(bool, std::int64_t gameId, std::int32_t stepIndex,
                                                           One<std::vector<MultipleChoice>> callback) {
    return _recordGameService.UseToWrongChoicesHint(
        gameId, stepIndex, Neutrally<Choices, std::optional<Choices>>(std::move(callback), choicesCopy));
}

}  // namespace Palquin::Services
