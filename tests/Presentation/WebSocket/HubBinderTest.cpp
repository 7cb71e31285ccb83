// The three binders on the app's own graph: messages pushed by a scripted hub
// server end reach each binder on the main thread and change what they should:
// the account data, the game data, the current group and the pages (fakes of
// the screens to come).

#include "Presentation/Installers/CompositionRoot.h"
#include "Presentation/WebSocket/GameHub.h"
#include "Presentation/WebSocket/GameHubBinder.h"
#include "Presentation/WebSocket/GroupHub.h"
#include "Presentation/WebSocket/GroupHubBinder.h"
#include "Presentation/WebSocket/HubCloseHandler.h"
#include "Presentation/WebSocket/RealtimeInformativeGameHubBinder.h"
#include "Presentation/WebSocket/RealtimeMiniGameHub.h"
#include "Presentation/WebSocket/HubModelArgument.h"

#include "HubFixture.h"
#include "Platform/SignalR/HubProtocol.h"
#include "Presentation/Debugging/ConsoleCommands.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IAccountService.h"
#include "Services/IGroupService.h"
#include "Services/IStartupService.h"
#include "Services/Models/Startup/GameDataServiceOutput.h"
#include "support/LoopbackServer.h"
#include "support/ScratchFolder.h"

#include <boost/json/array.hpp>
#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace Palquin;
using namespace Palquin::Presentation::WebSocket;
using boost::json::array;
using Palquin::Platform::SignalR::WriteInvocation;
using Palquin::Testing::LoopbackReply;

namespace {

// Every page call, in order, as "Name(args)"; and whether one came off the main thread.
struct Calls {
    std::vector<std::string> lines;
    // Taken when the fixture is built, so the thread that runs the test counts as the main thread.
    std::thread::id mainThread = std::this_thread::get_id();
    bool offMainThread = false;
    void Add(std::string line) {
        // The flag is never cleared here, so one check at the end of a test covers every call
        // recorded before it.
        if (std::this_thread::get_id() != mainThread) offMainThread = true;
        lines.push_back(std::move(line));
    }
};

// ForceClose only records the call and leaves `open` and `head` as they were. A test that goes on
// after a close has to set the flags for its next step itself.
struct FakePage final : IForceClosablePage {
    Calls& calls;
    std::string name;
    bool open = false;
    bool head = false;
    FakePage(Calls& c, std::string n) : calls(c), name(std::move(n)) {}
    bool isOpen() const override { return open; }
    bool isHead() const override { return head; }
    void ForceClose() override { calls.Add(name + ".ForceClose"); }
};

// One object plays every screen, and the getters that lead from one screen to another return this
// same object. Calls to different screens therefore land in a single list, and a test can check
// their order across screens.
struct FakeScreens final : IGameMenuUI,
                           IGameStatusUI,
                           IRealtimeMiniGameChallengeTypeUI,
                           IRealtimeMiniGameChallengeSearchUI,
                           IHomePageUI,
                           IGroupContainerUI,
                           IGroupGameUI,
                           IGroupGameStatusUI,
                           IRealtimeCompetitionUI,
                           INotificationManager {
    // Has to stay above the two pages: members are built in declaration order, and both pages keep
    // a reference to this recorder.
    Calls calls;
    FakePage getReady{calls, "getReady"};
    FakePage question{calls, "question"};
    std::optional<std::int64_t> statusGameId;
    bool groupsInFront = false;
    TopPage top = TopPage::Other;
    GroupGameStatusViewMode mode = GroupGameStatusViewMode::CurrentGame;
    std::int32_t groupsUnread = 0;

    void RebindUI() override { calls.Add("RebindUI"); }
    void OnNewChatMessage(std::int64_t s, std::int64_t m, const std::string& t) override {
        calls.Add("OnNewChatMessage(" + std::to_string(s) + "," + std::to_string(m) + "," + t + ")");
    }
    IGameStatusUI* gameStatusUI() override { return this; }
    IRealtimeMiniGameChallengeTypeUI* realtimeMiniGameChallengeTypeUI() override { return this; }
    // Set by a test to say which match the status page is showing; empty means that no match is
    // shown.
    std::optional<std::int64_t> shownGameId() const override { return statusGameId; }
    IForceClosablePage* getReadyPage() override { return &getReady; }
    IForceClosablePage* questionPage() override { return &question; }
    void ConnectHub(std::int64_t id) override { calls.Add("ConnectHub(" + std::to_string(id) + ")"); }
    void FinishGame(std::int32_t s, std::int32_t e, std::optional<std::int32_t> p) override {
        // The optional third number is written as "none" when absent, so a test can tell a null
        // argument from a real 0.
        calls.Add("FinishGame(" + std::to_string(s) + "," + std::to_string(e) + "," +
                  (p ? std::to_string(*p) : "none") + ")");
    }
    void inSearchPlayerCount(std::int32_t v) override { calls.Add("inSearchPlayerCount(" + std::to_string(v) + ")"); }
    void UpdateUnreadSettingsCounter() override { calls.Add("UpdateUnreadSettingsCounter"); }
    bool IsActiveRootPage(const IGroupContainerUI& page) const override {
        // With several base classes, each base part of the object can have its own address. The
        // cast picks the group container part, so the comparison is between pointers to the same
        // base.
        return groupsInFront && &page == static_cast<const IGroupContainerUI*>(this);
    }
    // Just the groups button has a stored count. Other buttons read as 0 and writes to them are
    // dropped, so `groupsUnread` changes through the binder for that one tab.
    std::int32_t unreadCounter(int button) const override {
        return button == IHomePageUI::groupsButtonIndex ? groupsUnread : 0;
    }
    void unreadCounter(int button, std::int32_t v) override {
        if (button == IHomePageUI::groupsButtonIndex) groupsUnread = v;
    }
    IRealtimeMiniGameChallengeSearchUI* realtimeInformativeChallengeSearchUI() override { return this; }
    void JoinCurrentGroup() override { calls.Add("JoinCurrentGroup"); }
    void LeaveGroup() override { calls.Add("LeaveGroup"); }
    void ResetPagesToDefaultState() override { calls.Add("ResetPagesToDefaultState"); }
    void RepopulateChatListView() override { calls.Add("RepopulateChatListView"); }
    void RefreshGroupEvent(std::int64_t id) override { calls.Add("RefreshGroupEvent(" + std::to_string(id) + ")"); }
    TopPage topPage() const override { return top; }
    IGroupGameUI* groupGameUI() override { return this; }
    IGroupGameStatusUI* groupGameStatusUI() override { return this; }
    void GetGroupGameState() override { calls.Add("GetGroupGameState"); }
    GroupGameStatusViewMode viewMode() const override { return mode; }
    void GetCurrentGame() override { calls.Add("GetCurrentGame"); }
    // Records the number of users and the next index, which is enough to tell two boards apart;
    // the points themselves are not checked through this call.
    void LeaderboardUpdated(const Models::InformativeGameLeaderboardModel& m) override {
        calls.Add("LeaderboardUpdated(" + std::to_string(m.users.size()) + "," +
                  (m.nextminiGameIndex ? std::to_string(*m.nextminiGameIndex) : "none") + ")");
    }
    void NewMiniGame(const Models::RealTimeMiniGameModel& m) override {
        calls.Add("NewMiniGame(" + std::to_string(static_cast<int>(m.miniGameType)) + "," + std::to_string(m.index) +
                  "," + m.gameJson + ")");
    }
    void MiniGameTimeFinished() override { calls.Add("MiniGameTimeFinished"); }
    void AnswerResult() override { calls.Add("AnswerResult"); }
    // The colour is recorded as its number, so the expected lines end in ",0" or ",1".
    void Enqueue(const std::string& message, NotificationColor color) override {
        calls.Add("Banner(" + message + "," + std::to_string(static_cast<int>(color)) + ")");
    }
    void SetHomePageUI(IHomePageUI*) override { calls.Add("SetHomePageUI"); }
};

// Builds the real composition root against a loopback HTTP server, while hub traffic comes from
// the scripted server of the base fixture. Tests push a message, let frames run, then compare the
// recorded page calls and the shared account data.
class HubBinderTest : public Testing::HubFixture {
protected:
    Testing::ScratchFolder folder{"palquin-hubs"};
    Testing::LoopbackServer http;
    std::optional<Presentation::Installers::CompositionRoot> root;
    FakeScreens screens;
    Platform::Engine::Subscription poll;
    // Shared with the startup service, so a change a binder makes through the service is visible
    // here through the same object, and a test can read it back directly.
    std::shared_ptr<Services::Models::Startup::GameDataServiceOutput> gameData =
        std::make_shared<Services::Models::Startup::GameDataServiceOutput>();

    HubBinderTest() {
        Presentation::Installers::PalquinGameSettingsInstaller settings;
        // The HTTP server is declared above the root, so it already exists here and can give its
        // address to the settings before the root is built from them.
        settings.serverSettings = {"2", http.BaseUrl()};
        settings.pingSettings.probeAddress = http.Url("/generate");
        root.emplace(std::move(settings), folder.path);
        root->Start();
        // The HTTP client is polled from a frame hook, so its replies move forward as a test runs
        // frames, in step with the hub messages.
        poll = runtime().AddFrameHook(Platform::Engine::FramePhase::Input,
                                      [this] { root->httpClient().Poll(std::chrono::milliseconds(1)); });
        // Points the base fixture at the dispatcher of this root, the one that the hubs under test
        // post to. Its filter is also set through this pointer in the clock test.
        dispatcher = &Get<MainThreadDispatcher>();
        // Two values the tests rely on: the player is user 77, which decides what counts as "own"
        // in group events, and one donation is worth 40 coins.
        gameData->accountDetails->id = 77;
        gameData->settings.donatingCoinAmount = 40;
        Get<Services::IStartupService>().gameData(gameData);
    }
    ~HubBinderTest() override {
        // The frame hook uses `root`, so it is released before the root goes. The root is in turn
        // destroyed here, while the screens and the HTTP server still exist, and the shared
        // console state is reset last so that nothing carries over to the next test.
        poll.Reset();
        root.reset();
        Presentation::Debugging::ConsoleCommands::ResetSharedState();
    }

    template <class T>
    T& Get() {
        return root->container().Resolve<T>();
    }
    Services::Models::Startup::AccountDetailsServiceModel& account() { return *gameData->accountDetails; }

    // Plugs the hub into the scripted server, then runs frames until the connect operation ends.
    // The second assertion is needed because an operation can be done without having connected. A
    // failed assertion leaves this helper, not the test that called it.
    void Connect(Hub& hub) {
        Plug(hub);
        auto op = hub.Connect();
        ASSERT_TRUE(Pump([&] { return op->isDone(); }));
        ASSERT_TRUE(op->connected());
    }
    // Pushes one invocation and runs the frames that deliver it.
    void Push(const std::string& target, const array& arguments) {
        ASSERT_TRUE(server.Send(WriteInvocation(target, arguments)));
        Settle();
    }
    // The text has to be a JSON array with one element per hub argument: "[12, 34]" is two
    // arguments and "[]" is none. Anything but an array makes as_array throw.
    void PushJson(const std::string& target, const std::string& argumentsJson) {
        Push(target, boost::json::parse(argumentsJson).as_array());
    }
    std::vector<std::string> TakeCalls() {
        // Moving the list out and then clearing it gives each check just the calls since the
        // previous one. The clear is there because a moved-from vector has no guaranteed content.
        auto lines = std::move(screens.calls.lines);
        screens.calls.lines.clear();
        return lines;
    }
};

using Lines = std::vector<std::string>;

class GameHubBinderTest : public HubBinderTest {
protected:
    // Resolving in member initialisers works because the base constructor, which builds and starts
    // the root, has finished by then.
    GameHub& hub = Get<GameHub>();
    GameHubBinder& binder = Get<GameHubBinder>();

    void SetUp() override {
        Connect(hub);
        binder.SetNotificationManager(&screens);
        binder.Bind();
        // One object fills all three page roles. It is handed over after Bind, so binding does not
        // depend on the pages being there first.
        binder.SetDependencies(&screens, &screens, &screens);
        // Throws away whatever the setup itself recorded, so a test starts from an empty list.
        TakeCalls();
    }
};

}  // namespace

TEST_F(GameHubBinderTest, PushedMessagesReachTheirPagesOnTheMainThread) {
    struct Case {
        const char* target;
        const char* arguments;
        Lines calls;
    };
    // An empty list means that the message must cause no page call at all. The three
    // RealtimeMiniGameFinished rows differ in the last argument: 15 is passed on, an explicit null
    // arrives as "none", and leaving it out changes the argument count.
    const Case cases[] = {
        {"PrivateMessageReceived", R"([12, 34, "salam"])", {"OnNewChatMessage(12,34,salam)"}},
        {"JoinedTheGroup", "[]", {"Banner(درخواست عضویتت در گروه پذیرفته شد,0)", "JoinCurrentGroup"}},
        {"KickedFromGroup", "[]", {"Banner(عضویتت در گروه لغو شده,1)", "LeaveGroup"}},
        {"RealtimeMiniGameHubConnectionNeeded", "[901]", {"ConnectHub(901)"}},
        {"RealtimeMiniGameFinished", "[120, 30, 15]", {"FinishGame(120,30,15)"}},
        {"RealtimeMiniGameFinished", "[120, 30, null]", {"FinishGame(120,30,none)"}},
        {"RealtimeMiniGameFinished", "[120, 30]", {}},  // a wrong argument count is dropped
        {"RealtimeMiniGameInSearchPlayerCountUpdated", "[6]", {"inSearchPlayerCount(6)"}},
        {"ReportReplied", "[1]", {"UpdateUnreadSettingsCounter"}},
        {"Disconnect", "[]", {}},
        {"RejectFriendlyMatch", "[5]", {}},
        {"FriendlyGameRequested", "[]", {}},
        {"GameMessage", R"([5, "hi"])", {}},
        {"RequestFriendlyMatch", R"([{"id":5,"displayName":"Ali","level":2,"score":3,"avatarPartIds":"1"}])", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        PushJson(c.target, c.arguments);
        EXPECT_EQ(TakeCalls(), c.calls);
    }
    // One check after the loop is enough, since the flag stays set once any call has come from
    // another thread.
    EXPECT_FALSE(screens.calls.offMainThread);
}

TEST_F(GameHubBinderTest, AccountFiguresAndCountersFollowThePushes) {
    std::vector<std::string> changes;
    auto& a = account();
    // Keeps the four subscriptions alive until the test ends, so the push below is observed by all
    // of them.
    std::vector<Platform::Engine::Subscription> subs;
    subs.push_back(a.coinsChanged.Subscribe([&](int, int n) { changes.push_back("coins " + std::to_string(n)); }));
    subs.push_back(
        a.experienceChanged.Subscribe([&](int, int n) { changes.push_back("experience " + std::to_string(n)); }));
    subs.push_back(a.levelChanged.Subscribe([&](int, int n) { changes.push_back("level " + std::to_string(n)); }));
    subs.push_back(a.scoreChanged.Subscribe([&](int, int n) { changes.push_back("score " + std::to_string(n)); }));
    // The "extra" key is there to show that unknown keys are skipped. Each of the four figures
    // reports one change, in the order coins, experience, level, score.
    PushJson("UserUpdated", R"([{"coins":500,"experience":60,"level":4,"score":900,"extra":1}])");
    EXPECT_EQ(changes, (Lines{"coins 500", "experience 60", "level 4", "score 900"}));

    // Read before the push, so the check is on the step of one and not on whatever count the
    // account starts with.
    const int inbox = a.newInboxMessageCount();
    PushJson("NewInboxMessageNotified", "[]");
    EXPECT_EQ(a.newInboxMessageCount(), inbox + 1);

    // Each report type counts in its own field; an unknown one counts nowhere
    // but still refreshes the badges.
    struct Case {
        int type;
        Services::Models::Startup::NotSeenReportCountServiceModel after;
    };
    // The rows build on each other and have to run in this order, because the counts are not reset
    // between them. Type 1 raises the first field, 0 the second, 2 the fifth, 3 the third and 4
    // the fourth; type 9 leaves the totals of the row before.
    const Case cases[] = {{1, {1, 0, 0, 0, 0}}, {0, {1, 1, 0, 0, 0}}, {2, {1, 1, 0, 0, 1}},
                          {3, {1, 1, 1, 0, 1}}, {4, {1, 1, 1, 1, 1}}, {9, {1, 1, 1, 1, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Push("ReportReplied", array{c.type});
        EXPECT_EQ(gameData->notSeenReportCount, c.after);
        EXPECT_EQ(TakeCalls(), Lines{"UpdateUnreadSettingsCounter"});
    }
}

TEST_F(GameHubBinderTest, ATurnTimeOutClosesThePageInFrontOrElseRefetchesTheMatch) {
    // The reply ends the fetch without a rebuild, so the later steps can look at the request alone
    // and expect no page call.
    http.Route("GET", "/api/v2/TurnBasedGames/GetGame", LoopbackReply::Envelope(0, "", "null", 400));
    // The same id as in the pushes below. A page is force-closed when the shown match is the one
    // that timed out and the page is both open and at the head.
    screens.statusGameId = 42;
    screens.question.open = screens.question.head = true;
    Push("FinishedRankedGameTimeForLoser", array{42});
    EXPECT_EQ(TakeCalls(), Lines{"question.ForceClose"});

    // The fake page does not close itself, so it is marked closed by hand before the other page
    // takes the front.
    screens.question.open = false;
    screens.getReady.open = screens.getReady.head = true;
    Push("FinishedFriendlyGameTimeForWinner", array{42});
    EXPECT_EQ(TakeCalls(), Lines{"getReady.ForceClose"});

    // Another match, or a page that is not the head: nothing to close, so the match is fetched.
    screens.getReady.head = false;
    // With the two pushes above, these two targets complete the four combinations of ranked or
    // friendly and winner or loser.
    for (const char* target : {"FinishedRankedGameTimeForWinner", "FinishedFriendlyGameTimeForLoser"}) {
        // Clears the previous round, so that the request at index 0 belongs to this push.
        http.ClearRequests();
        Push(target, array{42});
        ASSERT_TRUE(RunUntil([&] { return !http.Requests().empty(); }, 3000));
        EXPECT_EQ(http.Requests().at(0).query, "gameId=42");
    }
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(GameHubBinderTest, AGameUpdateRefetchesTheMatchUntilItIsFinished) {
    auto& runner = Get<Presentation::ServiceRunners::ServiceRunner>();
    // An empty queue means that the fetch task has ended. It is also empty before the task starts,
    // which is why the waits below ask for a request as well.
    auto idle = [&] { return runner.queue().count() == 0; };
    // HTTP 400: the match is gone; the task ends without a rebuild.
    http.Route("GET", "/api/v2/TurnBasedGames/GetGame", LoopbackReply::Envelope(0, "", "null", 400));
    Push("GameUpdated", array{7});
    ASSERT_TRUE(RunUntil([&] { return http.Requests().size() == 1 && idle(); }, 3000));
    // Runs on for a while after the task has ended, so that an unwanted second try would have time
    // to show up in the count.
    RunFor(5);
    EXPECT_EQ(http.Requests().size(), 1u);
    EXPECT_TRUE(TakeCalls().empty());

    // Server errors are tried again, with growing waits, and given up after a bound.
    http.ClearRequests();
    http.Route("GET", "/api/v2/TurnBasedGames/GetGame", LoopbackReply::Status(503));
    Push("GameUpdated", array{7});
    ASSERT_TRUE(RunUntil([&] { return http.Requests().size() == 1; }, 3000));
    RunFor(1);
    EXPECT_EQ(http.Requests().size(), 1u) << "the second try waits";
    // The long limit leaves room for the growing waits between tries. The task leaves the queue
    // once it gives up, and the count then has to equal the bound exactly, neither fewer nor more.
    ASSERT_TRUE(RunUntil([&] { return idle(); }, 60 * 90));
    EXPECT_EQ(http.Requests().size(), static_cast<std::size_t>(GameHubBinder::maxGameFetchTries));
    EXPECT_TRUE(TakeCalls().empty());
    // Giving up is an expected ending, so it must leave no exception in the log.
    EXPECT_TRUE(Logs(Platform::Engine::LogType::Exception).empty());

    // A success rebuilds the game list once.
    http.ClearRequests();
    http.Route("GET", "/api/v2/TurnBasedGames/GetGame",
               LoopbackReply::Envelope(0, "",
                                       R"({"id":7,"firstUser":{"id":77,"displayName":"Sara"},"state":0,"turn":0,)"
                                       R"("type":0,"startDate":"2026-04-02T08:00:00","rounds":[]})"));
    Push("GameUpdated", array{7});
    // Waits for both signs: the queue alone could still be empty from before the push, and a
    // request alone does not show that its reply has been handled.
    ASSERT_TRUE(RunUntil([&] { return idle() && !http.Requests().empty(); }, 3000));
    EXPECT_EQ(TakeCalls(), Lines{"RebindUI"});
}

// The hub stays connected, so the messages still arrive at the client. What is checked is that
// neither the account nor a page changes once the binder has let go.
TEST_F(GameHubBinderTest, NothingReachesTheBinderAfterUnbind) {
    binder.Unbind();
    const int inbox = account().newInboxMessageCount();
    PushJson("NewInboxMessageNotified", "[]");
    PushJson("PrivateMessageReceived", R"([1, 2, "x"])");
    EXPECT_EQ(account().newInboxMessageCount(), inbox);
    EXPECT_TRUE(TakeCalls().empty());
}

namespace {

// Adds a loaded group to the base fixture, since the group binder changes the current group and
// ignores messages when there is none.
class GroupHubBinderTest : public HubBinderTest {
protected:
    GroupHub& hub = Get<GroupHub>();
    GroupHubBinder& binder = Get<GroupHubBinder>();
    HubCloseHandler& closeHandler = Get<HubCloseHandler>();
    Services::IGroupService& groups = Get<Services::IGroupService>();
    std::vector<std::string> boxes;

    void SetUp() override {
        // The group starts with no events and two members: user 77, the player, with role 2, and
        // user 12 with role 0. Tests later compare against these starting values.
        http.Route("GET", "/api/v2/Groups/GetGroupData",
                   LoopbackReply::Envelope(0, "",
                                           R"({"id":3,"title":"Owls","badge":1,"onlineMemberCount":2,"score":5,)"
                                           R"("events":[],"members":[{"id":77,"displayName":"Sara","role":2},)"
                                           R"({"id":12,"displayName":"Ali","role":0}]})"));
        auto& runner = Get<Presentation::ServiceRunners::ServiceRunner>();
        // Both lambdas below capture this local by reference, which is why SetUp waits for the
        // load before it goes on.
        bool loaded = false;
        auto task = runner.Run(groups.GetData([&](const auto&) { loaded = true; }), true,
                               Presentation::ServiceRunners::AsyncTaskPriority::High);
        task->onFinish = [&] { return loaded; };
        // The group has to be in place before the hub connects, as EventIds and most tests read
        // through currentGroup without checking it.
        ASSERT_TRUE(RunUntil([&] { return loaded && groups.currentGroup(); }, 3000));
        Connect(hub);
        binder.Bind();
        binder.SetGroupContainer(&screens);
        binder.SetHomePageUI(&screens);
        binder.SetNotificationManager(&screens);
        // Records a box as "title:message" in its own list, apart from the page calls.
        binder.SetMessageBoxOpener([this](const std::string& t, const std::string& m) { boxes.push_back(t + ":" + m); });
        TakeCalls();
    }

    static array Event(std::int64_t id, int type, const std::string& payload) {
        boost::json::object e;
        e["id"] = id;
        e["eventType"] = type;
        e["createdDate"] = "2026-05-01T10:00:00";
        // The payload is stored as a string, not as an object, so it is JSON text inside JSON and
        // gets decoded in a second step. A chat payload goes one level deeper, with its own
        // "message" text encoded again.
        e["event"] = payload;
        return array{e};
    }
    // Gives the ids in the order the group holds them, so a test sees duplicates and order as well
    // as presence. Needs a current group.
    std::vector<std::int64_t> EventIds() {
        std::vector<std::int64_t> ids;
        for (const auto& e : groups.currentGroup()->events) ids.push_back(e.id);
        return ids;
    }
};

}  // namespace

TEST_F(GroupHubBinderTest, ANewChatEventIsAddedOnceAndCountedWhileTheTabIsAway) {
    // Event type 4 is the chat case. The tab is not in front at first, so the first push adds the
    // event, raises the unread count to 1 and refreshes that event.
    const std::string message = R"({"user":{"id":12,"displayName":"Ali"},"message":"{\"type\":0,\"value\":\"hi\"}"})";
    Push("MessageReceived", Event(100, 4, message));
    EXPECT_EQ(EventIds(), std::vector<std::int64_t>{100});
    EXPECT_EQ(screens.groupsUnread, 1);
    EXPECT_EQ(TakeCalls(), Lines{"RefreshGroupEvent(100)"});

    // Same id, so the event is recognised as one already held: no second entry, no count and no
    // refresh.
    Push("MessageReceived", Event(100, 4, message));
    EXPECT_EQ(EventIds(), std::vector<std::int64_t>{100}) << "a repeated event changes nothing";
    EXPECT_EQ(screens.groupsUnread, 1);
    EXPECT_TRUE(TakeCalls().empty());

    // With the tab in front, a new event is still added and refreshed, but it no longer counts as
    // unread.
    screens.groupsInFront = true;
    Push("MessageReceived", Event(101, 4, message));
    EXPECT_EQ(screens.groupsUnread, 1);
    EXPECT_EQ(TakeCalls(), Lines{"RefreshGroupEvent(101)"});
    EXPECT_FALSE(screens.calls.offMainThread);
}

TEST_F(GroupHubBinderTest, RoleChangesAndGroupMatchEventsTakeTheirOwnPath) {
    using TopPage = IGroupContainerUI::TopPage;
    struct Case {
        const char* name;
        int type;
        std::string payload;
        bool inFront;
        TopPage top;
        Lines calls;
        int unread;
    };
    // The payload's user id, the tab and the top page pick the path. On the match page in front,
    // types 8, 9 and 10 reload the match state, except a search by user 77, which refreshes its
    // event instead. With the tab away, a started match adds a banner and counts as unread. "%"
    // stands for the event id.
    const Case cases[] = {
        {"own role change", 5, R"({"user":{"id":77},"newGroupRole":1})", false, TopPage::Other,
         {"RepopulateChatListView"}, 0},
        {"another member's role change is a plain message", 5, R"({"user":{"id":12},"newGroupRole":1})", false,
         TopPage::Other, {"RefreshGroupEvent(%)"}, 1},
        {"search by another member on the match page", 8, R"({"userId":12})", true, TopPage::GroupGame,
         {"RepopulateChatListView", "GetGroupGameState"}, 0},
        {"search by this player", 8, R"({"userId":77})", true, TopPage::GroupGame,
         {"RepopulateChatListView", "RefreshGroupEvent(%)"}, 0},
        {"search stopped on the match page", 9, R"({"userId":77})", true, TopPage::GroupGame,
         {"RepopulateChatListView", "GetGroupGameState"}, 0},
        {"search stopped elsewhere", 9, R"({"userId":12})", true, TopPage::Other,
         {"RepopulateChatListView", "RefreshGroupEvent(%)"}, 0},
        {"match started on the match page", 10, R"({"user":{"id":1}})", true, TopPage::GroupGame,
         {"RepopulateChatListView", "GetGroupGameState"}, 0},
        {"match started with the tab away", 10, R"({"user":{"id":1}})", false, TopPage::GroupGame,
         {"RepopulateChatListView", "Banner(رقابت گروهی آغاز شد,0)", "RefreshGroupEvent(%)"}, 1},
    };
    std::int64_t id = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screens.groupsInFront = c.inFront;
        screens.top = c.top;
        // Reset for each row, so that the expected count is what this one event added.
        screens.groupsUnread = 0;
        // The id is raised before use, so the first row gets 201 and no row is taken for a repeat
        // of an earlier one.
        Push("MessageReceived", Event(++id, c.type, c.payload));
        Lines expected;
        for (auto line : c.calls) {
            // Puts the real id in place of the mark: in the second row "RefreshGroupEvent(%)"
            // becomes "RefreshGroupEvent(202)". The line is a copy, so the table stays as written.
            if (auto at = line.find('%'); at != std::string::npos) line.replace(at, 1, std::to_string(id));
            expected.push_back(line);
        }
        EXPECT_EQ(TakeCalls(), expected);
        EXPECT_EQ(screens.groupsUnread, c.unread);
    }
    // The player started with role 2. The first row set the role to 1, and the second, about user
    // 12, must not have touched it.
    EXPECT_EQ(groups.currentGroupUserRole(), Domain::Enums::GroupRole::CoLeader);
}

TEST_F(GroupHubBinderTest, EachDonationToTheOwnCoinRequestCreditsOnce) {
    // Builds a coin request with the given number of donors, whose ids count up from 20: two
    // donors are users 20 and 21. The list is always sent whole, so a new donation shows as a
    // longer list under the same event id.
    auto request = [](std::int64_t requester, int donors) {
        std::string list;
        for (int i = 0; i < donors; ++i) list += std::string(i ? "," : "") + R"({"donate":1,"user":{"id":)" +
                                                 std::to_string(20 + i) + "}}";
        return R"({"user":{"id":)" + std::to_string(requester) +
               R"(},"donationCapacity":3,"donationType":0,"donors":[)" + list + "]}";
    };
    // A known start makes the sums easy to follow: 100 + 40 = 140 after the first donor, then 140
    // + 40 = 180 after the second.
    account().coins(100);
    Push("Donated", Event(300, 7, request(77, 1)));
    EXPECT_EQ(account().coins(), 140);
    EXPECT_EQ(TakeCalls(), Lines{"RefreshGroupEvent(300)"});
    Push("Donated", Event(300, 7, request(77, 1)));
    EXPECT_EQ(account().coins(), 140) << "the same donation again credits nothing";
    Push("Donated", Event(300, 7, request(77, 2)));
    EXPECT_EQ(account().coins(), 180) << "a second donor credits again";
    EXPECT_EQ(EventIds(), std::vector<std::int64_t>{300}) << "each copy replaces the one held";

    Push("Donated", Event(301, 7, request(12, 1)));
    EXPECT_EQ(account().coins(), 180) << "another member's request credits nothing";
    EXPECT_EQ(EventIds(), (std::vector<std::int64_t>{300, 301}));
}

TEST_F(GroupHubBinderTest, EditsCountsDeletionsAndMatchUpdatesChangeTheCurrentGroup) {
    // A reference to the pointer the service holds, so the checks below read the group as each
    // push leaves it.
    const auto& group = groups.currentGroup();
    PushJson("GroupEdited", R"([{"title":"Hawks","badge":9,"description":"ignored"}])");
    EXPECT_EQ(group->title(), "Hawks");
    EXPECT_EQ(group->badge(), 9);
    Push("MemberCountChanged", array{14});
    Push("OnlineMemberCountChanged", array{6});
    EXPECT_EQ(group->memberCount(), 14);
    EXPECT_EQ(group->onlineMemberCount(), 6);

    // Puts an event in the group so there is something to delete, and the calls it causes are
    // thrown away before the deletion checks.
    Push("MessageReceived", Event(400, 4, R"({"userId":12})"));
    TakeCalls();
    // No held event has this id, so nothing may be removed or refreshed.
    Push("MessageDeleted", array{999});
    EXPECT_TRUE(TakeCalls().empty());
    Push("MessageDeleted", array{400});
    EXPECT_TRUE(EventIds().empty());
    EXPECT_EQ(TakeCalls(), Lines{"RefreshGroupEvent(400)"});

    struct Case {
        bool inFront;
        IGroupContainerUI::TopPage top;
        GroupGameStatusViewMode mode;
        bool reloads;
    };
    // A reload needs three things at once: the groups tab in front, the match status page on top,
    // and that page showing the current game. Each of the other rows breaks exactly one of them.
    const Case cases[] = {
        {true, IGroupContainerUI::TopPage::GroupGameStatus, GroupGameStatusViewMode::CurrentGame, true},
        {true, IGroupContainerUI::TopPage::GroupGameStatus, GroupGameStatusViewMode::History, false},
        {true, IGroupContainerUI::TopPage::GroupGame, GroupGameStatusViewMode::CurrentGame, false},
        {false, IGroupContainerUI::TopPage::GroupGameStatus, GroupGameStatusViewMode::CurrentGame, false},
    };
    for (const auto& c : cases) {
        screens.groupsInFront = c.inFront;
        screens.top = c.top;
        screens.mode = c.mode;
        Push("GroupGameUpdated", array{});
        EXPECT_EQ(TakeCalls(), c.reloads ? Lines{"GetCurrentGame"} : Lines{});
    }
}

TEST_F(GroupHubBinderTest, ADeletedGroupResetsTheTabShowsTheMessageAndStopsTheHub) {
    // Registered first, so the check further down proves that the deletion took the hub out of the
    // handler.
    closeHandler.Add(hub);
    Push("GroupDeleted", array{"گروه حذف شد"});
    EXPECT_EQ(TakeCalls(), Lines{"ResetPagesToDefaultState"});
    EXPECT_EQ(boxes, std::vector<std::string>{"خطا:گروه حذف شد"});
    EXPECT_FALSE(closeHandler.IsRegistered(hub));
    // The stop is not immediate, so frames run until the connection reports it.
    ASSERT_TRUE(Pump([&] {
        return hub.connection()->state() == Platform::SignalR::HubConnectionState::Disconnected;
    }));
    // Runs further after the disconnect to give a reconnect the chance to happen. The socket count
    // of 1 is then the original connection alone.
    Settle();
    RunFor(2);
    Settle();
    EXPECT_EQ(server.Sockets().size(), 1u) << "no reconnect after the deletion";
}

TEST_F(GroupHubBinderTest, MessagesWithoutACurrentGroupAreIgnored) {
    // Every push below would change something if a group were loaded, including a donation to the
    // player's own request. Without one, no page is called and the unread count stays at 0.
    groups.SetCurrentGroupToNull(true);
    Push("MessageReceived", Event(500, 4, R"({"userId":12})"));
    Push("Donated", Event(501, 7, R"({"user":{"id":77},"donationType":0,"donors":[{"donate":1}]})"));
    Push("MessageDeleted", array{500});
    Push("MemberCountChanged", array{3});
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(screens.groupsUnread, 0);
}

namespace {

// Has no SetUp, because its tests choose for themselves when to connect and bind: one pushes
// before binding, the other sends before connecting.
class MiniGameHubBinderTest : public HubBinderTest {
protected:
    RealtimeMiniGameHub& hub = Get<RealtimeMiniGameHub>();
    RealtimeInformativeGameHubBinder& binder = Get<RealtimeInformativeGameHubBinder>();
};

}  // namespace

TEST_F(MiniGameHubBinderTest, TheFourPushesReachTheMatchPageOnceEvenIfBoundAgain) {
    Connect(hub);
    // The early message is lost, not kept for later: its "{}" game does not appear in the final
    // list of calls.
    PushJson("NewMiniGame", R"([{"miniGameType":3,"index":2,"gameJson":"{}"}])");
    EXPECT_TRUE(TakeCalls().empty()) << "dropped while nothing is bound";

    binder.Bind();
    binder.SetCompetitionUI(&screens);
    // Binding again must neither subscribe a second time, which would double every line below, nor
    // lose the page set before it.
    binder.Bind();  // a second home entry
    PushJson("NewMiniGame", R"([{"miniGameType":3,"index":2,"gameJson":"{\"a\":1}"}])");
    PushJson("Answered", "[]");
    PushJson("MiniGameTimeFinished", "[]");
    // The second user has no points and the message has no next index. Both are accepted, and the
    // missing index is recorded as "none", while the next board carries 3.
    PushJson("LeaderboardUpdated",
             R"([{"users":[{"userId":77,"points":5},{"userId":12}],"leaderboardTimeInSeconds":4.5,"totalminiGameCount":5}])");
    PushJson("LeaderboardUpdated", R"([{"users":[],"nextminiGameIndex":3,"miniGamesFinished":false}])");
    EXPECT_EQ(TakeCalls(), (Lines{"NewMiniGame(3,2,{\"a\":1})", "AnswerResult", "MiniGameTimeFinished",
                                  "LeaderboardUpdated(2,none)", "LeaderboardUpdated(0,3)"}));
    EXPECT_FALSE(screens.calls.offMainThread);
}

TEST_F(MiniGameHubBinderTest, AnswersAreSentAndFailQuietlyWhenNotConnected) {
    hub.Initialize();
    hub.Answer(9, 1, true);  // not connected: only logged
    Connect(hub);
    hub.Answer(9001, 2, true);
    hub.GetLeaderboard(9001);
    // Three writes are expected: the one made while connecting, at index 0, and then the two calls
    // in the order they were made.
    ASSERT_TRUE(server.WaitForWrites(3));
    auto written = server.Sockets().back().written;
    // Finding game 9001 at index 1 also shows that the earlier answer for game 9 was not held back
    // and sent after connecting.
    EXPECT_NE(written.at(1).find(R"("target":"Answer","arguments":[9001,2,true])"), std::string::npos) << written.at(1);
    EXPECT_NE(written.at(2).find(R"("target":"GetLeaderboard","arguments":[9001])"), std::string::npos);
    // The failed answer may be logged, but not as an exception or an error.
    EXPECT_TRUE(Logs(Platform::Engine::LogType::Exception).empty());
    EXPECT_TRUE(Logs(Platform::Engine::LogType::Error).empty());
}

TEST(HubModelsTest, MissingKeysKeepTheirDefaults) {
    using Platform::SignalR::HubArgument;
    // An unknown key is skipped, and a key that is absent leaves its field at the default: a
    // minimum level of 1 and no province.
    auto edit = HubArgument<Models::GroupEditModel>::Decode(boost::json::parse(R"({"title":"T","unknown":1})"));
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->minLevelToJoin, 1);
    EXPECT_FALSE(edit->province);
    auto board = HubArgument<Models::InformativeGameLeaderboardModel>::Decode(boost::json::parse(R"({"users":[]})"));
    ASSERT_TRUE(board);
    EXPECT_FALSE(board->nextminiGameIndex) << "none, not 0";
    EXPECT_FALSE(HubArgument<Models::UserDetailsModel>::Decode(boost::json::parse(R"({"coins":"many"})")))
        << "a wrong value drops the message";
    // The argument has to be a JSON object; an array is turned down in the same way as a wrong
    // value.
    EXPECT_FALSE(HubArgument<Models::UserDetailsModel>::Decode(boost::json::parse("[1]")));
}

TEST_F(GameHubBinderTest, TheClockPushCarriesTheKeyTheClockGuardFilters) {
    std::vector<Core::Utils::DateTime> times;
    // Held for the whole test, so that the count covers every time that gets through.
    auto s = hub.onUpdateTime.Subscribe([&](Core::Utils::DateTime t) { times.push_back(t); });
    PushJson("TimeUpdated", R"(["2026-05-01T10:00:00"])");
    EXPECT_EQ(times.size(), 1u);
    // Returning false for a key drops the message before it is queued. Other keys still pass, so
    // the filter stops clock updates without stopping the rest of the hub.
    dispatcher->SetOnEnqueue([](const MainThreadDispatcher::Key& key) { return key != GameHub::updateTimeKey; });
    PushJson("TimeUpdated", R"(["2026-05-01T10:00:05"])");
    PushJson("NewInboxMessageNotified", "[]");
    dispatcher->SetOnEnqueue({});
    EXPECT_EQ(times.size(), 1u) << "dropped by the filter";
    // With the filter gone, updates arrive again. The total is 2 and not 3, so the filtered update
    // was discarded and not just delayed.
    PushJson("TimeUpdated", R"(["2026-05-01T10:00:09"])");
    EXPECT_EQ(times.size(), 2u);
}
