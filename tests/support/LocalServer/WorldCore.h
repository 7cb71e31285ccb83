#pragma once

// The core of the local world, shared by its areas: the state as the state file keeps
// it, the lock that guards it, the request being handled (`Call`), the reply helpers,
// the world's own timeline of due work, and pushes. Areas are in WorldArea.h; tests use
// LocalWorld.h and never this header.
//
// Threads: requests run on the loopback server's thread and due work on the timeline's
// thread, both under `mutex`; pushes collected in an `After` list run after the lock
// is let go, so a hub callback never waits on the world.

#include "support/LocalServer/LocalWorld.h"

#include "Core/Json/JsonCodec.h"
#include "support/LocalServer/GroupWire.h"
#include "support/LoopbackHub.h"
#include "support/LoopbackServer.h"

#include <boost/json/array.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

namespace Palquin::Testing::LocalServer {

struct SessionState {
    // Only digests are kept, so the state file holds nothing that signs anyone in.
    std::string accessTokenHash;
    DateTime accessExpires{};
    std::string refreshTokenHash;
    std::int64_t userId = 0;
};

struct LoginAttempt {
    std::int64_t loginId = 0;
    std::string mobile;
    std::int32_t wrongCodes = 0;
};

struct MatchState {
    Game game;
    std::int32_t turnMinutes = 60;
    // `game` as the game data writes it, made when the game data first needs it after a
    // change, so a long history is not written again for every request; empty while it
    // is to be made. Whatever changes `game` empties it: FindMatch, which hands matches
    // out to be changed, does so for every match it finds.
    std::string wireText;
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
    std::vector<Wire::GroupEventApiOutput> events;  // oldest first
    std::int32_t nextReply = 0;
    std::int32_t joiningState = 0;  // the joining state's number: 0 open, 1 by request, 2 closed
    std::optional<std::int32_t> province;  // the province's number
    std::optional<std::int32_t> minLevelToJoin, minScoreToJoin;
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

// One invitation: a player who registered with the inviter's code, and the
// inviter's reward for them.
struct InvitationState {
    std::int64_t inviterId = 0;
    std::int64_t userId = 0;
    std::string displayName;
    std::string avatar;
    std::int32_t level = 1;
    DateTime registerDate{};
    bool claimed = false;
    std::int32_t coins = 0;
};

// One member's turn in a group match round: the choices given step by step (-1: the
// time ran out), the stars (right answers), and whether all the turn's steps were given.
struct GroupTurnState {
    std::int64_t userId = 0;
    std::vector<std::int32_t> answers;
    std::int32_t starCount = 0;
    bool finished = false;
};

// One round: a turn of the player's group (`first`) and the paired turn of the bot group.
struct GroupRoundState {
    std::int64_t id = 0;
    std::int32_t index = 0;
    std::int32_t categoryId = 0;
    std::optional<GroupTurnState> first;
    std::optional<GroupTurnState> second;
};

// A group match of one group against the bot group; `users[i]` plays against `opponents[i]`.
struct GroupMatchGameState {
    std::int64_t id = 0;
    DateTime startDate{};
    std::optional<DateTime> endDate;
    std::vector<std::int64_t> users;
    std::vector<std::int64_t> opponents;
    std::vector<std::int32_t> categories;
    std::vector<GroupRoundState> rounds;
};

// A group's lobby: its state (the group match state's number), who said they are not
// ready, the running match and the finished ones (oldest first).
struct GroupMatchState {
    std::int64_t groupId = 0;
    std::int32_t state = 0;
    std::vector<std::int64_t> notReady;
    std::optional<GroupMatchGameState> game;
    std::vector<GroupMatchGameState> finished;
};

// A message the world addressed to one player's inbox (the tables' messages are everyone's).
struct InboxMessageState {
    std::int64_t userId = 0;
    DateTime createdDate{};
    std::string title;
    std::string description;
};

// The reply a request with a "RequestId" got, answered again to a replay of it.
struct KeptReply {
    std::string requestId;
    std::int64_t userId = 0;  // the caller (0 for routes open to anyone)
    std::string path;         // the operation's path
    int status = 200;
    std::string body;
};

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
    DateTime eventsStart{};  // events run from here for their days
    std::vector<EventProgress> eventProgress;
    std::vector<FriendlyRequestRow> friendlyRequests;  // waiting for the asked player's answer
    std::vector<InvitationState> invitations;
    std::vector<std::int64_t> redeemedInviterCode;      // players who redeemed someone's code
    std::vector<KeptReply> keptReplies;  // oldest first, at most WorldCore::kKeptReplies
    std::vector<GroupMatchState> groupMatches;
    std::int64_t nextGroupMatchId = 7001;
    std::int64_t nextGroupRoundId = 1;
    std::vector<InboxMessageState> inbox;  // oldest first
};

enum class Access { Anyone, SignedIn };

// What runs once the world's lock is let go: pushes, mostly.
using After = std::vector<std::function<void()>>;

// Whether every string (member names too) of the JSON text is at most `maxBytes` long.
bool TextsWithin(std::string_view json, std::size_t maxBytes);

// One request being handled, under the world's lock.
struct Call {
    const LoopbackRequest& request;
    PlayerState* player = nullptr;             // the signed-in caller (Access::SignedIn)
    bool changed = false;                      // the state file is written after the reply is made
    After after;                               // pushes, run outside the lock after the reply is made

    // The body read as `T`; none when it is not such a JSON value, or when a text
    // in it is longer than `maxTextBytes`.
    template <typename T>
    std::optional<T> Body() const {
        try {
            if (!TextsWithin(request.body, maxTextBytes)) return std::nullopt;
            return Core::Json::Read<T>(request.body);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // A query value; none when absent or longer than `maxTextBytes`.
    std::optional<std::string> Query(std::string_view key) const;
    std::size_t maxTextBytes = 4096;
    std::optional<std::int64_t> QueryInt(std::string_view key) const;
};

using Handler = std::function<LoopbackReply(Call&)>;

// ---- replies

inline LoopbackReply Ok() { return LoopbackReply::Envelope(0, "", "null"); }

template <typename T>
LoopbackReply Ok(const T& model) {
    return LoopbackReply::Envelope(0, "", Core::Json::Write(model));
}

inline LoopbackReply Refused(const Refusal& refusal, int status = 200) {
    return LoopbackReply::Envelope(static_cast<int>(refusal.code), refusal.message, "null", status);
}

inline LoopbackReply Refused(ApiResultCode code, std::string message, int status = 200) {
    return Refused(Refusal{code, std::move(message)}, status);
}

inline LoopbackReply BadRequest(std::string message) {
    return Refused(ApiResultCode::GeneralError, std::move(message), 400);
}

// ---- pushes

enum class HubName { Game, Group, MiniGame };

// Whom a push concerns: one player, the members of one group, or every client.
struct Audience {
    enum class Kind { Player, Group, Everyone };
    Kind kind = Kind::Everyone;
    std::int64_t id = 0;

    static Audience Player(std::int64_t userId) { return {Kind::Player, userId}; }
    static Audience Group(std::int64_t groupId) { return {Kind::Group, groupId}; }
    static Audience Everyone() { return {}; }
};

// ---- the core

class WorldCore {
public:
    using Clock = std::chrono::steady_clock;
    // Work the world does on its own (bots, scripted matches, time-outs), due at a time. A
    // step runs under the lock with the time it runs at, adds what must happen outside the
    // lock (pushes) to `after`, and answers whether it changed the state.
    using Step = std::function<bool(Clock::time_point now, After& after)>;

    // Throws WorldStateError when the state file exists and cannot be read.
    WorldCore(WorldTables tables, LocalWorldOptions options);
    ~WorldCore();
    WorldCore(const WorldCore&) = delete;
    WorldCore& operator=(const WorldCore&) = delete;

    // The newest replies kept for replays; older ones are forgotten.
    static constexpr std::size_t kKeptReplies = 512;

    const WorldTables tables;
    const LocalWorldOptions options;

    mutable std::mutex mutex;  // guards everything below that is not atomic
    WorldState state;
    // Turn-based and record steps whose "answer again" help was bought: (match, player, step). Not stored.
    std::set<std::tuple<std::int64_t, std::int64_t, std::int32_t>> answerAgain;

    LoopbackServer server;
    LoopbackHub game{server, "/signalr/game"};
    LoopbackHub group{server, "/signalr/group"};
    LoopbackHub miniGame{server, "/signalr/realtimeMiniGame"};

    // True when the state was read from the state file; else the areas seed it.
    bool loaded() const { return loaded_; }
    // Starts the timeline; after every area registered its routes.
    void Start();
    // Stops the timeline and the server; idempotent.
    void Stop();

    // ---- routes

    // "/api/v<version>/<path>": faults first, then the caller's token when `access` asks
    // for it (401 without a valid one), then `handler` under the lock; the state file is
    // written when the call changed it, and the call's `after` runs once the lock is let go.
    // A request with a "RequestId" the world already answered (for the same caller and
    // path) gets the kept reply again, without running the handler: a replay has no
    // second effect, across a restart too.
    void Api(std::string_view method, const std::string& path, Access access, Handler handler);

    // ---- clocks

    // The server clock: the system clock until set, then running on from the set time.
    DateTime Now() const;
    void SetServerTime(DateTime time);  // also pushed as "TimeUpdated"
    // `step` runs (on the timeline, at once) each time the server clock is set.
    void OnClockSet(Step step);
    // The clock the timeline runs on; every due time is measured on it: the steady clock
    // with options.ownClock, else the latest time RunDue was given (the test's clock).
    Clock::time_point Monotonic() const;

    // ---- the timeline: the one place the world's own work is kept and run

    // Caller holds the lock.
    void Schedule(std::chrono::milliseconds delay, Step step);
    // Runs every step due at `now`, earliest first (a step scheduled by another for no
    // later than `now` runs too), each under the lock with its pushes after it; without
    // options.ownClock the timeline's clock moves to `now` first.
    // Answers when the next step is due, if any. Caller does not hold the lock.
    std::optional<Clock::time_point> RunDue(Clock::time_point now);

    // ---- pushes

    // Queues `target(arguments)` on `hub` for `audience`; it is sent when `after` runs, to
    // every connection of the players it concerns. Caller holds the lock.
    void Push(After& after, HubName hub, std::string target, boost::json::array arguments, Audience audience);
    // The connections of one player on a hub, oldest first. Any thread.
    static std::vector<LoopbackHub::Connection> ConnectionsOf(LoopbackHub& hub, std::int64_t userId);
    LoopbackHub* HubNamed(std::string_view name);

    // ---- faults

    void SetFault(std::string path, RouteFault fault);
    void ClearFaults(const std::optional<std::string>& path);
    bool DropHub(std::string_view name, int refusedStarts);

    // ---- operators

    // An operator deletes a group: its members hear "GroupDeleted" with `message` (read
    // while they are still its members), then the group and its lobby go. False when
    // there is no such group. Caller does not hold the lock.
    bool DeleteGroup(std::int64_t groupId, const std::string& message);

    // ---- lookups; caller holds the lock

    std::int64_t MainPlayerId() const;  // the first player who is no bot
    PlayerState* FindPlayer(std::int64_t id);
    MatchState* FindMatch(std::int64_t id);
    GroupState* GroupOf(std::int64_t userId);  // the player's group
    GroupState* FindGroup(std::int64_t groupId);
    // The player the bearer token of `request` signs in, when it is a live session.
    PlayerState* Authenticate(const LoopbackRequest& request);
    // The same for a hub's start: the bearer header, or the "access_token" query value.
    PlayerState* AuthenticateHub(const LoopbackRequest& request);
    PlayerState* PlayerOfToken(const std::string& token);

    // Takes `price` coins when the player has them.
    static bool Debit(PlayerState& player, std::int32_t price);

    // Caller holds the lock.
    void Save();

private:
    DateTime Unset() const;  // the server clock before it is set
    bool Load();
    std::optional<RouteFault> TakeFault(const std::string& path);
    LoopbackReply Handle(const LoopbackRequest& request, const std::string& path, Access access,
                         const Handler& handler);
    void TimelineLoop();

    bool loaded_ = false;
    std::set<std::string> routed_;  // "METHOD path" of every API route
    std::map<std::string, RouteFault> faults_;
    std::atomic<std::int64_t> clockOffsetTicks_{0};
    // Without options.ownClock: the timeline's time (Clock::rep) and the server clock's start.
    std::atomic<Clock::rep> drivenNow_{0};
    DateTime drivenStart_{};
    std::condition_variable timelineWake_;
    std::vector<std::pair<Clock::time_point, Step>> timeline_;
    std::vector<Step> clockSetSteps_;
    bool stopping_ = false;
    std::thread timelineThread_;
    std::once_flag stopped_;
};

// Digests and fresh tokens of the sign-in area.
std::string Digest(std::string_view token);
std::string NewToken();

inline MatchPlayer AsMatchPlayer(const PlayerState& p) { return {p.id, p.displayName, p.avatar, p.level}; }

// A play of this kind for an event task: counted when it is the player's current task of
// that kind (EventArea.cpp). Caller holds the lock.
void CountEventTask(WorldCore& world, std::int64_t userId, std::optional<std::int64_t> taskId,
                    Domain::Enums::EventTaskType type);

// The three paid helps of a question step ("UseExtraTime", "UseTwoWrongChoicesHint",
// "AllowAnsweringMultipleTime"), shared by the turn-based and record areas. `lookup` finds
// the right choice of the caller's open step, or the reply that refuses the help.
enum class Help { ExtraTime, TwoWrongChoices, AnswerAgain };
using StepLookup = std::function<std::optional<LoopbackReply>(Call&, const Wire::StepInput&,
                                                              MultipleChoice& correct)>;
LoopbackReply PaidHelp(WorldCore& world, Call& call, Help help, const StepLookup& lookup);

}  // namespace Palquin::Testing::LocalServer
