// The small account-side services: daily rewards, cities, watched adverts and
// the store module.

#include "Services/Account/AccountFixture.h"

#include "Domain/Ads/WatchedAds.h"
#include "Services/AdsService.h"
#include "Services/DailyRewardsService.h"
#include "Services/LocationsService.h"
#include "Services/Markets/MarketService.h"
#include "WebApi/DailyRewardsApi.h"
#include "WebApi/LocationsApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace Palquin;
using namespace Palquin::Services;
using namespace Palquin::Services::Infrastructure;
using Palquin::Domain::Enums::Province;
using Palquin::Platform::Engine::Application;
using Palquin::Platform::Engine::NetworkReachability;
using Palquin::Services::Models::Locations::LocationServiceOutput;
using Palquin::Services::Models::Startup::DailyRewardServiceModel;
using Palquin::Testing::LoopbackReply;

namespace {

// A fragment of game data with its trailing comma, meant to be pasted in front of further members.
// Day 4 has no coins on purpose, to tell a reward without an amount from a missing reward.
constexpr const char* Ladder =
    R"("dailyRewards":[{"day":1,"coins":10},{"day":2,"coins":20},{"day":3,"coins":30},{"day":4},)"
    R"({"day":5,"coins":50},{"day":6,"coins":60},{"day":7,"coins":70}],)";

// Covers four independent services on the shared account fixture. Rewards read their state from
// the loaded game data, cities come from the local server, watched adverts live in the device's
// storage under the test clock, and the store module opens a link. Only the advert service is
// rebuilt on a restart; the others here hold nothing that has to be read back.
class SmallServicesTest : public Palquin::Testing::AccountFixture {
protected:
    // Order matters: members are built from top to bottom, and the two services below take these
    // API objects in their constructors.
    WebApi::DailyRewardsApi dailyRewardsApi{apiBuilder, urls, responseHandler, json};
    WebApi::LocationsApi locationsApi{apiBuilder, urls, responseHandler};
    DailyRewardsService rewards{startup, dailyRewardsApi, reachability, serviceResponses};
    LocationsService locations{locationsApi, serviceResponses, reachability};
    std::unique_ptr<AdsService> ads;

    // The base has to run first, because the advert service takes the repository of the storage
    // made there.
    void MakeServices() override {
        AccountFixture::MakeServices();
        ads = std::make_unique<AdsService>(startup, serviceResponses, reachability, storage->repository);
    }
    // Released before the base takes down the storage whose repository it uses.
    void DropServices() override {
        ads.reset();
        AccountFixture::DropServices();
    }
    // Expects exactly one row at any time, however many zones were watched, since the zones form a
    // list inside it. A missing row is reported as a failure and read as an empty list, and so is
    // a row without a list, though that is no failure.
    std::vector<std::string> StoredZones() {
        auto rows = *storage->repository.GetAll<Domain::Ads::WatchedAds>();
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? std::vector<std::string>{} : rows[0].adZoneIds.value_or(std::vector<std::string>{});
    }
    std::optional<ServiceResponse<ILocationsService::Cities>> GetCities(Province p) {
        return Run<ServiceResponse<ILocationsService::Cities>>([&](auto cb) { return locations.GetCities(p, cb); });
    }
};

}  // namespace

TEST_F(SmallServicesTest, TheCurrentDailyRewardIsTheLadderEntryOfTheAccountsDay) {
    // Before any game data is loaded there is neither a day nor a reward, and asking for them must
    // not fail.
    EXPECT_FALSE(rewards.day());
    EXPECT_FALSE(rewards.GetCurrentDailyReward());
    struct Case {
        const char* name;
        const char* account;
        std::optional<DailyRewardServiceModel> expected;
    };
    // The entry is found by its day number. Day 4 gives a reward whose coins are empty, while day
    // 9 matches none of the seven entries and gives no reward.
    const Case cases[] = {
        {"day 3", R"("dailyRewardDay":3,)", DailyRewardServiceModel{30, 3}},
        {"a day without coins", R"("dailyRewardDay":4,)", DailyRewardServiceModel{std::nullopt, 4}},
        {"beyond the ladder", R"("dailyRewardDay":9,)", std::nullopt},
        {"nothing to claim", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadGameData(c.account, R"("renameCoins":200)", Ladder);
        EXPECT_EQ(rewards.GetCurrentDailyReward(), c.expected);
        // The ladder is handed out together with a day or not at all, even though each of these
        // loads contains the full list.
        EXPECT_EQ(rewards.rewards().has_value(), rewards.day().has_value());
    }
    LoadGameData(R"("dailyRewardDay":2,)", R"("renameCoins":200)", Ladder);
    EXPECT_EQ(rewards.day(), 2);
    // All seven entries survive the conversion, including day 4 without coins.
    EXPECT_EQ(rewards.rewards()->size(), 7u);
}

// Claiming reports to the server and leaves the loaded account alone, so the balance and day on
// the device change with the next game data and not with the claim.
TEST_F(SmallServicesTest, ClaimsChangeNothingLocally) {
    LoadGameData(R"("dailyRewardDay":3,)", R"("renameCoins":200)", Ladder);
    server.Route("POST", ApiPath("Rewards/ClaimDailyReward"), LoopbackReply::Envelope(0, ""));
    auto claim = Run<ServiceResponse<>>([&](auto cb) { return rewards.Claim(cb); });
    ASSERT_TRUE(claim && claim->isSucceeded);
    // The claim has no input, yet its body is a single space and not empty.
    EXPECT_EQ(server.LastRequest()->body, " ");
    // Day 3 is worth 30 coins, but the balance stays at 100.
    EXPECT_EQ(Account()->coins(), 100);
    EXPECT_EQ(rewards.day(), 3);

    server.Route("POST", ApiPath("Rewards/ClaimDailyReward"), LoopbackReply::Envelope(2, "over"));
    auto over = Run<ServiceResponse<>>([&](auto cb) { return rewards.Claim(cb); });
    ASSERT_TRUE(over.has_value());
    EXPECT_EQ(over->resultCode, ApiResultCode::NotFound);

    server.Route("POST", ApiPath("Rewards/ClaimInvitationReward"), LoopbackReply::Envelope(0, ""));
    auto invite = Run<ServiceResponse<>>([&](auto cb) { return rewards.ClaimInvitationReward(44, cb); });
    ASSERT_TRUE(invite && invite->isSucceeded);
    EXPECT_EQ(server.LastRequest()->body, R"({"userId":44})");
    EXPECT_EQ(Account()->coins(), 100);

    Application::SetInternetReachability(NetworkReachability::NotReachable);
    // Earlier claims in this test already reached the server, so the offline call is measured
    // against this count and not against zero.
    const std::size_t sent = server.RequestCount();
    auto offline = Run<ServiceResponse<>>([&](auto cb) { return rewards.ClaimInvitationReward(44, cb); });
    // Put back before the assertions, since a failing ASSERT would leave the test with the network
    // still off.
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(offline.has_value());
    EXPECT_TRUE(offline->isInternetNotReachable);
    EXPECT_EQ(server.RequestCount(), sent);
}

// lastCities remembers the newest list that arrived, for whichever province it was asked. Failed
// calls return an empty output of their own and leave the remembered list alone.
TEST_F(SmallServicesTest, TheLastCitiesAreTheLastListThatCame) {
    server.Route("GET", ApiPath("Locations/GetCities"),
                 LoopbackReply::Envelope(0, "", R"([{"id":1,"title":"Karaj"}])"));
    ASSERT_TRUE(GetCities(Province::Alborz));
    // The province travels as its number: Alborz is 1.
    EXPECT_EQ(server.LastRequest()->query, "Province=1");
    server.Route("GET", ApiPath("Locations/GetCities"),
                 LoopbackReply::Envelope(0, "", R"([{"id":7,"title":"Tabriz"},{"id":8,"title":"Maragheh"}])"));
    auto second = GetCities(static_cast<Province>(4));
    ASSERT_TRUE(second && second->isSucceeded);
    // The fields run title first and then id, the reverse of the JSON above.
    const ILocationsService::Cities expected{{"Tabriz", 7}, {"Maragheh", 8}};
    EXPECT_EQ(second->output, expected);
    EXPECT_EQ(locations.lastCities(), expected);

    struct Case {
        const char* name;
        LoopbackReply reply;
    };
    // Three different layers fail here: a refusal inside a valid envelope, an HTTP error status,
    // and a connection closed without a reply.
    const Case failures[] = {{"refused", LoopbackReply::Envelope(14, "no")},
                             {"server error", LoopbackReply::Status(503)},
                             {"dropped", LoopbackReply::Close()}};
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        server.Route("GET", ApiPath("Locations/GetCities"), c.reply);
        auto r = GetCities(Province::Alborz);
        ASSERT_TRUE(r.has_value());
        EXPECT_FALSE(r->isSucceeded);
        EXPECT_TRUE(r->output.empty());
        EXPECT_EQ(locations.lastCities(), expected);
    }

    Application::SetInternetReachability(NetworkReachability::NotReachable);
    auto offline = GetCities(Province::Alborz);
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(offline && offline->isInternetNotReachable);
    EXPECT_EQ(locations.lastCities(), expected);

    server.Route("GET", ApiPath("Locations/GetCities"), LoopbackReply::Envelope(0, "", "[]"));
    GetCities(Province::Alborz);
    // An empty list that did arrive replaces the old one. The value is then present but empty,
    // which differs from no list having come.
    ASSERT_TRUE(locations.lastCities());
    EXPECT_TRUE(locations.lastCities()->empty());
}

TEST_F(SmallServicesTest, WatchedZonesLastOneServerDayAndAreKeptOnTheDevice) {
    // Storage already holds its one row before the first advert is watched; StoredZones would
    // report a failure otherwise.
    EXPECT_TRUE(StoredZones().empty());
    ads->WatchAd("zone-1");
    Advance(3600);
    ads->WatchAd("zone-2");
    ads->WatchAd("zone-1");
    // One entry is kept per watch, in order, so zone-1 appears twice.
    EXPECT_EQ(ads->watchedZones(), (std::vector<std::string>{"zone-1", "zone-2", "zone-1"}));
    EXPECT_EQ(StoredZones(), ads->watchedZones());
    // An hour later is still the same server day, so the check clears nothing and says so.
    EXPECT_FALSE(ads->ClearWatchedAdsCacheIfExpired());

    // The filter returns each matching entry, repeats included, so a caller can count how often a
    // zone was watched.
    EXPECT_EQ(ads->FindWatchedAds([](const std::string& z) { return z == "zone-1"; }),
              (std::vector<std::string>{"zone-1", "zone-1"}));
    EXPECT_TRUE(ads->FindWatchedAds([](const std::string&) { return false; }).empty());

    // The next server day drops the earlier zones before recording the new one.
    Advance(24 * 3600);
    ads->WatchAd("zone-3");
    EXPECT_EQ(StoredZones(), (std::vector<std::string>{"zone-3"}));

    // A restart forgets the last watch time, so the first check empties the list.
    Restart();
    EXPECT_EQ(ads->watchedZones(), (std::vector<std::string>{"zone-3"}));
    // True means the list was cleared. It happens although zone-3 was watched on this same day,
    // because the time of that watch did not survive the restart.
    EXPECT_TRUE(ads->ClearWatchedAdsCacheIfExpired());
    EXPECT_TRUE(StoredZones().empty());

    // A clock moved back is a change of day too.
    ads->WatchAd("zone-4");
    Advance(-2 * 24 * 3600);
    // The check compares days for being different and not for being later. Two days back therefore
    // clears the list just as the step forward did.
    EXPECT_TRUE(ads->ClearWatchedAdsCacheIfExpired());

    ads->WatchAd("zone-5");
    // ClearCache empties the stored list at once, with no regard to the day.
    ads->ClearCache();
    EXPECT_TRUE(StoredZones().empty());
}

TEST_F(SmallServicesTest, TheDayCheckWritesItsDebugLines) {
    std::vector<std::string> lines;
    auto sub = Application::logMessageReceived().Subscribe(
        [&](const std::string& m, const std::string&, Platform::Engine::LogType) { lines.push_back(m); });
    // Looks for a whole line anywhere in the log. Other lines and their order are left open.
    auto contains = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    // The date alone is taken, so the ticks expected below are those of the start of the day and
    // do not depend on the hour.
    const DateTime today = ServerTime::now().date();
    ads->WatchAd("z");
    ads->FindWatchedAds([](const std::string&) { return true; });
    const std::string ticks = std::to_string(today.ticks());
    EXPECT_TRUE(contains("PalquinTapsellAds: ServerTime.now=" + ticks));
    // Zero shows that WatchAd checks the day before it records its own watch: nothing had been
    // watched until then.
    EXPECT_TRUE(contains("PalquinTapsellAds: lastWatchTime=0"));
    // today falls on the start of a day, so the division leaves no remainder.
    EXPECT_TRUE(contains("PalquinTapsellAds: Days=" + std::to_string(today.ticks() / DateTime::TicksPerDay)));
    EXPECT_TRUE(contains("PalquinTapsellAds: WatchAd.ServerTime.now=" + ticks));
    EXPECT_TRUE(contains("PalquinTapsellAds: cached zones=z"));
}

TEST_F(SmallServicesTest, TheStoreModuleOpensTheAppsCommentPage) {
    auto* market =
        Platform::Engine::GameObject::Create("MyketMarketService")->AddComponent<Markets::MyketMarketService>();
    // The call goes through the interface, as a caller that does not know the concrete store would
    // make it.
    Markets::IMarketService& service = *market;
    service.ShowReviewDialogBox();
    ASSERT_EQ(Application::openedUrls().size(), 1u);
    EXPECT_EQ(Application::openedUrls()[0], "myket://comment?id=" + Application::identifier());
    // With an empty identifier the comparison above would still hold, for a link that names no
    // app. This line rules that out.
    EXPECT_FALSE(Application::identifier().empty());
}
