#include "Core/Json/JsonService.h"
#include "Core/Persistent/StoreData/FileStoreDataService.h"
#include "Core/Persistent/StoreData/PreferenceStoreDataService.h"
#include "DataAccess/Repository.h"
#include "Domain/Games/Game.h"
#include "Domain/Games/GameChatClearDate.h"
#include "Domain/GroupGames/GroupGameAnswerCache.h"
#include "Domain/OAuthTokens.h"
#include "Domain/PendingRequests/PendingRequest.h"
#include "Domain/Settings/GeneralSettings.h"
#include "Domain/Shops/ShopCache.h"
#include "support/RuntimeFixture.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;
using namespace Palquin;
using Core::Persistent::StoreData::FileStoreDataService;
using Core::Persistent::StoreData::PreferenceStoreDataService;
using DataAccess::DataAccessConfiguration;
using DataAccess::Repository;
using Domain::OAuthTokens;
using Domain::PendingRequests::PendingRequest;
using Domain::Settings::GeneralSettings;

struct Unregistered : Domain::Entity {};
BOOST_DESCRIBE_STRUCT(Unregistered, (Domain::Entity), ())

class RepositoryTest : public ::testing::Test {
protected:
    Palquin::Testing::ScratchFolder scratch{"palquin-repo"};

    RepositoryTest() : root(scratch.path) {
        Open();
    }
    ~RepositoryTest() override {
        Close();
    }
    void Open() {
        prefs = std::make_unique<Platform::Storage::PreferenceStore>(root / "prefs.db");
        data = std::make_unique<Platform::Storage::DataFolder>(root / "data");
        preference = std::make_unique<PreferenceStoreDataService>(json, *prefs);
        file = std::make_unique<FileStoreDataService>(json, *data);
        config = std::make_unique<DataAccessConfiguration>(
            std::vector<Core::Persistent::StoreData::IStoreDataService*>{preference.get(), file.get()});
        repository = std::make_unique<Repository>(*config);
    }
    void Close() {
        repository.reset();
        config.reset();
        file.reset();
        preference.reset();
        data.reset();
        prefs.reset();
    }
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(root / "data" / "Entities")) names.insert(e.path().filename().string());
        return names;
    }
    static PendingRequest Pending(std::string url) {
        PendingRequest p;
        p.url = std::move(url);
        return p;
    }

    fs::path root;
    Core::Json::JsonService json;
    std::unique_ptr<Platform::Storage::PreferenceStore> prefs;
    std::unique_ptr<Platform::Storage::DataFolder> data;
    std::unique_ptr<PreferenceStoreDataService> preference;
    std::unique_ptr<FileStoreDataService> file;
    std::unique_ptr<DataAccessConfiguration> config;
    std::unique_ptr<Repository> repository;
};

TEST_F(RepositoryTest, TableNamesAndBackEnds) {
    struct Case {
        const DataAccessConfiguration::Config& config;
        const char* name;
        bool fileStore;
    };
    const Case cases[] = {
        {config->GetConfig<OAuthTokens>(), "OAuthTokens", false},
        {config->GetConfig<Domain::Shops::ShopCache>(), "ShopCache", false},
        {config->GetConfig<GeneralSettings>(), "GeneralSettings4", false},
        {config->GetConfig<PendingRequest>(), "PendingRequest", true},
        {config->GetConfig<Domain::GroupGameAnswerCache>(), "GroupGameAnswerCache", true},
        {config->GetConfig<Domain::Games::Game>(), "Game", true},
        {config->GetConfig<Domain::Games::GameChatClearDate>(), "GameChatClearDate", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.config.entityName, c.name);
        EXPECT_EQ(&c.config.storeDataService,
                  c.fileStore ? static_cast<Core::Persistent::StoreData::IStoreDataService*>(file.get()) : preference.get());
    }
    EXPECT_EQ(config->size(), 15u);
    EXPECT_THROW(config->GetConfig<Unregistered>(), std::out_of_range);
    EXPECT_THROW((void)repository->GetAll<Unregistered>(), std::out_of_range);
    EXPECT_THROW(DataAccessConfiguration({preference.get(), preference.get()}), std::invalid_argument);
}

TEST_F(RepositoryTest, InsertGivesANewGuidAndKeepsTheOldRow) {
    const std::regex guid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    auto p = Pending("https://a");
    repository->Insert(p);
    ASSERT_TRUE(p.entityId);
    EXPECT_TRUE(std::regex_match(*p.entityId, guid)) << *p.entityId;
    auto first = *p.entityId;
    EXPECT_TRUE(repository->Insert(p).ok());
    EXPECT_NE(*p.entityId, first);
    EXPECT_EQ(Files(), (std::set<std::string>{"PendingRequest-" + first + ".json", "PendingRequest-" + *p.entityId + ".json"}));
    EXPECT_EQ(repository->GetAll<PendingRequest>()->size(), 2u);
    EXPECT_EQ((*repository->Get<PendingRequest>(first))->entityId, first);

    std::set<std::string> many;
    for (int i = 0; i < 200; ++i) many.insert(Repository::NewGuid());
    EXPECT_EQ(many.size(), 200u);
}

TEST_F(RepositoryTest, UpdateReplacesTheRowAndRefusesEntitiesWithoutAnId) {
    OAuthTokens tokens("a", "r", DateTime(), 60);
    repository->Insert(tokens);
    auto stored = repository->GetAll<OAuthTokens>()->at(0);
    stored.accessToken.reset();
    repository->Update(stored);
    auto rows = *repository->GetAll<OAuthTokens>();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].accessToken);
    EXPECT_EQ(prefs->GetString("OAuthTokens.entitiyList"), "[\"" + *tokens.entityId + "\"]");

    for (std::optional<std::string> id : {std::optional<std::string>(), std::optional<std::string>("")}) {
        OAuthTokens fresh("x", "y", DateTime(), 1);
        fresh.entityId = id;
        try {
            repository->Update(fresh);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "entityIs is invalid.");
        }
    }
    EXPECT_EQ(repository->GetAll<OAuthTokens>()->size(), 1u);
    EXPECT_EQ(prefs->GetString("OAuthTokens.entitiyList"), "[\"" + *tokens.entityId + "\"]");

    auto p = Pending("u");
    repository->Insert(p);
    auto files = Files();
    p.url = "v";
    repository->Update(p);
    EXPECT_EQ(Files(), files);
    EXPECT_EQ(repository->GetAll<PendingRequest>()->at(0).url, "v");
}

TEST_F(RepositoryTest, DeleteAllWithAndWithoutEntities) {
    for (bool fileStore : {false, true}) {
        SCOPED_TRACE(fileStore ? "file" : "preference");
        auto check = [&](auto make) {
            using T = decltype(make());
            auto a = make(), b = make(), c = make();
            repository->Insert(a);
            repository->Insert(b);
            repository->Insert(c);
            repository->DeleteAll(a);
            EXPECT_EQ(repository->GetAll<T>()->size(), 2u);
            repository->DeleteAll(b, c);
            EXPECT_TRUE(repository->GetAll<T>()->empty());
            repository->Insert(a);
            repository->Insert(b);
            repository->DeleteAll<T>(std::vector<T>{});
            EXPECT_TRUE(repository->GetAll<T>()->empty());
            repository->Insert(a);
            repository->Delete(a);
            EXPECT_TRUE(repository->GetAll<T>()->empty());
            // An entity that was never stored deletes nothing.
            repository->Insert(b);
            T stranger = make();
            repository->DeleteAll(stranger);
            repository->Delete(stranger);
            EXPECT_EQ(repository->GetAll<T>()->size(), 1u);
            repository->DeleteAll<T>();
            EXPECT_TRUE(repository->GetAll<T>()->empty());
        };
        if (fileStore) check([] { return Pending("x"); });
        else check([] { return OAuthTokens("a", "r", DateTime(), 1); });
    }
}

TEST_F(RepositoryTest, RowsSurviveARestartUnderTheirStoredNames) {
    GeneralSettings settings;
    settings.set_musicVolume(0);
    repository->Insert(settings);
    auto p = Pending("https://example.invalid/api/v1/x");
    repository->Insert(p);
    Close();
    Open();
    EXPECT_TRUE(prefs->HasKey("GeneralSettings4-" + *settings.entityId));
    EXPECT_FALSE(prefs->HasKey("GeneralSettings-" + *settings.entityId));
    auto loaded = *repository->GetAll<GeneralSettings>();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].musicVolume(), 0);
    EXPECT_EQ(loaded[0].soundEffectVolume(), 1);
    auto pending = *repository->GetAll<PendingRequest>();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0], p);
}

// Every failure comes back as a value and is logged once, by the repository, without
// the row's content; nothing throws.
TEST_F(RepositoryTest, FailuresAreValuesLoggedOnceWithoutTheRowsContent) {
    Testing::VirtualRuntime runtime;  // keeps the log lines
    const auto& log = runtime.logs;
    auto secretFree = [&log] {
        for (const auto& line : log)
            if (line.message.find("very-secret") != std::string::npos) return false;
        return true;
    };

    // A missing row is no failure: the default comes back and nothing is logged.
    OAuthTokens fallback("d", "d", DateTime(), 1);
    auto missing = repository->Get<OAuthTokens>("no-such-row", fallback);
    EXPECT_TRUE(missing.ok());
    ASSERT_TRUE(*missing);
    EXPECT_EQ((*missing)->accessToken, "d");
    EXPECT_TRUE(log.empty());

    // A corrupt row: left out of GetAll, the default of Get, one line per call.
    OAuthTokens tokens("very-secret-token", "very-secret-refresh", DateTime(), 60);
    ASSERT_TRUE(repository->Insert(tokens).ok());
    prefs->SetString("OAuthTokens-" + *tokens.entityId,
                     R"({"accessToken":"very-secret-token","expireTime":"the day after tomorrow"})");
    auto rows = repository->GetAll<OAuthTokens>();
    EXPECT_FALSE(rows.ok());
    EXPECT_TRUE(rows->empty());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].message.find("Repository: cannot read OAuthTokens"), std::string::npos) << log[0].message;
    auto one = repository->Get<OAuthTokens>(*tokens.entityId, fallback);
    EXPECT_FALSE(one.ok());
    EXPECT_EQ((*one)->accessToken, "d");
    EXPECT_EQ(log.size(), 2u);

    // A failed write: the entity keeps its new id and its values, the row is not there.
    auto p = Pending("https://a");
    ASSERT_TRUE(repository->Insert(p).ok());
    fs::remove(root / "data" / "Entities" / ("PendingRequest-" + *p.entityId + ".json"));
    fs::create_directories(root / "data" / "Entities" / ("PendingRequest-" + *p.entityId + ".json") / "in-the-way");
    p.url = "https://b";
    auto update = repository->Update(p);
    EXPECT_FALSE(update.ok());
    EXPECT_EQ(p.url, "https://b");
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NE(log[2].message.find("Repository: cannot update PendingRequest"), std::string::npos) << log[2].message;

    // A preference file that is no database: writes and reads fail, the entity keeps its id.
    Close();
    fs::remove(root / "prefs.db");
    std::ofstream(root / "prefs.db", std::ios::binary) << "not a database but some text, long enough to be a header";
    Open();
    runtime.logs.clear();
    OAuthTokens fresh("very-secret-a", "very-secret-r", DateTime(), 60);
    EXPECT_FALSE(repository->Insert(fresh).ok());
    EXPECT_TRUE(fresh.entityId);
    EXPECT_FALSE(repository->Update(fresh).ok());
    EXPECT_FALSE(repository->GetAll<OAuthTokens>().ok());
    EXPECT_FALSE(repository->Delete(fresh).ok());
    EXPECT_FALSE(repository->DeleteAll<OAuthTokens>().ok());
    EXPECT_EQ(log.size(), 5u);
    EXPECT_TRUE(secretFree());
}

}  // namespace
