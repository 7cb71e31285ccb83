#include "Platform/Storage/PreferenceStore.h"

#include "StorageTestSupport.h"

#include <fstream>

namespace Palquin::Platform::Storage {
namespace {

using PreferenceStoreTest = TempFolderTest;

TEST_F(PreferenceStoreTest, ValuesSurviveAReopenByteForByte) {
    struct Case {
        const char* name;
        std::string key;
        std::string value;
    };
    const Case cases[] = {
        {"entity row", "Game-6f1c2a9e-0d2b-4c8e-9a51-3b8f0e7d1c22", R"({"entityId":"6f1c","score":3})"},
        {"id index", "Game.entitiyList", R"(["a","b"])"},
        {"empty value", "Empty", ""},
        {"nul bytes", "Binary", std::string("a\0b\0", 4)},
        {"persian", "\xd9\x86\xd8\xa7\xd9\x85", "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85"},
        {"quotes in key", "a'); DROP TABLE preferences;--", "still a key"},
        {"large", "Large", std::string(1 << 20, 'z')},
    };
    {
        PreferenceStore store(folder / "prefs.db");
        ASSERT_TRUE(store.isOpen()) << store.openError();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_FALSE(store.HasKey(c.key));
            ASSERT_TRUE(store.SetString(c.key, "first"));
            ASSERT_TRUE(store.SetString(c.key, c.value));  // replaces
        }
    }
    PreferenceStore reopened(folder / "prefs.db");
    ASSERT_TRUE(reopened.isOpen()) << reopened.openError();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(reopened.HasKey(c.key));
        EXPECT_EQ(reopened.GetString(c.key), c.value);
    }
    EXPECT_EQ(reopened.GetString("Game.entitiyList", "x"), R"(["a","b"])");
    EXPECT_EQ(reopened.GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(reopened.GetString("missing"), std::nullopt);
    EXPECT_EQ(reopened.lastError(), "");
}

TEST_F(PreferenceStoreTest, DeleteRemovesOnlyThatKeyAndMissingKeysAreNoError) {
    PreferenceStore store(folder / "prefs.db");
    ASSERT_TRUE(store.SetString("a", "1"));
    ASSERT_TRUE(store.SetString("b", "2"));
    EXPECT_TRUE(store.DeleteKey("a"));
    EXPECT_TRUE(store.DeleteKey("never stored"));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetString("b"), "2");
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_FALSE(store.HasKey("b"));
}

TEST_F(PreferenceStoreTest, IntegersReadBackAndTextIsNotANumber) {
    PreferenceStore store(folder / "prefs.db");
    ASSERT_TRUE(store.SetInt("n", -42));
    ASSERT_TRUE(store.SetString("text", "12abc"));
    EXPECT_EQ(store.GetInt("n"), -42);
    EXPECT_EQ(store.GetInt("text", 7), 7);
    EXPECT_EQ(store.GetInt("missing", 9), 9);
}

TEST_F(PreferenceStoreTest, FileIsOwnerOnly) {
    PreferenceStore store(folder / "prefs.db");
    ASSERT_TRUE(store.SetString("a", "1"));
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(Mode(entry.path()), 0600u);
    }
}

TEST_F(PreferenceStoreTest, EveryWriteIsCommittedWhenTheProcessIsKilled) {
    const auto file = folder / "prefs.db";
    // The child commits the counter again and again, reporting after each write;
    // whatever it reported must be on the disk after a SIGKILL.
    int reported = KillChildAfter(25, [&](int reportFd) {
        PreferenceStore store(file);
        for (int i = 1;; ++i) {
            if (!store.SetInt("counter", i) || !store.SetString("row-" + std::to_string(i), "v")) ::_exit(3);
            Report(reportFd);
        }
    });
    ASSERT_GE(reported, 25);
    PreferenceStore store(file);
    ASSERT_TRUE(store.isOpen()) << store.openError();
    EXPECT_GE(store.GetInt("counter"), reported);
    for (int i = 1; i <= reported; ++i) EXPECT_EQ(store.GetString("row-" + std::to_string(i)), "v") << i;
}

TEST_F(PreferenceStoreTest, KilledBetweenTwoWritesKeepsTheFirst) {
    const auto file = folder / "prefs.db";
    KillChildAfter(1, [&](int reportFd) {
        PreferenceStore store(file);
        if (!store.SetString("Token-1", "{\"accessToken\":\"x\"}")) ::_exit(3);
        Report(reportFd);
        ::pause();  // killed here, before the second write
        store.SetString("Second", "never");
    });
    PreferenceStore store(file);
    EXPECT_EQ(store.GetString("Token-1"), "{\"accessToken\":\"x\"}");
    EXPECT_FALSE(store.HasKey("Second"));
}

TEST_F(PreferenceStoreTest, ADamagedFileIsReportedAndLeftAlone) {
    const auto file = folder / "prefs.db";
    const std::string garbage(4096, '\x5a');
    std::ofstream(file, std::ios::binary) << garbage;
    PreferenceStore store(file);
    EXPECT_FALSE(store.isOpen());
    EXPECT_NE(store.openError().find("prefs.db"), std::string::npos) << store.openError();
    EXPECT_FALSE(store.SetString("a", "1"));
    EXPECT_EQ(store.GetString("a"), std::nullopt);
    EXPECT_EQ(store.lastError(), store.openError());
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

}  // namespace
}  // namespace Palquin::Platform::Storage
