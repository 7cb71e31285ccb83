#include "Core/Json/JsonService.h"
#include "Core/Persistent/StoreData/FileStoreDataService.h"
#include "Core/Persistent/StoreData/PreferenceStoreDataService.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace StoreDataModels {
struct Row {
    std::optional<std::string> entityId;
    std::int32_t value = 0;
    std::optional<std::string> note;
    bool operator==(const Row&) const = default;
};
BOOST_DESCRIBE_STRUCT(Row, (), (entityId, value, note))
}  // namespace StoreDataModels

namespace {

namespace fs = std::filesystem;
using namespace Palquin::Core::Persistent::StoreData;
using Palquin::Core::Json::JsonService;
using Palquin::Platform::Storage::DataFolder;
using Palquin::Platform::Storage::PreferenceStore;
using StoreDataModels::Row;

const std::string kGuidA = "0f8fad5b-d9cb-469f-a165-70867728950e";
const std::string kGuidB = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

class StoreDataTest : public ::testing::Test {
protected:
    Palquin::Testing::ScratchFolder scratch{"palquin-store"};

    StoreDataTest() : root(scratch.path) {
        prefs = std::make_unique<PreferenceStore>(root / "prefs.db");
        data = std::make_unique<DataFolder>(root / "data");
        preference = std::make_unique<PreferenceStoreDataService>(json, *prefs);
        file = std::make_unique<FileStoreDataService>(json, *data);
    }
    ~StoreDataTest() override {
        file.reset();
        preference.reset();
        prefs.reset();
    }

    std::string FileText(const std::string& name) const {
        std::ifstream in(root / "data" / "Entities" / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(root / "data" / "Entities")) names.insert(e.path().filename().string());
        return names;
    }
    void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(root / "data" / "Entities" / name, std::ios::binary) << text;
    }
    // A read that must work; its failure fails the test.
    template <class R>
    static auto Ok(R result) {
        EXPECT_TRUE(result.ok()) << result.error;
        return std::move(result.value);
    }
    static std::vector<std::string> Ids(const std::vector<Row>& rows) {
        std::vector<std::string> ids;
        for (const auto& r : rows) ids.push_back(r.entityId.value_or("<none>"));
        return ids;
    }

    fs::path root;
    JsonService json;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<DataFolder> data;
    std::unique_ptr<PreferenceStoreDataService> preference;
    std::unique_ptr<FileStoreDataService> file;
};

TEST_F(StoreDataTest, PreferenceRowsAndIndexAreStoredByteForByte) {
    preference->Save("OAuthTokens", kGuidA, Row{kGuidA, 5, std::nullopt});
    preference->Save("OAuthTokens", kGuidB, Row{kGuidB, 0, "سلام"});
    EXPECT_EQ(prefs->GetString("OAuthTokens-" + kGuidA), R"({"entityId":")" + kGuidA + R"(","value":5})");
    EXPECT_EQ(prefs->GetString("OAuthTokens-" + kGuidB), R"({"entityId":")" + kGuidB + R"(","value":0,"note":"سلام"})");
    EXPECT_EQ(prefs->GetString("OAuthTokens.entitiyList"), R"([")" + kGuidA + R"(",")" + kGuidB + R"("])");

    // Saving again replaces the row and keeps one index entry in first-saved order.
    preference->Save("OAuthTokens", kGuidA, Row{kGuidA, 6, std::nullopt});
    EXPECT_EQ(prefs->GetString("OAuthTokens.entitiyList"), R"([")" + kGuidA + R"(",")" + kGuidB + R"("])");
    EXPECT_EQ(Ok(preference->Load<Row>("OAuthTokens", kGuidA))->value, 6);
    EXPECT_EQ(Ids(Ok(preference->LoadAll<Row>("OAuthTokens"))), (std::vector<std::string>{kGuidA, kGuidB}));
}

TEST_F(StoreDataTest, FileRowsAreStoredByteForByte) {
    file->Save("Game", kGuidA, Row{kGuidA, 7, "x"});
    EXPECT_EQ(Files(), (std::set<std::string>{"Game-" + kGuidA + ".json"}));
    EXPECT_EQ(FileText("Game-" + kGuidA + ".json"), R"({"entityId":")" + kGuidA + R"(","value":7,"note":"x"})");
    EXPECT_EQ(file->CreatePath("Game", kGuidA), (root / "data" / "Entities" / ("Game-" + kGuidA + ".json")).string());
    EXPECT_EQ(file->directory, (root / "data" / "Entities").string());
    EXPECT_TRUE(file->Exists("Game", kGuidA));
    EXPECT_FALSE(file->Exists("Game", kGuidB));
}

TEST_F(StoreDataTest, FileListingTakesTheIdAfterTheFirstDashAndMatchesWholeNames) {
    file->Save("Game", kGuidA, Row{kGuidA, 1, std::nullopt});
    file->Save("Game", kGuidB, Row{kGuidB, 2, std::nullopt});
    WriteFile("GameChatClearDate-" + kGuidA + ".json", R"({"value":99})");
    WriteFile("Gamer-1.json", R"({"value":98})");
    WriteFile("Game-notes.txt", "not a row");
    auto rows = Ok(file->LoadAll<Row>("Game"));
    std::set<std::string> ids;
    for (const auto& r : rows) ids.insert(*r.entityId);
    EXPECT_EQ(ids, (std::set<std::string>{kGuidA, kGuidB}));

    // The id comes from the file name, not from the row's content.
    WriteFile("Game-abc-def.json", R"({"value":3})");
    std::set<int> values;
    for (const auto& r : Ok(file->LoadAll<Row>("Game"))) values.insert(r.value);
    EXPECT_EQ(values, (std::set<int>{1, 2, 3}));
    file->DeleteAll("Game", [](const std::string& id) { return id == "abc-def"; });
    EXPECT_FALSE(fs::exists(root / "data" / "Entities" / "Game-abc-def.json"));

    file->DeleteAll("Game");
    EXPECT_EQ(Files(), (std::set<std::string>{"GameChatClearDate-" + kGuidA + ".json", "Gamer-1.json", "Game-notes.txt"}));
}

TEST_F(StoreDataTest, BothBackEndsFollowTheSameRowRules) {
    for (IStoreDataService* store : std::initializer_list<IStoreDataService*>{preference.get(), file.get()}) {
        SCOPED_TRACE(store == file.get() ? "file" : "preference");
        // Never saved: empty list, default value, deleting is no error.
        EXPECT_TRUE(Ok(store->LoadAll<Row>("Never")).empty());
        EXPECT_EQ(Ok(store->Load<Row>("Never", kGuidA, Row{std::nullopt, 42, std::nullopt}))->value, 42);
        EXPECT_FALSE(Ok(store->Load<Row>("Never", kGuidA)));
        EXPECT_TRUE(store->Delete("Never", kGuidA).ok());

        store->Save("Kind", "a", Row{"a", 1, std::nullopt});
        store->Save("Kind", "b", Row{"b", 2, std::nullopt});
        store->Save("Kind", "c", Row{"c", 3, std::nullopt});
        store->DeleteAll("Kind", [](const std::string& id) { return id != "b"; });
        EXPECT_EQ(Ids(Ok(store->LoadAll<Row>("Kind"))), (std::vector<std::string>{"b"}));
        store->Delete("Kind", "b");
        EXPECT_TRUE(Ok(store->LoadAll<Row>("Kind")).empty());

        // A row stored as null reads as null and is left out of the list, even with a default.
        store->Save("Kind", "n", std::optional<Row>());
        EXPECT_FALSE(Ok(store->Load<Row>("Kind", "n", Row{})));
        EXPECT_TRUE(Ok(store->LoadAll<Row>("Kind")).empty());
        store->DeleteAll("Kind");
    }
}

TEST_F(StoreDataTest, PreferenceIndexDecidesWhatIsListedAndDeleted) {
    preference->Save("Kind", "a", Row{"a", 1, std::nullopt});
    // An id in the index without a row is skipped.
    prefs->SetString("Kind.entitiyList", R"(["ghost","a"])");
    EXPECT_EQ(Ids(Ok(preference->LoadAll<Row>("Kind"))), (std::vector<std::string>{"a"}));
    // A row without an index entry is neither listed nor deleted by DeleteAll.
    prefs->SetString("Kind-stray", R"({"entityId":"stray","value":9})");
    EXPECT_EQ(Ok(preference->LoadAll<Row>("Kind")).size(), 1u);
    preference->DeleteAll("Kind");
    EXPECT_TRUE(prefs->HasKey("Kind-stray"));
    EXPECT_FALSE(prefs->HasKey("Kind-a"));
    EXPECT_EQ(prefs->GetString("Kind.entitiyList"), "[]");

    // Deleting an id that is not indexed leaves the index text untouched.
    prefs->SetString("Other.entitiyList", R"([ "x" ])");
    preference->Delete("Other", "y");
    EXPECT_EQ(prefs->GetString("Other.entitiyList"), R"([ "x" ])");
    // Missing and empty index texts are empty lists.
    prefs->SetString("Empty.entitiyList", "");
    EXPECT_TRUE(Ok(preference->entitiyList().GetAll("Empty")).empty());
    EXPECT_TRUE(Ok(preference->entitiyList().GetAll("Missing")).empty());
}

TEST_F(StoreDataTest, DamagedRowsAreFailuresAndTheReadableRowsStillCome) {
    for (IStoreDataService* store : std::initializer_list<IStoreDataService*>{preference.get(), file.get()}) {
        SCOPED_TRACE(store == file.get() ? "file" : "preference");
        store->Save("Kind", "a", Row{"a", 1, std::nullopt});
        store->Save("Kind", "b", Row{"b", 2, std::nullopt});
        store->Save("Kind", "c", Row{"c", 3, std::nullopt});
        // Row b's text is cut short, as a crash of some other writer could leave it.
        if (store == file.get()) WriteFile("Kind-b.json", "{\"value\":");
        else prefs->SetString("Kind-b", "{\"value\":");

        auto all = store->LoadAll<Row>("Kind");
        EXPECT_FALSE(all.ok());
        EXPECT_NE(all.error.find("Kind-b"), std::string::npos) << all.error;
        EXPECT_EQ(Ids(*all), (std::vector<std::string>{"a", "c"}));

        auto one = store->Load<Row>("Kind", "b", Row{std::nullopt, 42, std::nullopt});
        EXPECT_FALSE(one.ok());
        ASSERT_TRUE(*one);
        EXPECT_EQ((*one)->value, 42);  // the caller's default

        // The damaged row is not rewritten by reading; saving it again mends it.
        if (store == file.get()) {
            EXPECT_EQ(FileText("Kind-b.json"), "{\"value\":");
        }
        EXPECT_TRUE(store->Save("Kind", "b", Row{"b", 5, std::nullopt}).ok());
        EXPECT_EQ(Ids(Ok(store->LoadAll<Row>("Kind"))), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_TRUE(store->DeleteAll("Kind").ok());
    }
    // An empty file holds no row.
    WriteFile("Game-x.json", "");
    EXPECT_FALSE(Ok(file->Load<Row>("Game", "x", Row{})));
}

TEST_F(StoreDataTest, ADamagedPreferenceIndexListsNothingUntilTheNextSaveReplacesIt) {
    prefs->SetString("Kind-a", R"({"entityId":"a","value":1})");
    prefs->SetString("Kind.entitiyList", "[\"a\"");
    auto all = preference->LoadAll<Row>("Kind");
    EXPECT_FALSE(all.ok());
    EXPECT_TRUE(all->empty());
    EXPECT_FALSE(preference->DeleteAll("Kind").ok());
    EXPECT_FALSE(preference->Delete("Kind", "a").ok());
    EXPECT_EQ(prefs->GetString("Kind.entitiyList"), "[\"a\"");

    // A new row starts a fresh index, so the name works again.
    EXPECT_TRUE(preference->Save("Kind", "b", Row{"b", 2, std::nullopt}).ok());
    EXPECT_EQ(prefs->GetString("Kind.entitiyList"), R"(["b"])");
    EXPECT_EQ(Ids(Ok(preference->LoadAll<Row>("Kind"))), (std::vector<std::string>{"b"}));
}

TEST_F(StoreDataTest, FailedWritesAndReadsOfTheDiskAreReported) {
    // A preference file that is not a database: every operation fails, none throws.
    std::ofstream(root / "broken.db", std::ios::binary) << "this is not a database, only some text that is long enough";
    PreferenceStore broken(root / "broken.db");
    ASSERT_FALSE(broken.isOpen());
    PreferenceStoreDataService onBroken(json, broken);
    EXPECT_FALSE(onBroken.Save("Kind", "a", Row{"a", 1, std::nullopt}).ok());
    EXPECT_FALSE(onBroken.Load<Row>("Kind", "a").ok());
    EXPECT_FALSE(onBroken.LoadAll<Row>("Kind").ok());
    EXPECT_FALSE(onBroken.Delete("Kind", "a").ok());

    // A folder where the row's file belongs: the write fails and names the row.
    fs::create_directories(root / "data" / "Entities" / "Game-a.json" / "inside");
    auto status = file->Save("Game", "a", Row{"a", 1, std::nullopt});
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error.find("Game-a.json"), std::string::npos) << status.error;
    EXPECT_FALSE(file->Load<Row>("Game", "a").ok());
}

TEST_F(StoreDataTest, FileIdsThatAreNotPlainNamesAreRefused) {
    for (const std::string& id : std::vector<std::string>{"../escape", "a/b", "..", "a\\b", std::string("a\0b", 3), "x..y", ""}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(file->Save("Game", id, Row{}).ok());
        EXPECT_FALSE(file->Load<Row>("Game", id).ok());
        EXPECT_FALSE(file->Delete("Game", id).ok());
        EXPECT_FALSE(file->Exists("Game", id));
        EXPECT_FALSE(file->CreatePath("Game", id));
    }
    EXPECT_FALSE(file->Save("../Game", "a", Row{}).ok());
    EXPECT_FALSE(file->Save("Bad-Name", "a", Row{}).ok());
    EXPECT_FALSE(file->LoadAll<Row>("../Game").ok());
    EXPECT_TRUE(Files().empty());
    EXPECT_FALSE(fs::exists(root / "data" / "escape.json"));
    EXPECT_FALSE(fs::exists(root / "data" / "Game-..json"));
    // A file with no id after the name is not a row.
    WriteFile("Game-.json", "{}");
    EXPECT_TRUE(Ok(file->LoadAll<Row>("Game")).empty());
}

}  // namespace
