// The event probe as a developer uses it: the real services and runner of the
// app's container, over HTTP to a loopback server that answers like the backend.

#include "Presentation/Debugging/EventBackendDebugTester.h"

#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Presentation/Debugging/ConsoleCommands.h"
#include "Presentation/Installers/CompositionRoot.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "support/LoopbackServer.h"
#include "support/RuntimeFixture.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

using namespace Palquin;
using Platform::Engine::LogType;
using Presentation::Debugging::EventBackendDebugTester;
using Presentation::ServiceRunners::ServiceRunner;
using Testing::LoopbackReply;

namespace {

constexpr const char* kBanner = R"({"hasActiveEvent":true,"message":null,"event":{"eventId":9,"title":"جشنواره",
  "description":"d","coverImageUrl":null,"introVideos":[],"startDateUtc":"2026-12-01T00:00:00Z",
  "endDateUtc":"2026-12-31T00:00:00Z","userEnrolled":true,"prerequisiteCompleted":true,
  "requiresProfileCompletion":false,"profileCompleted":true,"allIntroVideosWatched":true,
  "canCompletePrerequisites":false}})";

// A player state whose current mission holds a finished record-game task, then `task`.
std::string StateWithTask(const std::string& task) {
    return R"({"found":true,"message":null,"state":{"eventId":9,"title":"t","totalScore":40,"currentMissionId":3,
      "dailyCompletedMissionCount":0,"maxDailyCompletedMissions":2,"prerequisiteCompleted":true,
      "requiresProfileCompletion":false,"profileCompleted":true,"allIntroVideosWatched":true,
      "canCompletePrerequisites":false,"introVideos":[],"categories":[{"categoryId":1,"title":"c","order":1,
      "missions":[{"missionId":3,"title":"m","order":1,"isCompleted":false,"isCurrent":true,"tasks":[
        {"taskId":70,"title":"done","taskType":4,"requiredCount":1,"currentCount":1,"isCompleted":true,
         "isOptional":false,"scorePerStep":5,"recordCategoryId":2,"recordMinCorrectAnswerCount":3,
         "instructionsText":null,"videoAdIds":null},)" +
           task + "]}]}]}}";
}

class EventBackendDebugTesterTest : public Testing::RuntimeFixture {
protected:
    Testing::ScratchFolder folder{"palquin-eventdebug"};
    Testing::LoopbackServer server;
    std::optional<Presentation::Installers::CompositionRoot> root;
    Platform::Engine::Subscription poll;
    EventBackendDebugTester* tester = nullptr;

    EventBackendDebugTesterTest() {
        Presentation::Installers::PalquinGameSettingsInstaller settings;
        settings.serverSettings = {"2", server.BaseUrl()};
        settings.pingSettings.probeAddress = server.Url("/generate");
        root.emplace(std::move(settings), folder.path);
        root->Start();
        poll = runtime().AddFrameHook(Platform::Engine::FramePhase::Input,
                                      [this] { root->httpClient().Poll(std::chrono::milliseconds(2)); });
        tester = Platform::Engine::GameObject::Create("EventDebug")->AddComponent<EventBackendDebugTester>();
        root->container().Inject(*tester);
    }
    ~EventBackendDebugTesterTest() override {
        poll.Reset();
        root.reset();
        Presentation::Debugging::ConsoleCommands::ResetSharedState();
    }

    void Route(const std::string& operation, const std::string& data) {
        server.Route("POST", "/api/v2/" + operation, LoopbackReply::Envelope(0, "", data));
    }
    // Runs frames until the runner's queue is empty.
    void Settle() {
        auto& runner = root->container().Resolve<ServiceRunner>();
        ASSERT_TRUE(RunUntil([&] { return runner.queue().count() == 0; }, 3000));
    }
    std::vector<std::string> EventLines(std::optional<LogType> type = LogType::Log) const {
        std::vector<std::string> lines;
        for (auto& line : Logs(type))
            if (line.rfind("[EventDebug] ", 0) == 0) lines.push_back(line);
        return lines;
    }
    bool Logged(const std::string& line, std::optional<LogType> type = LogType::Log) const {
        auto lines = EventLines(type);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    void SeeBanner() {
        Route("GameEvents/GetActiveBanner", kBanner);
        tester->TestGetActiveBanner();
        Settle();
        ASSERT_EQ(tester->storedEventId(), 9);
    }
};

}  // namespace

TEST_F(EventBackendDebugTesterTest, WithoutABannerTheOtherOperationsWarnAndSendNothing) {
    tester->TestGetPlayerState();
    tester->TestCompleteEventPrerequisites();
    tester->TestGetLeaderboard();
    tester->TestStartCurrentRecordGameTask();
    Settle();
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_EQ(EventLines(LogType::Warning),
              (std::vector<std::string>{
                  "[EventDebug] TestGetPlayerState: no eventId stored — call TestGetActiveBanner first",
                  "[EventDebug] TestCompleteEventPrerequisites: no eventId stored — call TestGetActiveBanner first",
                  "[EventDebug] TestGetLeaderboard: no eventId stored — call TestGetActiveBanner first",
                  "[EventDebug] TestStartCurrentRecordGameTask: no eventId stored — call TestGetActiveBanner first"}));
}

TEST_F(EventBackendDebugTesterTest, TheBannersEventIsKeptUntilABannerCallFindsNone) {
    SeeBanner();
    EXPECT_TRUE(Logged("[EventDebug] GetActiveBanner isSucceeded=true resultCode=Ok errorMessage=null"));
    EXPECT_TRUE(Logged("[EventDebug] eventId=9 title=جشنواره description=d"));

    Route("GameEvents/GetActiveBanner", R"({"hasActiveEvent":false,"message":null,"event":null})");
    tester->TestGetActiveBanner();
    Settle();
    EXPECT_EQ(tester->storedEventId(), std::nullopt);
    EXPECT_TRUE(Logged("[EventDebug] GetActiveBanner: no active event (event is null)"));

    server.Route("POST", "/api/v2/GameEvents/GetActiveBanner", LoopbackReply::Envelope(2, "نشد", "null"));
    tester->TestGetActiveBanner();
    Settle();
    EXPECT_EQ(EventLines().back(), "[EventDebug] GetActiveBanner isSucceeded=false resultCode=NotFound errorMessage=نشد")
        << "a failure logs its flags and no payload";
}

TEST_F(EventBackendDebugTesterTest, TheLeaderboardOfTheStoredEventIsAskedForFiftyRowsAndLogged) {
    SeeBanner();
    Route("GameEvents/GetLeaderboard",
          R"({"rows":[{"rank":1,"userId":5,"displayName":"سارا","avatar":null,"score":90},
                      {"rank":2,"userId":6,"displayName":"علی","avatar":null,"score":80}],
              "currentPlayer":{"rank":7,"userId":1,"displayName":"من","avatar":null,"score":10}})");
    tester->TestGetLeaderboard();
    Settle();
    auto request = server.LastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->target, "/api/v2/GameEvents/GetLeaderboard");
    EXPECT_NE(request->body.find(R"("eventId":9)"), std::string::npos) << request->body;
    EXPECT_NE(request->body.find(R"("take":50)"), std::string::npos) << request->body;
    EXPECT_TRUE(Logged("[EventDebug] GetLeaderboard isSucceeded=true resultCode=Ok errorMessage=null"));
    EXPECT_TRUE(Logged("[EventDebug] rows=2"));
    EXPECT_TRUE(Logged("[EventDebug] row rank=2 userId=6 displayName=علی score=80"));
    EXPECT_TRUE(Logged("[EventDebug] currentPlayer rank=7 userId=1 displayName=من score=10"));
}

TEST_F(EventBackendDebugTesterTest, TheCurrentRecordGameTaskStartsAGameOnlyWithItsCategory) {
    struct Case {
        const char* name;
        std::string task;
        bool starts;
        const char* line;
    };
    const Case cases[] = {
        {"open task with a category",
         R"({"taskId":71,"title":"rec","taskType":4,"requiredCount":3,"currentCount":1,"isCompleted":false,
             "isOptional":false,"scorePerStep":5,"recordCategoryId":8,"recordMinCorrectAnswerCount":3,
             "instructionsText":null,"videoAdIds":null})",
         true, "[EventDebug] NewRecordGame started: gameId=444 taskId=71 previousCount=1"},
        {"open task without a category",
         R"({"taskId":72,"title":"rec","taskType":4,"requiredCount":3,"currentCount":0,"isCompleted":false,
             "isOptional":false,"scorePerStep":5,"recordCategoryId":null,"recordMinCorrectAnswerCount":3,
             "instructionsText":null,"videoAdIds":null})",
         false,
         "[EventDebug] TestStartCurrentRecordGameTask: recordCategoryId is null — a category picker is needed "
         "before starting. Not starting game."},
        {"only another kind of task",
         R"({"taskId":73,"title":"video","taskType":1,"requiredCount":3,"currentCount":0,"isCompleted":false,
             "isOptional":false,"scorePerStep":5,"recordCategoryId":8,"recordMinCorrectAnswerCount":null,
             "instructionsText":null,"videoAdIds":[1]})",
         false, nullptr},
    };
    SeeBanner();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearRequests();
        Route("GameEvents/GetPlayerState", StateWithTask(c.task));
        Route("RecordGames/NewRecordGame", R"({"gameId":444})");
        tester->TestStartCurrentRecordGameTask();
        Settle();
        auto started = server.RequestsTo("/api/v2/RecordGames/NewRecordGame");
        ASSERT_EQ(started.size(), c.starts ? 1u : 0u);
        if (c.starts) {
            EXPECT_NE(started[0].body.find(R"("categoryId":8)"), std::string::npos) << started[0].body;
            EXPECT_NE(started[0].body.find(R"("missionTaskId":71)"), std::string::npos) << started[0].body;
            EXPECT_TRUE(Logged(c.line));
        } else if (c.line) {
            EXPECT_TRUE(Logged(c.line, LogType::Warning));
        } else {
            EXPECT_FALSE(EventLines(LogType::Warning).empty()) << "a missing task ends with a warning";
        }
    }
}
