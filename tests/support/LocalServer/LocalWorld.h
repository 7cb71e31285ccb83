#pragma once

// A small, stateful game world served on 127.0.0.1: the Web API areas the app calls
// (reply envelope, bearer tokens, result codes) and the three hubs ("/signalr/game",
// "/signalr/group", "/signalr/realtimeMiniGame"), pushing what a real opponent would.
// End-to-end tests start it in process on an ephemeral port; the program
// palquin-local-server starts the same world for scripts/run.
//
//   LocalWorld world(DefaultTables(), {.apiVersion = "2", .botDelay = 0ms});
//   ... point the client at world.BaseUrl() ...
//   world.SetFault("Startup/GetGameData", {.status = 503});   // next calls fail
//   world.ClearFaults();
//
// Areas: one class each, in <Name>Area.cpp, serving one table of named routes against
// the world core (WorldCore.h: state, lock, state file, timeline, pushes). How to add
// an area, a route or a scripted push is told at the top of WorldArea.h.
//
// The world's data is seeded from WorldTables; with a state file it is read at start
// and written after every change (to a temporary name, then renamed), so it survives
// a restart. Faults, the clock and pushes can also be set over HTTP on "/control/..."
// (see ControlArea.cpp), for trying the app by hand.
//
// Threads: every member may be called from any thread. Requests are handled on the
// loopback server's thread. Bots, time-outs and scripted matches play when the test
// calls RunDue (on the test's virtual time), or on the world's own thread for the
// palquin-local-server program (options.ownClock). A hub push goes to the connections
// of the player or group it concerns.

#include "support/LocalServer/MatchRules.h"
#include "support/LocalServer/WorldTables.h"
#include "support/LoopbackHub.h"
#include "support/LoopbackServer.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Palquin::Testing::LocalServer {

struct LocalWorldOptions {
    std::string apiVersion = "2";  // the version the app is built with
    std::uint16_t port = 0;  // 0: an ephemeral port
    std::optional<std::filesystem::path> statePath;
    // How long a bot thinks before it plays the turn that fell to it.
    std::chrono::milliseconds botDelay{1500};
    // The main player's group lives on its own at this pace: a bot member chats, asks for
    // coins and is given some, a newcomer joins, is promoted and leaves, a line is
    // deleted, one step each period. 0: the group only answers the player.
    std::chrono::milliseconds groupScriptPeriod{0};
    // How long the world's staff take, on its timeline: the support operator to answer a
    // report, the reviewers to accept a question a player wrote.
    std::chrono::milliseconds staffDelay{std::chrono::minutes(2)};
    // How long the leaderboard shows between two mini-games of a real-time match.
    std::chrono::milliseconds leaderboardTime{5000};
    // Lifetime of an access token, on the server clock.
    std::chrono::seconds tokenLifetime{3600};
    // The code every code sign-in accepts; the login screen's address gets no mail.
    std::string loginCode = "12345";
    // How the app enciphers its device id (its cipher configuration), so that the
    // guest accounts of a device are found by the plain id it asks with; without
    // it a device has none.
    std::function<std::string(const std::string&)> encipherDeviceId;
    // What one request may bring: its body, and each text in it or in its query
    // (the world keeps what it is sent, in memory and in its state file). A longer
    // body is answered 413, a longer text as a bad request.
    std::size_t maxBodyBytes = 1024 * 1024;
    std::size_t maxTextBytes = 4096;
    // A connection that sends no whole request for this long is closed.
    std::chrono::milliseconds idleReadTimeout{30000};
    // Who moves the world's own work (bot turns, turn time-outs, table rounds,
    // leaderboards, scheduled pushes) and its server clock. False (tests): the test
    // does, calling RunDue with its virtual time once a frame, so the world moves only
    // when the test's frames move. True (the palquin-local-server program): a thread of
    // the world's own on the steady clock and the system clock.
    bool ownClock = false;
    // Without its own clock: the server time the world starts at (the system time
    // when unset), so that a test's replies carry the same dates at every run.
    std::optional<DateTime> startTime;
};

// What a route answers while the fault is set, in place of its own reply.
struct RouteFault {
    std::optional<int> status{};      // this HTTP status (with an envelope when resultCode is set)
    std::optional<int> resultCode{};  // an envelope with this code (HTTP 200 unless status is set)
    std::string message{};            // the envelope's message
    std::chrono::milliseconds delay{0};  // the reply (own or faulty) waits this long
    bool drop = false;                   // the connection is closed without a reply
    // The route runs, then the connection is closed without its reply: a reply lost on
    // the way, or an app killed while it was coming.
    bool loseReply = false;
    int times = -1;                      // replies it applies to; -1: until cleared
};

// The state file could not be read; the world does not start over it.
class WorldStateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One player as the world keeps it (also the state file's row).
struct PlayerState : PlayerRow {
    bool isGuest = false;
    std::string deviceId;  // the encrypted device id a guest was made with
    bool tutorialCompleted = false;
    bool notificationEnabled = true;
    std::string notificationToken;
    std::int32_t inboxUnseen = 0;
    std::optional<std::int32_t> dailyRewardDay;  // the day of the calendar due, none once claimed
    std::optional<DateTime> unlimitedTurnBasedGameUntilDate;  // bought unlimited ranked matches
    std::int32_t renameAbilityCount = 1;  // free renames left; a new account has one
    std::vector<std::int64_t> friends;    // the ids this player added
    std::int32_t friendlyGameRequest = 0;
    std::string inventory;  // owned avatar parts, "-" between; empty: the worn avatar only  // who may ask for a friendly match: 0 anyone, 1 friends, 2 nobody
    // The profile the player sent last (none until he sends one); the province is his city's.
    std::optional<std::string> fullName, birthdate;
    std::optional<std::int32_t> gender, cityId;
};

class LocalWorld {
public:
    // Throws WorldStateError when the state file exists and cannot be read.
    LocalWorld(WorldTables tables, LocalWorldOptions options);
    ~LocalWorld();
    LocalWorld(const LocalWorld&) = delete;
    LocalWorld& operator=(const LocalWorld&) = delete;

    std::string BaseUrl() const;  // "http://127.0.0.1:<port>", the app's server address
    const std::string& apiVersion() const;
    LoopbackServer& server();
    LoopbackHub& gameHub();
    LoopbackHub& groupHub();
    LoopbackHub& miniGameHub();

    // Faults by the operation's path ("TurnBasedGames/GetGame").
    void SetFault(std::string apiPath, RouteFault fault);
    void ClearFault(const std::string& apiPath);
    void ClearFaults();
    // Drops the hub's newest client; the next `refusedStarts` starts are refused first.
    bool DropHub(std::string_view hub, int refusedStarts = 0);
    // An operator deletes a group (as /control/groups/delete does): its members' apps hear
    // "GroupDeleted" with the message. False when there is no such group.
    bool DeleteGroup(std::int64_t groupId, const std::string& message);

    // The server clock: the system clock until set, then running on from the set time.
    // A world without its own clock starts at the system time and runs on the test's time.
    DateTime Now() const;
    void SetServerTime(DateTime time);  // also pushed as "TimeUpdated"

    // Without its own clock: moves the world to the test's time `testNow` (the test's
    // virtual clock; never backwards) and runs every step due by then, earliest first;
    // their pushes are on their way when it returns. Main thread of the test, once a
    // frame (the screen fixtures' frame hook). Answers whether work is still scheduled.
    bool RunDue(std::chrono::nanoseconds testNow);

    std::optional<PlayerState> Player(std::int64_t id) const;
    std::optional<Game> Match(std::int64_t id) const;
    // The first player who is no bot: the one the app signs in as.
    std::int64_t mainPlayerId() const;

    // Stops bots and the server; idempotent. The state file is already current.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Palquin::Testing::LocalServer
