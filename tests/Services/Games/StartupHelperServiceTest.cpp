#include "Services/Games/GamesFixture.h"

#include "Platform/Engine/BackgroundJob.h"
#include "Services/StartupHelperService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <thread>
#include <string>

using namespace Palquin;
using namespace Palquin::Services;
using namespace Palquin::Services::Infrastructure;
using Palquin::Testing::LoopbackReply;
namespace fs = std::filesystem;

namespace {

using Response = ServiceResponse<IStartupHelperService::Games>;

class StartupHelperServiceTest : public Palquin::Testing::GamesFixture {
protected:
    std::unique_ptr<StartupHelperService> refresh = std::make_unique<StartupHelperService>(account, startup, *helper);

    void ReplyGameData(const std::string& gamesJson, const std::string& unseen = "[]") {
        server.Route("GET", ApiPath("Startup/GetGameData"),
                     LoopbackReply::Envelope(0, "", GameDataWith(100, gamesJson, unseen)));
    }
    std::optional<Response> Refresh() {
        return Run<Response>([&](auto cb) { return refresh->GetGameData(cb); });
    }
    GamePtr Cached(std::int64_t id) {
        for (const auto& g : helper->games().value_or(std::vector<GamePtr>{}))
            if (g->id == id) return g;
        return nullptr;
    }
    void RestartAll() {
        refresh.reset();
        Restart();
        refresh = std::make_unique<StartupHelperService>(account, startup, *helper);
    }
};

}  // namespace

TEST_F(StartupHelperServiceTest, TheRepliesMatchesAreMergedIntoTheStoredOnesWithTheirUnreadCounts) {
    LoadGameData(100, "[" + MatchJson(1) + "," + MatchJson(3, 55) + "]");
    helper->LoadAllGames();
    for (const auto& m : startup.gameData()->games) helper->UpdateCache(m);
    Cached(3)->SetNewChatMessageCount(6);
    helper->Save(*Cached(3));
    Cached(1)->showedReward = true;
    helper->Save(*Cached(1));
    const std::string firstRow = *Cached(1)->entityId;
    RestartAll();

    // Match 1 moved on, match 2 is new, match 3 is not mentioned.
    ReplyGameData("[" + MatchJson(1, 88, "[]", "", 3) + "," + MatchJson(2, 88) + "]",
                  R"([{"userId":88,"count":2},{"userId":77,"count":9},{"userId":88,"count":4}])");
    auto r = Refresh();
    ASSERT_TRUE(r && r->isSucceeded && r->output);
    ASSERT_EQ(r->output->size(), 2u);
    EXPECT_EQ((*r->output)[1].id, 2);
    // The cache is the one copy the run keeps: the start-up service's snapshot gave its own up.
    EXPECT_TRUE(startup.gameData()->games.empty());
    ASSERT_EQ(helper->games()->size(), 3u);
    EXPECT_EQ(Cached(1)->state, Domain::Enums::GameState::Finished);
    EXPECT_EQ(*Cached(1)->entityId, firstRow);
    EXPECT_TRUE(Cached(1)->showedReward);
    EXPECT_EQ(Cached(1)->newChatMessageCount, 4);  // the last entry for the opponent wins
    EXPECT_EQ(Cached(2)->newChatMessageCount, 4);
    EXPECT_EQ(Cached(3)->newChatMessageCount, 6);                       // no entry for its opponent: unchanged
    EXPECT_EQ(Cached(3)->GetLatestRound()->GetQuestions().size(), 0u);  // stored only, never re-sent

    RestartAll();
    helper->LoadAllGames();
    EXPECT_EQ(helper->games()->size(), 3u);
    EXPECT_EQ(Cached(2)->newChatMessageCount, 4);
}

TEST_F(StartupHelperServiceTest, ServerFailuresInARowWipeTheCacheButNetworkFailuresDoNotCount) {
    LoadGameData(100, "[" + MatchJson(1) + "]");
    helper->LoadAllGames();
    helper->UpdateCache(startup.gameData()->games[0]);
    struct Step {
        const char* name;
        LoopbackReply reply;
        bool consecutive;
        bool cacheKept;
    };
    const Step steps[] = {
        {"first server failure", LoopbackReply::Status(500), false, true},
        {"a dropped connection neither counts nor resets", LoopbackReply::Close(), false, true},
        {"second server failure in a row", LoopbackReply::Status(500), true, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        server.Route("GET", ApiPath("Startup/GetGameData"), s.reply);
        auto r = Refresh();
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->isSucceeded);
        EXPECT_FALSE(r->output);
        EXPECT_EQ(refresh->isConsecutiveGameDataErrorOccurred(), s.consecutive);
        if (s.cacheKept) {
            EXPECT_TRUE(Cached(1));
        } else {
            EXPECT_FALSE(helper->games());
        }
    }
    RestartAll();
    helper->LoadAllGames();
    EXPECT_TRUE(helper->games()->empty());  // wiped on the device too

    refresh->ResetConsecutiveGameDataErrorCounter();
    EXPECT_FALSE(refresh->isConsecutiveGameDataErrorOccurred());
    server.Route("GET", ApiPath("Startup/GetGameData"), LoopbackReply::Status(500));
    Refresh();
    ReplyGameData("[]");
    ASSERT_TRUE(Refresh()->isSucceeded);
    server.Route("GET", ApiPath("Startup/GetGameData"), LoopbackReply::Status(500));
    Refresh();
    EXPECT_FALSE(refresh->isConsecutiveGameDataErrorOccurred());  // the success reset the count
}

TEST_F(StartupHelperServiceTest, AHeldBackFetchAnswersAtOnceAndIsForgottenByARestart) {
    ReplyGameData("[]");
    refresh->isSkippingGameData(true);
    server.ClearRequests();
    int answers = 0;
    std::optional<Response> skipped;
    runner.Start(refresh->GetGameData([&](const Response& r) {
        ++answers;
        skipped = r;
    }));
    ASSERT_EQ(answers, 1);  // within the first advance, no frame needed
    EXPECT_TRUE(IStartupHelperService::IsSkipped(*skipped));
    EXPECT_TRUE(skipped->isHandled);
    EXPECT_FALSE(skipped->isSucceeded);
    EXPECT_FALSE(skipped->output);
    RunFrames(5);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(refresh->isAnyPendingGameData());

    refresh->OnApplicationRestart();
    EXPECT_FALSE(refresh->isSkippingGameData());
    EXPECT_FALSE(refresh->isAnyPendingGameData());
    auto r = Refresh();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isSucceeded);
    EXPECT_FALSE(IStartupHelperService::IsSkipped(*r));

    refresh->isSkippingGameData(true);
    Refresh();
    EXPECT_TRUE(refresh->isAnyPendingGameData());
    refresh->isSkippingGameData(false);
    EXPECT_TRUE(Refresh()->isSucceeded);
    EXPECT_FALSE(refresh->isAnyPendingGameData());
}

TEST_F(StartupHelperServiceTest, AnUnreadableStoredMatchIsWipedAndTheReplyRebuildsTheCache) {
    LoadGameData(100, "[" + MatchJson(1) + "," + MatchJson(2) + "]");
    helper->LoadAllGames();
    for (const auto& m : startup.gameData()->games) helper->UpdateCache(m);
    const std::string broken = *Cached(1)->entityId;
    RestartAll();
    int overwritten = 0;
    for (const auto& e : fs::directory_iterator(root / "data" / "Entities"))
        if (e.path().filename().string().find(broken) != std::string::npos) {
            std::ofstream(e.path(), std::ios::trunc) << "{\"id\": [broken";
            ++overwritten;
        }
    ASSERT_EQ(overwritten, 1);

    ReplyGameData("[" + MatchJson(2) + "]");
    auto r = Refresh();
    ASSERT_TRUE(r && r->isSucceeded);
    ASSERT_EQ(helper->games()->size(), 1u);  // the readable match 2 went with the wipe; the reply brought it back
    EXPECT_TRUE(Cached(2));
    RestartAll();
    EXPECT_TRUE(helper->LoadAllGames());
    EXPECT_EQ(helper->games()->size(), 1u);
}

// A reply that repeats the stored matches writes nothing; one that moves a match on
// writes that row alone, in the frame's one batch.
TEST_F(StartupHelperServiceTest, OnlyTheMatchesAReplyChangedAreWrittenAgain) {
    ReplyGameData("[" + MatchJson(1) + "," + MatchJson(2, 88) + "," + MatchJson(3, 55) + "]");
    ASSERT_TRUE(Refresh());
    RunFrame();
    storage->batched.Flush();
    const auto rowFile = [&](std::int64_t id) { return root / "data" / "Entities" / ("Game-" + *Cached(id)->entityId + ".json"); };
    const auto written = [&](std::int64_t id) { return fs::last_write_time(rowFile(id)); };
    const auto batches = storage->batched.committedBatches();
    // Old enough that a rewrite shows in the time stamp.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (std::int64_t id : {1, 2, 3}) fs::last_write_time(rowFile(id), old);

    ASSERT_TRUE(Refresh());
    RunFrame();
    EXPECT_EQ(storage->batched.committedBatches(), batches) << "the same reply wrote something";

    ReplyGameData("[" + MatchJson(1) + "," + MatchJson(2, 88, "[]", "", 3) + "," + MatchJson(3, 55) + "]");
    ASSERT_TRUE(Refresh());
    RunFrame();
    storage->batched.Flush();
    EXPECT_EQ(storage->batched.committedBatches(), batches + 1);
    EXPECT_EQ(written(1), old);
    EXPECT_NE(written(2), old);
    EXPECT_EQ(written(3), old);
    EXPECT_EQ(Cached(2)->state, Domain::Enums::GameState::Finished);
}

// A long history is mapped over frames by the frame's own clock; a frame that has used
// up its share before the mapping gets its turn (here: every frame, its clock moved on
// by its input step) still maps one match, so the refresh always ends.
TEST_F(StartupHelperServiceTest, AFrameOutOfTimeStillMapsOneMatchSoTheRefreshEnds) {
    ReplyGameData("[" + MatchJson(1) + "," + MatchJson(2, 88) + "," + MatchJson(3, 55) + "]");
    const auto late = runtime().AddFrameHook(Platform::Engine::FramePhase::Input,
                                             [this] { engine.clock().Advance(std::chrono::milliseconds(20)); });
    std::optional<Response> reply;
    runner.Start(refresh->GetGameData([&](const Response& r) { reply = r; }));
    std::size_t cached = 0;
    int frames = 0;
    while (!reply && frames++ < 1500) {
        RunFrame();
        const std::size_t now = helper->games().value_or(std::vector<GamePtr>{}).size();
        EXPECT_LE(now, cached + 1) << "more than one match in a frame without time for it";
        cached = now;
    }
    ASSERT_TRUE(reply && reply->isSucceeded);
    EXPECT_EQ(cached, 3u);
    EXPECT_EQ(reply->output->size(), 3u);
}

// A history of hundreds of matches is read and mapped off the frame into the same cache
// and the same answer: a reply under a megabyte is read on the main thread, its snapshot
// and new matches made on jobs of their own; a larger one is read, mapped and its new
// matches made ready on the thread that read it. The frames wait for that work, as a
// fenced screen test's do.
TEST_F(StartupHelperServiceTest, AHistoryOfHundredsOfMatchesIsMappedOffTheFrameIntoTheSameCache) {
    const auto settle = runtime().AddFrameHook(Platform::Engine::FramePhase::Input, [] {
        while (Platform::Engine::BackgroundJob::running() > 0) std::this_thread::yield();
    });
    struct Case {
        const char* name;
        std::size_t padding;  // bytes of a member the app ignores, in each match's round
    };
    const Case cases[] = {
        {"a reply read on the main thread", 0},
        {"a reply of megabytes, read off it", 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        helper->DeleteAllGames();
        const std::string pad = c.padding ? R"("note":")" + std::string(c.padding, 'x') + R"(",)" : "";
        std::string games;
        for (int id = 1; id <= 300; ++id)
            games += (id > 1 ? "," : "") + MatchJson(id, id % 2 ? 88 : 55, "[]", pad);
        ReplyGameData("[" + games + "]", R"([{"userId":55,"count":3}])");
        auto r = Refresh();
        ASSERT_TRUE(r && r->isSucceeded && r->output);
        EXPECT_EQ(r->output->size(), 300u);
        EXPECT_EQ(r->output->back().id, 300);
        ASSERT_TRUE(startup.gameData());
        EXPECT_EQ(startup.gameData()->accountDetails->id, 77);
        ASSERT_EQ(helper->games()->size(), 300u);
        EXPECT_EQ(Cached(2)->newChatMessageCount, 3);
        EXPECT_EQ(Cached(1)->newChatMessageCount, 0);
        ASSERT_EQ(Cached(7)->rounds.size(), 1u);
        EXPECT_EQ(Cached(7)->rounds[0].GetQuestions().size(), 3u);

        // The new matches' rows, written off the frame, are the rows Insert writes: a
        // restart reads every match back under its id, unread count included.
        const std::string firstRow = Cached(1)->entityId.value_or("");
        EXPECT_FALSE(firstRow.empty());
        RunFrame();
        storage->batched.Flush();
        RestartAll();
        ASSERT_TRUE(helper->LoadAllGames());
        ASSERT_EQ(helper->games()->size(), 300u);
        ASSERT_TRUE(Cached(1) && Cached(300));
        EXPECT_EQ(Cached(1)->entityId, firstRow);
        EXPECT_EQ(Cached(2)->newChatMessageCount, 3);
        // The same reply again is merged into the stored matches, none made anew.
        r = Refresh();
        ASSERT_TRUE(r && r->isSucceeded);
        EXPECT_EQ(helper->games()->size(), 300u);
        EXPECT_EQ(Cached(1)->entityId, firstRow);
    }
}
