/*
 * Applies the rules of a two-sided quiz match to a Game that the caller passes in, with the
 * current time as an argument. NewMatch opens the first round; from there the side on turn picks a
 * category if it starts the round, then opens and answers its steps in order. The last answer of a
 * turn runs HandOn, which passes the turn, opens another round or finishes and scores the match.
 * Player moves start with CheckTurn and report a refusal in their Outcome instead of throwing.
 * PlayOneTurn and PlayWholeTurns drive these same moves for a scripted side.
 */
#include "support/LocalServer/MatchRules.h"

#include <algorithm>

namespace Palquin::Testing::LocalServer {

using namespace Wire;
using Domain::Enums::GameState;

namespace {

// Also the number of questions stored per round, so a valid step index is always a valid question
// index once a category is selected.
constexpr std::int32_t kStepsPerTurn = 3;

Refusal Refuse(std::string message, ApiResultCode code = ApiResultCode::GeneralError) {
    return Refusal{code, std::move(message)};
}

template <typename T>
Outcome<T> Fail(std::string message, ApiResultCode code = ApiResultCode::GeneralError) {
    return Outcome<T>{std::nullopt, Refuse(std::move(message), code)};
}

template <typename T>
Outcome<T> Done(T value) {
    return Outcome<T>{std::move(value), {}};
}

GameApiOutput::UserModel UserOf(const MatchPlayer& p) {
    GameApiOutput::UserModel u;
    u.id = p.id;
    u.displayName = p.displayName;
    u.avatar = p.avatar;
    u.level = p.level;
    return u;
}

// The newest round is the one in play; null means no round exists. The pointer aims into the
// vector, so appending a round can invalidate it.
GameApiOutput::RoundModel* CurrentRound(Game& game) {
    if (!game.rounds || game.rounds->empty()) return nullptr;
    return &game.rounds->back();
}

const GameApiOutput::RoundModel* CurrentRound(const Game& game) {
    if (!game.rounds || game.rounds->empty()) return nullptr;
    return &game.rounds->back();
}

// Returns the slot itself, possibly empty, so that a caller can fill it in place.
std::optional<GameApiOutput::UserTurnModel>& TurnSlot(GameApiOutput::RoundModel& round, GameTurnType side) {
    return side == GameTurnType::FirstUser ? round.firstUserTurn : round.secondUserTurn;
}

const std::optional<GameApiOutput::UserTurnModel>& TurnSlot(const GameApiOutput::RoundModel& round, GameTurnType side) {
    return side == GameTurnType::FirstUser ? round.firstUserTurn : round.secondUserTurn;
}

// Creates the side's turn and its step list on first use, so callers can dereference steps without
// a check. Merely asking for a turn therefore changes the round; read-only code goes through
// TurnSlot instead.
GameApiOutput::UserTurnModel& TurnOf(GameApiOutput::RoundModel& round, GameTurnType side) {
    auto& slot = TurnSlot(round, side);
    if (!slot) slot.emplace().steps.emplace();
    if (!slot->steps) slot->steps.emplace();
    return *slot;
}

// A side that has not begun the round has an empty slot and counts as unfinished.
bool TurnFinished(const GameApiOutput::RoundModel& round, GameTurnType side) {
    const auto& slot = TurnSlot(round, side);
    return slot && slot->finished;
}

std::optional<GameApiOutput::UserModel>& UserSlot(Game& game, GameTurnType side) {
    return side == GameTurnType::FirstUser ? game.firstUser : game.secondUser;
}

// Picks the offer by rotating through the table, so it depends only on match id and round index.
// With id 7, index 1, five categories and three per round, the rows are 3, 4 and 0. An empty table
// gives an offer of zero rows, and the modulo is never reached. game.rounds must already hold a
// vector.
void OpenRound(Game& game, std::int32_t index, const WorldTables& tables) {
    GameApiOutput::RoundModel round;
    round.index = index;
    round.categories.emplace();
    const auto count = static_cast<std::int64_t>(tables.categories.size());
    const auto offered = std::min<std::int64_t>(tables.categories.size(), tables.categoriesPerRound);
    for (std::int64_t i = 0; i < offered; ++i) {
        const auto& row = tables.categories[static_cast<std::size_t>((game.id + index + i) % count)];
        round.categories->push_back({row.id, row.title, row.uniqueName});
    }
    round.questions.emplace();
    game.rounds->push_back(std::move(round));
}

// The coin rate depends on the outcome and is paid per right answer. At 5 to 3, the winner gets 5
// times the win rate, 50 experience and a score of 10; the loser gets 3 times the lose rate, 30
// and 0. A draw scores 5 for both.
void ScoreResults(Game& game, const WorldTables& tables) {
    const auto& s = tables.settings;
    const std::int32_t first = PointsOf(game, GameTurnType::FirstUser);
    const std::int32_t second = PointsOf(game, GameTurnType::SecondUser);
    auto result = [&](std::int32_t mine, std::int32_t theirs) {
        GameApiOutput::UserGameResultModel r;
        const std::int32_t each = mine > theirs   ? s.winEachTrueAnswerCoinsReward
                                  : mine < theirs ? s.loseEachTrueAnswerCoinsReward
                                                  : s.drawEachTrueAnswerCoinsReward;
        r.coinsReward = each * mine;
        r.experienceReward = 10 * mine;
        r.receivedScore = mine > theirs ? 10 : mine == theirs ? 5 : 0;
        return r;
    };
    game.firstUserGameResult = result(first, second);
    game.secondUserGameResult = result(second, first);
}

void Finish(Game& game, GameState state, DateTime now, const WorldTables& tables) {
    game.state = state;
    game.endDate = now;
    // With the turn cleared, no side matches it any more.
    game.turn.reset();
    game.turnStartedDate.reset();
    game.remainingMinutes.reset();
    ScoreResults(game, tables);
}

// After a turn ended: the other side plays the same round, or the next round opens.
void HandOn(Game& game, DateTime now, const WorldTables& tables) {
    const auto& round = *CurrentRound(game);
    const std::int32_t index = round.index;
    const GameTurnType first = RoundStarter(index);
    game.modifiedDate = now;
    // The starter always plays first, so the other side being unfinished means the starter has
    // just ended. In round 1 the second user starts, then the first user plays; when that turn
    // ends, round 2 opens with the first user again. With three rounds per match, index 2 is the
    // last and the match finishes instead.
    if (!TurnFinished(round, Other(first))) {
        game.turn = Other(first);
    } else if (index + 1 < tables.roundsPerMatch) {
        OpenRound(game, index + 1, tables);  // `round` is gone from here on
        game.turn = RoundStarter(index + 1);
    } else {
        Finish(game, GameState::Finished, now, tables);
        return;
    }
    game.turnStartedDate = now;
}

// Returns nothing when the move may go ahead. The state is tested first because an ended match has
// no turn, and would otherwise be refused as the wrong side's turn.
std::optional<Refusal> CheckTurn(const Game& game, GameTurnType side) {
    if (game.state != GameState::Playing) return Refuse("این بازی تمام شده", ApiResultCode::GameTimeIsUp);
    if (game.turn != side) return Refuse("نوبت شما نیست");
    if (!CurrentRound(game)) return Refuse("این بازی دور ندارد");
    return std::nullopt;
}

}  // namespace

// Even rounds start with the first user and odd ones with the second. The starter is also the side
// that may change or select the category.
GameTurnType RoundStarter(std::int32_t roundIndex) {
    return roundIndex % 2 == 0 ? GameTurnType::FirstUser : GameTurnType::SecondUser;
}

GameTurnType Other(GameTurnType side) {
    return side == GameTurnType::FirstUser ? GameTurnType::SecondUser : GameTurnType::FirstUser;
}

// Gives no side for a user who is not in the match; if both sides share an id, the first one wins.
std::optional<GameTurnType> SideOf(const Game& game, std::int64_t userId) {
    if (game.firstUser && game.firstUser->id == userId) return GameTurnType::FirstUser;
    if (game.secondUser && game.secondUser->id == userId) return GameTurnType::SecondUser;
    return std::nullopt;
}

Game NewMatch(std::int64_t id, const MatchPlayer& first, const MatchPlayer& second, Domain::Enums::GameType type,
              std::int32_t turnMinutes, DateTime now, const WorldTables& tables) {
    Game game;
    game.id = id;
    game.type = type;
    game.state = GameState::Playing;
    game.firstUser = UserOf(first);
    game.secondUser = UserOf(second);
    game.startDate = now;
    game.modifiedDate = now;
    game.rounds.emplace();
    // Needs the id and the empty round list set above: the id shifts the category offer, and the
    // round is appended to that list.
    OpenRound(game, 0, tables);
    game.turn = GameTurnType::FirstUser;
    game.turnStartedDate = now;
    game.remainingMinutes = static_cast<float>(turnMinutes);
    return game;
}

// Replaces the offer with the rows that follow the last one offered, wrapping at the table's end.
// With ids 1 to 5 and three per round, an offer ending in 3 becomes 4, 5, 1. If the last id is not
// in the table, it starts at the top. Can be repeated until a category is selected.
Outcome<std::vector<Wire::ChangeCategoriesApiOutput>> ChangeCategories(Game& game, GameTurnType side,
                                                                                      const WorldTables& tables) {
    using Offer = std::vector<Wire::ChangeCategoriesApiOutput>;
    if (auto refused = CheckTurn(game, side)) return {std::nullopt, *refused};
    auto& round = *CurrentRound(game);
    if (RoundStarter(round.index) != side || round.selectedCategory) return Fail<Offer>("دسته این دور انتخاب شده");
    if (tables.categories.empty()) return Fail<Offer>("دسته‌ای نیست");
    const auto count = tables.categories.size();
    const std::int32_t last = round.categories && !round.categories->empty() ? round.categories->back().id : 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (tables.categories[i].id == last) start = i + 1;
    Offer offer;
    round.categories.emplace();
    const auto offered = std::min<std::size_t>(count, static_cast<std::size_t>(tables.categoriesPerRound));
    for (std::size_t i = 0; i < offered; ++i) {
        const auto& row = tables.categories[(start + i) % count];
        round.categories->push_back({row.id, row.title, row.uniqueName});
        offer.push_back({row.id, row.title, row.uniqueName});
    }
    return {offer, {}};
}

// Accepts only a category from the current offer, and fixes the questions that both sides will
// answer in this round.
Outcome<bool> SelectCategory(Game& game, GameTurnType side, std::int32_t categoryId, const WorldTables& tables) {
    if (auto refused = CheckTurn(game, side)) return {std::nullopt, *refused};
    auto& round = *CurrentRound(game);
    if (RoundStarter(round.index) != side || round.selectedCategory)
        return Fail<bool>("دسته این دور انتخاب شده");
    const auto& offered = *round.categories;
    auto chosen = std::find_if(offered.begin(), offered.end(), [&](const auto& c) { return c.id == categoryId; });
    if (chosen == offered.end()) return Fail<bool>("این دسته پیشنهاد نشده");
    round.selectedCategory = *chosen;
    // The round's questions: the category's rows in table order, repeated if it has fewer.
    std::vector<const QuestionRow*> pool;
    for (const auto& q : tables.questions)
        if (q.categoryId == categoryId) pool.push_back(&q);
    if (pool.empty()) return Fail<bool>("این دسته سؤال ندارد");
    round.questions.emplace();
    for (std::int32_t i = 0; i < kStepsPerTurn; ++i) {
        // With two questions in the pool, the three steps use rows 0, 1 and 0.
        const auto& q = *pool[static_cast<std::size_t>(i) % pool.size()];
        GameApiOutput::QuestionModel m;
        m.id = q.id;
        m.question = q.question;
        m.choiceA = q.choices[0];
        m.choiceB = q.choices[1];
        m.choiceC = q.choices[2];
        m.choiceD = q.choices[3];
        m.correctAnswer = q.correct;
        m.time = q.seconds;
        m.index = i;
        round.questions->push_back(std::move(m));
    }
    return Done(true);
}

// Steps open in order: with one open, index 0 and 1 are accepted and 2 is refused. The reply
// leaves out the correct answer, which comes from AnswerStep.
Outcome<GetStepApiOutput> OpenStep(Game& game, GameTurnType side, std::int32_t index, DateTime now) {
    if (auto refused = CheckTurn(game, side)) return {std::nullopt, *refused};
    auto& round = *CurrentRound(game);
    if (!round.selectedCategory) return Fail<GetStepApiOutput>("دسته این دور هنوز انتخاب نشده");
    auto& turn = TurnOf(round, side);
    const auto opened = static_cast<std::int32_t>(turn.steps->size());
    // A step already opened is answered again as it was, so a replayed request is harmless.
    if (index < 0 || index >= kStepsPerTurn || index > opened) return Fail<GetStepApiOutput>("مرحله نامعتبر");
    // Only a new step is stored and stamped; a repeat keeps its first start date.
    if (index == opened) {
        GameApiOutput::StepModel step;
        step.index = index;
        step.startDate = now;
        turn.steps->push_back(step);
        game.modifiedDate = now;
    }
    const auto& q = (*round.questions)[static_cast<std::size_t>(index)];
    GetStepApiOutput out;
    out.triviaQuestionId = q.id;
    out.index = index;
    out.choiceA = q.choiceA;
    out.choiceB = q.choiceB;
    out.choiceC = q.choiceC;
    out.choiceD = q.choiceD;
    out.gameId = game.id;
    out.question = q.question;
    out.time = q.time;
    return Done(std::move(out));
}

Outcome<AnswerApiOutput> AnswerStep(Game& game, GameTurnType side, std::int32_t index, MultipleChoice answer,
                                    DateTime now, const WorldTables& tables) {
    if (auto refused = CheckTurn(game, side)) return {std::nullopt, *refused};
    auto& round = *CurrentRound(game);
    auto& turn = TurnOf(round, side);
    if (index < 0 || index >= static_cast<std::int32_t>(turn.steps->size()))
        return Fail<AnswerApiOutput>("این مرحله باز نشده");
    auto& step = (*turn.steps)[static_cast<std::size_t>(index)];
    // One answer per step, so a repeated request cannot add a second point.
    if (step.answer) return Fail<AnswerApiOutput>("به این سؤال پاسخ داده‌ای");
    const auto& question = (*round.questions)[static_cast<std::size_t>(index)];
    const bool right = answer == question.correctAnswer;
    step.answer = answer;
    step.answeredCorrectly = right;
    // A step counts as answered only when it ends after it started.
    step.endDate = now.AddTicks(1);
    step.finishDate = step.endDate;
    if (right) {
        auto& user = UserSlot(game, side);
        if (user) user->points += 1;
    }
    game.modifiedDate = now;
    // Answering the last index is what closes the turn. The finished flag must be set before
    // HandOn, which reads it to decide who plays next.
    if (index == kStepsPerTurn - 1) {
        turn.finished = true;
        HandOn(game, now, tables);
    }
    AnswerApiOutput out;
    out.correctAnswer = question.correctAnswer;
    return Done(out);
}

// Looks only at the round in play and only at steps this side has opened. It changes nothing and
// does not check whose turn it is.
Outcome<MultipleChoice> CorrectAnswer(const Game& game, GameTurnType side, std::int32_t index) {
    const auto* round = CurrentRound(game);
    if (!round) return Fail<MultipleChoice>("این بازی دور ندارد");
    const auto& slot = TurnSlot(*round, side);
    if (!slot || !slot->steps || index < 0 || index >= static_cast<std::int32_t>(slot->steps->size()))
        return Fail<MultipleChoice>("این مرحله باز نشده");
    return Done((*round->questions)[static_cast<std::size_t>(index)].correctAnswer);
}

// Plays the rest of the side's current turn, first taking the first offered category if none is
// selected. Right answers go by step index: with rightAnswers 2, steps 0 and 1 are right and 2 is
// wrong. Returns false when no step was played.
bool PlayOneTurn(Game& game, GameTurnType side, std::int32_t rightAnswers, DateTime now, const WorldTables& tables) {
    if (game.state != GameState::Playing || game.turn != side || !CurrentRound(game)) return false;
    auto& round = *CurrentRound(game);
    const std::int32_t roundIndex = round.index;
    if (!round.selectedCategory) {
        if (!round.categories || round.categories->empty()) return false;
        if (!SelectCategory(game, side, round.categories->front().id, tables).ok()) return false;
    }
    bool played = false;
    for (auto i = static_cast<std::int32_t>(TurnOf(round, side).steps->size()); i < kStepsPerTurn; ++i) {
        if (!OpenStep(game, side, i, now).ok()) break;
        const auto correct = (*round.questions)[static_cast<std::size_t>(i)].correctAnswer;
        // Moves to the next choice, wrapping 3 to 0, so it never equals the correct one.
        const auto wrong = static_cast<MultipleChoice>((static_cast<int>(correct) + 1) % 4);
        // The last answer may open the next round, which moves the rounds' storage.
        if (!AnswerStep(game, side, i, i < rightAnswers ? correct : wrong, now, tables).ok()) break;
        played = true;
        if (CurrentRound(game)->index != roundIndex) break;
    }
    return played;
}

// A side can have two turns in a row: the second user ends round 0 and then starts round 1, so
// both are played here before the turn passes. The loop stops when PlayOneTurn plays nothing.
bool PlayWholeTurns(Game& game, GameTurnType side, std::int32_t rightAnswers, DateTime now,
                    const WorldTables& tables) {
    bool played = false;
    while (PlayOneTurn(game, side, rightAnswers, now, tables)) played = true;
    return played;
}

// The side given is the one that ran out of time. State and turn are not checked here, so the
// caller must pick the right moment. Unlike Finish, it computes no game results.
void TimeUp(Game& game, GameTurnType side, DateTime now) {
    game.state = side == GameTurnType::FirstUser ? GameState::FirstPlayerTimeIsUp : GameState::SecondPlayerTimeIsUp;
    game.endDate = now;
    game.modifiedDate = now;
    game.turn.reset();
    game.turnStartedDate.reset();
    game.remainingMinutes.reset();
}

bool IsFinished(const Game& game) { return game.state != GameState::Playing; }

// Recounts from the stored steps of all rounds, including the one in play; an opened but
// unanswered step adds 0.
std::int32_t PointsOf(const Game& game, GameTurnType side) {
    std::int32_t points = 0;
    if (!game.rounds) return 0;
    for (const auto& round : *game.rounds) {
        const auto& slot = TurnSlot(round, side);
        if (!slot || !slot->steps) continue;
        for (const auto& step : *slot->steps) points += step.answeredCorrectly.value_or(false) ? 1 : 0;
    }
    return points;
}

}  // namespace Palquin::Testing::LocalServer
