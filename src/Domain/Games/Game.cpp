#include "Domain/Games/Game.h"

#include "Domain/Games/GameChatClearDate.h"

#include <algorithm>
#include <utility>

namespace Palquin::Domain::Games {

using Enums::GameState;
using Enums::GameTurnType;

std::vector<GameAnswer> GameTurn::GetSortedAnswers() const {
    std::vector<GameAnswer> sorted = answers;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    return sorted;
}

void GameRound::AddQuestion(const Questions::Question& question) {
    if (std::any_of(questions.begin(), questions.end(), [&](const auto& q) { return q.id == question.id; })) return;
    questions.push_back(question);
}

std::optional<Enums::Category> GameRound::GetSelectedCategory() const {
    if (categories.size() != 1) return std::nullopt;
    return categories.front();
}

std::optional<GameUser> Game::GetCompetitor(std::int64_t currentUserId) const {
    if (currentUserId != FirstUserId()) return firstUser;
    if (!HasOpponent()) return std::nullopt;
    return secondUser;
}

std::optional<GameUser> Game::GetCurrentUser(std::int64_t currentUserId) const {
    if (firstUser && firstUser->id == currentUserId) return firstUser;
    return secondUser;
}

std::optional<GameReward> Game::GetCurrentUserReward(std::int64_t currentUserId) const {
    return currentUserId == FirstUserId() ? firstUserReward : secondUserReward;
}

std::optional<std::int32_t> Game::GetCompetitorPoints(std::int64_t currentUserId) const {
    if (currentUserId == FirstUserId()) {
        if (!HasOpponent()) return std::nullopt;
        return secondUser->points;
    }
    if (!firstUser) return std::nullopt;
    return firstUser->points;
}

const GameRound* Game::GetLatestRound() const {
    const GameRound* latest = nullptr;
    for (const auto& round : rounds)
        if (latest == nullptr || round.roundNumber > latest->roundNumber) latest = &round;
    return latest;
}

GameRound* Game::GetLatestRound() { return const_cast<GameRound*>(std::as_const(*this).GetLatestRound()); }

std::vector<GameRound> Game::GetSortedRounds() const {
    std::vector<GameRound> sorted = rounds;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.roundNumber < b.roundNumber; });
    return sorted;
}

const GameTurn* Game::GetTurnByRound(const GameRound* round, std::int64_t userId) const {
    if (round == nullptr) return nullptr;
    for (const auto& turn : turns)
        if (turn.roundNumber == round->roundNumber && turn.userId == userId) return &turn;
    return nullptr;
}

GameTurn* Game::GetTurnByRound(const GameRound* round, std::int64_t userId) {
    return const_cast<GameTurn*>(std::as_const(*this).GetTurnByRound(round, userId));
}

GameResult Game::GetResult(std::int64_t currentUserId) const {
    const bool isFirst = currentUserId == FirstUserId();
    const std::int32_t own = isFirst ? (firstUser ? firstUser->points : 0) : (secondUser ? secondUser->points : 0);
    const std::int32_t other = isFirst ? (HasOpponent() ? secondUser->points : 0) : (firstUser ? firstUser->points : 0);
    GameResult result;
    switch (state) {
        case GameState::Playing:
            break;
        case GameState::FirstPlayerTimeIsUp:
            result.state = isFirst ? ResultState::Lost : ResultState::Won;
            result.lostCause = ResultLostCause::TimesUp;
            break;
        case GameState::SecondPlayerTimeIsUp:
            result.state = isFirst ? ResultState::Won : ResultState::Lost;
            result.lostCause = ResultLostCause::TimesUp;
            break;
        case GameState::Finished:
            if (own == other) {
                result.state = ResultState::Tied;
            } else {
                result.state = own > other ? ResultState::Won : ResultState::Lost;
                result.lostCause = ResultLostCause::LessPoints;
            }
            break;
        default:  // a state number the server added later: still running, as far as the client knows
            break;
    }
    return result;
}

bool Game::IsUserTurn(std::int64_t userId) const {
    if (!gameTurn) return false;
    if (*gameTurn == GameTurnType::FirstUser) return firstUser && userId == firstUser->id;
    if (*gameTurn == GameTurnType::SecondUser) return secondUser && userId == secondUser->id;
    return false;
}

bool Game::UserStartsRound(std::int64_t userId, std::int32_t roundNumber) const {
    return (userId == FirstUserId()) != (roundNumber % 2 != 0);
}

void GameChatClearDate::Add(std::int64_t gameId, Core::Json::DateTime dateTime) {
    for (auto& entry : gameDates)
        if (entry.gameId == gameId) {
            entry.dateTime = dateTime;
            return;
        }
    gameDates.push_back({dateTime, gameId});
}

std::optional<Core::Json::DateTime> GameChatClearDate::GetDateTime(std::int64_t gameId) const {
    for (const auto& entry : gameDates)
        if (entry.gameId == gameId) return entry.dateTime;
    return std::nullopt;
}

void GameChatClearDate::Remove(std::int64_t gameId) {
    auto it = std::find_if(gameDates.begin(), gameDates.end(), [&](const auto& e) { return e.gameId == gameId; });
    if (it != gameDates.end()) gameDates.erase(it);
}

}  // namespace Palquin::Domain::Games
