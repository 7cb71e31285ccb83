#include "Services/Startup/StartupFixture.h"

#include "Core/Json/JsonCodec.h"
#include "Platform/Engine/Application.h"
#include "WebApi/Models/Startup/StartupModels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Palquin;
using namespace Palquin::Services;
using namespace Palquin::Services::Infrastructure;
using namespace Palquin::Services::Models::Startup;
using Palquin::Platform::Engine::Application;
using Palquin::Platform::Engine::NetworkReachability;
using Palquin::Testing::LoopbackReply;
using Palquin::Testing::LoopbackRequest;

namespace {

using GameDataResponse = ServiceResponse<GameDataPtr>;
using StartupResponse = ServiceResponse<std::optional<StartupDataServiceOutput>>;
using TimeResponse = ServiceResponse<std::optional<ServerTimeServiceOutput>>;

class StartupServiceTest : public Palquin::Testing::StartupFixture {
protected:
    std::optional<GameDataResponse> FetchGameData() {
        return Run<GameDataResponse>([&](auto cb) { return startup.GetGameData(cb); });
    }
};

}  // namespace

TEST_F(StartupServiceTest, TheStartupReplySetsTheClockLessTheRoundTrip) {
    static constexpr std::int64_t tookTicks = 3 * DateTime::TicksPerSecond;
    server.Route("GET", ApiPath("Startup/GetStartupData"), [this](const LoopbackRequest&) {
        deviceTicks += tookTicks;  // three seconds pass on the device while the server answers
        return LoopbackReply::Envelope(0, "", R"({"minVersion":"1.2.0","serverTime":"2026-04-02T12:00:00",)"
                                              R"("targetVersion":"1.3.0","updateLink":"l","updateMessage":"m"})");
    });
    auto r = Run<StartupResponse>([&](auto cb) { return startup.GetStartupData(cb); });
    ASSERT_TRUE(r && r->isSucceeded && r->output);
    EXPECT_EQ(ServerTime::now(), DateTime::FromParts(2026, 4, 2, 11, 59, 57, 0, ServerTime::now().kind()));
    EXPECT_EQ(r->output->minVersion, std::string("1.2.0"));
    EXPECT_EQ(r->output->targetVersion, std::string("1.3.0"));
    EXPECT_EQ(r->output->updateLink, std::string("l"));
    EXPECT_EQ(r->output->updateMessage, std::string("m"));
    EXPECT_EQ(r->output->serverTime.hour(), 12);
    EXPECT_EQ(server.LastRequest()->target, "/api/v2/Startup/GetStartupData?platform=7");
}

TEST_F(StartupServiceTest, AServerTimeAtTheStartOfTheCalendarDoesNotBreakTheClock) {
    server.Route("GET", ApiPath("Startup/GetStartupData"), [this](const LoopbackRequest&) {
        deviceTicks += 3 * DateTime::TicksPerSecond;
        return LoopbackReply::Envelope(0, "", R"({"minVersion":"1.0.0"})");  // no serverTime: year 1
    });
    auto r = Run<StartupResponse>([&](auto cb) { return startup.GetStartupData(cb); });
    ASSERT_TRUE(r && r->output);
    EXPECT_TRUE(r->isSucceeded);
    EXPECT_NO_THROW(ServerTime::now());
    EXPECT_EQ(ServerTime::now().ticks(), 0);
}

TEST_F(StartupServiceTest, OnlyAPayloadSetsTheClockWhateverTheFlags) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool clockSet;
        bool succeeded;
    };
    const Case cases[] = {
        {"failed code with a payload", LoopbackReply::Envelope(14, "no", R"({"serverTime":"2026-04-02T20:00:00"})"),
         true, false},
        {"success without payload", LoopbackReply::Envelope(0, ""), false, true},
        {"HTTP error", LoopbackReply::Status(500), false, false},
        {"dropped connection", LoopbackReply::Close(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerTime::differenceTicks(0);
        server.Route("GET", ApiPath("Startup/GetStartupData"), c.reply);
        auto r = Run<StartupResponse>([&](auto cb) { return startup.GetStartupData(cb); });
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->isSucceeded, c.succeeded);
        EXPECT_EQ(ServerTime::differenceTicks() != 0, c.clockSet);
        EXPECT_EQ(r->output.has_value(), c.clockSet);
    }
}

TEST_F(StartupServiceTest, TheServerTimeIsAnsweredWithoutTouchingTheClock) {
    server.Route("GET", ApiPath("Startup/GetServerTime"),
                 LoopbackReply::Envelope(0, "", R"({"time":"2030-01-01T00:00:00"})"));
    auto r = Run<TimeResponse>([&](auto cb) { return startup.GetServerTime(cb); });
    ASSERT_TRUE(r && r->output);
    EXPECT_EQ(r->output->time.year(), 2030);
    EXPECT_EQ(ServerTime::differenceTicks(), 0);
}

TEST_F(StartupServiceTest, ANewSnapshotIsAnnouncedBeforeThePreprocessorAndTheCallback) {
    auto sub = startup.gameDataChanged.Subscribe([&](GameDataPtr old, GameDataPtr now) {
        order.push_back(old ? "changed" : "changed from none");
        EXPECT_EQ(now, startup.gameData());
    });
    server.Route("GET", ApiPath("Startup/GetGameData"), LoopbackReply::Envelope(0, "", GameDataJson()));
    std::optional<GameDataResponse> r;
    runner.Start(startup.GetGameData([&](const GameDataResponse& x) {
        order.push_back("callback");
        r = x;
    }));
    ASSERT_TRUE(Await([&] { return r.has_value(); }));
    EXPECT_EQ(order, (std::vector<std::string>{"changed from none", "preprocessor", "callback"}));
    EXPECT_EQ(r->output, startup.gameData());
    EXPECT_EQ(server.LastRequest()->target, "/api/v2/Startup/GetGameData");

    // Every reply brings a new snapshot, so every one is announced.
    order.clear();
    GameDataPtr first = startup.gameData();
    FetchGameData();
    EXPECT_EQ(order, (std::vector<std::string>{"changed", "preprocessor"}));
    EXPECT_NE(startup.gameData(), first);

    // Assigning the held snapshot again announces nothing.
    order.clear();
    startup.gameData(startup.gameData());
    EXPECT_TRUE(order.empty());
}

TEST_F(StartupServiceTest, ARejectedOrEmptyReplyKeepsThePreviousSnapshot) {
    server.Route("GET", ApiPath("Startup/GetGameData"), LoopbackReply::Envelope(0, "", GameDataJson()));
    FetchGameData();
    const GameDataPtr held = startup.gameData();
    ASSERT_TRUE(held);

    struct Case {
        const char* name;
        LoopbackReply reply;
        bool protocolError;
    };
    const Case cases[] = {
        {"no account details", LoopbackReply::Envelope(0, "", GameDataJson("", "", {"accountDetails"})), true},
        {"no settings", LoopbackReply::Envelope(0, "", GameDataJson("", "", {"settings"})), true},
        {"no report counts", LoopbackReply::Envelope(0, "", GameDataJson("", "", {"unSeenReportCount"})), true},
        {"success without payload", LoopbackReply::Envelope(0, ""), false},
        {"failure without payload", LoopbackReply::Envelope(14, "no"), false},
        {"server error", LoopbackReply::Status(503), false},
    };
    int changes = 0;
    auto sub = startup.gameDataChanged.Subscribe([&](GameDataPtr, GameDataPtr) { ++changes; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Route("GET", ApiPath("Startup/GetGameData"), c.reply);
        auto r = FetchGameData();
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(startup.gameData(), held);
        EXPECT_FALSE(r->output);
        if (c.protocolError) {
            EXPECT_FALSE(r->isSucceeded);
            EXPECT_TRUE(r->isProtocolError);
            EXPECT_EQ(r->resultCode, ApiResultCode::Error);
            EXPECT_EQ(r->errorMessage, std::string(StartupService::IncompleteGameDataMessage));
        }
    }
    EXPECT_EQ(changes, 0);
}

TEST_F(StartupServiceTest, AFailedReplyWithAPayloadStillReplacesTheSnapshot) {
    server.Route("GET", ApiPath("Startup/GetGameData"), LoopbackReply::Envelope(14, "no", GameDataJson()));
    auto r = FetchGameData();
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->isSucceeded);
    ASSERT_TRUE(startup.gameData());
    EXPECT_EQ(r->output, startup.gameData());
}

TEST_F(StartupServiceTest, AnUnreachableDeviceSendsNothingAndChangesNothing) {
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    auto game = Run<GameDataResponse>([&](auto cb) { return startup.GetGameData(cb); });
    auto time = Run<TimeResponse>([&](auto cb) { return startup.GetServerTime(cb); });
    auto data = Run<StartupResponse>([&](auto cb) { return startup.GetStartupData(cb); });
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(game && time && data);
    EXPECT_TRUE(game->isInternetNotReachable);
    EXPECT_TRUE(time->isInternetNotReachable);
    EXPECT_TRUE(data->isInternetNotReachable);
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_FALSE(startup.gameData());
    EXPECT_EQ(ServerTime::differenceTicks(), 0);
}

TEST_F(StartupServiceTest, TheSnapshotIsMappedFromTheReply) {
    const std::string account =
        R"("avatar":"1-2-3","chatEnabled":true,"email":"a@b.c","experience":40,"notificationToken":"nt",)"
        R"("inventoryAvatars":"1-2","firstGamePlayed":true,"tutorialCompleted":true,"isGuest":true,)"
        R"("lastRequestDonationDate":"2026-03-03T08:00:00","mobile":"0912","notificationEnabled":true,)"
        R"("inboxUnseenMessageCount":4,"stickerPacks":[3,5],"groupId":12,"friendIds":[8,9],)"
        R"("friendlyGameRequestStatus":1,"dailyRewardDay":2,"pendingFriendlyGameRequestCount":6,)"
        R"("profile":{"fullName":"Ali Rezaei","gender":1,"province":3,"cityId":11,"Status":2,)"
        R"("VerificationRejectReason":"blurred"},)";
    const std::string extra =
        R"("dailyRewards":[{"day":1,"coins":10},{"day":2}],"unseenMessages":[{"count":3,"userId":501}],)"
        R"("allowedCategoriesToSubmitQuestions":[{"id":4,"title":"t","uniqueName":"u"}],)"
        R"("games":[{"id":900,"state":3,"type":1,"turn":1,"firstUser":{"id":77,"points":5},"secondUser":null,)"
        R"("rounds":[{"index":0,"categories":[{"id":1}],"questions":[{"id":2,"correctAnswer":3,"time":20}],)"
        R"("firstUserTurn":{"finished":true,"steps":[{"index":0,"answer":2,"answeredCorrectly":false}]}}]}],)";
    server.Route("GET", ApiPath("Startup/GetGameData"), LoopbackReply::Envelope(0, "", GameDataJson(account, extra)));
    auto r = FetchGameData();
    ASSERT_TRUE(r && r->output);
    const GameDataServiceOutput& g = *r->output;
    const AccountDetailsServiceModel& a = *g.accountDetails;

    EXPECT_EQ(a.id, 77);
    EXPECT_EQ(a.coins(), 100);
    EXPECT_EQ(a.displayName(), std::string("Ali"));
    EXPECT_EQ(a.renameAbilityCount(), 2) << "the reply's count, not one used up by setting the name";
    EXPECT_EQ(a.level(), 3);
    EXPECT_EQ(a.avatarPartIds(), std::string("1-2-3"));
    EXPECT_EQ(a.inventoryOfAvatarPartIds(), std::string("1-2"));
    EXPECT_EQ(a.experience(), 40);
    EXPECT_TRUE(a.chatEnabled && a.isFirstGamePlayed && a.isTutorialCompleted && a.isGuest && a.notificationEnabled);
    EXPECT_EQ(a.email, std::string("a@b.c"));
    EXPECT_EQ(a.notificationToken, std::string("nt"));
    EXPECT_EQ(a.mobile, std::string("0912"));
    EXPECT_EQ(a.newInboxMessageCount(), 4);
    EXPECT_EQ(a.stickerPacks, (std::vector<std::int32_t>{3, 5}));
    EXPECT_EQ(a.friendIds, (std::vector<std::int64_t>{8, 9}));
    EXPECT_EQ(a.groupId, 12);
    EXPECT_TRUE(a.hasGroup);
    EXPECT_EQ(a.friendlyGameRequest, Domain::Enums::FriendlyGameRequest::FriendsOnly);
    EXPECT_EQ(a.dailyRewardDay, 2);
    ASSERT_TRUE(a.lastRequestDonationDate());
    EXPECT_EQ(a.lastRequestDonationDate()->day(), 3);
    EXPECT_EQ(a.unclaimedInvitationRewardCount(), 0);
    EXPECT_EQ(a.fullName, std::string("Ali Rezaei"));
    EXPECT_EQ(a.gender, Domain::Enums::Gender::Female);
    EXPECT_EQ(a.cityId, 11);
    EXPECT_EQ(a.status, Domain::Enums::VerificationStatus::Rejected);
    EXPECT_EQ(a.verificationrejectReason, std::string("blurred"));

    ASSERT_TRUE(g.dailyRewards);
    EXPECT_EQ(*g.dailyRewards, (std::vector<DailyRewardServiceModel>{{10, 1}, {std::nullopt, 2}}));
    EXPECT_EQ(g.unseenMessages, (std::vector<UnSeenMessagesServiceModel>{{3, 501}}));
    ASSERT_EQ(g.allowedCategoriesToSubmitQuestions.size(), 1u);
    EXPECT_EQ(g.allowedCategoriesToSubmitQuestions[0].uniqueName, std::string("u"));
    EXPECT_EQ(g.notSeenReportCount.totalValue(), 6);
    EXPECT_EQ(g.levelsModifiedDate.month(), 3);

    ASSERT_EQ(g.games.size(), 1u);
    const auto& m = g.games[0];
    EXPECT_EQ(m.id, 900);
    EXPECT_EQ(m.state, Domain::Enums::GameState::Finished);
    EXPECT_EQ(m.type, Domain::Enums::GameType::FriendlyMatch);
    EXPECT_EQ(m.turn, Domain::Enums::GameTurnType::SecondUser);
    ASSERT_TRUE(m.firstUser);
    EXPECT_EQ(m.firstUser->points, 5);
    EXPECT_FALSE(m.secondUser);
    EXPECT_FALSE(m.firstUserGameResult);
    ASSERT_EQ(m.rounds.size(), 1u);
    EXPECT_EQ(m.rounds[0].categories.size(), 1u);
    EXPECT_EQ(m.rounds[0].questions.at(0).correctAnswer, Domain::Enums::MultipleChoice::D);
    ASSERT_TRUE(m.rounds[0].firstUserTurn);
    EXPECT_EQ(m.rounds[0].firstUserTurn->steps.at(0).answer, Domain::Enums::MultipleChoice::C);
    EXPECT_EQ(m.rounds[0].firstUserTurn->steps.at(0).answeredCorrectly, false);
    EXPECT_FALSE(m.rounds[0].secondUserTurn);
    EXPECT_FALSE(m.rounds[0].selectedCategory);
}

// A reply handed over (a long history's, read off the main thread) maps to the very
// snapshot a copy of it gives, for a short list and for one mapped in shares; a reply
// that cannot be a snapshot is left as it was.
TEST_F(StartupServiceTest, AReplyHandedOverMapsAsACopyOfItDoes) {
    auto game = [](int id) {
        return "{\"id\":" + std::to_string(id) +
               R"(,"state":3,"firstUser":{"id":77,"displayName":"Ali","avatar":"1-2"},"secondUser":{"id":9,"displayName":"Sara"},)"
               R"("rounds":[{"index":0,"categories":[{"id":1,"title":"تاریخ","uniqueName":"history"}],)"
               R"("questions":[{"id":2,"question":"پایتخت کدام است؟","choiceA":"a","choiceB":"b","choiceC":"c","choiceD":"d","correctAnswer":3}],)"
               R"("selectedCategory":{"id":1,"title":"تاریخ"},"firstUserTurn":{"finished":true,"steps":[{"index":0,"answer":2}]}}],)"
               R"("remainingMinutes":1.44E3})";
    };
    for (int count : {3, 450}) {
        SCOPED_TRACE(count);
        std::string games;
        for (int id = 1; id <= count; ++id) games += (id > 1 ? "," : "") + game(id);
        const auto reply = Core::Json::Read<WebApi::Models::Startup::GameDataApiOutput>(
            GameDataJson("", R"("games":[)" + games + "],"));
        ASSERT_TRUE(reply);
        const auto copied = GameDataServiceOutput::FromApi(*reply);
        auto handed = *reply;
        const auto moved = GameDataServiceOutput::FromApi(std::move(handed));
        ASSERT_TRUE(copied && moved);
        ASSERT_EQ(moved->games.size(), static_cast<std::size_t>(count));
        EXPECT_TRUE(moved->games == copied->games);
        EXPECT_EQ(moved->games.back().rounds.at(0).questions.at(0).question, std::string("پایتخت کدام است؟"));
        EXPECT_EQ(moved->accountDetails->id, copied->accountDetails->id);

        auto incomplete = *reply;
        incomplete.settings.reset();
        EXPECT_FALSE(GameDataServiceOutput::FromApi(std::move(incomplete)));
        ASSERT_TRUE(incomplete.games);
        EXPECT_EQ(incomplete.games->size(), static_cast<std::size_t>(count)) << "left as it was";
    }
}

TEST_F(StartupServiceTest, PartsTheReplyLeavesOutMapToTheirEmptyForms) {
    struct Case {
        const char* name;
        std::string account;
        std::string extra;
        std::function<void(const GameDataServiceOutput&)> check;
    };
    const Case cases[] = {
        {"negative score is 0", R"("score":-5,)", "", [](const auto& g) { EXPECT_EQ(g.accountDetails->score(), 0); }},
        {"rewards without a reward day are none", "", R"("dailyRewards":[{"day":1,"coins":5}],)",
         [](const auto& g) { EXPECT_FALSE(g.dailyRewards); }},
        {"no group id: no group", "",  "",
         [](const auto& g) {
             EXPECT_FALSE(g.accountDetails->hasGroup);
             EXPECT_FALSE(g.accountDetails->groupId);
         }},
        {"no profile: profile fields absent", "", "",
         [](const auto& g) {
             const auto& a = *g.accountDetails;
             EXPECT_FALSE(a.fullName || a.gender || a.province || a.nationalCode || a.cityId || a.cityTitle ||
                          a.birthdate || a.status || a.verificationrejectReason);
         }},
        {"absent lists are empty", "", "",
         [](const auto& g) {
             EXPECT_TRUE(g.games.empty());
             EXPECT_TRUE(g.unseenMessages.empty());
             EXPECT_TRUE(g.allowedCategoriesToSubmitQuestions.empty());
             EXPECT_TRUE(g.accountDetails->friendIds.empty());
             EXPECT_TRUE(g.accountDetails->stickerPacks.empty());
         }},
        {"null lists are empty", R"("friendIds":null,)", R"("games":null,"unseenMessages":null,)",
         [](const auto& g) {
             EXPECT_TRUE(g.games.empty());
             EXPECT_TRUE(g.accountDetails->friendIds.empty());
         }},
        {"a match without rounds, a round without lists", "",
         R"("games":[{"id":1,"rounds":null},{"id":2,"rounds":[{"index":4,"firstUserTurn":{"steps":null}}]}],)",
         [](const auto& g) {
             ASSERT_EQ(g.games.size(), 2u);
             EXPECT_TRUE(g.games[0].rounds.empty());
             const auto& round = g.games[1].rounds.at(0);
             EXPECT_TRUE(round.categories.empty() && round.questions.empty());
             ASSERT_TRUE(round.firstUserTurn);
             EXPECT_TRUE(round.firstUserTurn->steps.empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Route("GET", ApiPath("Startup/GetGameData"),
                     LoopbackReply::Envelope(0, "", GameDataJson(c.account, c.extra)));
        auto r = FetchGameData();
        ASSERT_TRUE(r && r->output);
        c.check(*r->output);
    }
}

TEST_F(StartupServiceTest, RenamedSettingsMapToTheirFields) {
    // Each reply field gets its own value, so a field read from the wrong one shows.
    const char* names[] = {
        "additionalGameCoin", "allowAnsweringMultipleTimeCoins", "changeCategoriesCoins", "recordGameCoins",
        "completingTutorialCoinsReward", "creatingGroupCoins", "descriptiveAnswerCoins", "donatingCoinAmount",
        "drawEachTrueAnswerCoinsReward", "extraTimeCoins", "inviteCoinsReward", "loseEachTrueAnswerCoinsReward",
        "reducingCoinsOnTimeFinished", "renameCoins", "requestDonationCooldownMinutes", "unlimitedTurnBasedGameCoins",
        "unlimitedTurnBasedGameHours", "twoWrongChoicesHintCoins", "validPauseDuration", "hintHelpCost",
        "dayFirstUserCoinsReward", "daySecondUserCoinsReward", "dayThirdUserCoinsReward", "monthFirstUserCoinsReward",
        "monthSecondUserCoinsReward", "monthThirdUserCoinsReward", "weekFirstUserCoinsReward",
        "weekSecondUserCoinsReward", "weekThirdUserCoinsReward", "winEachTrueAnswerCoinsReward",
        // Sent by the server, not used by the client.
        "accepetedQuestionCoinsReward", "donatingEnergyAmount", "energyCapacity", "minutesToGiveEnergy",
        "mobileRegistrationReward", "videoSeenEnergiesReward"};
    std::string settingsJson = "{";
    int value = 1;
    for (const char* n : names) settingsJson += "\"" + std::string(n) + "\":" + std::to_string(value++) + ",";
    settingsJson += R"("tutorialVideoUrl":"https://v/t.mp4"})";
    std::string model = GameDataJson("", R"("settings":)" + settingsJson + ",", {"settings"});
    server.Route("GET", ApiPath("Startup/GetGameData"), LoopbackReply::Envelope(0, "", model));
    auto r = FetchGameData();
    ASSERT_TRUE(r && r->output);
    const SettingsServiceModel& s = r->output->settings;

    struct Case {
        const char* field;
        std::int32_t got;
        std::int32_t expected;  // the position of its reply field above
    };
    const Case cases[] = {
        {"additionalGameCoin", s.additionalGameCoin, 1},
        {"allowAnsweringMultipleTimeCost", s.allowAnsweringMultipleTimeCost, 2},
        {"changeCategoriesCoins", s.changeCategoriesCoins, 3},
        {"recordGameCoins", s.recordGameCoins, 4},
        {"completingTutorialCoinsReward", s.completingTutorialCoinsReward, 5},
        {"creatingGroupCoins", s.creatingGroupCoins, 6},
        {"descriptiveAnswerCoins", s.descriptiveAnswerCoins, 7},
        {"donatingCoinAmount", s.donatingCoinAmount, 8},
        {"drawEachTrueAnswerCoinsReward", s.drawEachTrueAnswerCoinsReward, 9},
        {"extraTimeHelpCost", s.extraTimeHelpCost, 10},
        {"inviteCoinsReward", s.inviteCoinsReward, 11},
        {"loseEachTrueAnswerCoinsReward", s.loseEachTrueAnswerCoinsReward, 12},
        {"reducingCoinsOnTimeFinished", s.reducingCoinsOnTimeFinished, 13},
        {"renameCoins", s.renameCoins, 14},
        {"requestDonationCooldownMinutes", s.requestDonationCooldownMinutes, 15},
        {"turnBasedGameCoins", s.turnBasedGameCoins, 16},
        {"turnBasedGameHours", s.turnBasedGameHours, 17},
        {"twoWrongChoicesHintCost", s.twoWrongChoicesHintCost, 18},
        {"validPauseDuration", s.validPauseDuration, 19},
        {"hintHelpCost", s.hintHelpCost, 20},
        {"dayFirstUserCoinReward", s.dayFirstUserCoinReward, 21},
        {"daySecondUserCoinReward", s.daySecondUserCoinReward, 22},
        {"dayThirdUserCoinReward", s.dayThirdUserCoinReward, 23},
        {"monthFirstUserCoinReward", s.monthFirstUserCoinReward, 24},
        {"monthSecondUserCoinReward", s.monthSecondUserCoinReward, 25},
        {"monthThirdUserCoinReward", s.monthThirdUserCoinReward, 26},
        {"weekFirstUserCoinReward", s.weekFirstUserCoinReward, 27},
        {"weekSecondUserCoinReward", s.weekSecondUserCoinReward, 28},
        {"weekThirdUserCoinReward", s.weekThirdUserCoinReward, 29},
        {"winEachTrueAnswerCoinsReward", s.winEachTrueAnswerCoinsReward, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(c.got, c.expected);
    }
    EXPECT_EQ(s.tutorialVideoUrl, std::string("https://v/t.mp4"));
}

TEST_F(StartupServiceTest, NegativeAndZeroSettingsAreTakenAsTheyCome) {
    std::string model = GameDataJson(
        "", R"("settings":{"extraTimeCoins":-4,"renameCoins":0,"validPauseDuration":-1},)", {"settings"});
    server.Route("GET", ApiPath("Startup/GetGameData"), LoopbackReply::Envelope(0, "", model));
    auto r = FetchGameData();
    ASSERT_TRUE(r && r->output);
    EXPECT_EQ(r->output->settings.extraTimeHelpCost, -4);
    EXPECT_EQ(r->output->settings.renameCoins, 0);
    EXPECT_EQ(r->output->settings.validPauseDuration, -1);
}
