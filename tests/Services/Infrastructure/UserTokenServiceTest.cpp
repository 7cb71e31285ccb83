/*
 * Checks how the token service loads, changes and stores its single record, using rows in memory
 * and a fixed clock. On construction it takes the stored record, or else builds one from legacy
 * keys, or an empty one, and inserts it. Later changes update that row by its id, and a refused
 * write leaves the new tokens in use in memory. The last tests cover reads from another thread and
 * the comparison and version that stand in for reading the token.
 */
#include "Services/Infrastructure/ServerTime.h"
#include "Services/Infrastructure/UserTokenService.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Palquin::Services::Infrastructure;
using Palquin::Core::Utils::DateTime;
using Palquin::Core::Utils::DateTimeKind;
using Palquin::Core::Persistent::StoreData::StoreResult;
using Palquin::Core::Persistent::StoreData::StoreStatus;
using Palquin::Domain::OAuthTokens;
using namespace std::chrono_literals;

namespace {

// A token store whose reads and writes can be made to fail. Failures come back as a status, not as
// an exception.
class MemoryRows : public ITokenRecordStore {
public:
    std::vector<OAuthTokens> rows;
    // Both count attempts, including refused ones, because they go up before failWrites is looked
    // at.
    int inserts = 0, updates = 0;
    bool failWrites = false;
    bool failReads = false;
    StoreResult<std::vector<OAuthTokens>> GetAll() override {
        if (failReads) return StoreResult<std::vector<OAuthTokens>>::Fail("damaged row");
        return {rows, {}};
    }
    // The id is given before the failure check, so a refused insert still leaves one on the
    // caller's record. The test of a failed write depends on this order.
    StoreStatus Insert(OAuthTokens& e) override {
        ++inserts;
        e.entityId = "row-" + std::to_string(inserts);
        if (failWrites) return StoreStatus::Fail("disk full");
        rows.push_back(e);
        return {};
    }
    // Replaces the row with the same id. The found flag separates that from an id that has no row
    // yet.
    StoreStatus Update(const OAuthTokens& e) override {
        ++updates;
        if (failWrites) return StoreStatus::Fail("disk full");
        bool found = false;
        for (auto& r : rows)
            if (r.entityId == e.entityId) r = e, found = true;
        if (!found) rows.push_back(e);  // a row id given by a failed insert makes the row now
        return {};
    }
};

// Fixes the device clock so that expiry times can be compared exactly. The clock and its offset
// belong to ServerTime as a whole, not to one test, so they are set before each test and the clock
// is put back after it.
struct TokenFixture : ::testing::Test {
    DateTime device = DateTime::FromParts(2026, 1, 2, 10, 0, 0, 0, DateTimeKind::Local);
    ServerTime::DeviceClock previous;
    MemoryRows rows;
    std::map<std::string, std::string> legacy;
    // Looks the key up when it is called, so a test may fill the map at any point before it builds
    // the service. An unknown key gives no value, which is not the same as an empty text.
    UserTokenService::LegacyReader reader = [this](std::string_view key) -> std::optional<std::string> {
        auto it = legacy.find(std::string(key));
        if (it == legacy.end()) return std::nullopt;
        return it->second;
    };
    void SetUp() override {
        // The lambda reads the device member on each call, and the clock it replaces is kept for
        // TearDown.
        previous = ServerTime::SetDeviceClock([this] { return device; });
        // With an offset of zero, server time equals the device time, which the expected expiry
        // times below rely on.
        ServerTime::differenceTicks(0);
    }
    // The installed clock captures this fixture; left in place, it would point to a destroyed
    // object.
    void TearDown() override { ServerTime::SetDeviceClock(std::move(previous)); }
};

}  // namespace

// With neither a row nor legacy keys, both tokens are empty texts, not absent ones. The clock
// stands at 10:00:00, so the record expires at 10:00:01, and it is stored at once.
TEST_F(TokenFixture, AFreshInstallGetsAnEmptyRecordExpiringOneSecondLater) {
    UserTokenService service = UserTokenService::WithLegacyReader(rows, reader);
    auto t = service.tokens();
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->accessToken, std::string(""));
    EXPECT_EQ(t->refreshToken, std::string(""));
    EXPECT_EQ(t->expireTime, device + 1s);
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.inserts, 1);
    EXPECT_TRUE(legacy.empty());
}

// Taking over only reads the old keys: both are still there afterwards, and the new row already
// holds the old access token.
TEST_F(TokenFixture, TakesOverLegacyTokensAndLeavesTheKeys) {
    legacy = {{"AccessToken", "old-a"}, {"RefreshToken", "old-r"}};
    UserTokenService service = UserTokenService::WithLegacyReader(rows, reader);
    EXPECT_EQ(service.accessToken(), std::string("old-a"));
    EXPECT_EQ(service.tokens()->refreshToken, std::string("old-r"));
    EXPECT_EQ(legacy.size(), 2u);
    EXPECT_EQ(rows.rows.at(0).accessToken, std::string("old-a"));
}

TEST_F(TokenFixture, ReadsLegacyKeysFromThePreferenceFile) {
    Palquin::Testing::ScratchFolder folder{"palquin-tokens"};
    {
        // The inner scope ends the service first, then the preference store, and both before the
        // folder.
        Palquin::Platform::Storage::PreferenceStore prefs(folder / "prefs.db");
        ASSERT_TRUE(prefs.isOpen());
        prefs.SetString("AccessToken", "legacy-a");  // no refresh token stored
        UserTokenService service(rows, prefs);
        EXPECT_EQ(service.accessToken(), std::string("legacy-a"));
        // A legacy key that was never stored becomes an empty text in the record.
        EXPECT_EQ(service.tokens()->refreshToken, std::string(""));
        EXPECT_EQ(prefs.GetString("AccessToken"), std::string("legacy-a"));
    }
}

TEST_F(TokenFixture, AStoredRecordWinsOverLegacyKeysAndIsUpdatedInPlace) {
    OAuthTokens stored("a1", "r1", device, 3600);
    // With this id on the seeded row, the service has to update it; an insert would show up as a
    // second row.
    stored.entityId = "row-x";
    rows.rows = {stored};
    legacy = {{"AccessToken", "old-a"}};
    UserTokenService service = UserTokenService::WithLegacyReader(rows, reader);
    EXPECT_EQ(service.accessToken(), std::string("a1"));
    EXPECT_EQ(rows.inserts, 0);

    service.InvalidateAccessToken();
    EXPECT_FALSE(service.accessToken().has_value());
    EXPECT_EQ(service.tokens()->refreshToken, std::string("r1"));  // still there for a refresh
    EXPECT_FALSE(rows.rows.at(0).accessToken.has_value());

    // Expiry is counted from the time passed in, not from the clock: 10 seconds ahead plus a
    // lifetime of 60 gives device + 70s.
    service.Set("a2", "r2", device + 10s, 60);
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0].entityId, std::string("row-x"));
    EXPECT_EQ(rows.rows[0].accessToken, std::string("a2"));
    EXPECT_EQ(rows.rows[0].expireTime, device + 70s);
    EXPECT_EQ(rows.inserts, 0);
    // One update for the clearing and one for the new tokens.
    EXPECT_EQ(rows.updates, 2);
}

// The insert on construction gives the id "row-1". Both later changes must carry it, otherwise
// they would add rows.
TEST_F(TokenFixture, ANewRecordKeepsItsRowIdForLaterWrites) {
    UserTokenService service = UserTokenService::WithLegacyReader(rows, reader);
    service.Set("a", "r", device, 10);
    service.InvalidateAccessToken();
    EXPECT_EQ(rows.inserts, 1);
    EXPECT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(service.tokens()->entityId, std::string("row-1"));
}

TEST_F(TokenFixture, AFailedWriteKeepsTheRecordForTheRunAndTheNextChangeStoresIt) {
    UserTokenService service = UserTokenService::WithLegacyReader(rows, reader);
    // Drops the row that construction stored, so that whatever is found later comes from the
    // writes below.
    rows.rows.clear();
    rows.failWrites = true;
    service.tokens(OAuthTokens("a1", "r1", device, 60));  // a new record: inserted, refused
    EXPECT_EQ(service.accessToken(), std::string("a1"));
    EXPECT_TRUE(rows.rows.empty());
    // The row id of the refused insert stays, so the next write makes that same row.
    ASSERT_TRUE(service.tokens()->entityId);
    // Copied before the next change, so the comparison below can't be met by a new id. Here it is
    // "row-2": construction used the first insert and the refused one was the second.
    const std::string id = *service.tokens()->entityId;

    rows.failWrites = false;
    service.Set("a2", "r2", device, 60);
    ASSERT_EQ(rows.rows.size(), 1u);
    // Set went through Update with the kept id, which found no row and so added one.
    EXPECT_EQ(rows.rows[0].entityId, id);
    EXPECT_EQ(rows.rows[0].accessToken, std::string("a2"));
}

// A failed read is treated like an empty store: the legacy token is used and a new record is
// inserted.
TEST_F(TokenFixture, AnUnreadableStoredRecordCountsAsNone) {
    rows.failReads = true;
    legacy = {{"AccessToken", "old-a"}};
    UserTokenService service = UserTokenService::WithLegacyReader(rows, reader);
    EXPECT_EQ(service.accessToken(), std::string("old-a"));
    EXPECT_EQ(rows.inserts, 1);
}

TEST_F(TokenFixture, ReadsFromOtherThreadsSeeWholeTokens) {
    UserTokenService service = UserTokenService::WithLegacyReader(rows, reader);
    // Each text repeats one letter, so a mixture of the two equals neither and is counted as torn.
    const std::string a(64, 'a'), b(64, 'b');
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    // From here on, reader names the thread and hides the fixture's legacy reader, which was used
    // above.
    std::thread reader([&] {
        while (!stop.load()) {
            auto t = service.accessToken();
            // An absent or empty token is no error, since the record starts out empty before the
            // first Set.
            if (t && !t->empty() && *t != a && *t != b) torn.fetch_add(1);
        }
    });
    for (int i = 0; i < 2000; ++i) service.Set(i % 2 ? a : b, "r", device, 10);
    stop = true;
    // The join must come before the service goes out of scope, and a thread destroyed while still
    // joinable would end the program.
    reader.join();
    EXPECT_EQ(torn.load(), 0);
}

// The comparison the request hook asks every request: the held token, or empty
// when there is none or it was cleared, against a text.
TEST_F(TokenFixture, AccessTokenIsComparesWithTheHeldTokenOrEmpty) {
    UserTokenService service = UserTokenService::WithLegacyReader(rows, reader);
    EXPECT_TRUE(service.AccessTokenIs(""));  // a fresh install holds an empty token
    EXPECT_FALSE(service.AccessTokenIs("a"));
    service.Set("tok-1", "r", device, 10);
    EXPECT_TRUE(service.AccessTokenIs("tok-1"));
    // A prefix of the held token and a longer text starting with it must both fail, so the
    // comparison covers the full length.
    EXPECT_FALSE(service.AccessTokenIs("tok-"));
    EXPECT_FALSE(service.AccessTokenIs("tok-12"));
    EXPECT_FALSE(service.AccessTokenIs(""));
    service.InvalidateAccessToken();
    EXPECT_TRUE(service.AccessTokenIs(""));
    EXPECT_FALSE(service.AccessTokenIs("tok-1"));
    service.tokens(std::nullopt);
    EXPECT_TRUE(service.AccessTokenIs(""));
}

// The version the request hook reads instead of the token: a new one after every
// change of the record, the same one while only reads happen, never 0.
TEST_F(TokenFixture, TheVersionChangesWithEveryChangeAndOnlyThen) {
    UserTokenService service = UserTokenService::WithLegacyReader(rows, reader);
    std::set<std::uint64_t> seen{service.accessTokenVersion()};
    // Runs one action and compares the versions around it. A changed version must be new to the
    // whole set, which is stricter than differing from the one before: going from 5 to 6 and back
    // to 5 would fail.
    const auto changes = [&](const char* name, const std::function<void()>& act, bool changed) {
        SCOPED_TRACE(name);
        const std::uint64_t before = service.accessTokenVersion();
        act();
        const std::uint64_t after = service.accessTokenVersion();
        EXPECT_NE(after, 0u);
        if (changed) {
            EXPECT_TRUE(seen.insert(after).second) << "a version came back: " << after;
        } else {
            EXPECT_EQ(after, before);
        }
    };
    changes("read the token", [&] { (void)service.accessToken(); }, false);
    changes("compare the token", [&] { (void)service.AccessTokenIs("x"); }, false);
    changes("read the record", [&] { (void)service.tokens(); }, false);
    changes("sign-in", [&] { service.Set("tok-1", "r", device, 10); }, true);
    // The version follows writes, not values, so storing an equal token still moves it.
    changes("the same token again", [&] { service.Set("tok-1", "r", device, 10); }, true);
    changes("cleared", [&] { service.InvalidateAccessToken(); }, true);
    changes("record replaced", [&] { service.tokens(OAuthTokens{}); }, true);
    changes("record dropped", [&] { service.tokens(std::nullopt); }, true);
    // The record was dropped one line earlier, so there is nothing to clear and the version stays.
    changes("nothing held to clear", [&] { service.InvalidateAccessToken(); }, false);
    rows.failWrites = true;
    // The record in memory changes even if the store refuses it, so the version has to move as
    // well; a reader that relied on it would otherwise keep the old token.
    changes("refresh on a full disk", [&] { service.Set("tok-2", "r", device, 10); }, true);
    EXPECT_TRUE(service.AccessTokenIs("tok-2"));
}
