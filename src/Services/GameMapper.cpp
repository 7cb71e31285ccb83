/*
 * Converts server replies into the game's own types without keeping any state. For a whole match,
 * the plain fields, users and rewards are assigned first; then one pass over the rounds builds the
 * round list and flattens the two turns nested in each round into a single list for the match. The
 * turns carry a round number and a user id, which is how they are tied back to their round and
 * player. For a single step, one question is built and either returned or added to a round.
 */
#include "Services/GameMapper.h"

namespace Palquin::Services {

using namespace Domain::Games;
using Models::Games::GameServiceOutput;

namespace {

// An absent user stays absent, so assigning the result also clears a user the cached match held
// before.
std::optional<GameUser> User(const std::optional<GameServiceOutput::UserModel>& m) {
    if (!m) return std::nullopt;
    return GameUser{m->avatar, m->displayName, m->id, m->level, m->points};
}

std::optional<GameReward> Reward(const std::optional<GameServiceOutput::UserGameResultModel>& m) {
    if (!m) return std::nullopt;
    return GameReward{m->coinsReward, m->experienceReward, m->receivedScore};
}

Domain::Enums::Category ToCategory(const GameServiceOutput::CategoryModel& m) { return {m.id, m.title, m.uniqueName}; }

// The round number and user id come from the caller, because once the turn sits in the flat list
// its position no longer tells which round or player it belongs to.
GameTurn Turn(const GameServiceOutput::UserTurnModel& m, std::int32_t roundNumber, std::int64_t userId) {
    GameTurn turn;
    turn.finished = m.finished;
    turn.roundNumber = roundNumber;
    turn.userId = userId;
    turn.answers.reserve(m.steps.size());
    for (const auto& step : m.steps) {
        GameAnswer a;
        a.endDate = step.endDate;
        a.finishDate = step.finishDate;
        a.startDate = step.startDate;
        a.index = step.index;
        a.answer = step.answer;
        // A step without a verdict becomes false, so false covers both a wrong answer and one that
        // has not been judged; look at the answer and dates as well to tell them apart.
        a.rightAnswered = step.answeredCorrectly.value_or(false);
        turn.answers.push_back(a);
    }
    return turn;
}

}  // namespace

void GameMapper::FromGameModelAndRankedMatch(Game& game, const GameServiceOutput& m) {
    game.isOpponentOnline = m.isOpponentOnline;
    game.endDate = m.endDate;
    game.gameTurn = m.turn;
    game.id = m.id;
    game.modifiedDate = m.modifiedDate;
    game.startDate = m.startDate;
    game.state = m.state;
    game.turnStartedDate = m.turnStartedDate;
    game.type = m.type;
    game.remainingMinutes = m.remainingMinutes;
    game.firstUser = User(m.firstUser);
    game.secondUser = User(m.secondUser);
    game.firstUserReward = Reward(m.firstUserGameResult);
    game.secondUserReward = Reward(m.secondUserGameResult);

    // Every list is made at its exact size: a player with a long history keeps
    // many matches, and a list grown one by one holds up to half as much again unused.
    std::vector<GameRound> rounds;
    std::vector<GameTurn> turns;
    rounds.reserve(m.rounds.size());
    // Room for two turns a round: 3 rounds reserve 6 places. A round that lacks a player's turn
    // adds fewer, so the list may end shorter than this.
    turns.reserve(2 * m.rounds.size());
    // A first user's turn without a first user is kept under id 0 rather than dropped.
    const std::int64_t firstId = m.firstUser ? m.firstUser->id : 0;
    // Differs from the 0 used for an absent first user, so turns of two absent users would still
    // not fall under the same id.
    const std::int64_t secondId = m.secondUser ? m.secondUser->id : -1;
    for (const auto& r : m.rounds) {
        GameRound round;
        // The same index is given to both turns below, and this shared number is the link between
        // a round and its turns.
        round.roundNumber = r.index;
        std::vector<Questions::Question> questions;
        questions.reserve(r.questions.size());
        for (const auto& q : r.questions) {
            Questions::Question question;
            question.question = q.question;
            question.choiceA = q.choiceA;
            question.choiceB = q.choiceB;
            question.choiceC = q.choiceC;
            question.choiceD = q.choiceD;
            question.id = q.id;
            question.correctAnswer = q.correctAnswer;
            question.time = q.time;
            question.index = q.index;
            question.gameId = m.id;
            questions.push_back(std::move(question));
        }
        round.SetQuestions(std::move(questions));
        round.categories.reserve(r.categories.size());
        for (const auto& c : r.categories) round.categories.push_back(ToCategory(c));
        if (r.selectedCategory) round.SetSelectedCategory(ToCategory(*r.selectedCategory));
        rounds.push_back(std::move(round));
        // The first user's turn goes in before the second's. With rounds 1 and 2, users 7 and 9,
        // and user 9 yet to play round 2, the list is (1, 7), (1, 9), (2, 7), so a turn must be
        // found by its numbers and not by its position.
        if (r.firstUserTurn) turns.push_back(Turn(*r.firstUserTurn, r.index, firstId));
        if (r.secondUserTurn) turns.push_back(Turn(*r.secondUserTurn, r.index, secondId));
    }
    // The old lists are replaced only here, after the new ones are complete. A GameRound or
    // GameTurn reference taken from this game before the call is no longer valid after it.
    game.rounds = std::move(rounds);
    game.turns = std::move(turns);
}

// The image, audio and video addresses are filled in here but not by the match conversion above,
// so a question built from a match reply has none set.
Questions::Question GameMapper::FromStep(const Models::Games::GetStepServiceOutput& s, std::int64_t gameId) {
    Questions::Question q;
    q.choiceA = s.choiceA;
    q.choiceB = s.choiceB;
    q.choiceC = s.choiceC;
    q.choiceD = s.choiceD;
    q.question = s.question;
    q.index = s.index;
    q.time = s.time;
    q.id = s.id;
    q.gameId = gameId;
    q.imageUrl = s.imageUrl;
    q.audioUrl = s.audioUrl;
    q.videoUrl = s.videoUrl;
    return q;
}

void GameMapper::AddQuestions(const Game& game, GameRound& round, const Models::Games::GetStepServiceOutput& s) {
    round.AddQuestion(FromStep(s, game.id));
}

}  // namespace Palquin::Services
