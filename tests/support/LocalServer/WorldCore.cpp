/*
 * Holds the state of the local world and runs the requests, scheduled steps and operator calls
 * that change it, one at a time under a single mutex. A request passes its fault check, then
 * authentication, a search for an earlier reply with the same RequestId, the area's handler and a
 * save. Scheduled steps take the same lock through RunDue. Messages to hub connections are queued
 * while the lock is held and sent once it is released. Private lookups, Save, Push and Schedule
 * don't lock for themselves, so their callers must hold the mutex.
 */
#include "support/LocalServer/WorldCore.h"

#include "Platform/Crypto/Crypto.h"

#include <boost/json.hpp>
#include <boost/url/decode_view.hpp>
#include <boost/url/parse_query.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>
#include <sstream>

namespace Palquin::Testing::LocalServer {

namespace {
constexpr std::int32_t kExtraTimeSeconds = 20;  // a question's timer after extra time is bought
}  // namespace

// The state file's rows. Only the core reads and writes the whole state.
BOOST_DESCRIBE_STRUCT(PlayerRow, (),
                      (id, displayName, avatar, level, experience, score, coins, isBot, botRightAnswers, mobile,
                       recordBest))
BOOST_DESCRIBE_STRUCT(PlayerState, (PlayerRow),
                      (isGuest, deviceId, tutorialCompleted, notificationEnabled, notificationToken, inboxUnseen,
                       dailyRewardDay, unlimitedTurnBasedGameUntilDate, renameAbilityCount, friends,
                       friendlyGameRequest, inventory, fullName, birthdate, gender, cityId))
BOOST_DESCRIBE_STRUCT(SessionState, (), (accessTokenHash, accessExpires, refreshTokenHash, userId))
BOOST_DESCRIBE_STRUCT(LoginAttempt, (), (loginId, mobile, wrongCodes))
BOOST_DESCRIBE_STRUCT(MatchState, (), (game, turnMinutes))
BOOST_DESCRIBE_STRUCT(GroupMemberState, (), (userId, role, donate))
BOOST_DESCRIBE_STRUCT(GroupState, (),
                      (id, title, badge, description, members, events, nextReply, joiningState, province,
                       minLevelToJoin, minScoreToJoin))
BOOST_DESCRIBE_STRUCT(RecordRun, (),
                      (gameId, userId, categoryId, missionTaskId, step, opened, missed, continues, finished))
BOOST_DESCRIBE_STRUCT(EventTaskCount, (), (taskId, count))
BOOST_DESCRIBE_STRUCT(EventProgress, (), (userId, eventId, watchedVideos, prerequisiteCompleted, tasks))
BOOST_DESCRIBE_STRUCT(FriendlyRequestRow, (), (fromId, toId))
BOOST_DESCRIBE_STRUCT(InvitationState, (), (inviterId, userId, displayName, avatar, level, registerDate, claimed, coins))
BOOST_DESCRIBE_STRUCT(KeptReply, (), (requestId, userId, path, status, body))
BOOST_DESCRIBE_STRUCT(InboxMessageState, (), (userId, createdDate, title, description))
BOOST_DESCRIBE_STRUCT(GroupTurnState, (), (userId, answers, starCount, finished))
BOOST_DESCRIBE_STRUCT(GroupRoundState, (), (id, index, categoryId, first, second))
BOOST_DESCRIBE_STRUCT(GroupMatchGameState, (), (id, startDate, endDate, users, opponents, categories, rounds))
BOOST_DESCRIBE_STRUCT(GroupMatchState, (), (groupId, state, notReady, game, finished))
BOOST_DESCRIBE_STRUCT(WorldState, (),
                      (nextUserId, nextGameId, nextLoginId, players, sessions, logins, matches, nextEventId, groups,
                       recordRuns, eventsStart, eventProgress, friendlyRequests, invitations, redeemedInviterCode,
                       keptReplies, groupMatches, nextGroupMatchId, nextGroupRoundId, inbox))

// ---- the request

std::optional<std::string> Call::Query(std::string_view key) const {
    // A query that cannot be parsed gives the same answer as a missing key.
    auto parsed = boost::urls::parse_query(request.query);
    if (!parsed) return std::nullopt;
    for (const auto& param : *parsed)
        if (param.key == key && param.has_value) {
            // The pairs come percent-encoded (Persian names among them): compare and answer decoded.
            boost::urls::decode_view value(param.value);
            // The size is that of the decoded text: a Persian letter counts as its two UTF-8
            // bytes, not as the six characters of its percent-encoding. A text over the limit
            // reads as absent, and later pairs with the same key are not tried.
            if (value.size() > maxTextBytes) return std::nullopt;
            return std::string(value.begin(), value.end());
        }
    return std::nullopt;
}

// Walks the parsed value with its own stack instead of recursion, and measures object keys as well
// as strings. With maxBytes 4, {"name":"ab"} passes, while {"names":1} fails on its five-byte key.
bool TextsWithin(std::string_view json, std::size_t maxBytes) {
    boost::system::error_code error;
    const boost::json::value root = boost::json::parse(json, error);
    if (error) return true;  // not JSON: the reader refuses it anyway
    // The stack holds pointers into root, which is const and outlives the loop, so they stay valid
    // as the stack grows.
    std::vector<const boost::json::value*> open{&root};
    while (!open.empty()) {
        const boost::json::value* v = open.back();
        open.pop_back();
        if (v->is_string() && v->get_string().size() > maxBytes) return false;
        if (v->is_array())
            for (const auto& item : v->get_array()) open.push_back(&item);
        if (v->is_object()) {
            for (const auto& member : v->get_object()) {
                if (member.key().size() > maxBytes) return false;
                open.push_back(&member.value());
            }
        }
    }
    return true;
}

// Gives a number only if the whole text is one. A missing key, an empty text and a value beyond 64
// bits (stoll throws) all give nullopt, so a caller's value_or covers them alike.
std::optional<std::int64_t> Call::QueryInt(std::string_view key) const {
    auto text = Query(key);
    if (!text || text->empty()) return std::nullopt;
    try {
        std::size_t used = 0;
        auto value = std::stoll(*text, &used);
        // stoll stops at the first character it cannot use: "12abc" sets used to 2 while the size
        // is 5, so it is refused rather than read as 12.
        if (used != text->size()) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Sessions keep this hash in place of the token, so PlayerOfToken hashes what arrives and compares
// hashes. A change here makes the sessions in existing state files unusable.
std::string Digest(std::string_view token) { return Platform::Crypto::ToHex(Platform::Crypto::Sha256(token)); }

// 24 random bytes become 48 hex digits, which need no encoding in a header or a query.
std::string NewToken() { return Platform::Crypto::ToHex(Platform::Crypto::RandomBytes(24)); }

// ---- life

WorldCore::WorldCore(WorldTables t, LocalWorldOptions o)
    : tables(std::move(t)),
      options(std::move(o)),
      server(options.port),
      drivenStart_(options.startTime.value_or(DateTime::FromSystemTime(std::chrono::system_clock::now()))) {
    server.SetLimits(options.maxBodyBytes, options.idleReadTimeout);
    // Remembers whether the state came from a file. A file that exists but cannot be read as a
    // world throws out of the constructor.
    loaded_ = Load();
    // A hub is started like a signed-in call: negotiate and the upgrade carry a live
    // access token, and the connection belongs to its player.
    for (auto* hub : {&game, &group, &miniGame})
        hub->RequireAccess([this](const LoopbackRequest& request) -> std::optional<std::string> {
            // The hub's access check locks for itself because it reads sessions and players.
            // Nothing that holds the mutex may wait for this check.
            std::lock_guard lock(mutex);
            const auto* player = AuthenticateHub(request);
            if (!player) return std::nullopt;
            // This decimal text becomes the connection's owner. Push and ConnectionsOf build the
            // same text from a user id, so the three must change together.
            return std::to_string(player->id);
        });
}

WorldCore::~WorldCore() { Stop(); }

// With a driven clock no thread is started: due steps then run when a caller passes a time to
// RunDue.
void WorldCore::Start() {
    if (options.ownClock) timelineThread_ = std::thread([this] { TimelineLoop(); });
}

void WorldCore::Stop() {
    // Stop may be called by hand and again by the destructor; the body runs once. It must not be
    // called from a step or with the mutex held, because it takes the mutex and joins the timeline
    // thread.
    std::call_once(stopped_, [this] {
        {
            std::lock_guard lock(mutex);
            // Set under the lock, so the timeline thread cannot check the flag, miss this change
            // and then go to sleep after the notification has passed.
            stopping_ = true;
        }
        timelineWake_.notify_all();
        // Joined without the lock, which the loop needs in order to leave. The server stops
        // afterwards, so a step that is just finishing can still send its pushes.
        if (timelineThread_.joinable()) timelineThread_.join();
        server.Stop();
    });
}

// ---- the state file

bool WorldCore::Load() {
    // False means a fresh world: no path was given or no file is there yet.
    if (!options.statePath || !std::filesystem::exists(*options.statePath)) return false;
    std::ifstream in(*options.statePath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) throw WorldStateError("cannot read the state file " + options.statePath->string());
    try {
        auto read = Core::Json::Read<WorldState>(text.str());
        if (!read) throw WorldStateError("the state file " + options.statePath->string() + " is empty");
        // The state is replaced once the whole file has been read; a failed read leaves it
        // untouched.
        state = std::move(*read);
    } catch (const Core::Json::JsonError& e) {
        throw WorldStateError("the state file " + options.statePath->string() + " is not a world: " + e.what());
    }
    return true;
}

// Writes a neighbouring .tmp file and renames it over the real one, so a failed write leaves the
// last good state file in place. A failure is printed and not thrown: the request or step goes on
// with the state in memory.
void WorldCore::Save() {
    if (!options.statePath) return;
    const auto& path = *options.statePath;
    auto temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << Core::Json::Write(state);
        // Pushes buffered bytes out now, so that a write error shows in the check below.
        out.flush();
        if (!out) {
            std::fprintf(stderr, "palquin-local-server: cannot write %s\n", temporary.string().c_str());
            return;
        }
    }
    std::error_code error;
    // The block above has closed the stream by now; Windows can refuse to rename a file that is
    // still open.
    std::filesystem::rename(temporary, path, error);
    if (error)
        std::fprintf(stderr, "palquin-local-server: cannot replace %s: %s\n", path.string().c_str(),
                     error.message().c_str());
}

// ---- routes

void WorldCore::Api(std::string_view method, const std::string& path, Access access, Handler handler) {
    // Two areas serving one operation would hide one of them.
    if (!routed_.insert(std::string(method) + " " + path).second)
        throw std::logic_error("the local world routes " + std::string(method) + " " + path + " twice");
    // With apiVersion "1", the path "Ads/GetVideos" is served at "/api/v1/Ads/GetVideos". The
    // closure keeps the short path, which keys both faults and kept replies.
    server.Route(std::string(method), "/api/v" + options.apiVersion + "/" + path,
                 [this, path, access, handler = std::move(handler)](const LoopbackRequest& request) {
                     // TakeFault locks and unlocks before Handle locks again. Faults are keyed by
                     // path without the method, and a limited one is used up by each request that
                     // reaches the route, signed in or not.
                     auto fault = TakeFault(path);
                     // The request is lost before the handler: nothing in the state changes.
                     if (fault && fault->drop) return LoopbackReply::Close();
                     if (fault && fault->loseReply) {
                         (void)Handle(request, path, access, handler);
                         // Here the handler has run and its changes stay; only the answer is lost.
                         // A client that repeats the call with the same RequestId gets the kept
                         // reply.
                         return LoopbackReply::Close();
                     }
                     LoopbackReply reply;
                     // A result code wins over a bare status and uses that status for its
                     // envelope, 200 if none is set. Both skip Handle, so neither authentication
                     // nor the handler runs. A fault with just a delay is handled normally.
                     if (fault && fault->resultCode)
                         reply = LoopbackReply::Envelope(*fault->resultCode, fault->message, "null",
                                                         fault->status.value_or(200));
                     else if (fault && fault->status)
                         reply = LoopbackReply::Status(*fault->status);
                     else
                         reply = Handle(request, path, access, handler);
                     if (fault && fault->delay.count() > 0) reply.delay = fault->delay;
                     return reply;
                 });
}

LoopbackReply WorldCore::Handle(const LoopbackRequest& request, const std::string& path, Access access,
                                const Handler& handler) {
    Call call{request, nullptr, false, {}};
    call.maxTextBytes = options.maxTextBytes;
    LoopbackReply reply;
    {
        // One lock covers authentication, the handler and the save, so call.player stays valid for
        // the handler and no other request or step comes between.
        std::lock_guard lock(mutex);
        if (access == Access::SignedIn) {
            call.player = Authenticate(request);
            // Returned before anything is kept, so the same RequestId is handled afresh once the
            // client has a valid token.
            if (!call.player) return Refused(ApiResultCode::InvalidToken, "توکن معتبر نیست", 401);
        }
        const auto requestId = request.Header("RequestId");
        // Routes that need no sign-in share user id 0 in the kept replies.
        const std::int64_t userId = call.player ? call.player->id : 0;
        auto& kept = state.keptReplies;
        if (requestId && !requestId->empty()) {
            // A repeated request is answered from here without its handler, its pushes or another
            // charge. Reporting video 111 as seen credits 5 * (1 + 1) = 10 coins; a repeat with
            // the same RequestId gets the first reply again, while one with a new RequestId is
            // refused as already claimed.
            for (const auto& k : kept)
                if (k.requestId == *requestId && k.userId == userId && k.path == path)
                    return LoopbackReply::Json(k.body, k.status);
        }
        reply = handler(call);
        if (requestId && !requestId->empty() && !reply.closeWithoutReply) {
            // Refusals are kept like successes, so a repeat gets the same refusal even if the
            // state has changed since.
            kept.push_back({*requestId, userId, path, reply.status, reply.body});
            // New rows go to the end, so cutting from the front drops the oldest.
            if (kept.size() > kKeptReplies)
                kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(kept.size() - kKeptReplies));
            // The kept reply is itself part of the state file, so the state must be saved even if
            // the handler changed nothing. Repeats are then recognised after a restart too.
            call.changed = true;
        }
        if (call.changed) Save();
    }
    // Runs after the block has released the mutex, so slow sending does not hold up other
    // requests.
    for (auto& action : call.after) action();
    return reply;
}

// The prefix must match exactly, including case and the single space.
PlayerState* WorldCore::Authenticate(const LoopbackRequest& request) {
    auto header = request.Header("Authorization");
    constexpr std::string_view prefix = "Bearer ";
    if (!header || !header->starts_with(prefix)) return nullptr;
    return PlayerOfToken(header->substr(prefix.size()));
}

PlayerState* WorldCore::AuthenticateHub(const LoopbackRequest& request) {
    // A header that is present decides alone: if its token is bad, the query is not tried.
    if (request.HasHeader("Authorization")) return Authenticate(request);
    // A WebSocket client may carry its token in the query instead.
    auto query = boost::urls::parse_query(request.query);
    if (!query) return nullptr;
    for (const auto& param : *query)
        if (param.key == "access_token" && param.has_value) return PlayerOfToken(std::string(param.value));
    return nullptr;
}

// The caller holds the mutex, and the pointer leads into state.players, so it should not be kept
// past the lock.
PlayerState* WorldCore::PlayerOfToken(const std::string& token) {
    if (token.empty()) return nullptr;
    const DateTime now = Now();
    const std::string digest = Digest(token);
    // A token is refused from the very moment it expires, and also when its player no longer
    // exists.
    for (const auto& s : state.sessions)
        if (s.accessTokenHash == digest) return s.accessExpires > now ? FindPlayer(s.userId) : nullptr;
    return nullptr;
}

// ---- clocks

DateTime WorldCore::Unset() const {
    // The time before any offset: the system clock, or the start time plus however far RunDue has
    // driven the clock.
    if (options.ownClock) return DateTime::FromSystemTime(std::chrono::system_clock::now());
    return drivenStart_ + Clock::duration(drivenNow_.load());
}

DateTime WorldCore::Now() const { return Unset().AddTicks(clockOffsetTicks_.load()); }

// The offset is measured from Unset, so a new setting replaces the former one instead of adding to
// it. Setting 12:00 when Unset is 10:00 gives two hours; at 10:05 Now answers 12:05. Monotonic is
// not shifted, so steps already scheduled keep their delays.
void WorldCore::SetServerTime(DateTime time) {
    clockOffsetTicks_ = time.ToUniversalTime().ticks() - Unset().ticks();
    After after;
    {
        std::lock_guard lock(mutex);
        Push(after, HubName::Game, "TimeUpdated", boost::json::array{Core::Json::ToValue(Now())}, Audience::Everyone());
        // Each registered step is copied onto the timeline, so it runs again at every later
        // setting. It runs in the next RunDue, not inside this call.
        for (const auto& step : clockSetSteps_) Schedule(std::chrono::milliseconds(0), step);
    }
    for (auto& action : after) action();
}

void WorldCore::OnClockSet(Step step) {
    std::lock_guard lock(mutex);
    clockSetSteps_.push_back(std::move(step));
}

// Timeline times come from here and not from Now, so they do not jump when the server time is set.
WorldCore::Clock::time_point WorldCore::Monotonic() const {
    return options.ownClock ? Clock::now() : Clock::time_point(Clock::duration(drivenNow_.load()));
}

// ---- the timeline

void WorldCore::Schedule(std::chrono::milliseconds delay, Step step) {
    // The caller holds the mutex. The notification wakes a loop that may be sleeping towards a
    // later step.
    timeline_.emplace_back(Monotonic() + delay, std::move(step));
    timelineWake_.notify_all();
}

// Runs due steps, earliest first, and returns the time of the next one, or nullopt when none is
// left or the world is stopping. With steps at 100 and 300 ms, a call for 200 ms runs the first
// and returns 300 ms.
std::optional<WorldCore::Clock::time_point> WorldCore::RunDue(Clock::time_point now) {
    std::unique_lock lock(mutex);
    // A driven clock moves forward here and not back, and before the steps run. A step due at 100
    // ms but run by a call for 200 ms therefore schedules its follow-up from 200: a 50 ms delay
    // lands at 250.
    if (!options.ownClock && now.time_since_epoch().count() > drivenNow_.load())
        drivenNow_ = now.time_since_epoch().count();
    for (;;) {
        if (stopping_ || timeline_.empty()) return std::nullopt;
        // Searched anew on each pass, since steps and requests may have added entries. Of equal
        // times the first in the list wins, so they run in the order they were scheduled.
        auto next = std::min_element(timeline_.begin(), timeline_.end(),
                                     [](const auto& a, const auto& b) { return a.first < b.first; });
        if (next->first > now) return next->first;
        // Taken out before it runs: the step may call Schedule, which changes the list and could
        // invalidate next.
        Step step = std::move(next->second);
        timeline_.erase(next);
        After after;
        if (step(now, after)) Save();
        // Pushes go out unlocked, before the next step runs, so clients receive them in step
        // order.
        lock.unlock();
        for (auto& action : after) action();
        lock.lock();
    }
}

void WorldCore::TimelineLoop() {
    std::unique_lock lock(mutex);
    while (!stopping_) {
        // RunDue takes the same mutex, which cannot be locked twice by one thread.
        lock.unlock();
        const auto next = RunDue(Monotonic());
        lock.lock();
        if (stopping_) break;
        // A step may have been scheduled meanwhile: look again before sleeping past it.
        const auto earliest = std::min_element(timeline_.begin(), timeline_.end(),
                                               [](const auto& a, const auto& b) { return a.first < b.first; });
        if (earliest == timeline_.end()) {
            // Neither wait needs a condition: after any wake-up the loop checks stopping_ and the
            // timeline again. A step already due skips both waits and runs on the next pass.
            timelineWake_.wait(lock);
        } else if (earliest->first > Monotonic()) {
            const auto due = earliest->first;  // a copy: the list may grow while we wait
            timelineWake_.wait_until(lock, due);
        }
        (void)next;
    }
}

// ---- pushes

void WorldCore::Push(After& after, HubName hub, std::string target, boost::json::array arguments, Audience audience) {
    // The closure made below holds its own owners, target and arguments, so it needs no lock and
    // reads no state when it runs. An unknown group leaves the owners empty and reaches nobody; a
    // connection without an owner gets only pushes meant for everyone.
    LoopbackHub* to = hub == HubName::Game ? &game : hub == HubName::Group ? &group : &miniGame;
    // The owners it goes to, read now: the group's members may change before it is sent.
    std::set<std::string> owners;
    if (audience.kind == Audience::Kind::Player) owners.insert(std::to_string(audience.id));
    if (audience.kind == Audience::Kind::Group)
        if (const auto* g = FindGroup(audience.id))
            for (const auto& m : g->members) owners.insert(std::to_string(m.userId));
    const bool everyone = audience.kind == Audience::Kind::Everyone;
    after.push_back([to, everyone, owners = std::move(owners), target = std::move(target),
                     arguments = std::move(arguments)] {
        to->PushWhere([&](const LoopbackHub::Connection& c) { return everyone || (c.owner && owners.count(*c.owner)); },
                      target, arguments);
    });
}

std::vector<LoopbackHub::Connection> WorldCore::ConnectionsOf(LoopbackHub& hub, std::int64_t userId) {
    const std::string owner = std::to_string(userId);
    auto all = hub.Connections();
    // A connection without an owner differs from any id and is removed too.
    std::erase_if(all, [&](const auto& c) { return c.owner != owner; });
    return all;
}

LoopbackHub* WorldCore::HubNamed(std::string_view name) {
    if (name == "game") return &game;
    if (name == "group") return &group;
    if (name == "realtimeMiniGame") return &miniGame;
    return nullptr;
}

// ---- faults

std::optional<RouteFault> WorldCore::TakeFault(const std::string& path) {
    std::lock_guard lock(mutex);
    auto it = faults_.find(path);
    if (it == faults_.end()) return std::nullopt;
    RouteFault fault = it->second;
    // A fault set with times 2 serves two requests: the count goes to 1, then to 0 and it is
    // erased. With times 0 it stays until cleared or replaced. The copy above is needed because
    // erasing destroys the entry.
    if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
    return fault;
}

void WorldCore::SetFault(std::string path, RouteFault fault) {
    std::lock_guard lock(mutex);
    // Replaces an earlier fault on this path, with its remaining count.
    faults_[std::move(path)] = fault;
}

void WorldCore::ClearFaults(const std::optional<std::string>& path) {
    std::lock_guard lock(mutex);
    if (path) faults_.erase(*path);
    else faults_.clear();
}

bool WorldCore::DropHub(std::string_view name, int refusedStarts) {
    auto* hub = HubNamed(name);
    if (!hub) return false;
    // Set before the drop, so a client that reconnects at once already meets the refusals.
    if (refusedStarts > 0) hub->RefuseNextStarts(refusedStarts);
    return hub->Drop();
}

// ---- operators

bool WorldCore::DeleteGroup(std::int64_t groupId, const std::string& message) {
    After after;
    {
        std::lock_guard lock(mutex);
        if (!FindGroup(groupId)) return false;
        // Queued before the group is erased, because Push reads the members at this moment;
        // afterwards it would find no one to tell.
        Push(after, HubName::Group, "GroupDeleted", {message}, Audience::Group(groupId));
        std::erase_if(state.groups, [&](const auto& g) { return g.id == groupId; });
        // The group's matches go with it, so none is left pointing at a missing group.
        std::erase_if(state.groupMatches, [&](const auto& m) { return m.groupId == groupId; });
        Save();
    }
    for (auto& push : after) push();
    return true;
}

// ---- lookups

std::int64_t WorldCore::MainPlayerId() const {
    // Takes the first row that is not a bot from the tables, not from the state; 0 means there is
    // none.
    for (const auto& row : tables.players)
        if (!row.isBot) return row.id;
    return 0;
}

PlayerState* WorldCore::FindPlayer(std::int64_t id) {
    for (auto& p : state.players)
        if (p.id == id) return &p;
    return nullptr;
}

MatchState* WorldCore::FindMatch(std::int64_t id) {
    for (auto& m : state.matches)
        if (m.game.id == id) {
            // The caller can change the match through this pointer, so the text stored with it is
            // dropped first. That text is not among the described fields and so is not in the
            // state file.
            m.wireText.clear();
            return &m;
        }
    return nullptr;
}

// Returns the first group that lists the user, so a player is expected to be in one group at most.
GroupState* WorldCore::GroupOf(std::int64_t userId) {
    for (auto& g : state.groups)
        for (const auto& m : g.members)
            if (m.userId == userId) return &g;
    return nullptr;
}

GroupState* WorldCore::FindGroup(std::int64_t groupId) {
    for (auto& g : state.groups)
        if (g.id == groupId) return &g;
    return nullptr;
}

// A price equal to the balance is accepted and leaves 0. The caller must mark the state as
// changed.
bool WorldCore::Debit(PlayerState& player, std::int32_t price) {
    if (player.coins < price) return false;
    player.coins -= price;
    return true;
}

// ---- paid helps

LoopbackReply PaidHelp(WorldCore& world, Call& call, Help help, const StepLookup& lookup) {
    auto body = call.Body<Wire::StepInput>();
    if (!body) return BadRequest("بدنه نامعتبر");
    MultipleChoice correct{};
    // The lookup either returns a refusal or fills in the right choice for this step.
    if (auto refused = lookup(call, *body, correct)) return *refused;
    const auto& settings = world.tables.settings;
    const std::int32_t price = help == Help::ExtraTime         ? settings.extraTimeCoins
                               : help == Help::TwoWrongChoices ? settings.twoWrongChoicesHintCoins
                                                               : settings.allowAnsweringMultipleTimeCoins;
    // The charge comes after the other checks, so a refused help costs nothing.
    if (!WorldCore::Debit(*call.player, price)) return Refused(ApiResultCode::InsufficientCoins, "سکه کافی نداری");
    call.changed = true;
    switch (help) {
        case Help::ExtraTime: {
            Wire::ExtraTimeOutput out;
            out.remainingSeconds = kExtraTimeSeconds;
            return Ok(out);
        }
        case Help::TwoWrongChoices: {
            // Offsets 1 and 2 modulo 4 cannot land on the right choice: if it is 3, the answers
            // are 0 and 1, and 2 stays as the remaining wrong one. This relies on the choices
            // being numbered 0 to 3.
            const int c = static_cast<int>(correct);
            return Ok(std::vector<MultipleChoice>{static_cast<MultipleChoice>((c + 1) % 4),
                                                  static_cast<MultipleChoice>((c + 2) % 4)});
        }
        // The mark is held on the world and not in its saved state, so it is lost on a restart
        // although the coins stay spent.
        case Help::AnswerAgain:
            // A wrong answer to this step is then answered without the right choice, and the step stays open.
            world.answerAgain.insert({body->gameId, call.player->id, body->index});
            return Ok();
    }
    return Ok();
}

}  // namespace Palquin::Testing::LocalServer
