/*
 * Holds the whole running world of a local test server: its saved state, the lock around it, the
 * HTTP routes, the SignalR hubs and a timer thread. A request goes through a fault check, then the
 * lock and the token check, then its handler; state marked as changed is written to the file
 * before the lock is released, and collected pushes run after that. Work nobody asked for, such as
 * bot turns and turn time-outs, waits in a timeline that one thread runs under the same lock.
 * Construction loads or seeds the state, registers the routes and starts that thread last; Stop
 * must end it before the world is destroyed.
 */
#pragma once

// The inside of LocalWorld, shared by the files that serve its areas (LocalWorld.cpp,
// GroupArea.cpp, RealtimeArea.cpp): the state as the state file keeps it, the request
// being handled, reply helpers, and the world itself. Not for tests.

#include "support/LocalServer/LocalWorld.h"

#include "Core/Json/JsonCodec.h"
#include "Platform/Crypto/Crypto.h"
#include "WebApi/Models/Account/AccountModels.h"
#include "WebApi/Models/Client/ClientModels.h"
#include "WebApi/Models/Groups/GroupModels.h"
#include "WebApi/Models/Levels/LevelModels.h"
#include "WebApi/Models/Shops/ShopModels.h"
#include "WebApi/Models/Startup/StartupModels.h"

#include <boost/json.hpp>
#include <boost/url/parse_query.hpp>
#include <boost/url/pct_string_view.hpp>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <sstream>
#include <thread>

namespace Palquin::Testing::LocalServer {

struct SessionState {
    // Only digests are kept, so the state file holds nothing that signs anyone in.
    std::string accessTokenHash;
    // Measured on the world's clock, Now(), so moving the server time forward past this moment
    // makes the access token expire.
    DateTime accessExpires{};
    std::string refreshTokenHash;
    // The player signed in. One player may have several sessions at once, since OpenSession adds a
    // row without removing the earlier ones.
    std::int64_t userId = 0;
};

// An open request to sign in by code. It goes away when the right code arrives or when too many
// wrong ones did, so a loginId works for one sign-in.
struct LoginAttempt {
    std::int64_t loginId = 0;
    // The address as typed, which may also be an e-mail address; GetMobileLoginCode accepts both
    // and stores them here.
    std::string mobile;
    std::int32_t wrongCodes = 0;
};

struct MatchState {
    Game game;
    std::int32_t turnMinutes = 60;
};

struct GroupMemberState {
    std::int64_t userId = 0;
    Domain::Enums::GroupRole role = Domain::Enums::GroupRole::Member;
    std::int32_t donate = 0;
};

struct GroupState {
    std::int64_t id = 0;
    std::string title;
    std::int32_t badge = 0;
    std::string description;
    std::vector<GroupMemberState> members;
    std::vector<WebApi::Models::Groups::GroupEventApiOutput> events;  // oldest first
    std::int32_t nextReply = 0;
};

// A real-time match being played; kept in memory only, a restart ends it.
struct TableMatch {
    enum class Stage { WaitingForHub, Playing, Leaderboard };
    std::int64_t gameId = 0;
    std::int32_t tableId = 0;
    std::int64_t userId = 0;
    std::vector<std::int64_t> bots;
    Stage stage = Stage::WaitingForHub;
    std::int32_t index = 0;
    std::size_t connectionsBefore = 0;
    bool found = false;  // the other seats are taken and the client was told to join
    std::size_t invocationsSeen = 0;
    bool answered = false;
    // On the steady clock, so a change of the world's server time does not move it.
    std::chrono::steady_clock::time_point deadline{};
    std::map<std::int64_t, std::int32_t> rightAnswers;  // by user id
};

// One record game: a run of questions until a miss that is not continued, or Finish.
struct RecordRun {
    std::int64_t gameId = 0;
    std::int64_t userId = 0;
    std::optional<std::int32_t> categoryId;
    std::optional<std::int64_t> missionTaskId;  // the event task the run is played for
    std::int32_t step = 0;       // the current step; the steps before it were answered right
    bool opened = false;         // the current step's question was fetched
    bool missed = false;         // the current step was answered wrong or ran out
    std::int32_t continues = 0;  // times the run went on after a miss
    bool finished = false;
};

struct EventTaskCount {
    std::int64_t taskId = 0;
    std::int64_t count = 0;
};

// One player's way through one event.
struct EventProgress {
    std::int64_t userId = 0;
    std::int64_t eventId = 0;
    std::vector<std::int64_t> watchedVideos;
    bool prerequisiteCompleted = false;
    std::vector<EventTaskCount> tasks;
};

// Everything the state file keeps. The id counters are saved with the rows, so ids given out after
// a restart go on from where they stopped and do not collide with stored ones.
struct WorldState {
    std::int64_t nextUserId = 5001;
    std::int64_t nextGameId = 9001;
    std::int64_t nextLoginId = 1;
    std::vector<PlayerState> players;
    std::vector<SessionState> sessions;
    std::vector<LoginAttempt> logins;
    std::vector<MatchState> matches;
    std::int64_t nextEventId = 1;
    std::vector<GroupState> groups;
    std::vector<RecordRun> recordRuns;
    // Seed sets this to 24 hours before the world was made, so events have already been running
    // for a day in a fresh world.
    DateTime eventsStart{};  // events run from here for their days
    std::vector<EventProgress> eventProgress;
};

// These descriptions give the JSON codec the members to read and write. A new field must be added
// to its struct's list as well, or it is lost at the next restart. TableMatch has no description
// because it is not stored.
BOOST_DESCRIBE_STRUCT(PlayerRow, (),
                      (id, displayName, avatar, level, experience, score, coins, isBot, botRightAnswers, mobile,
                       recordBest))
BOOST_DESCRIBE_STRUCT(PlayerState, (PlayerRow),
                      (isGuest, deviceId, tutorialCompleted, notificationEnabled, notificationToken, inboxUnseen,
                       dailyRewardDay, unlimitedTurnBasedGameUntilDate, renameAbilityCount, friends))
BOOST_DESCRIBE_STRUCT(SessionState, (), (accessTokenHash, accessExpires, refreshTokenHash, userId))
BOOST_DESCRIBE_STRUCT(LoginAttempt, (), (loginId, mobile, wrongCodes))
BOOST_DESCRIBE_STRUCT(MatchState, (), (game, turnMinutes))
BOOST_DESCRIBE_STRUCT(GroupMemberState, (), (userId, role, donate))
BOOST_DESCRIBE_STRUCT(GroupState, (), (id, title, badge, description, members, events, nextReply))
BOOST_DESCRIBE_STRUCT(RecordRun, (),
                      (gameId, userId, categoryId, missionTaskId, step, opened, missed, continues, finished))
BOOST_DESCRIBE_STRUCT(EventTaskCount, (), (taskId, count))
BOOST_DESCRIBE_STRUCT(EventProgress, (), (userId, eventId, watchedVideos, prerequisiteCompleted, tasks))
BOOST_DESCRIBE_STRUCT(WorldState, (),
                      (nextUserId, nextGameId, nextLoginId, players, sessions, logins, matches, nextEventId, groups,
                       recordRuns, eventsStart, eventProgress))

namespace Detail {

namespace Games = WebApi::Models::Games;
using WebApi::Models::Nested;
namespace Startup = WebApi::Models::Startup;
namespace Client = WebApi::Models::Client;
using Domain::Enums::GameState;
using Domain::Enums::GameType;

// A wrong code this many times ends the login attempt, so a short code cannot be guessed.
inline constexpr std::int32_t kSeededTurnMinutes = 24 * 60;
// Also the longest a turn normally stays open past its end, as ExpireTurns runs once per tick.
inline constexpr std::chrono::milliseconds kClockTick{1000};  // how often turn time-outs are looked for
inline constexpr std::int32_t kExtraTimeSeconds = 20;  // a question's timer after extra time is bought
// The count is compared after it is raised, so the fifth wrong code removes the attempt. That
// reply still says the code is wrong; a sixth try finds no attempt at all.
inline constexpr std::int32_t kWrongCodesAllowed = 5;

// Success without data: result code 0 and a JSON null as the payload.
inline LoopbackReply Ok() { return LoopbackReply::Envelope(0, "", "null"); }

// Success with data: the model is written as JSON into the payload of the same envelope. The text
// is made at once, so the reply does not depend on the model staying alive or unchanged.
template <typename T>
LoopbackReply Ok(const T& model) {
    return LoopbackReply::Envelope(0, "", Core::Json::Write(model));
}

// A refusal by the game's rules travels as HTTP 200 with a nonzero code in the envelope. Another
// status is passed where the HTTP layer itself must show the failure, such as 401 for a bad token.
inline LoopbackReply Refused(const Refusal& refusal, int status = 200) {
    return LoopbackReply::Envelope(static_cast<int>(refusal.code), refusal.message, "null", status);
}

inline LoopbackReply Refused(ApiResultCode code, std::string message, int status = 200) {
    return Refused(Refusal{code, std::move(message)}, status);
}

// For a body or parameter that cannot be read: GeneralError with HTTP 400, unlike the rule
// refusals above, which keep 200.
inline LoopbackReply BadRequest(std::string message) { return Refused(ApiResultCode::GeneralError, std::move(message), 400); }

// SHA-256 as hex, 64 characters. The same token gives the same digest, which lets Authenticate and
// RefreshTokens find a session by comparing digests without the token itself being stored.
inline std::string Digest(std::string_view token) { return Platform::Crypto::ToHex(Platform::Crypto::Sha256(token)); }

// 24 random bytes as hex, so a token has 48 characters.
inline std::string NewToken() { return Platform::Crypto::ToHex(Platform::Crypto::RandomBytes(24)); }

inline MatchPlayer AsMatchPlayer(const PlayerState& p) { return {p.id, p.displayName, p.avatar, p.level}; }

// With SignedIn, Handle turns the request away before the handler unless a player was found, so
// such a handler may use call.player without a null check.
enum class Access { Anyone, SignedIn };

// One request being handled, under the world's lock.
struct Call {
    const LoopbackRequest& request;
    // Null on routes open to Anyone. It points into state.players, so it goes stale if a player is
    // added during the call; the handlers that use NewPlayer are on Anyone routes and do not hold
    // it.
    PlayerState* player = nullptr;
    bool changed = false;                      // the state file is written after the reply is made
    // Filled under the lock and run after it is released. An action must therefore capture ids or
    // finished values, not references into the state, which may have changed by then.
    std::vector<std::function<void()>> after;  // pushes and bot turns, run outside the lock

    // Reads the request body as T. Malformed JSON and a body that does not fit T both give an
    // empty result, so handlers have one check to make before answering BadRequest.
    template <typename T>
    std::optional<T> Body() const {
        try {
            return Core::Json::Read<T>(request.body);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // Gives the first parameter of that name that has a value. The text comes back still
    // percent-encoded, as it stood in the query; a caller that needs plain text decodes it, as
    // GetGuestAccounts does.
    std::optional<std::string> Query(std::string_view key) const {
        auto parsed = boost::urls::parse_query(request.query);
        if (!parsed) return std::nullopt;
        for (const auto& param : *parsed)
            if (param.key == key && param.has_value) return std::string(param.value);
        return std::nullopt;
    }

    // Accepts the parameter when the whole text is a number that fits. "12" gives 12; "12ab" stops
    // after two of four characters and gives nothing, as do an empty text and a number too large
    // for 64 bits.
    std::optional<std::int64_t> QueryInt(std::string_view key) const {
        auto text = Query(key);
        if (!text || text->empty()) return std::nullopt;
        try {
            std::size_t used = 0;
            auto value = std::stoll(*text, &used);
            // std::stoll stops quietly at the first character it cannot use, so the count of
            // characters read is the check for trailing text.
            if (used != text->size()) return std::nullopt;
            return value;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
};

using Handler = std::function<LoopbackReply(Call&)>;

}  // namespace Detail
using namespace Detail;

// The order of the members matters: options must exist before the server takes its port from it,
// and the server before the hubs that hold on to it. Outside construction, state is touched under
// the mutex, and hub pushes are left until it is released.
struct LocalWorld::Impl {
    WorldTables tables;
    LocalWorldOptions options;

    // Not recursive: handlers and timeline steps already run under it, so they must not call
    // functions that lock it themselves, such as TakeFault, SetFault or SetServerTime.
    mutable std::mutex mutex;  // guards state, faults and the bot queue
    WorldState state;
    std::map<std::string, RouteFault> faults;
    // Turn-based steps whose "answer again" help was bought: (match, player, step). Not stored.
    std::set<std::tuple<std::int64_t, std::int64_t, std::int32_t>> answerAgain;
    // Private chat messages and blocks (blocker, blocked), oldest first. Not stored.
    std::vector<WebApi::Models::Account::ChatApiOutput> privateChats;
    std::set<std::pair<std::int64_t, std::int64_t>> blocks;
    // Added to the system clock by Now(). Atomic because SetServerTime writes it before taking the
    // lock, while other threads may be reading the time.
    std::atomic<std::int64_t> clockOffsetTicks{0};

    // Work the world does on its own (bots, scripted matches), due at a time. A step runs
    // under the lock, adds what must happen outside it (pushes) to `after`, and answers
    // whether it changed the state.
    using Step = std::function<bool(std::vector<std::function<void()>>& after)>;
    // Signalled when a step is added, so that the loop looks again for the earliest one, and when
    // the world stops.
    std::condition_variable timelineWake;
    // Kept unsorted; TimelineLoop searches for the earliest entry on each pass. The times are on
    // the steady clock, so changing the server time does not shift waiting work.
    std::vector<std::pair<std::chrono::steady_clock::time_point, Step>> timeline;
    bool stopping = false;
    std::thread timelineThread;
    std::once_flag stopped;

    LoopbackServer server;
    LoopbackHub game{server, "/signalr/game"};
    LoopbackHub group{server, "/signalr/group"};
    LoopbackHub miniGame{server, "/signalr/realtimeMiniGame"};

    // The state is filled and the routes are registered before the timeline thread starts, so no
    // step can run on a half-built world. An unreadable state file throws out of here before there
    // is a thread to join.
    Impl(WorldTables t, LocalWorldOptions o) : tables(std::move(t)), options(std::move(o)), server(options.port) {
        // Seeding happens when there is no state file to load. A file that exists but cannot be
        // understood throws instead, so it is not replaced by a fresh world.
        if (!Load()) Seed();
        RegisterRoutes();
        {
            std::lock_guard lock(mutex);
            // Starts the chain of clock ticks; after this each tick schedules the next one.
            Schedule(kClockTick, [this](auto& after) { return ClockTick(after); });
        }
        timelineThread = std::thread([this] { TimelineLoop(); });
    }

    // ---- clock

    DateTime Now() const {
        // Real time plus the offset set by SetServerTime. Everything that compares or stores world
        // dates must use this and not the system clock, or it would disagree with the time the
        // client was told.
        return DateTime::FromSystemTime(std::chrono::system_clock::now()).AddTicks(clockOffsetTicks.load());
    }

    // ---- state and its file

    bool Load() {
        // False means that no path was given or no file is there yet, and tells the constructor to
        // seed.
        if (!options.statePath || !std::filesystem::exists(*options.statePath)) return false;
        std::ifstream in(*options.statePath, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in && !in.eof()) throw WorldStateError("cannot read the state file " + options.statePath->string());
        try {
            // Read into a separate value first, so state is replaced only once the whole file has
            // been understood.
            auto read = Core::Json::Read<WorldState>(text.str());
            if (!read) throw WorldStateError("the state file " + options.statePath->string() + " is empty");
            state = std::move(*read);
        } catch (const Core::Json::JsonError& e) {
            throw WorldStateError("the state file " + options.statePath->string() + " is not a world: " + e.what());
        }
        return true;
    }

    // Caller holds the lock.
    void Save() {
        if (!options.statePath) return;
        const auto& path = *options.statePath;
        auto temporary = path;
        temporary += ".tmp";
        {
            // This block closes the stream before the rename below; renaming a file that is still
            // open fails on some platforms.
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << Core::Json::Write(state);
            // Flushed before the check because a full disk may show up only when the buffered text
            // is really written.
            out.flush();
            if (!out) {
                std::fprintf(stderr, "palquin-local-server: cannot write %s\n", temporary.string().c_str());
                return;
            }
        }
        std::error_code error;
        std::filesystem::rename(temporary, path, error);
        if (error)
            std::fprintf(stderr, "palquin-local-server: cannot replace %s: %s\n", path.string().c_str(),
                         error.message().c_str());
    }

    // Builds the first state from the tables. Players come first, because groups and matches refer
    // to them and because the pointers taken below would go stale if the players vector grew.
    void Seed() {
        for (const auto& row : tables.players) {
            PlayerState p;
            // Copies the table's part of the player; the fields that only PlayerState has keep
            // their defaults unless they are set below.
            static_cast<PlayerRow&>(p) = row;
            if (!row.isBot) {
                p.inboxUnseen = static_cast<std::int32_t>(tables.inbox.size());
                p.dailyRewardDay = tables.dailyRewardDay;
                p.tutorialCompleted = tables.seededTutorialCompleted;
            }
            state.players.push_back(std::move(p));
        }
        const auto* main = FindPlayer(MainPlayerId());
        // With nothing but bots in the tables there is nobody to own matches, so groups, matches
        // and the events' start are left unset.
        if (!main) return;
        const DateTime started = Now() - std::chrono::hours(6);
        state.eventsStart = Now() - std::chrono::hours(24);
        SeedGroups(started);
        for (const auto& row : tables.matches) {
            const auto* opponent = FindPlayer(row.opponentId);
            // A row that names an unknown opponent is skipped and the other matches are still
            // made.
            if (!opponent) continue;
            Game g = SeedMatch(row, *main, *opponent, started);
            // A seeded turn began an hour ago and has the rest of a day.
            if (!IsFinished(g)) {
                // The client can work out the time left from these two: 1440 minutes from a start
                // one hour ago leaves 23 hours.
                g.turnStartedDate = Now() - std::chrono::hours(1);
                g.remainingMinutes = static_cast<float>(kSeededTurnMinutes);
            }
            state.matches.push_back({std::move(g), kSeededTurnMinutes});
        }
    }

    // Makes a match and plays it forward with the ordinary turn rules until it stands as the row
    // asks, so a seeded match has the same rounds, steps and results as a played one.
    Game SeedMatch(const MatchRow& row, const PlayerState& main, const PlayerState& opponent, DateTime when) {
        const auto& first = row.playerStarted ? main : opponent;
        const auto& second = row.playerStarted ? opponent : main;
        Game g = NewMatch(row.id, AsMatchPlayer(first), AsMatchPlayer(second), row.type, 60, when, tables);
        const GameTurnType me = row.playerStarted ? GameTurnType::FirstUser : GameTurnType::SecondUser;
        const GameTurnType them = Other(me);
        // Right answers per turn for each side. They are chosen so that the wanted result follows
        // from play: for Won the player gets 3 and the opponent at most 2, for Lost the player
        // gets 0 and the opponent at least 1, and for Tied both get the opponent's number.
        std::int32_t myRight = 2;
        std::int32_t theirRight = opponent.botRightAnswers;
        switch (row.seed) {
            case MatchSeed::Won: myRight = 3, theirRight = std::min(theirRight, 2); break;
            case MatchSeed::Lost: myRight = 0, theirRight = std::max(theirRight, 1); break;
            case MatchSeed::Tied: myRight = theirRight; break;
            default: break;
        }
        // Tells when to stop playing. A finished match ends it in any case; otherwise the last
        // round must have reached roundsPlayed and the turn must stand as the seed describes. Won,
        // Lost and Tied fall to the default and play on to the end.
        auto reached = [&] {
            if (IsFinished(g)) return true;
            const auto& round = g.rounds->back();
            if (round.index < row.roundsPlayed) return false;
            const auto& mine = me == GameTurnType::FirstUser ? round.firstUserTurn : round.secondUserTurn;
            switch (row.seed) {
                case MatchSeed::PlayerChooses: return g.turn == me && !round.selectedCategory;
                case MatchSeed::PlayerPlays:
                    // The player's turn with a category chosen but no step begun, so the first
                    // question is still to be fetched.
                    return g.turn == me && round.selectedCategory && (!mine || !mine->steps || mine->steps->empty());
                case MatchSeed::OpponentPlays: return g.turn == them && mine && mine->finished;
                case MatchSeed::PlayerTimeIsUp: return g.turn == me;
                default: return false;
            }
        };
        // The cap of 64 turns ends the loop even when the wanted position never comes up, for
        // example when the match has fewer rounds than the row asks for.
        for (int guard = 0; guard < 64 && !reached(); ++guard) {
            const GameTurnType side = *g.turn;
            PlayOneTurn(g, side, side == me ? myRight : theirRight, when, tables);
        }
        // The loop stopped on the player's turn, so running out of time here makes the player the
        // losing side.
        if (row.seed == MatchSeed::PlayerTimeIsUp && !IsFinished(g)) TimeUp(g, me, when);
        return g;
    }

    // The first row that is not a bot is the player the seeded world is built around; 0 means
    // there is none.
    std::int64_t MainPlayerId() const {
        for (const auto& row : tables.players)
            if (!row.isBot) return row.id;
        return 0;
    }

    // Null when there is no such player. The pointer is into a vector, so use it before anything
    // adds a player.
    PlayerState* FindPlayer(std::int64_t id) {
        for (auto& p : state.players)
            if (p.id == id) return &p;
        return nullptr;
    }

    // Null when there is no such match. Adding or deleting matches moves the rows, so work that
    // runs later keeps the id and looks the match up again, as BotTurn does.
    MatchState* FindMatch(std::int64_t id) {
        for (auto& m : state.matches)
            if (m.game.id == id) return &m;
        return nullptr;
    }

    // ---- faults

    std::optional<RouteFault> TakeFault(const std::string& path) {
        std::lock_guard lock(mutex);
        auto it = faults.find(path);
        if (it == faults.end()) return std::nullopt;
        RouteFault fault = it->second;
        // With times at 2 the first request leaves 1 and the second removes the entry. A fault
        // that starts at 0 is not counted down and stays until ClearFaults.
        if (it->second.times > 0 && --it->second.times == 0) faults.erase(it);
        return fault;
    }

    // A result code wins over a bare status and uses the status, or 200, for its envelope. Without
    // a result code the status must be set; Api checks that one of the two is there before
    // calling.
    static LoopbackReply FaultReply(const RouteFault& fault) {
        if (fault.resultCode)
            return LoopbackReply::Envelope(*fault.resultCode, fault.message, "null", fault.status.value_or(200));
        return LoopbackReply::Status(*fault.status);
    }

    // ---- the Web API

    void Api(const char* method, const std::string& path, Access access, Handler handler) {
        // The fault is looked up by the short path, such as "Startup/GetGameData", without the
        // "/api/v" prefix and version. Tests must name the route in the same form.
        server.Route(method, "/api/v" + options.apiVersion + "/" + path,
                     [this, path, access, handler = std::move(handler)](const LoopbackRequest& request) {
                         auto fault = TakeFault(path);
                         // Closes the connection without running the handler, so the world's state
                         // is untouched and any delay in the fault is ignored.
                         if (fault && fault->drop) return LoopbackReply::Close();
                         // A fault with a status or result code stands in for the handler, which
                         // then does not run. A fault with just a delay lets the request be
                         // handled normally and holds back the finished reply.
                         LoopbackReply reply = fault && (fault->status || fault->resultCode)
                                                   ? FaultReply(*fault)
                                                   : Handle(request, access, handler);
                         if (fault && fault->delay.count() > 0) reply.delay = fault->delay;
                         return reply;
                     });
    }

    LoopbackReply Handle(const LoopbackRequest& request, Access access, const Handler& handler) {
        // Lives outside the locked block because its list of actions is still needed after the
        // lock is gone.
        Call call{request, nullptr, false, {}};
        LoopbackReply reply;
        {
            std::lock_guard lock(mutex);
            if (access == Access::SignedIn) {
                call.player = Authenticate(request);
                if (!call.player)
                    return Refused(ApiResultCode::InvalidToken, "توکن معتبر نیست", 401);
            }
            // Runs under the lock for its whole length, so a handler sees and changes the world as
            // one step and needs no locking of its own.
            reply = handler(call);
            // Saved while still locked, so the file holds the state just as this handler left it
            // and two writers cannot share the temporary file.
            if (call.changed) Save();
        }
        // Pushes come after the save and outside the lock, so a slow hub does not hold up other
        // requests.
        for (auto& action : call.after) action();
        return reply;
    }

    // Finds the player behind a "Bearer" token, or null when the header is missing, the token is
    // unknown or expired, or the player no longer exists. Caller holds the lock.
    PlayerState* Authenticate(const LoopbackRequest& request) {
        auto header = request.Header("Authorization");
        constexpr std::string_view prefix = "Bearer ";
        if (!header || !header->starts_with(prefix)) return nullptr;
        const std::string token = header->substr(prefix.size());
        if (token.empty()) return nullptr;
        const DateTime now = Now();
        for (const auto& s : state.sessions)
            if (s.accessTokenHash == Digest(token)) return s.accessExpires > now ? FindPlayer(s.userId) : nullptr;
        return nullptr;
    }

    // Creates a session and returns its two tokens. This is the one moment they exist in plain
    // form, as the state keeps their digests. The caller must mark the call as changed, or the
    // session is lost on a restart.
    Client::LoginApiOutput OpenSession(std::int64_t userId) {
        SessionState s;
        s.userId = userId;
        const std::string access = NewToken();
        const std::string refresh = NewToken();
        s.accessTokenHash = Digest(access);
        s.refreshTokenHash = Digest(refresh);
        s.accessExpires = Now() + options.tokenLifetime;
        state.sessions.push_back(s);
        Client::LoginApiOutput out;
        out.accessToken = access;
        out.refreshToken = refresh;
        out.expire = static_cast<std::int32_t>(options.tokenLifetime.count());
        return out;
    }

    // Takes the whole price or nothing. A player with exactly the price may pay: 50 coins less 50
    // leaves 0, while 49 is refused and stays 49.
    static bool Debit(PlayerState& player, std::int32_t price) {
        if (player.coins < price) return false;
        player.coins -= price;
        return true;
    }

    // Each area adds its own routes. A new area needs its call here, or its paths are unknown to
    // the server.
    void RegisterRoutes() {
        RegisterGroups();
        RegisterRealtime();
        RegisterRecordGames();
        RegisterEvents();
        RegisterAccountExtras();
        RegisterLeagues();
        RegisterStartup();
        RegisterSignIn();
        RegisterMatches();
        RegisterControl();
    }

    void RegisterStartup() {
        Api("GET", "Startup/GetStartupData", Access::Anyone, [this](Call&) {
            Startup::StartupDataApiOutput out;
            out.minVersion = tables.minVersion;
            out.targetVersion = tables.targetVersion;
            out.serverTime = Now();
            out.updateLink = tables.updateLink;
            out.updateMessage = tables.updateMessage;
            return Ok(out);
        });
        Api("GET", "Startup/GetServerTime", Access::Anyone, [this](Call&) {
            Startup::ServerTimeApiOutput out;
            out.time = Now();
            return Ok(out);
        });
        Api("GET", "Startup/GetGameData", Access::SignedIn, [this](Call& call) { return Ok(GameData(*call.player)); });
        Api("GET", "Startup/GetAllLevels", Access::SignedIn, [this](Call&) {
            std::vector<WebApi::Models::Levels::LevelApiModel> out;
            for (const auto& row : tables.levels) out.push_back({row.capacity, row.level});
            return Ok(out);
        });
        Api("GET", "Shops/GetAll", Access::SignedIn, [this](Call&) { return Ok(tables.shop); });
        Api("POST", "Startup/SetNotificationToken", Access::SignedIn, [](Call& call) {
            auto body = call.Body<Client::NotificationTokenApiInput>();
            if (!body) return BadRequest("بدنه نامعتبر");
            // A body without a token clears the stored one.
            call.player->notificationToken = body->token.value_or("");
            // Without this flag the value would live in memory until some other change happened to
            // write the file.
            call.changed = true;
            return Ok();
        });
        Api("POST", "Settings/SetGameTurnNotificationStatus", Access::SignedIn, [](Call& call) {
            auto body = call.Body<Client::NotificationApiInput>();
            if (!body) return BadRequest("بدنه نامعتبر");
            call.player->notificationEnabled = body->enabled;
            call.changed = true;
            return Ok();
        });
        Api("POST", "Clients/Log", Access::SignedIn, [](Call& call) {
            auto body = call.Body<Client::LogErrorApiInput>();
            if (!body) return BadRequest("بدنه نامعتبر");
            std::fprintf(stderr, "palquin-local-server: client error %s: %s\n", body->type.value_or("").c_str(),
                         body->message.value_or("").c_str());
            return Ok();
        });
        Api("POST", "Accounts/CompleteTutorial", Access::SignedIn, [this](Call& call) {
            // The reward is paid on the first call alone; a repeated call still answers Ok, so a
            // client may send it again without gaining coins.
            if (!call.player->tutorialCompleted) {
                call.player->tutorialCompleted = true;
                call.player->coins += tables.settings.completingTutorialCoinsReward;
                call.changed = true;
            }
            return Ok();
        });
    }

    // Gathers what the client loads after signing in: the account, the player's matches and the
    // tables. It reads the state without changing it, and the caller holds the lock.
    Startup::GameDataApiOutput GameData(const PlayerState& p) {
        Startup::GameData::AccountDetailsApiModel a;
        a.avatar = p.avatar;
        a.chatEnabled = true;
        a.coins = p.coins;
        a.displayName = p.displayName;
        a.experience = p.experience;
        a.friendIds = p.friends;
        a.id = p.id;
        a.inboxUnseenMessageCount = p.inboxUnseen;
        a.dailyRewardDay = p.dailyRewardDay;
        a.unlimitedTurnBasedGameUntilDate = p.unlimitedTurnBasedGameUntilDate;
        // GroupOf gives null for a player without a group, and groupId then stays unset.
        if (auto* group = GroupOf(p.id)) a.groupId = group->id;
        a.inventoryAvatars = p.avatar;
        a.isGuest = p.isGuest;
        a.lastReceivedEnergyDate = Now();
        a.level = p.level;
        a.mobile = p.mobile;
        a.notificationEnabled = p.notificationEnabled;
        a.notificationToken = p.notificationToken;
        a.score = p.score;
        a.renameAbilityCount = p.renameAbilityCount;
        a.stickerPacks.emplace();
        a.tutorialCompleted = p.tutorialCompleted;
        // True once one of the player's matches is no longer in play, whatever its result.
        bool played = false;
        Startup::GameDataApiOutput out;
        // The lists are created even when nothing goes into them, so the client gets an empty list
        // and not a null.
        out.games.emplace();
        for (const auto& m : state.matches) {
            if (!SideOf(m.game, p.id)) continue;
            out.games->push_back(m.game);
            played = played || m.game.state != GameState::Playing;
        }
        // The tutorial's chain starts with a first match.
        a.firstGamePlayed = played || p.tutorialCompleted;
        out.accountDetails = std::move(a);
        out.allowedCategoriesToSubmitQuestions.emplace();
        for (const auto& c : tables.categories) out.allowedCategoriesToSubmitQuestions->push_back({c.id, c.title, c.uniqueName});
        out.dailyRewards.emplace();
        // Days count from 1 while the table counts from 0, so the first amount belongs to day 1.
        for (std::size_t i = 0; i < tables.dailyRewardCoins.size(); ++i)
            out.dailyRewards->push_back({tables.dailyRewardCoins[i], static_cast<std::int32_t>(i + 1)});
        out.unseenMessages.emplace();
        out.levelsModifiedDate = DateTime::FromParts(2024, 1, 1, 0, 0, 0, 0, Core::Utils::DateTimeKind::Utc);
        out.settings = tables.settings;
        out.unSeenReportCount.emplace();
        return out;
    }

    // A new account with the starting figures of the tables' first row.
    PlayerState& NewPlayer(const std::string& namePrefix) {
        PlayerState p;
        // The counter moves on with each account, so the number is not given out again. It also
        // ends the display name, which makes the generated names differ.
        p.id = state.nextUserId++;
        p.displayName = namePrefix + std::to_string(p.id);
        p.avatar = "1,11,21";
        p.coins = tables.newPlayerCoins;
        state.players.push_back(std::move(p));
        // The reference is into the vector and is good until the next player is added. Callers
        // fill in the rest, such as isGuest or mobile, through it.
        return state.players.back();
    }

    void RegisterSignIn() {
        Api("POST", "Accounts/Create", Access::Anyone, [this](Call& call) {
            auto body = call.Body<WebApi::Models::Account::CreateApiInput>();
            if (!body || !body->encryptedDeviceId || body->encryptedDeviceId->empty())
                return Refused(ApiResultCode::InvalidEncryptedDeviceId, "شناسه دستگاه نامعتبر");
            auto& p = NewPlayer("مهمان ");
            p.isGuest = true;
            // LoginAsGuest compares with this value, so the client must send the same enciphered
            // id again. Creating the account does not sign it in.
            p.deviceId = *body->encryptedDeviceId;
            call.changed = true;
            WebApi::Models::Account::CreateApiOutput out;
            out.userId = p.id;
            return Ok(out);
        });
        // A guest account is signed in to only from the device it was made on.
        Api("POST", "Auth/LoginAsGuest", Access::Anyone, [this](Call& call) {
            auto body = call.Body<Client::LoginByUserIdApiInput>();
            if (!body) return BadRequest("بدنه نامعتبر");
            auto* p = FindPlayer(body->userId);
            if (!p || p->isBot || !p->isGuest || p->deviceId != body->encryptedDeviceId.value_or(""))
                return Refused(ApiResultCode::InvalidUser, "کاربر نامعتبر");
            call.changed = true;
            return Ok(OpenSession(p->id));
        });
        // The guest accounts made on the device that asks, oldest first.
        Api("GET", "Accounts/GetGuestAccounts", Access::Anyone, [this](Call& call) {
            // Query leaves percent-encoding in place, so the id is decoded here. Text that is not
            // valid percent-encoding is used as it came.
            const std::string raw = call.Query("deviceId").value_or("");
            const auto pct = boost::urls::make_pct_string_view(raw);
            const std::string plain = pct ? pct->decode() : raw;
            // Accounts store the enciphered id while this request carries the plain one, so it is
            // enciphered before comparing. Without an encipher function the result is empty and
            // the list below stays empty, rather than matching accounts that have no device id.
            const std::string deviceId =
                options.encipherDeviceId && !plain.empty() ? options.encipherDeviceId(plain) : std::string();
            std::vector<Client::AccountsByDeviceIdApiOutput> out;
            for (const auto& p : state.players)
                if (!p.isBot && p.isGuest && !deviceId.empty() && p.deviceId == deviceId)
                    out.push_back({p.avatar, p.displayName, p.level, p.score, p.id});
            return Ok(out);
        });
        Api("POST", "Auth/GetMobileLoginCode", Access::Anyone, [this](Call& call) {
            auto body = call.Body<Client::RequestLoginCodeByEmailApiInput>();
            const std::string address = body ? body->mobile.value_or("") : "";
            // An e-mail address, or a mobile number: "09" and nine more digits.
            const auto at = address.find('@');
            // A light test: an "@" that is neither the first nor the last character. "a@b" passes,
            // while "@b" and "a@" do not.
            const bool email = at != std::string::npos && at != 0 && at + 1 != address.size();
            const bool mobile = address.size() == 11 && address.rfind("09", 0) == 0 &&
                                address.find_first_not_of("0123456789") == std::string::npos;
            if (!email && !mobile) return Refused(ApiResultCode::InvalidEmailFormat, "نشانی ایمیل نادرست است");
            // No code is created or sent here. The code that will be accepted is the fixed one in
            // the options, and the attempt ties the address to a loginId.
            LoginAttempt attempt{state.nextLoginId++, address, 0};
            state.logins.push_back(attempt);
            call.changed = true;
            Client::RequestLoginVerificationCodeApiOutput out;
            out.loginId = attempt.loginId;
            return Ok(out);
        });
        Api("POST", "Auth/LoginByMobile", Access::Anyone, [this](Call& call) {
            auto body = call.Body<Client::LoginByVerificationCodeApiInput>();
            if (!body) return BadRequest("بدنه نامعتبر");
            auto attempt = std::find_if(state.logins.begin(), state.logins.end(),
                                        [&](const auto& a) { return a.loginId == body->loginId; });
            if (attempt == state.logins.end()) return Refused(ApiResultCode::InvalidUser, "درخواست ورود پیدا نشد");
            // Set before the code is checked, because a wrong code changes the state as well: its
            // count is saved, and a restart does not give new tries.
            call.changed = true;
            if (body->code.value_or("") != options.loginCode) {
                if (++attempt->wrongCodes >= kWrongCodesAllowed) state.logins.erase(attempt);
                return Refused(ApiResultCode::InvalidUser, "کد نادرست است");
            }
            // Copied first, since erasing the attempt destroys the row the iterator points to.
            const std::string address = attempt->mobile;
            state.logins.erase(attempt);
            auto* p = [&]() -> PlayerState* {
                for (auto& candidate : state.players)
                    if (!candidate.isBot && candidate.mobile == address) return &candidate;
                return nullptr;
            }();
            // The first sign-in with an address makes the account; later ones find it by the same
            // text in mobile. The comparison is exact, so another spelling of an e-mail address is
            // another player.
            if (!p) {
                p = &NewPlayer("بازیکن ");
                p->mobile = address;
            }
            return Ok(OpenSession(p->id));
        });
        // A refresh token is good for one refresh; the pair it belonged to ends with it.
        Api("POST", "Auth/RefreshTokens", Access::Anyone, [this](Call& call) {
            auto body = call.Body<Client::RefreshTokensApiInput>();
            const std::string token = body ? body->refreshToken.value_or("") : "";
            // An empty token is turned away before any comparison. The age of the access token is
            // not looked at, so a session can be refreshed after that token has expired.
            auto it = std::find_if(state.sessions.begin(), state.sessions.end(),
                                   [&](const auto& s) { return !token.empty() && s.refreshTokenHash == Digest(token); });
            if (it == state.sessions.end())
                return Refused(ApiResultCode::InvalidRefreshToken, "توکن بازیابی معتبر نیست");
            const std::int64_t userId = it->userId;
            // Removing the row ends the old access token too, even if it had time left. The user
            // id was copied above because the row is gone after this.
            state.sessions.erase(it);
            call.changed = true;
            auto fresh = OpenSession(userId);
            Client::RefreshTokensApiOutput out;
            out.accessToken = fresh.accessToken;
            out.refreshToken = fresh.refreshToken;
            out.expire = fresh.expire;
            return Ok(out);
        });
    }

    // ---- turn-based matches

    // The match of the caller, or the reply that says it is not theirs (HTTP 400).
    struct Mine {
        // Set when refused is empty, and null otherwise, so callers must look at refused first.
        MatchState* match = nullptr;
        GameTurnType side{};
        std::optional<LoopbackReply> refused;
    };

    // Finds the match and the side the caller plays. A missing id, an unknown match and somebody
    // else's match get the same reply, so the caller cannot tell them apart.
    Mine MatchOf(Call& call, std::optional<std::int64_t> gameId) {
        Mine out;
        auto* m = gameId ? FindMatch(*gameId) : nullptr;
        auto side = m ? SideOf(m->game, call.player->id) : std::nullopt;
        if (!side) {
            out.refused = Refused(ApiResultCode::NotFound, "بازی پیدا نشد", 400);
            return out;
        }
        out.match = m;
        out.side = *side;
        return out;
    }

    // After a change by the caller: a bot whose turn it now is plays soon.
    void AfterMove(Call& call, MatchState& m) {
        // Call this after a move was accepted: it marks the state for saving, pays out if the move
        // ended the match, and otherwise sees whether a bot must answer.
        call.changed = true;
        if (IsFinished(m.game)) Reward(call.after, m.game);
        if (m.game.state != GameState::Playing || !m.game.turn) return;
        const auto& user = *m.game.turn == GameTurnType::FirstUser ? m.game.firstUser : m.game.secondUser;
        const auto* p = user ? FindPlayer(user->id) : nullptr;
        if (p && p->isBot) {
            // The step keeps the id and not the match, since the match may be deleted or moved in
            // the vector before the delay is over.
            const std::int64_t id = m.game.id;
            Schedule(options.botDelay, [this, id](auto& after) { return BotTurn(id, after); });
        }
    }

    // Credits the results of a finished match to its players; caller holds the lock.
    void Reward(std::vector<std::function<void()>>& after, const Game& g) {
        auto credit = [&](const Nested<Game::UserModel>& user, const Nested<Game::UserGameResultModel>& result) {
            auto* p = user ? FindPlayer(user->id) : nullptr;
            // Bots collect nothing, and a side without a result is passed over. Nothing here
            // remembers that a match was paid, so call Reward just once, at the move that finished
            // it.
            if (!p || p->isBot || !result) return;
            p->coins += result->coinsReward;
            p->score += result->receivedScore;
            p->experience += result->experienceReward;
            // Climbs levels while the experience covers the current level's capacity. With
            // capacities of 100 for level 1 and 200 for level 2, a level 1 player with 350 drops
            // to 250 at level 2, then to 50 at level 3. Several levels in one pass need the table
            // in rising order.
            for (const auto& row : tables.levels)
                if (row.level == p->level && p->experience >= row.capacity) {
                    p->experience -= row.capacity;
                    ++p->level;
                }
            // The figures are copied now because the push runs later, without the lock, when the
            // player may have changed again.
            boost::json::object figures{{"coins", p->coins}, {"experience", p->experience}, {"level", p->level},
                                        {"score", p->score}};
            after.push_back([this, figures] { game.Push("UserUpdated", boost::json::array{figures}); });
        };
        credit(g.firstUser, g.firstUserGameResult);
        credit(g.secondUser, g.secondUserGameResult);
    }

    // Finds the right choice of the caller's open step, or the reply that refuses the help.
    using StepLookup = std::function<std::optional<LoopbackReply>(Call&, const WebApi::Models::Shared::StepInput&,
                                                                  MultipleChoice& correct)>;

    // The three paid helps of a question step of one area ("TurnBasedGames", "RecordGames").
    void RegisterHelps(const std::string& area, StepLookup lookup) {
        using Settings = Startup::GameData::SettingsApiModel;
        // Builds the handler shared by the helps: price picks the settings field to charge, and
        // reply makes the answer once the help is paid for.
        auto help = [this, lookup](std::int32_t Settings::*price, auto reply) {
            return [this, lookup, price, reply](Call& call) {
                auto body = call.Body<WebApi::Models::Shared::StepInput>();
                if (!body) return BadRequest("بدنه نامعتبر");
                MultipleChoice correct{};
                // Asked before any coins are taken, so a help for a step that is not open costs
                // nothing.
                if (auto refused = lookup(call, *body, correct)) return *refused;
                if (!Debit(*call.player, tables.settings.*price))
                    return Refused(ApiResultCode::InsufficientCoins, "سکه کافی نداری");
                call.changed = true;
                return reply(call, *body, correct);
            };
        };
        Api("POST", area + "/UseExtraTime", Access::SignedIn, help(&Settings::extraTimeCoins, [](Call&, const auto&, MultipleChoice) {
                WebApi::Models::Shared::ExtraTimeOutput out;
                out.remainingSeconds = kExtraTimeSeconds;
                return Ok(out);
            }));
        Api("POST", area + "/UseTwoWrongChoicesHint", Access::SignedIn,
            help(&Settings::twoWrongChoicesHintCoins, [](Call&, const auto&, MultipleChoice correct) {
                // Names two choices after the right one, wrapping round at four. If the right one
                // is 3, the hint gives 0 and 1; the right choice itself is not among them.
                const int c = static_cast<int>(correct);
                return Ok(std::vector<MultipleChoice>{static_cast<MultipleChoice>((c + 1) % 4),
                                                      static_cast<MultipleChoice>((c + 2) % 4)});
            }));
        Api("POST", area + "/AllowAnsweringMultipleTime", Access::SignedIn,
            help(&Settings::allowAnsweringMultipleTimeCoins, [this, area](Call& call, const auto& step, MultipleChoice) {
                // A wrong answer to this step is then answered without the right choice, and the step stays open.
                answerAgain.insert({step.gameId, call.player->id, step.index});
                return Ok();
            }));
    }

    void RegisterMatches() {
        Api("GET", "TurnBasedGames/GetTurnDurations", Access::SignedIn, [this](Call&) {
            std::vector<Games::GetTableApiOutput> out;
            for (const auto& row : tables.turnDurations) out.push_back({row.minutes, row.title});
            return Ok(out);
        });
        // One handler for both ways to start a ranked match: the free one, held to a limit of
        // running matches, and the one paid in coins, which skips that limit.
        auto newMatch = [this](bool byCoin) {
            return [this, byCoin](Call& call) {
                auto body = call.Body<Games::TurnDurationApiInput>();
                if (!body) return BadRequest("بدنه نامعتبر");
                // The client may choose only a length that GetTurnDurations offers.
                const bool known = std::any_of(tables.turnDurations.begin(), tables.turnDurations.end(),
                                               [&](const auto& row) { return row.minutes == body->turnDuration; });
                if (!known) return Refused(ApiResultCode::GeneralError, "زمان نوبت نامعتبر");
                std::vector<const PlayerState*> bots;
                for (const auto& p : state.players)
                    if (p.isBot) bots.push_back(&p);
                if (bots.empty()) return Refused(ApiResultCode::GeneralError, "حریفی پیدا نشد");
                // A maximum of 0 switches the limit off. At the limit a free match is still
                // allowed while the player's unlimited time lasts.
                if (!byCoin && tables.maxRunningRankedMatches > 0) {
                    const auto& until = call.player->unlimitedTurnBasedGameUntilDate;
                    const auto running = std::count_if(state.matches.begin(), state.matches.end(), [&](const auto& m) {
                        return m.game.type == GameType::RankedMatch && SideOf(m.game, call.player->id) && !IsFinished(m.game);
                    });
                    if (running >= tables.maxRunningRankedMatches && !(until && *until > Now()))
                        return Refused(ApiResultCode::Full, "ظرفیت رقابت‌ها پر است");
                }
                // Charged after the other refusals, so a request that cannot lead to a match costs
                // nothing.
                if (byCoin && !Debit(*call.player, tables.settings.additionalGameCoin))
                    return Refused(ApiResultCode::InsufficientCoins, "سکه کافی نداری");
                const std::int64_t id = state.nextGameId++;
                // The opponent follows from the match id, so it changes from match to match and a
                // test can predict it: id 9001 with four bots gives 9001 % 4 = 1, the second bot.
                const auto& bot = *bots[static_cast<std::size_t>(id) % bots.size()];
                // The caller goes in as the first user, the bot as the second.
                state.matches.push_back({NewMatch(id, AsMatchPlayer(*call.player), AsMatchPlayer(bot),
                                                  GameType::RankedMatch, body->turnDuration, Now(), tables),
                                         body->turnDuration});
                call.changed = true;
                CountEventTask(call.player->id, body->missionTaskId, Domain::Enums::EventTaskType::PlayTurnBasedGame);
                return Ok(state.matches.back().game);
            };
        };
        Api("POST", "TurnBasedGames/ActiveUnlimitedGame", Access::SignedIn, [this](Call& call) {
            if (!Debit(*call.player, tables.settings.unlimitedTurnBasedGameCoins))
                return Refused(ApiResultCode::InsufficientCoins, "سکه کافی نداری");
            // Counted from now, so buying again sets a new end and does not add to the time that
            // was left.
            call.player->unlimitedTurnBasedGameUntilDate =
                Now() + std::chrono::hours(tables.settings.unlimitedTurnBasedGameHours);
            call.changed = true;
            return Ok();
        });
        Api("POST", "TurnBasedGames/NewRankedGame", Access::SignedIn, newMatch(false));
        Api("POST", "TurnBasedGames/NewRankedGameByCoin", Access::SignedIn, newMatch(true));
        Api("GET", "TurnBasedGames/GetGame", Access::SignedIn, [this](Call& call) {
            auto mine = MatchOf(call, call.QueryInt("gameId"));
            if (mine.refused) return *mine.refused;
            return Ok(mine.match->game);
        });
        Api("POST", "TurnBasedGames/SelectCategory", Access::SignedIn, [this](Call& call) {
            auto body = call.Body<Games::SelectCategoryApiInput>();
            if (!body) return BadRequest("بدنه نامعتبر");
            auto mine = MatchOf(call, body->gameId);
            if (mine.refused) return *mine.refused;
            // The turn rules decide whether the choice is allowed; this handler passes on the
            // refusal or goes to AfterMove.
            auto done = SelectCategory(mine.match->game, mine.side, body->categoryId, tables);
            if (!done.ok()) return Refused(done.refusal);
            AfterMove(call, *mine.match);
            return Ok();
        });
        Api("POST", "TurnBasedGames/ChangeCategories", Access::SignedIn, [this](Call& call) {
            auto body = call.Body<Games::ChangeCategoriesApiInput>();
            if (!body) return BadRequest("بدنه نامعتبر");
            auto mine = MatchOf(call, body->gameId);
            if (mine.refused) return *mine.refused;
            // Tested first and charged last: the player pays only if new categories were really
            // offered. The lock is held throughout, so the coins seen here are still there when
            // Debit takes them.
            if (call.player->coins < tables.settings.changeCategoriesCoins)
                return Refused(ApiResultCode::InsufficientCoins, "سکه کافی نداری");
            auto offer = ChangeCategories(mine.match->game, mine.side, tables);
            if (!offer.ok()) return Refused(offer.refusal);
            (void)Debit(*call.player, tables.settings.changeCategoriesCoins);
            call.changed = true;
            return Ok(*offer.value);
        });
        Api("GET", "TurnBasedGames/GetStep", Access::SignedIn, [this](Call& call) {
            auto mine = MatchOf(call, call.QueryInt("gameId"));
            if (mine.refused) return *mine.refused;
            auto index = call.QueryInt("index");
            if (!index) return BadRequest("مرحله نامعتبر");
            auto step = OpenStep(mine.match->game, mine.side, static_cast<std::int32_t>(*index), Now());
            if (!step.ok()) return Refused(step.refusal);
            // Fetching a question changes the match, as OpenStep is given the time and records the
            // step as opened, so this GET must be saved as well.
            call.changed = true;
            return Ok(*step.value);
        });
        Api("POST", "TurnBasedGames/Answer", Access::SignedIn, [this](Call& call) {
            auto body = call.Body<Games::AnswerApiInput>();
            if (!body) return BadRequest("بدنه نامعتبر");
            auto mine = MatchOf(call, body->gameId);
            if (mine.refused) return *mine.refused;
            // Erasing uses the paid help up with this answer, right or wrong. A wrong answer gets
            // an empty reply and leaves the match as it was, with nothing to save. A right one
            // goes on to AnswerStep like any other.
            if (answerAgain.erase({body->gameId, call.player->id, body->index}) > 0) {
                auto right = CorrectAnswer(mine.match->game, mine.side, body->index);
                if (right.ok() && *right.value != body->userAnswer) return Ok(Games::AnswerApiOutput{});
            }
            auto answer = AnswerStep(mine.match->game, mine.side, body->index, body->userAnswer, Now(), tables);
            if (!answer.ok()) return Refused(answer.refusal);
            AfterMove(call, *mine.match);
            return Ok(*answer.value);
        });
        Api("GET", "TurnBasedGames/GetCorrectAnswer", Access::SignedIn, [this](Call& call) {
            auto mine = MatchOf(call, call.QueryInt("gameId"));
            if (mine.refused) return *mine.refused;
            auto index = call.QueryInt("index");
            // A missing index is passed on as -1, so CorrectAnswer is what decides about it.
            auto correct = CorrectAnswer(mine.match->game, mine.side, static_cast<std::int32_t>(index.value_or(-1)));
            if (!correct.ok()) return Refused(correct.refusal);
            Games::CorrectAnswerApiOutput out;
            out.correctAnswer = *correct.value;
            return Ok(out);
        });
        // The helps: each is paid for, on the caller's own turn.
        RegisterHelps("TurnBasedGames", [this](Call& call, const Games::UseExtraTimeApiInput& step,
                                               MultipleChoice& correct) -> std::optional<LoopbackReply> {
            auto mine = MatchOf(call, step.gameId);
            if (mine.refused) return mine.refused;
            auto found = CorrectAnswer(mine.match->game, mine.side, step.index);
            // Both must hold: the step is one whose answer can be given, and it is the caller's
            // turn. Refusing here comes before the charge in RegisterHelps.
            if (!found.ok() || mine.match->game.turn != mine.side)
                return Refused(ApiResultCode::GeneralError, "این مرحله باز نیست");
            correct = *found.value;
            return std::nullopt;
        });
        Api("GET", "TurnBasedGames/GetDescriptiveAnswer", Access::SignedIn, [this](Call& call) {
            auto id = call.QueryInt("id");
            for (const auto& q : tables.questions)
                if (id && q.id == *id) {
                    Games::GetCompleteAnswerApiOutput out;
                    out.descriptiveAnswer = "پاسخ درست: " + q.choices[static_cast<std::size_t>(q.correct)];
                    out.source = "پالکین";
                    return Ok(out);
                }
            return Refused(ApiResultCode::NotFound, "سؤال پیدا نشد");
        });
        Api("GET", "TurnBasedGames/GetGameHistories", Access::SignedIn, [this](Call& call) {
            std::vector<Games::GameHistoryApiOuput> out;
            for (const auto& m : state.matches) {
                auto side = SideOf(m.game, call.player->id);
                // Only finished matches are history; the running ones reach the client through
                // GetGameData.
                if (!side || !IsFinished(m.game)) continue;
                const auto& me = *side == GameTurnType::FirstUser ? m.game.firstUser : m.game.secondUser;
                const auto& them = *side == GameTurnType::FirstUser ? m.game.secondUser : m.game.firstUser;
                const auto& result =
                    *side == GameTurnType::FirstUser ? m.game.firstUserGameResult : m.game.secondUserGameResult;
                Games::GameHistoryApiOuput h;
                // A finished match without an end date is listed under the date of its last
                // change.
                h.endDate = m.game.endDate.value_or(m.game.modifiedDate);
                h.isGameStarter = *side == GameTurnType::FirstUser;
                if (them) h.opponent = Games::GameHistoryApiOuput::OpponentModel{them->avatar, them->displayName,
                                                                                 them->id, them->level, them->points};
                h.points = me ? me->points : 0;
                if (result) {
                    h.receivedCoins = result->coinsReward;
                    h.receivedExperience = result->experienceReward;
                    h.receivedScore = result->receivedScore;
                }
                h.state = m.game.state;
                h.type = m.game.type;
                out.push_back(std::move(h));
            }
            return Ok(out);
        });
        // A friendly match asked of another player: refused while the two run an unfinished friendly match.
        Api("POST", "TurnBasedGames/RequestFriendlyGame", Access::SignedIn, [this](Call& call) {
            auto body = call.Body<Games::RequestFriendlyMatchApiInput>();
            if (!body) return BadRequest("بدنه نامعتبر");
            if (!FindPlayer(body->userId) || body->userId == call.player->id)
                return Refused(ApiResultCode::NotFound, "کاربر پیدا نشد");
            // The type, the state and both players must all match, so ranked matches between the
            // two do not stand in the way.
            for (const auto& m : state.matches)
                if (m.game.type == GameType::FriendlyMatch && !IsFinished(m.game) && SideOf(m.game, call.player->id) &&
                    SideOf(m.game, body->userId))
                    return Refused(ApiResultCode::FriendlyGameAlreadyExists, "رقابت تمام نشده داری");
            return Ok();
        });
        Api("POST", "TurnBasedGames/DeleteFinishedGames", Access::SignedIn, [this](Call& call) {
            // Removes the rows for both sides of the match. A bot step still waiting for one of
            // them finds no match by its id and does nothing.
            std::erase_if(state.matches,
                          [&](const auto& m) { return SideOf(m.game, call.player->id) && IsFinished(m.game); });
            call.changed = true;
            return Ok();
        });
    }

    // ---- bots

    // Every turn whose time ran out on the server clock ends its match: the side on turn
    // loses, pays the time-out price, and the game hub tells the player. Caller holds the lock.
    bool ExpireTurns(std::vector<std::function<void()>>& after) {
        bool changed = false;
        const DateTime now = Now();
        for (auto& m : state.matches) {
            auto& g = m.game;
            // A match without a side on turn, a start or a length has no running timer to check.
            if (IsFinished(g) || !g.turn || !g.turnStartedDate || !g.remainingMinutes) continue;
            const auto length = std::chrono::duration<double, std::ratio<60>>(*g.remainingMinutes);
            // The limit itself counts as over: a 60 minute turn begun at 10:00 ends at 11:00
            // sharp. The length may have a fraction of a minute, so 0.5 becomes 30 seconds, and
            // parts of a second are dropped.
            if (now < *g.turnStartedDate + std::chrono::duration_cast<std::chrono::seconds>(length)) continue;
            const GameTurnType loser = *g.turn;
            TimeUp(g, loser, now);
            changed = true;
            for (const auto side : {GameTurnType::FirstUser, GameTurnType::SecondUser}) {
                const auto& user = side == GameTurnType::FirstUser ? g.firstUser : g.secondUser;
                auto* p = user ? FindPlayer(user->id) : nullptr;
                if (!p || p->isBot) continue;
                // Coins stop at zero: a loser with 30 coins and a price of 50 is left with 0.
                if (side == loser) p->coins = std::max(0, p->coins - tables.settings.reducingCoinsOnTimeFinished);
                const bool ranked = g.type == GameType::RankedMatch;
                // The hub method is put together from the kind of match and the side, for example
                // "FinishedRankedGameTimeForLoser".
                std::string target = std::string(ranked ? "FinishedRankedGameTime" : "FinishedFriendlyGameTime") +
                                     (side == loser ? "ForLoser" : "ForWinner");
                after.push_back([this, target, id = g.id] { game.Push(target, boost::json::array{id}); });
            }
        }
        return changed;
    }

    // Schedules the next tick before doing its work. The loop has already taken the running tick
    // off the timeline, so one tick is waiting at a time.
    bool ClockTick(std::vector<std::function<void()>>& after) {
        Schedule(kClockTick, [this](auto& later) { return ClockTick(later); });
        return ExpireTurns(after);
    }

    // Caller holds the lock.
    void Schedule(std::chrono::milliseconds delay, Step step) {
        // The step does not run here even with a delay of zero; the timeline thread picks it up
        // once the caller lets go of the lock.
        timeline.emplace_back(std::chrono::steady_clock::now() + delay, std::move(step));
        timelineWake.notify_all();
    }

    // Holds the lock except while it waits and while it runs the collected actions. After each of
    // those it starts over, since the timeline may have changed and stopping may have been set.
    void TimelineLoop() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            if (timeline.empty()) {
                timelineWake.wait(lock);
                continue;
            }
            auto next = std::min_element(timeline.begin(), timeline.end(),
                                         [](const auto& a, const auto& b) { return a.first < b.first; });
            if (const auto due = next->first; due > std::chrono::steady_clock::now()) {
                timelineWake.wait_until(lock, due);  // a copy: the list may grow while we wait
                continue;
            }
            // Moved out and erased before it runs: a step may call Schedule, which can move the
            // vector's storage and would leave next pointing at nothing.
            Step step = std::move(next->second);
            timeline.erase(next);
            std::vector<std::function<void()>> after;
            if (step(after)) Save();
            // Released for the pushes, as in Handle, and taken again before the loop reads
            // stopping and the timeline.
            lock.unlock();
            for (auto& action : after) action();
            lock.lock();
        }
    }

    // Caller holds the lock.
    bool BotTurn(std::int64_t gameId, std::vector<std::function<void()>>& after) {
        // Looked up afresh, because between scheduling and now the match may have been deleted or
        // its turn may have ended. In those cases the step reports no change and nothing is saved.
        auto* m = FindMatch(gameId);
        if (!m || !m->game.turn) return false;
        const GameTurnType side = *m->game.turn;
        const auto& user = side == GameTurnType::FirstUser ? m->game.firstUser : m->game.secondUser;
        const auto* bot = user ? FindPlayer(user->id) : nullptr;
        if (!bot || !bot->isBot) return false;
        if (!PlayWholeTurns(m->game, side, bot->botRightAnswers, Now(), tables)) return false;
        if (IsFinished(m->game)) Reward(after, m->game);
        // Sent after a reward push, if there was one, so the client has the new figures before it
        // is told to look at the match.
        after.push_back([this, gameId] { game.Push("GameUpdated", boost::json::array{gameId}); });
        return true;
    }

    // ---- control

    void Control(const std::string& path, std::function<LoopbackReply(const boost::json::object&)> handler) {
        server.Route("POST", "/control/" + path, [handler = std::move(handler)](const LoopbackRequest& request) {
            boost::system::error_code error;
            // An empty body counts as an empty object, so commands without arguments need not send
            // one.
            auto value = boost::json::parse(request.body.empty() ? std::string("{}") : request.body, error);
            if (error || !value.is_object()) return LoopbackReply::Json(R"({"error":"a JSON object, please"})", 400);
            return handler(value.as_object());
        });
    }

    static std::optional<std::string> TextOf(const boost::json::object& o, std::string_view key) {
        auto* v = o.if_contains(key);
        if (!v || !v->is_string()) return std::nullopt;
        return std::string(v->as_string());
    }

    static std::optional<std::int64_t> IntOf(const boost::json::object& o, std::string_view key) {
        auto* v = o.if_contains(key);
        // Boost.JSON keeps a whole number that fits as int64. A text such as "5", a fraction such
        // as 5.0 and a number too large for int64 give nothing.
        if (!v || !v->is_int64()) return std::nullopt;
        return v->as_int64();
    }

    // The short names tests use for the hubs. Null for any other name, which DropHub reports as
    // false.
    LoopbackHub* HubNamed(std::string_view name) {
        if (name == "game") return &game;
        if (name == "group") return &group;
        if (name == "realtimeMiniGame") return &miniGame;
        return nullptr;
    }

    void RegisterControl();

    // Leagues of players and of groups (LeagueArea.cpp).
    void RegisterLeagues();

    // Inbox, daily rewards and locations (AccountArea.cpp).
    void RegisterAccountExtras();

    // Events (EventArea.cpp).
    void RegisterEvents();
    // A play of this kind for an event task: counted when it is the player's task of that kind.
    void CountEventTask(std::int64_t userId, std::optional<std::int64_t> taskId, Domain::Enums::EventTaskType type);

    // Record games (RecordArea.cpp).
    void RegisterRecordGames();

    // Real-time tables (RealtimeArea.cpp).
    std::vector<TableMatch> tableMatches;
    void RegisterRealtime();
    // Has the shape of a timeline step like BotTurn: it adds its pushes to after and answers
    // whether the state must be saved.
    bool TableTick(std::int64_t gameId, std::vector<std::function<void()>>& after);

    // Groups (GroupArea.cpp).
    void RegisterGroups();
    // Called by Seed once the players exist and before the matches are made, with a moment six
    // hours in the past.
    void SeedGroups(DateTime when);
    GroupState* GroupOf(std::int64_t userId);
    // Appends a chat message to the group and pushes it on the group hub; caller holds the lock.
    const WebApi::Models::Groups::GroupEventApiOutput& PostMessage(GroupState& group, const PlayerState& sender,
                                                                   const std::string& text, DateTime when,
                                                                   std::vector<std::function<void()>>* after);
    void SetFault(std::string path, RouteFault fault) {
        std::lock_guard lock(mutex);
        // Replaces an earlier fault on the same path, along with whatever times that one had left.
        faults[std::move(path)] = fault;
    }
    void ClearFaults(const std::optional<std::string>& path) {
        std::lock_guard lock(mutex);
        // With a path just that route's fault is cleared, without one all of them are.
        if (path) faults.erase(*path);
        else faults.clear();
    }
    bool DropHub(std::string_view name, int refused) {
        auto* hub = HubNamed(name);
        if (!hub) return false;
        // Set before the connections are dropped, since a client may reconnect at once and would
        // otherwise slip through.
        if (refused > 0) hub->RefuseNextStarts(refused);
        return hub->Drop();
    }
    void SetServerTime(DateTime time) {
        // Stores a difference and not a fixed time, so the clock runs on from the new moment. At
        // 12:00, setting 15:00 stores three hours, and ten minutes later Now() gives 15:10.
        clockOffsetTicks = time.ToUniversalTime().ticks() -
                           DateTime::FromSystemTime(std::chrono::system_clock::now()).ticks();
        // Pushed before the lock is taken, in keeping with the rule that hubs are called outside
        // it.
        game.Push("TimeUpdated", boost::json::array{Core::Json::ToValue(Now())});
        std::lock_guard lock(mutex);
        // Checks the turns right away on the timeline thread, so a jump past a turn's end takes
        // effect without waiting for the next tick.
        Schedule(std::chrono::milliseconds(0), [this](auto& after) { return ExpireTurns(after); });
    }

    void Stop() {
        // Makes repeated calls harmless: the work is done once and later callers return after it
        // is finished. Do not call this from a timeline step or while holding the lock, as the
        // join would wait for a thread that cannot end.
        std::call_once(stopped, [this] {
            {
                std::lock_guard lock(mutex);
                // Set under the lock, so the loop cannot check it, miss the signal and then go to
                // sleep for good.
                stopping = true;
            }
            timelineWake.notify_all();
            // Joined before the server stops, so the last step can still push through the hubs.
            // Steps not yet due are dropped.
            if (timelineThread.joinable()) timelineThread.join();
            server.Stop();
        });
    }
};

}  // namespace Palquin::Testing::LocalServer
