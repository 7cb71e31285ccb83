// The real-time competitions of the local world. Searching at a table finds bots for
// the other seats: the game hub says how many search and that the mini-game hub is
// needed; once the client is on that hub, each mini-game (trivia or three addends, as the
// tables say) is pushed, ends when the player answered (or its time ran out), and is
// followed by the leaderboard; the last leaderboard ends the match and the game hub
// pushes the player's result. Its bodies and replies are the server's own wire
// structs, below.
#include "support/LocalServer/WorldArea.h"

#include "Core/Json/JsonModel.h"

#include <boost/describe.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>
#include <map>

namespace Palquin::Testing::LocalServer {

namespace {

// ---- the wire of "RealtimeMiniGames/..."

// Named in PascalCase on the wire, as the server's document declares them.
struct ScoreClass {
    std::int32_t Rank = 0;
    std::int32_t Score = 0;
};
BOOST_DESCRIBE_STRUCT(ScoreClass, (), (Rank, Score))

struct GetTablesApiOutput {
    std::int32_t id = 0;
    std::int32_t inGamePlayerCount = 0;
    std::int32_t playerCount = 0;
    std::int32_t prizeCoins = 0;
    std::int32_t requiredCoins = 0;
    std::vector<ScoreClass> Scores;
    std::string title;
};
BOOST_DESCRIBE_STRUCT(GetTablesApiOutput, (),
                      (id, inGamePlayerCount, playerCount, prizeCoins, requiredCoins, Scores, title))

struct StartSearchingApiInput {
    std::int32_t tableId = 0;
};
BOOST_DESCRIBE_STRUCT(StartSearchingApiInput, (), (tableId))

struct StartSearchingApiOutput {
    std::int32_t inSearchPlayerCount = 0;
};
BOOST_DESCRIBE_STRUCT(StartSearchingApiOutput, (), (inSearchPlayerCount))

// A real-time match being played; kept in memory only, a restart ends it.
struct TableMatch {
    // A match starts in WaitingForHub, then goes back and forth between Playing and Leaderboard,
    // one round trip per mini-game. It ends from Playing after the last mini-game, or from
    // WaitingForHub when the client doesn't come in time.
    enum class Stage { WaitingForHub, Playing, Leaderboard };
    std::int64_t gameId = 0;
    std::int32_t tableId = 0;
    std::int64_t userId = 0;
    std::vector<std::int64_t> bots;
    Stage stage = Stage::WaitingForHub;
    // Number of the current mini-game from 0. It also picks the question and the kind, and an
    // answer must carry it to count.
    std::int32_t index = 0;
    // How many mini-game hub connections the player had when told to join; a greater number later
    // shows that a new one was made.
    std::size_t connectionsBefore = 0;
    bool found = false;  // the other seats are taken and the client was told to join
    // How many of the player's hub messages were handled already, so that the next tick starts
    // behind them.
    std::size_t invocationsSeen = 0;
    bool answered = false;
    // What it limits depends on the stage: the wait for the hub, the time to answer, or the time
    // the leaderboard is shown. The zero value means the wait for the hub hasn't been timed yet.
    WorldCore::Clock::time_point deadline{};
    // Read with operator[], so a user without a right answer gets an entry of 0 on first use.
    std::map<std::int64_t, std::int32_t> rightAnswers;  // by user id
};

// How often a running match is looked at. An answer is therefore noticed up to about this much
// later than it came.
constexpr std::chrono::milliseconds kTick{50};
constexpr std::chrono::seconds kHubWait{30};  // a client that never comes loses its match
constexpr std::int32_t kPointsPerRightAnswer = 10;

// Points into the tables and gives null for an unknown id, which callers have to test.
const RealtimeTableRow* FindTable(const WorldTables& tables, std::int32_t id) {
    for (const auto& row : tables.realtimeTables)
        if (row.id == id) return &row;
    return nullptr;
}

// The trivia record the mini-game reads from its message.
std::string TriviaJson(const QuestionRow& q) {
    // Returns text, not an object: the message carries it as a string in its gameJson member, so
    // the client parses it a second time. The right choice is sent along as a number.
    return boost::json::serialize(boost::json::object{{"correctAnswer", static_cast<int>(q.correct)},
                                                      {"choiceA", q.choices[0]},
                                                      {"choiceB", q.choices[1]},
                                                      {"choiceC", q.choices[2]},
                                                      {"choiceD", q.choices[3]},
                                                      {"question", q.question},
                                                      {"time", q.seconds}});
}

// Each match moves on by its own chain of timed calls: StartSearching sets off the first, and
// TableTick plans the next until the match is gone. The request handlers and the ticks share just
// the list of matches, and the game id is the key between them.
class RealtimeArea final : public Area<RealtimeArea> {
public:
    explicit RealtimeArea(WorldCore& world) : Area(world) {
        static constexpr Route kRoutes[] = {
            {"GET", "RealtimeMiniGames/GetTables", Access::SignedIn, &RealtimeArea::GetTables},
            {"POST", "RealtimeMiniGames/StartSearching", Access::SignedIn, &RealtimeArea::StartSearching},
            {"POST", "RealtimeMiniGames/StopSearching", Access::SignedIn, &RealtimeArea::StopSearching},
        };
        Serve(kRoutes);
    }

private:
    // Adding or removing a match can move the others in memory, so timed calls keep the game id
    // and look the match up again, never a pointer or reference.
    std::vector<TableMatch> tableMatches;

    LoopbackReply GetTables(Call&) {
        const auto& tables = world.tables;
        std::vector<GetTablesApiOutput> out;
        for (const auto& row : tables.realtimeTables) {
            GetTablesApiOutput t;
            t.id = row.id;
            t.title = row.title;
            t.playerCount = row.playerCount;
            t.prizeCoins = row.prizeCoins;
            t.requiredCoins = row.requiredCoins;
            // The table's scores are by place, best first, and the client gets them with ranks
            // from 1: the first entry becomes rank 1.
            for (std::size_t i = 0; i < tables.realtimeScoreByRank.size(); ++i)
                t.Scores.push_back({static_cast<std::int32_t>(i + 1), tables.realtimeScoreByRank[i]});
            out.push_back(std::move(t));
        }
        return Ok(out);
    }

    LoopbackReply StartSearching(Call& call) {
        const auto& tables = world.tables;
        auto& state = world.state;
        auto body = call.Body<StartSearchingApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        const auto* table = FindTable(tables, body->tableId);
        if (!table) return Refused(ApiResultCode::NotFound, "میز پیدا نشد");
        const std::int64_t userId = call.player->id;
        // One match per player at a time, whether still searching or already playing.
        if (std::any_of(tableMatches.begin(), tableMatches.end(), [&](const auto& m) { return m.userId == userId; }))
            return Refused(ApiResultCode::AlreadyExists, "در حال جست‌وجوی حریف هستی");
        // The payment comes after the other checks, so a request refused for a bad body, an
        // unknown table or a running match costs nothing.
        if (!WorldCore::Debit(*call.player, table->requiredCoins)) return Refused(ApiResultCode::InsufficientCoins, "سکه کافی نداری");
        // Set after the coins are taken; the refusals above leave it as it was.
        call.changed = true;
        TableMatch match;
        match.gameId = state.nextGameId++;
        match.tableId = table->id;
        match.userId = userId;
        for (const auto& p : state.players)
            if (p.isBot && static_cast<std::int32_t>(match.bots.size()) + 1 < table->playerCount)
                match.bots.push_back(p.id);
        tableMatches.push_back(match);
        const std::int64_t gameId = match.gameId;
        const std::int32_t seats = table->playerCount;
        // The seats fill up after the bot delay. Values are captured by copy because the match may
        // have moved or been removed by then.
        world.Schedule(world.options.botDelay, [this, gameId, seats, userId](auto, After& after) {
            for (auto& m : tableMatches)
                if (m.gameId == gameId) {
                    // Counted before the client is told to connect, so that a connection left from
                    // an earlier match isn't taken for the new one.
                    m.connectionsBefore = WorldCore::ConnectionsOf(world.miniGame, m.userId).size();
                    m.found = true;
                }
            world.Push(after, HubName::Game, "RealtimeMiniGameInSearchPlayerCountUpdated", {seats},
                       Audience::Player(userId));
            world.Push(after, HubName::Game, "RealtimeMiniGameHubConnectionNeeded", {gameId}, Audience::Player(userId));
            // Starts the chain of ticks for this match; from here on TableTick renews it by
            // itself.
            world.Schedule(kTick, [this, gameId](auto at, After& later) { return TableTick(gameId, at, later); });
            return false;
        });
        StartSearchingApiOutput out;
        // Just the player is searching at this moment. The full number of seats follows over the
        // game hub after the delay.
        out.inSearchPlayerCount = 1;
        return Ok(out);
    }

    LoopbackReply StopSearching(Call& call) {
        // Once the players are found the client stops its search as it joins the match: that stop
        // leaves the match alone (a client that never joins loses it after the hub wait).
        std::erase_if(tableMatches, [&](const auto& m) {
            return m.userId == call.player->id && m.stage == TableMatch::Stage::WaitingForHub && !m.found;
        });
        return Ok();
    }

    bool TableTick(std::int64_t gameId, WorldCore::Clock::time_point now, After& after);
};

// One step of a match. It looks at the stage, acts when something has come or the time is up, and
// plans the next tick. It returns true on one path alone, when the match has ended and the
// player's score, experience and coins were changed.
bool RealtimeArea::TableTick(std::int64_t gameId, WorldCore::Clock::time_point now, After& after) {
    auto it = std::find_if(tableMatches.begin(), tableMatches.end(), [&](const auto& m) { return m.gameId == gameId; });
    // The match was removed since the last tick, so no further tick is planned and the chain ends
    // here.
    if (it == tableMatches.end()) return false;
    // Valid until the match is erased. The two branches that erase it return at once, since the
    // lambdas below also use this reference.
    TableMatch& m = *it;
    const auto& tables = world.tables;
    // The player's own connections and what they sent: another player's app plays its own match.
    const auto connections = WorldCore::ConnectionsOf(world.miniGame, m.userId);
    // Joins the messages of all the player's connections into one list; invocationsSeen is a
    // position in it.
    auto invocationsOf = [&connections] {
        std::vector<Platform::SignalR::InvocationMessage> out;
        for (const auto& c : connections) out.insert(out.end(), c.invocations.begin(), c.invocations.end());
        return out;
    };
    auto again = [&] {
        world.Schedule(kTick, [this, gameId](auto at, After& later) { return TableTick(gameId, at, later); });
    };
    const auto& questions = tables.questions;

    auto startMiniGame = [&] {
        // Takes the next question with each mini-game and starts elsewhere for each match: with
        // 200 questions, game 501 takes number 101 at index 0 and 102 at index 1. The pool must
        // not be empty, even for other kinds of mini-game, since the question is picked before the
        // kind is known.
        const auto& q = questions[static_cast<std::size_t>(m.gameId + m.index) % questions.size()];
        const auto& kinds = tables.realtimeMiniGameTypes;
        // The kinds of the tables are gone through in turn and start over when used up: with two
        // kinds, index 2 gets the first again. With none listed, trivia is played.
        const auto kind = kinds.empty() ? Domain::Enums::MiniGameType::Trivia
                                        : kinds[static_cast<std::size_t>(m.index) % kinds.size()];
        const bool trivia = kind == Domain::Enums::MiniGameType::Trivia;
        m.stage = TableMatch::Stage::Playing;
        m.answered = false;
        // A trivia question brings its own time, other kinds get 20 seconds. Clearing the answered
        // flag and setting the deadline must go together, or the old values would end the new
        // mini-game at once.
        m.deadline = now + std::chrono::seconds(trivia ? q.seconds : 20);
        boost::json::object model{{"miniGameType", static_cast<int>(kind)},
                                  {"index", m.index},
                                  {"gameJson", trivia ? TriviaJson(q) : tables.threeAddendsJson}};
        world.Push(after, HubName::MiniGame, "NewMiniGame", {model}, Audience::Player(m.userId));
    };

    switch (m.stage) {
        case TableMatch::Stage::WaitingForHub: {
            std::size_t live = 0;
            // A connection counts when its handshake is done and it is still open, since a message
            // pushed earlier would find no one ready for it.
            for (const auto& c : connections) live += c.handshaken && c.open ? 1 : 0;
            if (connections.size() > m.connectionsBefore && live > 0) {
                // Whatever was sent before the first mini-game is skipped and can't count as an
                // answer to it.
                m.invocationsSeen = invocationsOf().size();
                m.deadline = {};
                startMiniGame();
            } else if (m.deadline == WorldCore::Clock::time_point{}) {
                // The first tick that finds no client sets the limit, and later ticks compare
                // against it. The wait thus runs from the first tick, not from the start of the
                // search.
                m.deadline = now + kHubWait;
            } else if (now >= m.deadline) {
                // The client didn't come in time, so the match goes without a result or a prize,
                // and returning here stops the ticks.
                tableMatches.erase(it);
                return false;
            }
            break;
        }
        case TableMatch::Stage::Playing: {
            const auto invocations = invocationsOf();
            for (std::size_t i = m.invocationsSeen; i < invocations.size(); ++i) {
                const auto& inv = invocations[i];
                const auto& args = inv.arguments;
                // An answer is the game id, the mini-game's index and whether it was right.
                // Messages of another name or form are passed over without a reply. The types are
                // tested first because the accessors below expect exactly these.
                if (inv.target != "Answer" || args.size() < 3 || !args[0].is_int64() || !args[1].is_int64() ||
                    !args[2].is_bool())
                    continue;
                // Drops answers for another match, late ones for an earlier mini-game, and a
                // second answer to the same one, so a mini-game gives the player one point at
                // most.
                if (args[0].as_int64() != m.gameId || args[1].as_int64() != m.index || m.answered) continue;
                m.answered = true;
                if (args[2].as_bool()) ++m.rightAnswers[m.userId];
                world.Push(after, HubName::MiniGame, "Answered", {}, Audience::Player(m.userId));
            }
            m.invocationsSeen = invocations.size();
            // Goes on as soon as the player has answered or the time is up; the bots have no time
            // of their own to wait for. The break leads to the next tick.
            if (!m.answered && now < m.deadline) break;
            for (auto botId : m.bots) {
                const auto* bot = world.FindPlayer(botId);
                // Bots follow a fixed pattern of three. A bot with 2 right answers gets index 0
                // and 1 right, 2 wrong, then 3 and 4 right again, so the results can be foretold.
                // With 0 it gets none right, with 3 or more all.
                if (bot && m.index % 3 < bot->botRightAnswers) ++m.rightAnswers[botId];
            }
            // The leaderboard: by points, the player first among equals.
            std::vector<std::int64_t> order{m.userId};
            order.insert(order.end(), m.bots.begin(), m.bots.end());
            // The player was put in front and the sort is stable, so a tie goes to the player: 2
            // right answers against a bot's 2 is still first place.
            std::stable_sort(order.begin(), order.end(),
                             [&](auto a, auto b) { return m.rightAnswers[a] > m.rightAnswers[b]; });
            boost::json::array users;
            for (auto id : order) {
                const auto* p = world.FindPlayer(id);
                // Left out of the list shown, but still in the order, from which the player's rank
                // is taken.
                if (!p) continue;
                users.push_back(boost::json::object{{"rightAnsweredCount", m.rightAnswers[id]},
                                                    {"totalRemainingTimeInSeconds", 0},
                                                    {"displayName", p->displayName},
                                                    {"avatar", p->avatar},
                                                    {"level", p->level},
                                                    {"userId", p->id},
                                                    {"points", kPointsPerRightAnswer * m.rightAnswers[id]}});
            }
            // The index counts from 0: with 3 mini-games per match, index 2 is the last one. If
            // the tables say 1 or less, the first is already the last.
            const bool last = m.index + 1 >= tables.miniGamesPerMatch;
            boost::json::object board{{"users", users},
                                      {"leaderboardTimeInSeconds",
                                       last ? 0.0 : std::chrono::duration<double>(world.options.leaderboardTime).count()},
                                      {"miniGamesFinished", last},
                                      {"totalminiGameCount", tables.miniGamesPerMatch}};
            // Left out after the last mini-game, when the board also says finished and has a
            // display time of 0.
            if (!last) board["nextminiGameIndex"] = m.index + 1;
            // Sent ahead of the leaderboard in both cases, when the time ran out and when an early
            // answer ended the mini-game.
            world.Push(after, HubName::MiniGame, "MiniGameTimeFinished", {}, Audience::Player(m.userId));
            world.Push(after, HubName::MiniGame, "LeaderboardUpdated", {board}, Audience::Player(m.userId));
            if (!last) {
                m.stage = TableMatch::Stage::Leaderboard;
                m.deadline = now + world.options.leaderboardTime;
                break;
            }
            // The match is over: the player's rank decides score and prize.
            const auto rank = static_cast<std::size_t>(std::find(order.begin(), order.end(), m.userId) - order.begin());
            const auto& scores = tables.realtimeScoreByRank;
            // Places beyond the list get its last score: with three scores listed, the fifth place
            // (rank 4) takes the third. An empty list gives 0.
            const std::int32_t score = scores.empty() ? 0 : scores[std::min(rank, scores.size() - 1)];
            const std::int32_t experience = 5 * m.rightAnswers[m.userId];
            const auto* table = FindTable(tables, m.tableId);
            // Winning needs the first place and a table that is still found, since the prize is
            // read from it.
            const bool wins = rank == 0 && table;
            const std::int32_t prize = wins ? table->prizeCoins : 0;  // none is sent when not won
            if (auto* p = world.FindPlayer(m.userId)) {
                // The total never falls below zero, even if a place costs points: 5 with a score
                // of -10 becomes 0. The message below still carries the -10.
                p->score = std::max(0, p->score + score);
                p->experience += experience;
                p->coins += prize;
            }
            // The third place is held by null unless there is a prize, so the client gets three
            // arguments in either case.
            boost::json::array result{score, experience, nullptr};
            if (wins) result[2] = prize;
            world.Push(after, HubName::Game, "RealtimeMiniGameFinished", result, Audience::Player(m.userId));
            // Last of all, since the lines above still read the match. The player may start a new
            // search from now on, and no further tick is planned.
            tableMatches.erase(it);
            return true;
        }
        case TableMatch::Stage::Leaderboard:
            if (now >= m.deadline) {
                // Raised before the start, because the question, the kind and the message are all
                // taken from the index.
                ++m.index;
                startMiniGame();
            }
            break;
    }
    // Reached from the branches that leave the switch with a break, so a match that goes on gets
    // exactly one new tick.
    again();
    return false;
}

}  // namespace

std::unique_ptr<WorldArea> MakeRealtimeArea(WorldCore& world) { return std::make_unique<RealtimeArea>(world); }

}  // namespace Palquin::Testing::LocalServer
