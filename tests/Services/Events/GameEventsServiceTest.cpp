// The game-events service on the loopback server: every remote operation's
// request and mapping, the three local queries over a state, and the poll that
// reads the player's state until a task moves, times out, or is given up.

#include "Services/Startup/StartupFixture.h"

#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Services/GameEventsService.h"
#include "Services/Infrastructure/ServiceLog.h"
#include "WebApi/GameEventsApi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace Palquin;
using namespace Palquin::Services;
using namespace Palquin::Services::Infrastructure;
using namespace Palquin::Services::Models::GameEvents;
using Palquin::Platform::Engine::Application;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Engine::NetworkReachability;
using Palquin::Platform::Engine::Object;
using Palquin::Platform::Engine::Routine;
using Palquin::Platform::Engine::Weak;
using Palquin::Testing::LoopbackReply;
using Palquin::Testing::LoopbackRequest;

namespace {

// The answer of an operation with one payload object. The optional stays empty when no object
// could be produced, for instance after an HTTP 500.
template <typename T>
using One = ServiceResponse<std::optional<T>>;
using PollResponse = One<PollResultServiceOutput>;

// A player state with one category of one current mission holding the task 41
// (and a second task 42), the task at `count` of 5.
std::string StateJson(int count, bool completed = false) {
    // Only the count and the completed flag vary, so two replies differ in nothing but the
    // progress of task 41. StateJson(2) gives 2 of 5, not completed.
    return R"({"found":true,"state":{"eventId":3,"title":"Spring","totalScore":120,"currentMissionId":8,)"
           R"("dailyCompletedMissionCount":1,"maxDailyCompletedMissions":0,"categories":[{"categoryId":1,"title":"Start","order":1,)"
           R"("missions":[{"missionId":8,"title":"Watch","order":1,"isCurrent":true,"tasks":[)"
           R"({"taskId":41,"title":"Videos","taskType":2,"requiredCount":5,"currentCount":)" +
           std::to_string(count) + R"(,"isCompleted":)" + (completed ? "true" : "false") +
           R"(,"scorePerStep":10,"videoAdIds":[7,9]},{"taskId":42,"taskType":4,"recordCategoryId":6}]}]}]}})";
}

// Runs the game-events service on the loopback server and collects the warnings it logs. Call
// performs one operation against one reply; ScriptStates and StateReads serve the poll tests,
// which need a sequence of replies and the number of reads made.
class GameEventsServiceTest : public Palquin::Testing::StartupFixture {
protected:
    WebApi::GameEventsApi eventsApi{apiBuilder, urls, responseHandler, json};
    GameEventsService events{eventsApi, reachability, serviceResponses};
    std::vector<std::string> warnings;
    // Declared after `warnings`, because the sink writes into that vector and may be called as
    // soon as it is installed. SetSink returns the sink that was there before, which is kept for
    // the destructor.
    ServiceLog::Sink previousSink = ServiceLog::SetSink([this](ServiceLog::Level level, std::string_view line) {
        if (level == ServiceLog::Level::Warning) warnings.emplace_back(line);
    });
    // The installed sink captures `this`, so the previous one goes back before the fixture's
    // members are destroyed.
    ~GameEventsServiceTest() override { ServiceLog::SetSink(std::move(previousSink)); }

    template <typename R>
    std::optional<R> Call(const std::string& path, LoopbackReply reply,
                          std::function<Routine(std::function<void(const R&)>)> start) {
        // POST suits all operations of this service, the reading ones included.
        server.Route("POST", ApiPath(path), std::move(reply));
        return Run<R>([&](auto cb) { return start(cb); });
    }

    // The state replies in order, the last one repeating.
    void ScriptStates(std::vector<LoopbackReply> replies) {
        server.RouteSequence("POST", ApiPath("GameEvents/GetPlayerState"), std::move(replies));
        // Clears the recorded requests so that StateReads counts from 0 for each script.
        server.ClearRequests();
    }
    std::size_t StateReads() const { return server.RequestsTo(ApiPath("GameEvents/GetPlayerState")).size(); }
};

}  // namespace

// The first half checks the request and the single answer of each operation. The second half
// repeats them without a network and adds the poll, and expects no request at all.
TEST_F(GameEventsServiceTest, EveryRemoteOperationPostsItsInputAndAnswersOnce) {
    using Cb = std::function<void(const ServiceResponse<>&)>;
    struct Op {
        const char* path;
        // GetActiveBanner has no input, and its body is a single space rather than an empty one or
        // "{}".
        const char* body;
        std::function<Routine(Cb)> start;
    };
    const Op ops[] = {
        {"GameEvents/GetActiveBanner", " ", [&](Cb cb) { return events.GetActiveBanner(cb); }},
        {"GameEvents/MarkIntroVideoWatched", R"({"eventId":3,"introVideoId":12})",
         [&](Cb cb) { return events.MarkIntroVideoWatched(3, 12, cb); }},
        {"GameEvents/CompleteEventPrerequisites", R"({"eventId":3})",
         [&](Cb cb) { return events.CompleteEventPrerequisites(3, cb); }},
        {"GameEvents/CompleteInstructionsTask", R"({"missionTaskId":44})",
         [&](Cb cb) { return events.CompleteInstructionsTask(44, cb); }},
        {"GameEvents/GetPlayerState", R"({"eventId":3})", [&](Cb cb) { return events.GetPlayerState(3, cb); }},
        {"GameEvents/GetLeaderboard", R"({"eventId":3,"take":50})",
         [&](Cb cb) { return events.GetLeaderboard(3, 50, cb); }},
        {"GameEvents/GetMissionCategoryLeaderboard", R"({"missionCategoryId":1,"take":20})",
         [&](Cb cb) { return events.GetMissionCategoryLeaderboard(1, 20, cb); }},
        {"GameEvents/GetMissionLeaderboard", R"({"missionId":8,"take":10})",
         [&](Cb cb) { return events.GetMissionLeaderboard(8, 10, cb); }},
    };
    for (const Op& op : ops) {
        SCOPED_TRACE(op.path);
        // An empty object is enough of a payload for each operation here to count as a success.
        server.Route("POST", ApiPath(op.path), LoopbackReply::Envelope(0, "", "{}"));
        server.ClearRequests();
        int answers = 0;
        runner.Start(op.start([&](const ServiceResponse<>& r) {
            ++answers;
            EXPECT_TRUE(r.isSucceeded);
        }));
        ASSERT_TRUE(Await([&] { return answers > 0; }));
        // Goes on for three frames after the answer, so that a second call of the callback would
        // be counted.
        RunFrames(3);
        EXPECT_EQ(answers, 1);
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "POST");
        EXPECT_EQ(requests[0].body, op.body);
    }

    Application::SetInternetReachability(NetworkReachability::NotReachable);
    server.ClearRequests();
    for (const Op& op : ops) {
        SCOPED_TRACE(std::string("unreachable ") + op.path);
        std::optional<ServiceResponse<>> answer;
        runner.Start(op.start([&](const ServiceResponse<>& r) { answer = r; }));
        // Checked right after Start, with no frames run in between: an unreachable network is
        // answered before the routine first waits.
        ASSERT_TRUE(answer) << "within the first advance";
        EXPECT_TRUE(answer->isInternetNotReachable);
        EXPECT_FALSE(answer->isSucceeded);
    }
    std::optional<PollResponse> poll;
    // Event 3, task 41, baseline 0, then an interval of 3 and a limit of 30 seconds. Being
    // unreachable at the start ends the poll with an empty output, unlike a timeout, which answers
    // with an output marked `timedOut`.
    runner.Start(events.PollPlayerStateUntilTaskUpdated(3, 41, 0, [&](const PollResponse& r) { poll = r; }, 3, 30));
    ASSERT_TRUE(poll);
    EXPECT_TRUE(poll->isInternetNotReachable);
    EXPECT_FALSE(poll->output);
    // Further frames show that the poll has really ended and does not start reading later.
    RunFrames(5);
    EXPECT_EQ(server.RequestCount(), 0u);
}

// The counts may stand at the top level or inside `result`, and the success flag is not taken at
// its word: signs of progress in the reply turn a false into a true.
TEST_F(GameEventsServiceTest, MarkingAnIntroVideoReadsTheCountsWhereverTheyCome) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        // Empty when the call must answer without any output.
        std::optional<MarkIntroVideoWatchedServiceOutput> expected;
    };
    // Expected fields are success, message, watched, total and all watched. With 9 at the top and
    // 3 inside `result`, 3 wins. A false success becomes true if a `result` exists, even with 0
    // watched, or if 2 are watched; with neither it stays false and keeps its message. A
    // successful envelope without a body yields a success with zero counts, whereas HTTP 500
    // yields no output.
    const Case cases[] = {
        {"counts at the top level", LoopbackReply::Envelope(0, "", R"({"success":true,"watchedCount":1,"totalIntroVideos":3})"),
         MarkIntroVideoWatchedServiceOutput{true, std::nullopt, 1, 3, false}},
        {"counts nested win", LoopbackReply::Envelope(0, "",
              R"({"success":true,"message":"ok","watchedCount":9,"result":{"watchedCount":3,"totalIntroVideos":3,"allIntroVideosWatched":true}})"),
         MarkIntroVideoWatchedServiceOutput{true, "ok", 3, 3, true}},
        {"not a success but a result", LoopbackReply::Envelope(0, "", R"({"success":false,"result":{"watchedCount":0}})"),
         MarkIntroVideoWatchedServiceOutput{true, std::nullopt, 0, 0, false}},
        {"not a success but two watched", LoopbackReply::Envelope(0, "", R"({"success":false,"watchedCount":2})"),
         MarkIntroVideoWatchedServiceOutput{true, std::nullopt, 2, 0, false}},
        {"not a success and nothing counted", LoopbackReply::Envelope(0, "", R"({"success":false,"message":"later"})"),
         MarkIntroVideoWatchedServiceOutput{false, "later", 0, 0, false}},
        {"no body, a success", LoopbackReply::Envelope(0, ""), MarkIntroVideoWatchedServiceOutput{true, std::nullopt, 0, 0, false}},
        {"no body, HTTP 500", LoopbackReply::Status(500), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = Call<One<MarkIntroVideoWatchedServiceOutput>>(
            "GameEvents/MarkIntroVideoWatched", c.reply,
            [&](auto cb) { return events.MarkIntroVideoWatched(3, 12, cb); });
        ASSERT_TRUE(r);
        EXPECT_EQ(r->output, c.expected);
    }
}

TEST_F(GameEventsServiceTest, BannerStateAndLeaderboardRepliesAreMapped) {
    // The second intro video has only an id, to show what the other fields become when they are
    // left out.
    auto banner = Call<One<GetActiveBannerServiceOutput>>(
        "GameEvents/GetActiveBanner",
        LoopbackReply::Envelope(
            0, "",
            R"({"hasActiveEvent":true,"event":{"eventId":3,"title":"Spring","startDateUtc":"2026-04-01T00:00:00Z",)"
            R"("endDateUtc":"2026-04-08T00:00:00Z","userEnrolled":true,"canCompletePrerequisites":true,)"
            R"("introVideos":[{"id":12,"videoUrl":"https://v/1.mp4","title":"Hello","order":2,"isWatched":true},{"id":13}]}})"),
        [&](auto cb) { return events.GetActiveBanner(cb); });
    ASSERT_TRUE(banner && banner->output && banner->output->event);
    const auto& e = *banner->output->event;
    EXPECT_TRUE(banner->output->hasActiveEvent);
    EXPECT_EQ(e.eventId, 3);
    EXPECT_TRUE(e.userEnrolled && e.canCompletePrerequisites);
    // Not in the reply, so it must read as false.
    EXPECT_FALSE(e.prerequisiteCompleted);
    // The trailing Z has to give a UTC time; the expected value is built with that kind
    // explicitly.
    EXPECT_EQ(e.startDateUtc, Core::Utils::DateTime::FromParts(2026, 4, 1, 0, 0, 0, 0, Core::Utils::DateTimeKind::Utc));
    ASSERT_TRUE(e.introVideos);
    // Left-out texts and the order stay empty rather than becoming "" or 0, while the watched flag
    // falls back to false.
    EXPECT_EQ(*e.introVideos, (std::vector<EventIntroVideoServiceModel>{{12, "https://v/1.mp4", "Hello", 2, true},
                                                                        {13, std::nullopt, std::nullopt, std::nullopt, false}}));
    // Having no active event is an ordinary answer: there is an output with a message, and only
    // its event is empty.
    auto noEvent = Call<One<GetActiveBannerServiceOutput>>(
        "GameEvents/GetActiveBanner", LoopbackReply::Envelope(0, "", R"({"hasActiveEvent":false,"message":"none"})"),
        [&](auto cb) { return events.GetActiveBanner(cb); });
    ASSERT_TRUE(noEvent && noEvent->output);
    EXPECT_FALSE(noEvent->output->event);
    EXPECT_EQ(noEvent->output->message, "none");

    auto state = Call<One<GetPlayerStateServiceOutput>>("GameEvents/GetPlayerState",
                                                        LoopbackReply::Envelope(0, "", StateJson(2)),
                                                        [&](auto cb) { return events.GetPlayerState(3, cb); });
    ASSERT_TRUE(state && state->output && state->output->state);
    const auto& s = *state->output->state;
    EXPECT_EQ(s.currentMissionId, 8);
    EXPECT_FALSE(s.introVideos) << "a missing array stays missing";
    // FindTask returns a pointer into the state it is given, so `state` has to stay alive while
    // `task` is used.
    const auto* task = events.FindTask(&s, 41);
    ASSERT_TRUE(task);
    EXPECT_EQ(*task, (EventProgressTaskServiceModel{41, "Videos", 2, 5, 2, false, false, 10, std::nullopt,
                                                    std::nullopt, std::nullopt, std::vector<std::int32_t>{7, 9}}));
    // Task 42 is the second in its mission, so the search has to go beyond the first entry. Its
    // record category is a field that task 41 lacks.
    ASSERT_TRUE(events.FindTask(&s, 42));
    EXPECT_EQ(events.FindTask(&s, 42)->recordCategoryId, 6);

    auto board = Call<One<GetLeaderboardServiceOutput>>(
        "GameEvents/GetMissionLeaderboard",
        LoopbackReply::Envelope(0, "",
                                R"({"rows":[{"rank":1,"userId":5,"displayName":"Ali","avatar":"1-2","score":90},)"
                                R"({"rank":2,"userId":77,"score":40}],"currentPlayer":{"rank":2,"userId":77,"score":40}})"),
        [&](auto cb) { return events.GetMissionLeaderboard(8, 50, cb); });
    ASSERT_TRUE(board && board->output && board->output->rows);
    EXPECT_EQ(*board->output->rows, (std::vector<EventLeaderboardRowServiceModel>{
                                        {1, 5, "Ali", "1-2", 90}, {2, 77, std::nullopt, std::nullopt, 40}}));
    // The player's own row is a separate field. It repeats the second row here but is read from
    // `currentPlayer`, not looked up in the list.
    EXPECT_EQ(board->output->currentPlayer, (EventLeaderboardRowServiceModel{2, 77, std::nullopt, std::nullopt, 40}));
    auto mine = Call<One<GetLeaderboardServiceOutput>>("GameEvents/GetLeaderboard",
                                                       LoopbackReply::Envelope(0, "", R"({"rows":[]})"),
                                                       [&](auto cb) { return events.GetLeaderboard(3, 50, cb); });
    ASSERT_TRUE(mine && mine->output);
    // A player without a row of their own gives an empty optional, not a row of zeros.
    EXPECT_FALSE(mine->output->currentPlayer);
}

// These three queries send nothing; they work on a state the caller already has, and a null state
// is allowed for each of them.
TEST_F(GameEventsServiceTest, LocalQueriesFollowTheServersArrayOrder) {
    PlayerEventStateServiceModel state;
    EXPECT_EQ(events.GetCurrentMission(&state), nullptr) << "no category array";
    EXPECT_EQ(events.GetCurrentMission(nullptr), nullptr);
    EXPECT_EQ(events.FindTask(nullptr, 1), nullptr);

    auto task = [](std::int64_t id) {
        EventProgressTaskServiceModel t;
        t.taskId = id;
        return t;
    };
    EventProgressMissionServiceModel done{1, "done", 1, true, false, std::nullopt};
    EventProgressMissionServiceModel laterCurrent{2, "first current", 9, false, true,
                                                  std::vector<EventProgressTaskServiceModel>{task(77)}};
    EventProgressMissionServiceModel earlierOrder{3, "second current", 1, false, true,
                                                  std::vector<EventProgressTaskServiceModel>{task(77), task(78)}};
    // Built so that the possible rules disagree. Category 10 has no missions and must be skipped.
    // Missions 2 and 3 are both marked current: mission 2 comes first in the array, but mission 3
    // has the lower order in a category that also has the lower order.
    state.categories = std::vector<EventProgressCategoryServiceModel>{
        {10, "no missions", 0, std::nullopt},
        {11, "high order", 5, std::vector{done, laterCurrent}},
        {12, "low order", 1, std::vector{earlierOrder}},
    };
    // Points at mission 3 on purpose, to show that GetCurrentMission goes by the flag and the
    // array position, not by this field.
    state.currentMissionId = 3;
    ASSERT_TRUE(events.GetCurrentMission(&state));
    EXPECT_EQ(events.GetCurrentMission(&state)->missionId, 2) << "array order, not order or currentMissionId";
    // Task 77 occurs in both current missions. Comparing addresses proves that the first one in
    // array order is found, and that it is the element itself and not a copy.
    EXPECT_EQ(events.FindTask(&state, 77), &(*(*state.categories)[1].missions)[1].tasks->at(0));
    // Task 78 exists only in mission 3, so the search covers the later missions too and does not
    // stop at the current one.
    EXPECT_EQ(events.FindTask(&state, 78)->taskId, 78);
    EXPECT_EQ(events.FindTask(&state, 79), nullptr);

    struct Cap {
        std::int32_t completed;
        std::int32_t max;
        bool reached;
    };
    // A maximum of 0 or less acts as a limit of 2: with 0 or -3, one completed mission is below
    // the cap and two reach it. A positive maximum is used as it is, so 2 of 3 is below, and 3 or
    // 4 of 3 has reached it.
    const Cap caps[] = {{0, 0, false}, {1, 0, false}, {2, 0, true}, {1, -3, false}, {2, -3, true},
                        {2, 3, false}, {3, 3, true},  {4, 3, true}};
    for (const Cap& c : caps) {
        SCOPED_TRACE(std::to_string(c.completed) + " of " + std::to_string(c.max));
        PlayerEventStateServiceModel s;
        s.dailyCompletedMissionCount = c.completed;
        s.maxDailyCompletedMissions = c.max;
        EXPECT_EQ(events.IsDailyCapReached(&s), c.reached);
    }
    EXPECT_FALSE(events.IsDailyCapReached(nullptr));
}

// Each case gives the poll a script of replies and checks how many reads it made, how it ended and
// which state it answered with. The baseline is a count of 2 throughout.
TEST_F(GameEventsServiceTest, ThePollEndsWhenTheTaskMovesOrAtItsLimit) {
    // Each frame advances the poll's clock by a quarter of a second, so an interval of 3 seconds
    // passes in 12 frames.
    SetFrameDelta(0.25);
    struct Case {
        const char* name;
        std::vector<LoopbackReply> replies;
        std::int32_t interval;
        std::int32_t limit;
        std::size_t reads;
        bool timedOut;
        std::optional<std::int64_t> lastCount;  // of task 41 in the state answered
    };
    // With an interval of 3 and a limit of 9, the reads fall at 0, 3, 6 and 9 seconds, which makes
    // 4. Failed reads are skipped but still cost an interval; the "busy" refusal is ignored
    // although its state shows a count of 9. A completed task ends the poll even at the baseline.
    // An interval of 0 gives one read and then a timeout, not an endless loop.
    const Case cases[] = {
        {"the count moves on the third read",
         {LoopbackReply::Envelope(0, "", StateJson(2)), LoopbackReply::Envelope(0, "", StateJson(2)),
          LoopbackReply::Envelope(0, "", StateJson(3))},
         3, 30, 3, false, 3},
        {"already above the baseline", {LoopbackReply::Envelope(0, "", StateJson(4))}, 3, 30, 1, false, 4},
        {"completed at the baseline", {LoopbackReply::Envelope(0, "", StateJson(2, true))}, 3, 30, 1, false, 2},
        {"never moves", {LoopbackReply::Envelope(0, "", StateJson(2))}, 3, 9, 4, true, 2},
        {"the task is gone",
         {LoopbackReply::Envelope(0, "", StateJson(2)), LoopbackReply::Envelope(0, "", R"({"found":true,"state":{"eventId":3}})")},
         3, 9, 4, true, std::nullopt},
        {"not found", {LoopbackReply::Envelope(0, "", R"({"found":false,"state":null})")}, 3, 9, 4, true, std::nullopt},
        {"failed reads, then the move",
         {LoopbackReply::Status(500), LoopbackReply::Status(401), LoopbackReply::Envelope(1, "busy", StateJson(9)),
          LoopbackReply::Envelope(0, "", StateJson(3))},
         2, 10, 4, false, 3},
        {"a limit below 0 reads nothing", {LoopbackReply::Envelope(0, "", StateJson(9))}, 3, -1, 0, true, std::nullopt},
        {"an interval of 0 reads once", {LoopbackReply::Envelope(0, "", StateJson(2))}, 0, 30, 1, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptStates(c.replies);
        warnings.clear();
        order.clear();
        int answers = 0;
        std::optional<PollResponse> result;
        runner.Start(events.PollPlayerStateUntilTaskUpdated(
            3, 41, 2,
            [&](const PollResponse& r) {
                ++answers;
                result = r;
            },
            c.interval, c.limit));
        ASSERT_TRUE(RunUntil([&] { return result.has_value(); }, 2000));
        // Five more seconds, longer than the longest interval in the table, so a late read or a
        // second answer would be counted.
        RunFrames(20);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(StateReads(), c.reads);
        EXPECT_TRUE(result->isSucceeded) << "a poll answers a local success, timed out or not";
        ASSERT_TRUE(result->output);
        EXPECT_EQ(result->output->timedOut, c.timedOut);
        // On a timeout the answer carries the last state that was read. It may lack the task, or
        // there may be no state at all; both cases count as no value here.
        const auto* task = result->output->state ? events.FindTask(&*result->output->state, 41) : nullptr;
        EXPECT_EQ(task ? std::optional(task->currentCount) : std::nullopt, c.lastCount);
        EXPECT_TRUE(order.empty()) << "poll reads get no central reaction";
        // The failed-read case includes an HTTP 401. The poll has to swallow it, so neither the
        // shared response handling nor the stored token is touched.
        EXPECT_TRUE(tokens.accessToken()) << "not even a refused token";
        if (c.timedOut) {
            // A timeout logs exactly one warning, with the limit as it was passed in, even when
            // that is -1.
            EXPECT_EQ(warnings, (std::vector<std::string>{"[EventVideoTask] Poll timed out after " +
                                                          std::to_string(c.limit) + "s: taskId=41, baseline=2"}));
        } else {
            EXPECT_TRUE(warnings.empty());
        }
    }
}

TEST_F(GameEventsServiceTest, ThePollWaitsItsIntervalBetweenReads) {
    SetFrameDelta(0.25);
    ScriptStates({LoopbackReply::Envelope(0, "", StateJson(2))});
    std::optional<PollResponse> result;
    runner.Start(events.PollPlayerStateUntilTaskUpdated(3, 41, 2, [&](const auto& r) { result = r; }, 3, 30));
    ASSERT_TRUE(RunUntil([&] { return StateReads() == 1; }));
    // Half a second short of the interval, so a read that comes too early is caught. The next
    // check then allows enough frames for the second read to arrive.
    RunFor(2.5);
    EXPECT_EQ(StateReads(), 1u) << "not before three seconds";
    ASSERT_TRUE(RunUntil([&] { return StateReads() == 2; }, 40));
    // The count is still at the baseline and the limit of 30 is far off, so the poll must not have
    // answered yet.
    EXPECT_FALSE(result);
}

// There are two ways to abandon a poll, each tried while it waits and while a read is in flight.
// All four end without an answer, without a further read and without a timeout warning.
TEST_F(GameEventsServiceTest, AStoppedPollOrOneWhoseOwnerIsGoneReadsNoMoreAndNeverAnswers) {
    SetFrameDelta(0.25);
    struct Case {
        const char* name;
        bool duringARead;  // else during a wait
        bool byOwner;      // else by stopping the task
    };
    const Case cases[] = {
        {"stopped during a wait", false, false},
        {"stopped during a read", true, false},
        {"owner gone during a wait", false, true},
        {"owner gone during a read", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reads answer after a real-time delay, so a read is in flight for some frames.
        ScriptStates({LoopbackReply::Envelope(0, "", StateJson(2)).WithDelay(std::chrono::milliseconds(c.duringARead ? 300 : 0))});
        // Made in each case, although only the owner cases hand it to the poll; the others destroy
        // it merely to clean up.
        GameObject* page = GameObject::Create("EventPage");
        int answers = 0;
        auto poll = runner.Start(events.PollPlayerStateUntilTaskUpdated(
            3, 41, 2, [&](const PollResponse&) { ++answers; }, 10, 30,
            c.byOwner ? IGameEventsService::Owner(Weak<Object>(page)) : std::nullopt));
        // The server has received the request at this point, but its reply may still be on the
        // way. With the delay of 300 ms, the code below then acts during the read.
        ASSERT_TRUE(RunUntil([&] { return StateReads() == 1; }));
        // 15 frames are 3.75 seconds, well inside the wait of ten.
        if (!c.duringARead) RunFrames(15);  // the first read answered; the poll waits its ten seconds
        if (c.byOwner) {
            // Nobody stops the poll here. It has to notice by itself that the weak reference to
            // its owner no longer leads anywhere.
            Object::Destroy(page);
        } else {
            EXPECT_TRUE(runner.Stop(poll));
            Object::Destroy(page);
        }
        EXPECT_TRUE(RunUntil([&] { return !poll.IsRunning(); }, 1500));
        // Longer than the interval of 10 and the limit of 30, so a poll that had survived would
        // have read again or timed out by now.
        RunFor(40);
        EXPECT_EQ(answers, 0);
        EXPECT_EQ(StateReads(), 1u);
        EXPECT_TRUE(warnings.empty());
    }
}
