// The turn-based matches of the local world, against its bots: a new ranked match (free
// up to the running cap, or bought), choosing a category, opening and answering steps,
// the paid helps, histories and friendly requests. A bot whose turn it is plays its
// whole turn after the options' `botDelay`; a turn whose time ran out on the server
// clock ends the match against the side on turn. The rules themselves are MatchRules.
#include "support/LocalServer/WorldArea.h"

#include <algorithm>

namespace Palquin::Testing::LocalServer {

namespace {

namespace Games = Wire;
using Domain::Enums::GameState;
using Domain::Enums::GameType;

// 1440 minutes. Seed gives it to matches still running, in place of the 60 that SeedMatch builds
// them with.
constexpr std::int32_t kSeededTurnMinutes = 24 * 60;
constexpr std::chrono::milliseconds kClockTick{1000};  // how often turn time-outs are looked for

// Older matches every caller's history ends with: a ranked win, loss and tie, a friendly
// match, each player's timeout (as the starter and not), and an opponent whose account is gone.
struct ArchiveRow {
    // Counted back from the server clock at each request, so these dates move with the clock and
    // are not stored.
    std::int32_t daysAgo;
    GameType type;
    GameState state;
    bool starter;
    // The caller's points, from which coins and score are derived too; the opponent's appear only
    // inside the opponent model, so a row without an opponent does not show them.
    std::int32_t points, theirs;
    std::int32_t opponent;  // index into the world's other players; -1: the account is gone
};

// clang-format off
const ArchiveRow kArchive[] = {
//   days  type                      state                              starter  points theirs opponent
    {1,    GameType::RankedMatch,   GameState::Finished,               true,    9,     4,     0},
    {2,    GameType::RankedMatch,   GameState::Finished,               false,   3,     7,     1},
    {3,    GameType::FriendlyMatch, GameState::Finished,               true,    5,     5,     2},
    {4,    GameType::RankedMatch,   GameState::FirstPlayerTimeIsUp,    true,    2,     3,     0},
    {5,    GameType::RankedMatch,   GameState::SecondPlayerTimeIsUp,   true,    4,     1,     1},
    {6,    GameType::FriendlyMatch, GameState::FirstPlayerTimeIsUp,    false,   6,     0,     2},
    {7,    GameType::RankedMatch,   GameState::Finished,               true,    8,     2,     -1},
};
// clang-format on

class MatchArea final : public Area<MatchArea> {
public:
    // Registers the routes, the clock hook and the first tick. It runs before the world starts and
    // before Seed, so nothing here may rely on players or matches being present.
    explicit MatchArea(WorldCore& world) : Area(world) {
        static constexpr Route kRoutes[] = {
            {"GET", "TurnBasedGames/GetTurnDurations", Access::SignedIn, &MatchArea::GetTurnDurations},
            {"POST", "TurnBasedGames/ActiveUnlimitedGame", Access::SignedIn, &MatchArea::ActiveUnlimitedGame},
            {"POST", "TurnBasedGames/NewRankedGame", Access::SignedIn, &MatchArea::NewRankedGame},
            {"POST", "TurnBasedGames/NewRankedGameByCoin", Access::SignedIn, &MatchArea::NewRankedGameByCoin},
            {"GET", "TurnBasedGames/GetGame", Access::SignedIn, &MatchArea::GetGame},
            {"POST", "TurnBasedGames/SelectCategory", Access::SignedIn, &MatchArea::SelectCategory},
            {"POST", "TurnBasedGames/ChangeCategories", Access::SignedIn, &MatchArea::ChangeCategories},
            {"GET", "TurnBasedGames/GetStep", Access::SignedIn, &MatchArea::GetStep},
            {"POST", "TurnBasedGames/Answer", Access::SignedIn, &MatchArea::Answer},
            {"GET", "TurnBasedGames/GetCorrectAnswer", Access::SignedIn, &MatchArea::GetCorrectAnswer},
            {"POST", "TurnBasedGames/UseExtraTime", Access::SignedIn, &MatchArea::UseExtraTime},
            {"POST", "TurnBasedGames/UseTwoWrongChoicesHint", Access::SignedIn, &MatchArea::UseTwoWrongChoices},
            {"POST", "TurnBasedGames/AllowAnsweringMultipleTime", Access::SignedIn, &MatchArea::AllowAnswerAgain},
            {"GET", "TurnBasedGames/GetDescriptiveAnswer", Access::SignedIn, &MatchArea::GetDescriptiveAnswer},
            {"GET", "TurnBasedGames/GetGameHistories", Access::SignedIn, &MatchArea::GetGameHistories},
            {"POST", "TurnBasedGames/RequestFriendlyGame", Access::SignedIn, &MatchArea::RequestFriendlyGame},
            {"POST", "TurnBasedGames/DeleteFinishedGames", Access::SignedIn, &MatchArea::DeleteFinishedGames},
        };
        Serve(kRoutes);
        // Setting the server clock ends at once the turns whose time it ran past.
        world.OnClockSet([this](auto, After& after) { return ExpireTurns(after); });
        // No request or timeline step surrounds the constructor, so it takes the world's mutex
        // itself before touching the timeline. Seed and the scheduled steps don't lock.
        std::lock_guard lock(world.mutex);
        // One booking is enough: each ClockTick books the next.
        world.Schedule(kClockTick, [this](auto now, After& after) { return ClockTick(now, after); });
    }

    // Runs for a fresh world only, with the mutex already held and the players already in place. A
    // row whose opponent is not among the players is skipped, and the rest are still seeded.
    void Seed(DateTime started) override {
        const auto* main = world.FindPlayer(world.MainPlayerId());
        if (!main) return;
        for (const auto& row : world.tables.matches) {
            const auto* opponent = world.FindPlayer(row.opponentId);
            if (!opponent) continue;
            Game g = SeedMatch(row, *main, *opponent, started);
            // A seeded turn began an hour ago and has the rest of a day.
            if (!IsFinished(g)) {
                // SeedMatch plays the match at `started`, six hours back, with 60-minute turns, so
                // an open turn would look run out to ExpireTurns. Restarting it an hour ago with
                // 1440 minutes leaves the side on turn 23 hours.
                g.turnStartedDate = world.Now() - std::chrono::hours(1);
                g.remainingMinutes = static_cast<float>(kSeededTurnMinutes);
            }
            world.state.matches.push_back({std::move(g), kSeededTurnMinutes, {}});
        }
    }

private:
    // The match of the caller, or the reply that says it is not theirs (HTTP 400).
    struct Mine {
        // Points into the world's matches and owns nothing. Null exactly when `refused` is set, so
        // callers return the refusal before they use match or side.
        MatchState* match = nullptr;
        GameTurnType side{};
        std::optional<LoopbackReply> refused;
    };

    // A missing id, an unknown id and a match between other players all get the same reply, so a
    // caller can't tell from it whether a match exists.
    Mine MatchOf(Call& call, std::optional<std::int64_t> gameId) {
        Mine out;
        auto* m = gameId ? world.FindMatch(*gameId) : nullptr;
        auto side = m ? SideOf(m->game, call.player->id) : std::nullopt;
        if (!side) {
            out.refused = Refused(ApiResultCode::NotFound, "بازی پیدا نشد", 400);
            return out;
        }
        out.match = m;
        out.side = *side;
        return out;
    }

    LoopbackReply GetTurnDurations(Call&) {
        std::vector<Games::GetTableApiOutput> out;
        for (const auto& row : world.tables.turnDurations) out.push_back({row.minutes, row.title});
        return Ok(out);
    }

    LoopbackReply ActiveUnlimitedGame(Call& call) {
        const auto& settings = world.tables.settings;
        // Paying comes first: when the coins don't suffice, the date below stays as it was.
        if (!WorldCore::Debit(*call.player, settings.unlimitedTurnBasedGameCoins))
            return Refused(ApiResultCode::InsufficientCoins, "سکه کافی نداری");
        // NewMatch compares this date with the same server clock, so moving that clock past it
        // ends the unlimited period at once.
        call.player->unlimitedTurnBasedGameUntilDate =
            world.Now() + std::chrono::hours(settings.unlimitedTurnBasedGameHours);
        call.changed = true;
        return Ok();
    }

    LoopbackReply NewRankedGame(Call& call) { return NewMatch(call, false); }
    LoopbackReply NewRankedGameByCoin(Call& call) { return NewMatch(call, true); }

    // A ranked match against a bot; free ones are capped by the running ranked matches
    // unless unlimited matches were bought.
    LoopbackReply NewMatch(Call& call, bool byCoin) {
        // Every other refusal comes before the Debit, so a request that is turned down costs
        // nothing. The caller is passed as first player and has the first turn, which is why no
        // bot turn is scheduled here.
        const auto& tables = world.tables;
        auto& state = world.state;
        auto body = call.Body<Games::TurnDurationApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        // Just the durations GetTurnDurations lists are accepted; a value between two rows is
        // refused, not rounded.
        const bool known = std::any_of(tables.turnDurations.begin(), tables.turnDurations.end(),
                                       [&](const auto& row) { return row.minutes == body->turnDuration; });
        if (!known) return Refused(ApiResultCode::GeneralError, "زمان نوبت نامعتبر");
        std::vector<const PlayerState*> bots;
        for (const auto& p : state.players)
            if (p.isBot) bots.push_back(&p);
        if (bots.empty()) return Refused(ApiResultCode::GeneralError, "حریفی پیدا نشد");
        // A cap of 0 or less means no limit. Bought matches skip this check altogether, but they
        // count as running ones for the next free match.
        if (!byCoin && tables.maxRunningRankedMatches > 0) {
            const auto& until = call.player->unlimitedTurnBasedGameUntilDate;
            // Counts ranked matches the caller is in on either side. With a cap of 5, a caller
            // with 4 running gets a fifth; the next free request is refused unless the unlimited
            // period lasts beyond now.
            const auto running = std::count_if(state.matches.begin(), state.matches.end(), [&](const auto& m) {
                return m.game.type == GameType::RankedMatch && SideOf(m.game, call.player->id) && !IsFinished(m.game);
            });
            if (running >= tables.maxRunningRankedMatches && !(until && *until > world.Now()))
                return Refused(ApiResultCode::Full, "ظرفیت رقابت‌ها پر است");
        }
        if (byCoin && !WorldCore::Debit(*call.player, tables.settings.additionalGameCoin))
            return Refused(ApiResultCode::InsufficientCoins, "سکه کافی نداری");
        const std::int64_t id = state.nextGameId++;
        // Ids go up by one, so opponents rotate without any randomness: with 3 bots, ids 10, 11
        // and 12 pick indexes 1, 2 and 0. A test run from the same state thus meets the same bots.
        const auto& bot = *bots[static_cast<std::size_t>(id) % bots.size()];
        // The namespace is spelled out because this member function has the same name and would
        // hide the rule function.
        state.matches.push_back({LocalServer::NewMatch(id, AsMatchPlayer(*call.player), AsMatchPlayer(bot),
                                                       GameType::RankedMatch, body->turnDuration, world.Now(), tables),
                                 body->turnDuration, {}});
        call.changed = true;
        // Reached only when the match was made, so a refused request is not counted for the event
        // task.
        CountEventTask(world, call.player->id, body->missionTaskId, Domain::Enums::EventTaskType::PlayTurnBasedGame);
        return Ok(state.matches.back().game);
    }

    LoopbackReply GetGame(Call& call) {
        auto mine = MatchOf(call, call.QueryInt("gameId"));
        if (mine.refused) return *mine.refused;
        return Ok(mine.match->game);
    }

    LoopbackReply SelectCategory(Call& call) {
        auto body = call.Body<Games::SelectCategoryApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto mine = MatchOf(call, body->gameId);
        if (mine.refused) return *mine.refused;
        // The rule function decides whether the move is allowed; on a refusal AfterMove is
        // skipped, so nothing is marked changed and no bot is woken.
        auto done = LocalServer::SelectCategory(mine.match->game, mine.side, body->categoryId, world.tables);
        if (!done.ok()) return Refused(done.refusal);
        AfterMove(call, *mine.match);
        return Ok();
    }

    LoopbackReply ChangeCategories(Call& call) {
        auto body = call.Body<Wire::GameReference>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto mine = MatchOf(call, body->gameId);
        if (mine.refused) return *mine.refused;
        const auto price = world.tables.settings.changeCategoriesCoins;
        // The balance is tested before the offer is changed and charged only after the rules
        // accept it. A caller short of coins keeps the old categories, and a refused change is
        // free. The later Debit can ignore its result because this test has covered the price.
        if (call.player->coins < price) return Refused(ApiResultCode::InsufficientCoins, "سکه کافی نداری");
        auto offer = LocalServer::ChangeCategories(mine.match->game, mine.side, world.tables);
        if (!offer.ok()) return Refused(offer.refusal);
        (void)WorldCore::Debit(*call.player, price);
        call.changed = true;
        return Ok(*offer.value);
    }

    LoopbackReply GetStep(Call& call) {
        auto mine = MatchOf(call, call.QueryInt("gameId"));
        if (mine.refused) return *mine.refused;
        auto index = call.QueryInt("index");
        if (!index) return BadRequest("مرحله نامعتبر");
        auto step = OpenStep(mine.match->game, mine.side, static_cast<std::int32_t>(*index), world.Now());
        if (!step.ok()) return Refused(step.refusal);
        // A change although the route is a GET: OpenStep works on the stored match with the
        // current time.
        call.changed = true;
        return Ok(*step.value);
    }

    LoopbackReply Answer(Call& call) {
        auto body = call.Body<Games::AnswerApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto mine = MatchOf(call, body->gameId);
        if (mine.refused) return *mine.refused;
        // Erasing both tests and uses up the answer-again help, which holds for one step of one
        // player in one match. The first answer after buying it consumes it, right or wrong.
        if (world.answerAgain.erase({body->gameId, call.player->id, body->index}) > 0) {
            auto right = CorrectAnswer(mine.match->game, mine.side, body->index);
            // A wrong first try gets an empty output and never reaches AnswerStep, so the step
            // stays unanswered. If the right choice is 2 and the player sends 1, this returns; a
            // following 3 finds no entry and is recorded as his answer. A right first try falls
            // through and is recorded directly.
            if (right.ok() && *right.value != body->userAnswer) return Ok(Games::AnswerApiOutput{});
        }
        auto answer =
            AnswerStep(mine.match->game, mine.side, body->index, body->userAnswer, world.Now(), world.tables);
        if (!answer.ok()) return Refused(answer.refusal);
        AfterMove(call, *mine.match);
        return Ok(*answer.value);
    }

    LoopbackReply GetCorrectAnswer(Call& call) {
        auto mine = MatchOf(call, call.QueryInt("gameId"));
        if (mine.refused) return *mine.refused;
        auto index = call.QueryInt("index");
        // A missing index is passed on as -1, which leaves the refusal to CorrectAnswer instead of
        // a separate check here.
        auto correct = CorrectAnswer(mine.match->game, mine.side, static_cast<std::int32_t>(index.value_or(-1)));
        if (!correct.ok()) return Refused(correct.refusal);
        Games::CorrectAnswerApiOutput out;
        out.correctAnswer = *correct.value;
        return Ok(out);
    }

    // The helps: each is paid for, on the caller's own turn.
    std::optional<LoopbackReply> OpenStepOf(Call& call, const Wire::StepInput& step,
                                            MultipleChoice& correct) {
        // Gives a refusal, or nothing when the help may go ahead; `correct` is written only in
        // that second case.
        auto mine = MatchOf(call, step.gameId);
        if (mine.refused) return mine.refused;
        auto found = CorrectAnswer(mine.match->game, mine.side, step.index);
        // Knowing the right answer is not enough: the turn must still be the caller's, or he would
        // pay for help on a step he can no longer play.
        if (!found.ok() || mine.match->game.turn != mine.side)
            return Refused(ApiResultCode::GeneralError, "این مرحله باز نیست");
        correct = *found.value;
        return std::nullopt;
    }
    LoopbackReply UseHelp(Call& call, Help help) {
        // PaidHelp carries what the three helps share; the callback supplies the part that belongs
        // to these matches, which is whether the step is open and what its right choice is.
        return PaidHelp(world, call, help,
                        [this](Call& c, const auto& step, MultipleChoice& correct) { return OpenStepOf(c, step, correct); });
    }
    LoopbackReply UseExtraTime(Call& call) { return UseHelp(call, Help::ExtraTime); }
    LoopbackReply UseTwoWrongChoices(Call& call) { return UseHelp(call, Help::TwoWrongChoices); }
    LoopbackReply AllowAnswerAgain(Call& call) { return UseHelp(call, Help::AnswerAgain); }

    LoopbackReply GetDescriptiveAnswer(Call& call) {
        // Without an id no question matches, so the loop runs out and the reply is the same as for
        // an unknown question.
        auto id = call.QueryInt("id");
        for (const auto& q : world.tables.questions)
            if (id && q.id == *id) {
                Games::GetCompleteAnswerApiOutput out;
                out.descriptiveAnswer = "پاسخ درست: " + q.choices[static_cast<std::size_t>(q.correct)];
                out.source = "پالکین";
                return Ok(out);
            }
        return Refused(ApiResultCode::NotFound, "سؤال پیدا نشد");
    }

    // The caller's finished matches, then an archive of older ones with every outcome the
    // history shows (kArchive).
    LoopbackReply GetGameHistories(Call& call) {
        std::vector<Games::GameHistoryApiOuput> out;
        for (const auto& m : world.state.matches) {
            auto side = SideOf(m.game, call.player->id);
            if (!side || !IsFinished(m.game)) continue;
            // A match is stored once, as first and second user. From here on it is turned to the
            // caller's view, so the same match gives each player his own points and the other as
            // opponent.
            const bool first = *side == GameTurnType::FirstUser;
            const auto& me = first ? m.game.firstUser : m.game.secondUser;
            const auto& them = first ? m.game.secondUser : m.game.firstUser;
            const auto& result = first ? m.game.firstUserGameResult : m.game.secondUserGameResult;
            Games::GameHistoryApiOuput h;
            // A finished match without an end date is listed under its last change.
            h.endDate = m.game.endDate.value_or(m.game.modifiedDate);
            h.isGameStarter = first;
            if (them)
                h.opponent = Games::GameHistoryApiOuput::OpponentModel{them->avatar, them->displayName, them->id,
                                                                       them->level, them->points};
            h.points = me ? me->points : 0;
            // Without a result for this side the three rewards keep their defaults, and the match
            // is still listed.
            if (result) {
                h.receivedCoins = result->coinsReward;
                h.receivedExperience = result->experienceReward;
                h.receivedScore = result->receivedScore;
            }
            h.state = m.game.state;
            h.type = m.game.type;
            out.push_back(std::move(h));
        }
        std::vector<const PlayerState*> others;
        for (const auto& p : world.state.players)
            if (p.id != call.player->id) others.push_back(&p);
        // These rows are made anew for each reply and are not in the world's state, so they still
        // show after DeleteFinishedGames.
        for (const auto& a : kArchive) {
            Games::GameHistoryApiOuput h;
            h.endDate = world.Now() - std::chrono::hours(24 * a.daysAgo);
            h.isGameStarter = a.starter;
            h.points = a.points;
            // Ranked rows give 10 coins and 3 score per point, so the first row's 9 points show as
            // 90 coins and 27 score. Friendly rows show none.
            h.receivedCoins = a.type == GameType::RankedMatch ? 10 * a.points : 0;
            h.receivedScore = a.type == GameType::RankedMatch ? 3 * a.points : 0;
            h.state = a.state;
            h.type = a.type;
            if (a.opponent >= 0 && !others.empty()) {
                // The index wraps round, so a small world still fills the rows: with two other
                // players, opponent 2 becomes index 0.
                const auto* p = others[static_cast<std::size_t>(a.opponent) % others.size()];
                h.opponent =
                    Games::GameHistoryApiOuput::OpponentModel{p->avatar, p->displayName, p->id, p->level, a.theirs};
            }
            out.push_back(std::move(h));
        }
        return Ok(out);
    }

    // A friendly match asked of another player: refused while the two run an unfinished friendly match.
    LoopbackReply RequestFriendlyGame(Call& call) {
        auto body = call.Body<Wire::UserInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        // Asking oneself is answered like an unknown user.
        if (!world.FindPlayer(body->userId) || body->userId == call.player->id)
            return Refused(ApiResultCode::NotFound, "کاربر پیدا نشد");
        // Who started does not matter: both players need only be in the same unfinished friendly
        // match.
        for (const auto& m : world.state.matches)
            if (m.game.type == GameType::FriendlyMatch && !IsFinished(m.game) && SideOf(m.game, call.player->id) &&
                SideOf(m.game, body->userId))
                return Refused(ApiResultCode::FriendlyGameAlreadyExists, "رقابت تمام نشده داری");
        // A bot answers later; a player (not a bot) who takes requests from the asker gets
        // one to answer, on the game hub.
        AnswerLater(call.player->id, body->userId);
        const auto& asker = *call.player;
        const auto& asked = *world.FindPlayer(body->userId);
        // Looks in the asked player's list, not the asker's. Having added someone does not open
        // that player's friends-only setting.
        const bool friends = std::find(asked.friends.begin(), asked.friends.end(), asker.id) != asked.friends.end();
        const bool takes = asked.friendlyGameRequest == 0 || (asked.friendlyGameRequest == 1 && friends);
        auto& requests = world.state.friendlyRequests;
        // A request still waiting from the same asker is neither stored nor pushed a second time.
        const bool waiting = std::any_of(requests.begin(), requests.end(),
                                         [&](const auto& r) { return r.fromId == asker.id && r.toId == asked.id; });
        if (!asked.isBot && takes && !waiting) {
            requests.push_back({asker.id, asked.id});
            boost::json::object request{{"avatarPartIds", asker.avatar}, {"displayName", asker.displayName},
                                        {"id", asker.id}, {"level", asker.level}, {"score", asker.score}};
            world.Push(call.after, HubName::Game, "RequestFriendlyMatch", {request}, Audience::Player(asked.id));
            call.changed = true;
        }
        // The reply is the same whether or not the request was passed on, so an asker is not told
        // here that the other's setting kept him out. A bot that declines says so later with its
        // own push.
        return Ok();
    }

    // A bot asked for a friendly match answers a little later: it takes the match (the
    // asker plays first) unless its setting keeps the asker out, and tells the asker.
    void AnswerLater(std::int64_t askerId, std::int64_t botId) {
        // Called for whoever was asked; for a player who is no bot it does nothing, and the
        // request stored by the caller stands instead.
        const auto* bot = world.FindPlayer(botId);
        if (!bot || !bot->isBot) return;
        // Keeps ids, not pointers, and looks both players up again when the step runs, since the
        // world may change during the delay. The setting that counts is therefore the one at
        // answer time. The step returns true only where it added a match.
        world.Schedule(world.options.botDelay, [this, askerId, botId](auto, After& after) {
            const auto* asker = world.FindPlayer(askerId);
            const auto* bot = world.FindPlayer(botId);
            if (!asker || !bot) return false;
            const bool friends = std::find(bot->friends.begin(), bot->friends.end(), askerId) != bot->friends.end();
            if (bot->friendlyGameRequest == 2 || (bot->friendlyGameRequest == 1 && !friends)) {
                world.Push(after, HubName::Game, "RejectFriendlyMatch", {botId}, Audience::Player(askerId));
                return false;
            }
            // The check in RequestFriendlyGame can't see a match that is not made yet. With a
            // delay of 1500 ms, two requests 100 ms apart both pass it; the first step then makes
            // the match, and the second finds it and stops.
            for (const auto& m : world.state.matches)
                if (m.game.type == GameType::FriendlyMatch && !IsFinished(m.game) && SideOf(m.game, askerId) &&
                    SideOf(m.game, botId))
                    return false;
            const std::int64_t id = world.state.nextGameId++;
            // The asker names no duration, so the table's first row is used, or a day of 1440
            // minutes when the table is empty.
            const std::int32_t minutes =
                world.tables.turnDurations.empty() ? 1440 : world.tables.turnDurations.front().minutes;
            world.state.matches.push_back({LocalServer::NewMatch(id, AsMatchPlayer(*asker), AsMatchPlayer(*bot),
                                                    GameType::FriendlyMatch, minutes, world.Now(), world.tables),
                                           minutes, {}});
            world.Push(after, HubName::Game, "GameUpdated", {id}, Audience::Player(askerId));
            return true;
        });
    }

    LoopbackReply DeleteFinishedGames(Call& call) {
        // Running matches stay. A bot step still scheduled for an erased match finds nothing under
        // its id and ends.
        std::erase_if(world.state.matches,
                      [&](const auto& m) { return SideOf(m.game, call.player->id) && IsFinished(m.game); });
        call.changed = true;
        return Ok();
    }

    // ---- the world's own moves

    // After a change by the caller: a bot whose turn it now is plays soon.
    void AfterMove(Call& call, MatchState& m) {
        // The common end of SelectCategory and Answer, called once the rules accepted the move. A
        // move that ends the match credits the results here; one that passes the turn to a bot
        // books its reply.
        call.changed = true;
        if (IsFinished(m.game)) Reward(call.after, m.game);
        if (m.game.state != GameState::Playing || !m.game.turn) return;
        const auto& user = *m.game.turn == GameTurnType::FirstUser ? m.game.firstUser : m.game.secondUser;
        const auto* p = user ? world.FindPlayer(user->id) : nullptr;
        // When the caller still has the turn, this finds the caller, who is no bot, and nothing is
        // booked.
        if (p && p->isBot) {
            // The step takes the id because the match may be gone, or moved in memory, by the time
            // it runs.
            const std::int64_t id = m.game.id;
            world.Schedule(world.options.botDelay, [this, id](auto, After& after) { return BotTurn(id, after); });
        }
    }

    // The players of a match who are no bots: the ones its pushes concern.
    std::vector<std::int64_t> PeopleOf(const Game& g) {
        // A side with no user, or whose account no longer exists, is left out.
        std::vector<std::int64_t> out;
        for (const auto& user : {g.firstUser, g.secondUser}) {
            const auto* p = user ? world.FindPlayer(user->id) : nullptr;
            if (p && !p->isBot) out.push_back(p->id);
        }
        return out;
    }

    bool BotTurn(std::int64_t gameId, After& after) {
        auto* m = world.FindMatch(gameId);
        // The world may have moved on since the step was booked: the match can be deleted or over,
        // or the turn can be a person's again after an earlier step played it. Each of these ends
        // the step without a change.
        if (!m || !m->game.turn) return false;
        const GameTurnType side = *m->game.turn;
        const auto& user = side == GameTurnType::FirstUser ? m->game.firstUser : m->game.secondUser;
        const auto* bot = user ? world.FindPlayer(user->id) : nullptr;
        if (!bot || !bot->isBot) return false;
        if (!PlayWholeTurns(m->game, side, bot->botRightAnswers, world.Now(), world.tables)) return false;
        // Credited before the loop below, so a person's new figures are queued ahead of the news
        // that the match changed.
        if (IsFinished(m->game)) Reward(after, m->game);
        for (auto userId : PeopleOf(m->game))
            world.Push(after, HubName::Game, "GameUpdated", {gameId}, Audience::Player(userId));
        return true;
    }

    // Credits the results of a finished match to its players.
    void Reward(After& after, const Game& g) {
        auto credit = [&](const std::optional<Game::UserModel>& user, const std::optional<Game::UserGameResultModel>& result) {
            // Bots keep their coins, score and level however many matches they finish.
            auto* p = user ? world.FindPlayer(user->id) : nullptr;
            if (!p || p->isBot || !result) return;
            p->coins += result->coinsReward;
            p->score += result->receivedScore;
            p->experience += result->experienceReward;
            // Each level reached uses up its capacity and the rest carries over. With rows in
            // rising order one reward can climb several levels: at capacities 100 and 150, 260
            // experience passes both and leaves 10. Past the last row experience just adds up.
            for (const auto& row : world.tables.levels)
                if (row.level == p->level && p->experience >= row.capacity) {
                    p->experience -= row.capacity;
                    ++p->level;
                }
            // Totals after the credit, not the amounts gained.
            boost::json::object figures{{"coins", p->coins}, {"experience", p->experience}, {"level", p->level},
                                        {"score", p->score}};
            world.Push(after, HubName::Game, "UserUpdated", {figures}, Audience::Player(p->id));
        };
        credit(g.firstUser, g.firstUserGameResult);
        credit(g.secondUser, g.secondUserGameResult);
    }

    // Every turn whose time ran out on the server clock ends its match: the side on turn
    // loses, pays the time-out price, and the game hub tells each player.
    bool ExpireTurns(After& after) {
        bool changed = false;
        const DateTime now = world.Now();
        for (auto& m : world.state.matches) {
            auto& g = m.game;
            // A turn without a start date or a remaining time has no limit and is passed over.
            if (IsFinished(g) || !g.turn || !g.turnStartedDate || !g.remainingMinutes) continue;
            // Remaining minutes may be fractional. The limit is cut to whole seconds, so 1.51
            // minutes, 90.6 seconds, runs out at 90, and a turn exactly at its limit counts as
            // over.
            const auto length = std::chrono::duration<double, std::ratio<60>>(*g.remainingMinutes);
            if (now < *g.turnStartedDate + std::chrono::duration_cast<std::chrono::seconds>(length)) continue;
            // Copied before TimeUp works on the match, because the loop below still needs to know
            // who was on turn.
            const GameTurnType loser = *g.turn;
            TimeUp(g, loser, now);
            m.wireText.clear();
            changed = true;
            for (const auto side : {GameTurnType::FirstUser, GameTurnType::SecondUser}) {
                const auto& user = side == GameTurnType::FirstUser ? g.firstUser : g.secondUser;
                auto* p = user ? world.FindPlayer(user->id) : nullptr;
                if (!p || p->isBot) continue;
                // Ranked and friendly matches cost the loser alike, and the balance stops at zero:
                // with a price of 50, a player holding 30 coins ends with 0.
                if (side == loser)
                    p->coins = std::max(0, p->coins - world.tables.settings.reducingCoinsOnTimeFinished);
                const bool ranked = g.type == GameType::RankedMatch;
                // Joins two parts into one of four names, such as "FinishedRankedGameTimeForLoser"
                // or "FinishedFriendlyGameTimeForWinner".
                std::string target = std::string(ranked ? "FinishedRankedGameTime" : "FinishedFriendlyGameTime") +
                                     (side == loser ? "ForLoser" : "ForWinner");
                world.Push(after, HubName::Game, std::move(target), {g.id}, Audience::Player(p->id));
            }
        }
        return changed;
    }

    bool ClockTick(WorldCore::Clock::time_point, After& after) {
        // Booking the next tick here keeps the chain going whatever this one finds. The clock hook
        // calls ExpireTurns directly, so setting the server time does not start a second chain.
        world.Schedule(kClockTick, [this](auto now, After& later) { return ClockTick(now, later); });
        return ExpireTurns(after);
    }

    // A seeded match played up to the row's point: its rounds, turn and results.
    Game SeedMatch(const MatchRow& row, const PlayerState& main, const PlayerState& opponent, DateTime when) {
        const auto& tables = world.tables;
        // The row is told from the main player's view, while a match is stored by who started;
        // `me` and `them` below translate between the two.
        const auto& first = row.playerStarted ? main : opponent;
        const auto& second = row.playerStarted ? opponent : main;
        Game g = LocalServer::NewMatch(row.id, AsMatchPlayer(first), AsMatchPlayer(second), row.type, 60, when, tables);
        const GameTurnType me = row.playerStarted ? GameTurnType::FirstUser : GameTurnType::SecondUser;
        const GameTurnType them = Other(me);
        // Right answers per turn for each side, 2 for the main player unless the outcome asks for
        // something else.
        std::int32_t myRight = 2;
        std::int32_t theirRight = opponent.botRightAnswers;
        // Keeps the two counts apart in the wanted direction. A bot with 3 right answers is held
        // to 2 against the player's 3 in a won match, one with 0 is raised to 1 against his 0 in a
        // lost one, and a tie gives both the bot's count.
        switch (row.seed) {
            case MatchSeed::Won: myRight = 3, theirRight = std::min(theirRight, 2); break;
            case MatchSeed::Lost: myRight = 0, theirRight = std::max(theirRight, 1); break;
            case MatchSeed::Tied: myRight = theirRight; break;
            default: break;
        }
        // Tells whether play has come to the row's point. A finished match always has; won, lost
        // and tied rows have no earlier stop and so play to the end.
        auto reached = [&] {
            if (IsFinished(g)) return true;
            const auto& round = g.rounds->back();
            // Earlier rounds are played through whatever the row asks for; the stopping points
            // below are looked for from round index roundsPlayed on.
            if (round.index < row.roundsPlayed) return false;
            const auto& mine = me == GameTurnType::FirstUser ? round.firstUserTurn : round.secondUserTurn;
            switch (row.seed) {
                case MatchSeed::PlayerChooses: return g.turn == me && !round.selectedCategory;
                case MatchSeed::PlayerPlays:
                    // The category is chosen but the player has no step yet, so a test can open
                    // the first one.
                    return g.turn == me && round.selectedCategory && (!mine || !mine->steps || mine->steps->empty());
                // The player's half of this round is complete and the opponent has not played his.
                case MatchSeed::OpponentPlays: return g.turn == them && mine && mine->finished;
                case MatchSeed::PlayerTimeIsUp: return g.turn == me;
                default: return false;
            }
        };
        // The bound of 64 turns ends the loop for a row whose point is never met; the match is
        // then seeded as far as it got. Since reached() is true for a finished match, the body
        // reads g.turn only while one is running.
        for (int guard = 0; guard < 64 && !reached(); ++guard) {
            const GameTurnType side = *g.turn;
            PlayOneTurn(g, side, side == me ? myRight : theirRight, when, tables);
        }
        // Ended by hand, as playing turns does not run out a clock. ExpireTurns is not involved,
        // so the seeded loss costs the player no coins and pushes nothing.
        if (row.seed == MatchSeed::PlayerTimeIsUp && !IsFinished(g)) TimeUp(g, me, when);
        return g;
    }
};

}  // namespace

// The class is local to this file, so the world gets it through this function and knows it only as
// a WorldArea.
std::unique_ptr<WorldArea> MakeMatchArea(WorldCore& world) { return std::make_unique<MatchArea>(world); }

}  // namespace Palquin::Testing::LocalServer
