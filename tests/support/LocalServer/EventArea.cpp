// The timed event of the local world. The player watches the intro videos, completes
// the prerequisites (which enrols), then works through the missions in order: tasks of
// reading are done at once, tasks of play count the matches and record games started
// or finished for them. Scores are the tasks' steps done times their score per step.
// Bodies and replies are the server's own wire structs, below.
#include "support/LocalServer/WorldArea.h"

#include "Core/Json/JsonModel.h"

#include <boost/describe.hpp>

#include <algorithm>

namespace Palquin::Testing::LocalServer {

namespace Wire {
namespace {  // this area's own shapes, internal to this file so no other area's can meet them

// ---- bodies of "GameEvents/..."

struct MarkIntroVideoWatchedApiInput {
    std::int64_t eventId = 0;
    std::int64_t introVideoId = 0;
};
// The list names the members for Boost.Describe. A member added to the struct but not here stays
// invisible to code that walks the description, and the same goes for each struct below.
BOOST_DESCRIBE_STRUCT(MarkIntroVideoWatchedApiInput, (), (eventId, introVideoId))

// The body of CompleteEventPrerequisites and GetPlayerState.
struct EventInput {
    std::int64_t eventId = 0;
};
BOOST_DESCRIBE_STRUCT(EventInput, (), (eventId))

struct CompleteInstructionsTaskApiInput {
    // Names the task alone; the event it belongs to is found through the player's progress rows.
    std::int64_t missionTaskId = 0;
};
BOOST_DESCRIBE_STRUCT(CompleteInstructionsTaskApiInput, (), (missionTaskId))

struct GetLeaderboardApiInput {
    std::int64_t eventId = 0;
    // The most rows wanted; zero or less, and so the default, means all of them.
    std::int32_t take = 0;
};
BOOST_DESCRIBE_STRUCT(GetLeaderboardApiInput, (), (eventId, take))

struct GetMissionCategoryLeaderboardApiInput {
    std::int64_t missionCategoryId = 0;
    std::int32_t take = 0;
};
BOOST_DESCRIBE_STRUCT(GetMissionCategoryLeaderboardApiInput, (), (missionCategoryId, take))

struct GetMissionLeaderboardApiInput {
    std::int64_t missionId = 0;
    std::int32_t take = 0;
};
BOOST_DESCRIBE_STRUCT(GetMissionLeaderboardApiInput, (), (missionId, take))

// ---- replies

struct EventIntroVideoApiModel {
    // Videos fills this struct by position, so the order of the fields matters there.
    std::int64_t id = 0;
    std::string videoUrl;
    std::string title;
    // Counted from 1 in table order by Videos.
    std::optional<std::int32_t> order;
    bool isWatched = false;
};
BOOST_DESCRIBE_STRUCT(EventIntroVideoApiModel, (), (id, videoUrl, title, order, isWatched))

struct ActiveEventBannerApiModel {
    std::int64_t eventId = 0;
    std::string title;
    std::string description;
    std::string coverImageUrl;
    std::vector<EventIntroVideoApiModel> introVideos;
    DateTime startDateUtc{};
    // The first moment after the event: at this very time it is no longer active.
    DateTime endDateUtc{};
    bool userEnrolled = false;
    // Carries the same flag as userEnrolled, because completing the prerequisites is what enrols.
    bool prerequisiteCompleted = false;
    bool requiresProfileCompletion = false;
    bool profileCompleted = false;
    bool allIntroVideosWatched = false;
    bool canCompletePrerequisites = false;
};
BOOST_DESCRIBE_STRUCT(ActiveEventBannerApiModel, (),
                      (eventId, title, description, coverImageUrl, introVideos, startDateUtc, endDateUtc, userEnrolled,
                       prerequisiteCompleted, requiresProfileCompletion, profileCompleted, allIntroVideosWatched,
                       canCompletePrerequisites))

struct GetActiveBannerApiOutput {
    bool hasActiveEvent = false;
    // Set when there is no active event; otherwise left empty, with the event filled in instead.
    std::optional<std::string> message;
    std::optional<ActiveEventBannerApiModel> event;
};
BOOST_DESCRIBE_STRUCT(GetActiveBannerApiOutput, (), (hasActiveEvent, message, event))

struct MarkIntroVideoWatchedResultApiModel {
    // Built by position from the three top-level values of the reply, so a reordering here must be
    // followed there.
    std::int32_t watchedCount = 0;
    std::int32_t totalIntroVideos = 0;
    bool allIntroVideosWatched = false;
};
BOOST_DESCRIBE_STRUCT(MarkIntroVideoWatchedResultApiModel, (), (watchedCount, totalIntroVideos, allIntroVideosWatched))

// The counts come both at the top and nested, as the server sends them.
struct MarkIntroVideoWatchedApiOutput {
    bool success = false;
    std::optional<std::string> message;
    std::optional<MarkIntroVideoWatchedResultApiModel> result;
    std::int32_t watchedCount = 0;
    std::int32_t totalIntroVideos = 0;
    bool allIntroVideosWatched = false;
};
BOOST_DESCRIBE_STRUCT(MarkIntroVideoWatchedApiOutput, (),
                      (success, message, result, watchedCount, totalIntroVideos, allIntroVideosWatched))

// The reply of CompleteEventPrerequisites and CompleteInstructionsTask.
struct SuccessApiOutput {
    // False comes with a message and still goes out as an ordinary Ok reply; only an unreadable
    // body or a repeated enrolment is answered otherwise.
    bool success = false;
    std::optional<std::string> message;
};
BOOST_DESCRIBE_STRUCT(SuccessApiOutput, (), (success, message))

struct EventProgressTaskApiModel {
    std::int64_t taskId = 0;
    std::string title;
    std::int32_t taskType = 0;  // the task kind's number
    std::int64_t requiredCount = 0;
    // Never above requiredCount, because CountEventTask stops counting there.
    std::int64_t currentCount = 0;
    bool isCompleted = false;
    bool isOptional = false;
    std::int64_t scorePerStep = 0;
    std::optional<std::int32_t> recordCategoryId;
    std::optional<std::int32_t> recordMinCorrectAnswerCount;
    // Left empty when the task's row has no instructions.
    std::optional<std::string> instructionsText;
    // Left empty, rather than holding an empty list, when the task has no video ads.
    std::optional<std::vector<std::int32_t>> videoAdIds;
};
BOOST_DESCRIBE_STRUCT(EventProgressTaskApiModel, (),
                      (taskId, title, taskType, requiredCount, currentCount, isCompleted, isOptional, scorePerStep,
                       recordCategoryId, recordMinCorrectAnswerCount, instructionsText, videoAdIds))

struct EventProgressMissionApiModel {
    std::int64_t missionId = 0;
    std::string title;
    // Position within its category, counted from 1.
    std::int32_t order = 0;
    bool isCompleted = false;
    // True for at most one mission of the event, and for none once all are done.
    bool isCurrent = false;
    std::vector<EventProgressTaskApiModel> tasks;
};
BOOST_DESCRIBE_STRUCT(EventProgressMissionApiModel, (), (missionId, title, order, isCompleted, isCurrent, tasks))

struct EventProgressCategoryApiModel {
    std::int64_t categoryId = 0;
    std::string title;
    std::int32_t order = 0;
    std::vector<EventProgressMissionApiModel> missions;
};
BOOST_DESCRIBE_STRUCT(EventProgressCategoryApiModel, (), (categoryId, title, order, missions))

struct PlayerEventStateApiModel {
    std::int64_t eventId = 0;
    std::string title;
    std::int64_t totalScore = 0;
    // Empty when every mission is done.
    std::optional<std::int64_t> currentMissionId;
    std::int32_t dailyCompletedMissionCount = 0;
    std::int32_t maxDailyCompletedMissions = 0;
    bool prerequisiteCompleted = false;
    bool requiresProfileCompletion = false;
    bool profileCompleted = false;
    bool allIntroVideosWatched = false;
    bool canCompletePrerequisites = false;
    std::vector<EventIntroVideoApiModel> introVideos;
    // Left out until the player is enrolled: the missions are an enrolled player's only.
    std::optional<std::vector<EventProgressCategoryApiModel>> categories;
};
BOOST_DESCRIBE_STRUCT(PlayerEventStateApiModel, (),
                      (eventId, title, totalScore, currentMissionId, dailyCompletedMissionCount,
                       maxDailyCompletedMissions, prerequisiteCompleted, requiresProfileCompletion, profileCompleted,
                       allIntroVideosWatched, canCompletePrerequisites, introVideos, categories))

struct GetPlayerStateApiOutput {
    // Stays false for an unknown event, which then has a message and no state.
    bool found = false;
    std::optional<std::string> message;
    std::optional<PlayerEventStateApiModel> state;
};
BOOST_DESCRIBE_STRUCT(GetPlayerStateApiOutput, (), (found, message, state))

struct EventLeaderboardRowApiModel {
    // Filled by position in Leaderboard, so keep the field order in step with it.
    std::int32_t rank = 0;
    std::int64_t userId = 0;
    std::string displayName;
    std::string avatar;
    std::int64_t score = 0;
};
BOOST_DESCRIBE_STRUCT(EventLeaderboardRowApiModel, (), (rank, userId, displayName, avatar, score))

// The reply of all three leaderboards.
struct GetLeaderboardApiOutput {
    std::vector<EventLeaderboardRowApiModel> rows;
    // The caller's own row, present even when take cuts it from rows.
    std::optional<EventLeaderboardRowApiModel> currentPlayer;
};
BOOST_DESCRIBE_STRUCT(GetLeaderboardApiOutput, (), (rows, currentPlayer))

}  // namespace
}  // namespace Wire

using Domain::Enums::EventTaskType;

namespace {

// The pointer leads into the world's tables and is null for an unknown id, so callers check it
// before use.
const EventRow* FindEvent(const WorldTables& tables, std::int64_t id) {
    for (const auto& e : tables.events)
        if (e.id == id) return &e;
    return nullptr;
}

// A task has no entry until its first step is counted, and a missing entry reads as 0.
std::int64_t CountOf(const EventProgress& p, std::int64_t taskId) {
    for (const auto& t : p.tasks)
        if (t.taskId == taskId) return t.count;
    return 0;
}

bool TaskDone(const EventProgress& p, const EventTaskRow& task) { return CountOf(p, task.id) >= task.requiredCount; }

// Every task of the mission must be done. A mission without tasks is done from the start, so
// CurrentMission passes over it.
bool MissionDone(const EventRow& e, const EventProgress& p, std::int64_t missionId) {
    for (const auto& t : e.tasks)
        if (t.missionId == missionId && !TaskDone(p, t)) return false;
    return true;
}

// The first mission not done yet, in table order; none when all are.
std::optional<std::int64_t> CurrentMission(const EventRow& e, const EventProgress& p) {
    // Progress is worked out from the task counts each time and not stored. With missions 1, 2 and
    // 3 where 1 and 3 are done, the answer is 2.
    for (const auto& m : e.missions)
        if (!MissionDone(e, p, m.id)) return m.id;
    return std::nullopt;
}

// Adds up the whole event, or only the tasks of one mission or one category. If both filters are
// given, a task must pass both.
std::int64_t ScoreOf(const EventRow& e, const EventProgress& p, std::optional<std::int64_t> missionId = {},
                     std::optional<std::int64_t> categoryId = {}) {
    std::int64_t score = 0;
    for (const auto& t : e.tasks) {
        if (missionId && t.missionId != *missionId) continue;
        // A task knows only its mission, so its category is found by looking that mission up.
        if (categoryId) {
            bool inCategory = false;
            for (const auto& m : e.missions) inCategory = inCategory || (m.id == t.missionId && m.categoryId == *categoryId);
            if (!inCategory) continue;
        }
        // Steps beyond the required count earn nothing: 3 steps of 5 at 10 points give 30, and a
        // count of 7 would still give 50.
        score += std::min(CountOf(p, t.id), t.requiredCount) * t.scorePerStep;
    }
    return score;
}

// An event without intro videos counts as fully watched, so it never holds up an enrolment.
bool AllWatched(const EventRow& e, const EventProgress& p) {
    for (const auto& v : e.introVideos)
        if (std::find(p.watchedVideos.begin(), p.watchedVideos.end(), v.id) == p.watchedVideos.end()) return false;
    return true;
}

// Not enrolled yet, every intro video watched and, where the event asks for it, a profile kept.
bool CanEnrol(const EventRow& e, const EventProgress& p, const PlayerState& player) {
    // A profile counts as kept once the player has a city. CompleteEventPrerequisites makes the
    // same checks one by one, to give each its own message, so a new condition belongs in both
    // places.
    return !p.prerequisiteCompleted && AllWatched(e, p) && (!e.requiresProfileCompletion || player.cityId.has_value());
}

// Joins the event's videos with the player's watched list; the banner and the player state both
// use it, so they show the same order and flags.
std::vector<Wire::EventIntroVideoApiModel> Videos(const EventRow& e, const EventProgress& p) {
    std::vector<Wire::EventIntroVideoApiModel> out;
    std::int32_t order = 0;
    for (const auto& v : e.introVideos) {
        const bool watched = std::find(p.watchedVideos.begin(), p.watchedVideos.end(), v.id) != p.watchedVideos.end();
        out.push_back({v.id, v.videoUrl, v.title, ++order, watched});
    }
    return out;
}

// Holds no state of its own: the event definitions come from world.tables and the players'
// progress lives in world.state.
class EventArea final : public Area<EventArea> {
public:
    explicit EventArea(WorldCore& world) : Area(world) {
        // Every route asks for a signed-in player, which is why the handlers use call.player
        // without a check.
        static constexpr Route kRoutes[] = {
            {"POST", "GameEvents/GetActiveBanner", Access::SignedIn, &EventArea::GetActiveBanner},
            {"POST", "GameEvents/MarkIntroVideoWatched", Access::SignedIn, &EventArea::MarkIntroVideoWatched},
            {"POST", "GameEvents/CompleteEventPrerequisites", Access::SignedIn, &EventArea::CompleteEventPrerequisites},
            {"POST", "GameEvents/CompleteInstructionsTask", Access::SignedIn, &EventArea::CompleteInstructionsTask},
            {"POST", "GameEvents/GetPlayerState", Access::SignedIn, &EventArea::GetPlayerState},
            {"POST", "GameEvents/GetLeaderboard", Access::SignedIn, &EventArea::GetLeaderboard},
            {"POST", "GameEvents/GetMissionCategoryLeaderboard", Access::SignedIn, &EventArea::GetMissionCategoryLeaderboard},
            {"POST", "GameEvents/GetMissionLeaderboard", Access::SignedIn, &EventArea::GetMissionLeaderboard},
        };
        Serve(kRoutes);
    }

private:
    // The caller's progress in an event, made on first sight.
    EventProgress& ProgressOf(const PlayerState& player, std::int64_t eventId) {
        // There is one row per player and event. Handlers get a reference into the world's own
        // list, so writing through it changes the world, and it should not be held across a call
        // that may add another row.
        for (auto& p : world.state.eventProgress)
            if (p.userId == player.id && p.eventId == eventId) return p;
        // A new row starts with no videos watched, no enrolment and no task counts.
        world.state.eventProgress.push_back({player.id, eventId, {}, false, {}});
        return world.state.eventProgress.back();
    }

    // Shared by all three boards: the caller passes the player's own score and a function that
    // turns a rival's row into a score on the same scale. The board is built anew for each
    // request, so nothing is kept in step between calls.
    LoopbackReply Leaderboard(const EventRow& e, const PlayerState& player, std::int64_t mine, std::int32_t take,
                              const std::function<std::int64_t(const EventRivalRow&)>& rivalScore) {
        struct Entry {
            std::int64_t userId;
            std::int64_t score;
        };
        // The player goes in first, which decides ties in the sort below.
        std::vector<Entry> entries{{player.id, mine}};
        for (const auto& r : e.rivals) entries.push_back({r.userId, rivalScore(r)});
        // The sort is stable, so the player stands above rivals with the same score. With 30
        // points against rivals of 50, 30 and 10, the player comes second and the equal rival
        // third.
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
        Wire::GetLeaderboardApiOutput out;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto* p = world.FindPlayer(entries[i].userId);
            // A rival who is not among the world's players has no name or avatar to show and gets
            // no row.
            if (!p) continue;
            // Rank is the place in the sorted list, so equal scores still get different ranks.
            Wire::EventLeaderboardRowApiModel row{static_cast<std::int32_t>(i + 1), p->id, p->displayName, p->avatar,
                                                    entries[i].score};
            // The loop runs on after the rows are full, so a player ranked 40th with a take of 10
            // still gets this row.
            if (p->id == player.id) out.currentPlayer = row;
            // Zero or a negative take sets no limit.
            if (take <= 0 || static_cast<std::int32_t>(out.rows.size()) < take) out.rows.push_back(row);
        }
        return Ok(out);
    }

    // Reports the first event in table order that is running now, with what the player still has
    // to do before enrolling.
    LoopbackReply GetActiveBanner(Call& call) {
        Wire::GetActiveBannerApiOutput out;
        const DateTime now = world.Now();
        for (const auto& e : world.tables.events) {
            // All events share one start and differ in length: 7 days end 168 hours after
            // eventsStart.
            const DateTime end = world.state.eventsStart + std::chrono::hours(24 * e.days);
            // The start belongs to the event and the end does not, so at exactly 168 hours a 7-day
            // event is over.
            if (now < world.state.eventsStart || now >= end) continue;
            auto& p = ProgressOf(*call.player, e.id);
            Wire::ActiveEventBannerApiModel b;
            b.eventId = e.id;
            b.title = e.title;
            b.description = e.description;
            b.coverImageUrl = e.coverImageUrl;
            b.introVideos = Videos(e, p);
            b.startDateUtc = world.state.eventsStart;
            b.endDateUtc = end;
            b.userEnrolled = p.prerequisiteCompleted;
            b.prerequisiteCompleted = p.prerequisiteCompleted;
            b.requiresProfileCompletion = e.requiresProfileCompletion;
            b.profileCompleted = call.player->cityId.has_value();
            b.allIntroVideosWatched = AllWatched(e, p);
            b.canCompletePrerequisites = CanEnrol(e, p, *call.player);
            out.hasActiveEvent = true;
            out.event = std::move(b);
            // ProgressOf may have just made the player's row, so the world is marked as changed
            // although the call mostly reads.
            call.changed = true;
            break;
        }
        if (!out.hasActiveEvent) out.message = "رویداد فعالی نیست";
        return Ok(out);
    }

    // Watching a video again succeeds without adding it twice, so the app may repeat the call.
    LoopbackReply MarkIntroVideoWatched(Call& call) {
        auto body = call.Body<Wire::MarkIntroVideoWatchedApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        const auto* e = FindEvent(world.tables, body->eventId);
        // The video must belong to the event named in the body; a video of another event is
        // answered as not found, and no progress row is made for it.
        const bool known = e && std::any_of(e->introVideos.begin(), e->introVideos.end(),
                                            [&](const auto& v) { return v.id == body->introVideoId; });
        Wire::MarkIntroVideoWatchedApiOutput out;
        if (!known) {
            out.message = "ویدیو پیدا نشد";
            return Ok(out);
        }
        auto& p = ProgressOf(*call.player, e->id);
        // Keeping ids unique matters because the size of this list is reported as the watched
        // count.
        if (std::find(p.watchedVideos.begin(), p.watchedVideos.end(), body->introVideoId) == p.watchedVideos.end())
            p.watchedVideos.push_back(body->introVideoId);
        call.changed = true;
        out.success = true;
        out.watchedCount = static_cast<std::int32_t>(p.watchedVideos.size());
        out.totalIntroVideos = static_cast<std::int32_t>(e->introVideos.size());
        out.allIntroVideosWatched = AllWatched(*e, p);
        // Copied from the top-level values just set, so the two places cannot disagree.
        out.result = Wire::MarkIntroVideoWatchedResultApiModel{out.watchedCount, out.totalIntroVideos,
                                                                 out.allIntroVideosWatched};
        return Ok(out);
    }

    // Enrols the player. The order of the checks decides which message is given: videos first,
    // then the profile, then an enrolment already made.
    LoopbackReply CompleteEventPrerequisites(Call& call) {
        auto body = call.Body<Wire::EventInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        const auto* e = FindEvent(world.tables, body->eventId);
        Wire::SuccessApiOutput out;
        if (!e) {
            out.message = "رویداد پیدا نشد";
            return Ok(out);
        }
        auto& p = ProgressOf(*call.player, e->id);
        if (!AllWatched(*e, p)) {
            out.message = "اول ویدیوهای معرفی را ببین";
            return Ok(out);
        }
        if (e->requiresProfileCompletion && !call.player->cityId.has_value()) {
            out.message = "اول مشخصاتت را کامل کن";
            return Ok(out);
        }
        // A second enrolment is refused by its code; the player stays enrolled.
        if (p.prerequisiteCompleted) return Refused(ApiResultCode::AlreadyExists, "قبلا در این رویداد ثبت نام کرده‌ای");
        // This flag opens the missions in GetPlayerState and lets CountEventTask count steps for
        // this event.
        p.prerequisiteCompleted = true;
        call.changed = true;
        out.success = true;
        return Ok(out);
    }

    // CountEventTask returns nothing, so the outcome is read back from the player's counts
    // afterwards.
    LoopbackReply CompleteInstructionsTask(Call& call) {
        auto body = call.Body<Wire::CompleteInstructionsTaskApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        Wire::SuccessApiOutput out;
        // Counts only for an enrolled player, on a reading task in the current mission; otherwise
        // it leaves the counts untouched.
        CountEventTask(world, call.player->id, body->missionTaskId, EventTaskType::ReadInstructions);
        // A task read earlier still has its count, so repeating the request succeeds again even
        // after the player has moved on to a later mission.
        for (const auto& p : world.state.eventProgress)
            if (p.userId == call.player->id && CountOf(p, body->missionTaskId) > 0) out.success = true;
        if (!out.success) out.message = "این کار اکنون انجام‌شدنی نیست";
        call.changed = out.success;
        return Ok(out);
    }

    // Builds the whole picture from the tables and the stored counts: the summary goes to
    // everybody, the tree of categories, missions and tasks only to enrolled players.
    LoopbackReply GetPlayerState(Call& call) {
        auto body = call.Body<Wire::EventInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        const auto* e = FindEvent(world.tables, body->eventId);
        Wire::GetPlayerStateApiOutput out;
        if (!e) {
            out.message = "رویداد پیدا نشد";
            return Ok(out);
        }
        auto& p = ProgressOf(*call.player, e->id);
        Wire::PlayerEventStateApiModel st;
        st.eventId = e->id;
        st.title = e->title;
        st.totalScore = ScoreOf(*e, p);
        // Must be set before the tree is built, since each mission is compared with it for
        // isCurrent.
        st.currentMissionId = CurrentMission(*e, p);
        st.maxDailyCompletedMissions = e->maxDailyCompletedMissions;
        for (const auto& m : e->missions) st.dailyCompletedMissionCount += MissionDone(*e, p, m.id) ? 1 : 0;
        st.prerequisiteCompleted = p.prerequisiteCompleted;
        st.requiresProfileCompletion = e->requiresProfileCompletion;
        st.profileCompleted = call.player->cityId.has_value();
        st.allIntroVideosWatched = AllWatched(*e, p);
        st.canCompletePrerequisites = CanEnrol(*e, p, *call.player);
        st.introVideos = Videos(*e, p);
        out.found = true;
        // The missions are an enrolled player's only.
        if (!p.prerequisiteCompleted) {
            // Returning before emplace leaves categories empty, and the app gets the videos and
            // enrolment flags it needs for the steps before the missions.
            out.state = std::move(st);
            call.changed = true;
            return Ok(out);
        }
        // From here the list exists, so an enrolled player gets an empty list, not a missing one,
        // for an event without categories.
        st.categories.emplace();
        std::int32_t categoryOrder = 0;
        for (const auto& c : e->categories) {
            Wire::EventProgressCategoryApiModel cat{c.id, c.title, ++categoryOrder, {}};
            // Starts again for each category. Missions in categories A, A and B get the orders 1,
            // 2 and 1.
            std::int32_t missionOrder = 0;
            for (const auto& m : e->missions) {
                if (m.categoryId != c.id) continue;
                Wire::EventProgressMissionApiModel mission;
                mission.missionId = m.id;
                mission.title = m.title;
                mission.order = ++missionOrder;
                mission.isCompleted = MissionDone(*e, p, m.id);
                // An empty currentMissionId equals no id, so no mission is current after the last
                // one is done.
                mission.isCurrent = st.currentMissionId == m.id;
                for (const auto& t : e->tasks) {
                    if (t.missionId != m.id) continue;
                    Wire::EventProgressTaskApiModel task;
                    task.taskId = t.id;
                    task.title = t.title;
                    task.taskType = static_cast<std::int32_t>(t.type);
                    task.requiredCount = t.requiredCount;
                    task.currentCount = CountOf(p, t.id);
                    task.isCompleted = TaskDone(p, t);
                    task.scorePerStep = t.scorePerStep;
                    // Empty text in the table means no instructions, and the optional is left
                    // unset to say so.
                    if (!t.instructions.empty()) task.instructionsText = t.instructions;
                    task.recordCategoryId = t.recordCategoryId;
                    task.recordMinCorrectAnswerCount = t.recordMinCorrectAnswerCount;
                    if (!t.videoAdIds.empty()) task.videoAdIds = t.videoAdIds;
                    mission.tasks.push_back(std::move(task));
                }
                cat.missions.push_back(std::move(mission));
            }
            st.categories->push_back(std::move(cat));
        }
        out.found = true;
        out.state = std::move(st);
        call.changed = true;
        return Ok(out);
    }

    LoopbackReply GetLeaderboard(Call& call) {
        auto body = call.Body<Wire::GetLeaderboardApiInput>();
        // An unreadable body is treated like an unknown event here, so both are refused with
        // NotFound.
        const auto* e = body ? FindEvent(world.tables, body->eventId) : nullptr;
        if (!e) return Refused(ApiResultCode::NotFound, "رویداد پیدا نشد");
        // The player's score comes from the counted steps, while the rivals' scores are fixed in
        // the tables.
        const auto mine = ScoreOf(*e, ProgressOf(*call.player, e->id));
        return Leaderboard(*e, *call.player, mine, body->take, [](const auto& r) { return r.score; });
    }

    // The rivals' scores of a part of the event are their shares of the whole, by the parts' count.
    LoopbackReply GetMissionCategoryLeaderboard(Call& call) {
        auto body = call.Body<Wire::GetMissionCategoryLeaderboardApiInput>();
        for (const auto& e : world.tables.events)
            for (const auto& c : e.categories) {
                // With no readable body every category is passed over and the search ends in the
                // refusal below.
                if (!body || c.id != body->missionCategoryId) continue;
                // The player's part is the real sum for this category, unlike the rivals' even
                // shares.
                const auto mine = ScoreOf(e, ProgressOf(*call.player, e.id), std::nullopt, c.id);
                // At least 1, because this line is reached only from inside the loop over the same
                // categories.
                const auto parts = static_cast<std::int64_t>(e.categories.size());
                // Whole-number division drops the rest: a rival with 100 points over 3 categories
                // shows 33 in each.
                return Leaderboard(e, *call.player, mine, body->take, [parts](const auto& r) { return r.score / parts; });
            }
        return Refused(ApiResultCode::NotFound, "دسته پیدا نشد");
    }

    // Works like the category board, with the event's missions as the parts.
    LoopbackReply GetMissionLeaderboard(Call& call) {
        auto body = call.Body<Wire::GetMissionLeaderboardApiInput>();
        for (const auto& e : world.tables.events)
            for (const auto& m : e.missions) {
                if (!body || m.id != body->missionId) continue;
                // The fourth argument stays unset, so only the mission filter applies.
                const auto mine = ScoreOf(e, ProgressOf(*call.player, e.id), m.id);
                const auto parts = static_cast<std::int64_t>(e.missions.size());
                // A rival with 100 points in an event of 8 missions shows 12 here. The count
                // covers the missions of all categories.
                return Leaderboard(e, *call.player, mine, body->take, [parts](const auto& r) { return r.score / parts; });
            }
        return Refused(ApiResultCode::NotFound, "مأموریت پیدا نشد");
    }

};

}  // namespace

// Counts one step of a task for one player. It sits outside the unnamed namespace so that code
// beyond this area can report steps too. A step that does not apply is dropped without a sign, so
// a caller who needs the outcome must read the counts, as CompleteInstructionsTask does.
void CountEventTask(WorldCore& world, std::int64_t userId, std::optional<std::int64_t> taskId, EventTaskType type) {
    // Lets callers pass on an optional task id as it is; without one there is nothing to count.
    if (!taskId) return;
    for (auto& p : world.state.eventProgress) {
        // Steps made before enrolling are not counted, nor are they added later.
        if (p.userId != userId || !p.prerequisiteCompleted) continue;
        const auto* e = FindEvent(world.tables, p.eventId);
        // The two branches of the conditional give a temporary list that lives as long as the
        // loop; for an unknown event it is empty and the body never runs.
        for (const auto& t : e ? e->tasks : std::vector<EventTaskRow>{}) {
            // The task must match the id and the kind and belong to the current mission, which
            // keeps the missions in order: a player on mission 2 gains nothing from a task of
            // mission 3. When all are done, CurrentMission is empty and differs from every id.
            if (t.id != *taskId || t.type != type || CurrentMission(*e, p) != t.missionId) continue;
            auto it = std::find_if(p.tasks.begin(), p.tasks.end(), [&](const auto& c) { return c.taskId == t.id; });
            // The first step of a task makes its entry; the iterator comes from insert because the
            // old one may no longer be valid.
            if (it == p.tasks.end()) it = p.tasks.insert(p.tasks.end(), EventTaskCount{t.id, 0});
            // Stops at the required count. With 3 required, a count of 2 becomes 3, and another
            // step while the mission's other tasks are open leaves it at 3. Once the last open
            // task is full, CurrentMission moves on by itself.
            it->count = std::min(it->count + 1, t.requiredCount);
        }
    }
}

std::unique_ptr<WorldArea> MakeEventArea(WorldCore& world) { return std::make_unique<EventArea>(world); }

}  // namespace Palquin::Testing::LocalServer
