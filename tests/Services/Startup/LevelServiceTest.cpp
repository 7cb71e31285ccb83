// The level table over real HTTP, kept in the real preference store; a new
// storage and service on the same folder is a restart of the app.

#include "Services/Startup/StartupFixture.h"

#include "Services/DeviceStorage.h"
#include "Domain/Levels/LevelDescriptorsCache.h"
#include "Platform/Engine/Application.h"
#include "Services/LevelService.h"

#include "support/ScratchFolder.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace Palquin;
using namespace Palquin::Services;
using namespace Palquin::Services::Infrastructure;
using Palquin::Domain::Levels::LevelDescriptor;
using Palquin::Domain::Levels::LevelDescriptorsCache;
using Palquin::Platform::Engine::Application;
using Palquin::Platform::Engine::NetworkReachability;
using Palquin::Testing::LoopbackReply;
namespace fs = std::filesystem;

namespace {

using LevelsResponse = ServiceResponse<LevelTable>;

using Storage = Palquin::Testing::DeviceStorage;

class LevelServiceTest : public Palquin::Testing::StartupFixture {
protected:
    Palquin::Testing::ScratchFolder scratch{"palquin-levels"};
    fs::path root = scratch.path;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<LevelService> levels;

    LevelServiceTest() {
        Restart();
    }
    ~LevelServiceTest() override {
        levels.reset();
        storage.reset();
    }
    void Restart() {
        levels.reset();
        storage.reset();
        storage = std::make_unique<Storage>(root);
        levels = std::make_unique<LevelService>(reachability, levelApi, storage->repository, serviceResponses, startup);
    }
    // Game data announcing a level table of that month (2026-mm-01).
    void LoadGameData(int month) {
        std::string date = "2026-" + std::string(month < 10 ? "0" : "") + std::to_string(month) + "-01T00:00:00";
        std::string model = GameDataJson("", "", {}) ;
        model.replace(model.find("2026-03-01T10:00:00"), 19, date);
        server.Route("GET", ApiPath("Startup/GetGameData"), LoopbackReply::Envelope(0, "", model));
        auto r = Run<ServiceResponse<GameDataPtr>>([&](auto cb) { return startup.GetGameData(cb); });
        ASSERT_TRUE(r && r->isSucceeded);
    }
    void ServeLevels(LoopbackReply reply) { server.Route("GET", ApiPath("Startup/GetAllLevels"), std::move(reply)); }
    std::optional<LevelsResponse> GetAll() {
        return Run<LevelsResponse>([&](auto cb) { return levels->GetAll(cb); });
    }
    std::vector<LevelDescriptorsCache> Stored() { return *storage->repository.GetAll<LevelDescriptorsCache>(); }
    std::size_t LevelRequests() { return server.RequestsTo(ApiPath("Startup/GetAllLevels")).size(); }

    static constexpr const char* TableA = R"([{"level":1,"capacity":100},{"level":2,"capacity":250}])";
    static constexpr const char* TableB = R"([{"level":1,"capacity":120},{"level":2,"capacity":300},{"level":3,"capacity":500}])";
};

}  // namespace

TEST_F(LevelServiceTest, TheTableIsFetchedOnlyWhenItsDateChangedAndIsKeptOnTheDevice) {
    LoadGameData(3);
    ServeLevels(LoopbackReply::Envelope(0, "", TableA));
    auto first = GetAll();
    ASSERT_TRUE(first && first->isSucceeded);
    EXPECT_EQ(LevelRequests(), 1u);
    EXPECT_EQ(levels->levels(), (LevelTable{{1, 100}, {2, 250}}));
    ASSERT_EQ(Stored().size(), 1u);
    const std::string entityId = *Stored()[0].entityId;
    EXPECT_EQ(Stored()[0].modifiedDate.month(), 3);

    // A restart with game data of the same date: the stored table, nothing sent.
    Restart();
    LoadGameData(3);
    auto again = GetAll();
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->isSucceeded);
    EXPECT_EQ(again->httpStatusCode, 200);
    EXPECT_EQ(again->resultCode, ApiResultCode::Ok);
    EXPECT_EQ(again->output, (LevelTable{{1, 100}, {2, 250}}));
    EXPECT_EQ(LevelRequests(), 1u);
    EXPECT_EQ(levels->levels(), (LevelTable{{1, 100}, {2, 250}}));

    // An older date than the stored one is still fresh.
    LoadGameData(2);
    GetAll();
    EXPECT_EQ(LevelRequests(), 1u);

    // A newer table: fetched, and the stored entity is updated in place.
    Restart();
    LoadGameData(5);
    ServeLevels(LoopbackReply::Envelope(0, "", TableB));
    auto newer = GetAll();
    ASSERT_TRUE(newer && newer->isSucceeded);
    EXPECT_EQ(LevelRequests(), 2u);
    EXPECT_EQ(levels->levels()->size(), 3u);
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].entityId, entityId);
    EXPECT_EQ(Stored()[0].modifiedDate.month(), 5);
    EXPECT_EQ(Stored()[0].levels->size(), 3u);
}

TEST_F(LevelServiceTest, AFailedFetchFallsBackToTheStoredTableAndReportsTheFailure) {
    LoadGameData(3);
    ServeLevels(LoopbackReply::Envelope(0, "", TableA));
    GetAll();

    struct Case {
        const char* name;
        LoopbackReply reply;
        bool handled;
    };
    const Case cases[] = {
        {"server error", LoopbackReply::Status(500), false},
        {"refused", LoopbackReply::Envelope(14, "no", TableB), false},
        {"token refused (handled)", LoopbackReply::Status(401), true},
        {"dropped", LoopbackReply::Close(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        LoadGameData(6);
        ServeLevels(c.reply);
        auto r = GetAll();
        ASSERT_TRUE(r.has_value());
        EXPECT_FALSE(r->isSucceeded);
        EXPECT_EQ(r->isHandled, c.handled);
        EXPECT_EQ(levels->levels(), (LevelTable{{1, 100}, {2, 250}})) << "the old stored table is current";
        ASSERT_EQ(Stored().size(), 1u);
        EXPECT_EQ(Stored()[0].modifiedDate.month(), 3) << "the stored table keeps its old date";
        tokens.Set("tok-1", "ref-1", ServerTime::now(), 3600);
    }
}

TEST_F(LevelServiceTest, WithoutAStoredTableAFailureLeavesNoTable) {
    LoadGameData(3);
    ServeLevels(LoopbackReply::Status(500));
    auto r = GetAll();
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->isSucceeded);
    EXPECT_FALSE(levels->levels());
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(levels->GetExperienceCapacity(1), 0);

    Application::SetInternetReachability(NetworkReachability::NotReachable);
    auto offline = GetAll();
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(offline.has_value());
    EXPECT_TRUE(offline->isInternetNotReachable);
    EXPECT_FALSE(levels->levels());
    EXPECT_EQ(LevelRequests(), 1u);
}

TEST_F(LevelServiceTest, CapacitiesComeFromTheTableLoadedFirst) {
    LoadGameData(3);
    ServeLevels(LoopbackReply::Envelope(0, "", R"([{"level":1,"capacity":100},{"level":2,"capacity":250},)"
                                                R"({"level":2,"capacity":999}])"));
    GetAll();
    EXPECT_EQ(levels->GetExperienceCapacity(1), 100);
    EXPECT_EQ(levels->GetExperienceCapacity(2), 250) << "a level listed twice keeps its first capacity";
    EXPECT_EQ(levels->GetExperienceCapacity(9), 0);

    // The lookup is built once per run: a newer table later does not change it.
    LoadGameData(4);
    ServeLevels(LoopbackReply::Envelope(0, "", TableB));
    GetAll();
    EXPECT_EQ(levels->levels()->size(), 3u);
    EXPECT_EQ(levels->GetExperienceCapacity(1), 100);
}

TEST_F(LevelServiceTest, ClearAndUpdateTouchOnlyTheStoredTable) {
    levels->UpdateCache();  // nothing stored: nothing written
    EXPECT_TRUE(Stored().empty());

    LoadGameData(3);
    ServeLevels(LoopbackReply::Envelope(0, "", TableA));
    GetAll();
    levels->ClearCache();
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(levels->levels()->size(), 2u) << "the table in memory stays";

    // Without a stored table the next call fetches again.
    GetAll();
    EXPECT_EQ(LevelRequests(), 2u);
    ASSERT_EQ(Stored().size(), 1u);
}

TEST_F(LevelServiceTest, FetchOnlyAsksTheServer) {
    ServeLevels(LoopbackReply::Envelope(0, "", TableA));
    auto r = Run<LevelsResponse>([&](auto cb) { return levels->Fetch(cb); });
    ASSERT_TRUE(r && r->isSucceeded);
    EXPECT_EQ(r->output, (LevelTable{{1, 100}, {2, 250}}));
    EXPECT_FALSE(levels->levels());
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(server.LastRequest()->target, "/api/v2/Startup/GetAllLevels");
}

TEST_F(LevelServiceTest, BeforeAnyGameDataTheTableIsFetchedAndRefetchedOnceADateIsKnown) {
    ServeLevels(LoopbackReply::Envelope(0, "", TableA));
    auto r = GetAll();  // no game data yet: the server's date is unknown
    ASSERT_TRUE(r && r->isSucceeded);
    EXPECT_EQ(levels->levels()->size(), 2u);
    ASSERT_EQ(Stored().size(), 1u);

    LoadGameData(1);
    ServeLevels(LoopbackReply::Envelope(0, "", TableB));
    GetAll();
    EXPECT_EQ(LevelRequests(), 2u) << "a table of unknown date is never taken as fresh";
    EXPECT_EQ(levels->levels()->size(), 3u);
    EXPECT_EQ(Stored().at(0).modifiedDate.month(), 1);
}

TEST_F(LevelServiceTest, AStoredTableThatNoLongerReadsIsFetchedAgain) {
    LoadGameData(3);
    ServeLevels(LoopbackReply::Envelope(0, "", TableA));
    GetAll();
    const std::string id = *Stored().at(0).entityId;
    ASSERT_TRUE(storage->prefs.SetString(
        Core::Persistent::StoreData::PreferenceStoreDataService::RowKey("LevelDescriptorsCache", id), "{\"levels\":["));

    Restart();
    AllowExceptionLogs();
    LoadGameData(3);
    ServeLevels(LoopbackReply::Envelope(0, "", TableB));
    auto r = GetAll();
    ASSERT_TRUE(r && r->isSucceeded);
    EXPECT_EQ(LevelRequests(), 2u);
    EXPECT_EQ(levels->levels()->size(), 3u);
    std::vector<LevelDescriptorsCache> rows;
    ASSERT_NO_THROW(rows = Stored());
    ASSERT_EQ(rows.size(), 1u) << "the unreadable row is replaced, not kept beside the new one";
    EXPECT_EQ(rows[0].levels->size(), 3u);
}
