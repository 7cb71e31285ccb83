#include "Core/Json/JsonService.h"
#include "Domain/Account/TempEmailRegistrationCredential.h"
#include "Domain/Account/TempMobileRegistrationCredential.h"
#include "Domain/Ads/WatchedAds.h"
#include "Domain/Client/TempLoginCredential.h"
#include "Domain/Enums/Category.h"
#include "Domain/Enums/Enums.h"
#include "Domain/GroupGames/GroupGameAnswerCache.h"
#include "Domain/Levels/LevelDescriptorsCache.h"
#include "Domain/MultiChoice/MultiChoiceOutputs.h"
#include "Domain/OAuthTokens.h"
#include "Domain/OneTimeRuns/OneTimeRun.h"
#include "Domain/PendingRequests/PendingRequest.h"
#include "Domain/Reviews/ReviewStatus.h"
#include "Domain/Settings/GeneralSettings.h"
#include "Domain/Shops/ShopCache.h"
#include "Domain/Tutorials/TutorialCache.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace Palquin::Domain;
using namespace Palquin::Domain::Enums;
using Palquin::DateTime;
using Palquin::DateTimeKind;
using Palquin::Core::Attributes::GetDisplayName;
using Palquin::Core::Json::JsonService;

const DateTime kNoon = DateTime::FromParts(2024, 3, 1, 12, 0, 0, 0, DateTimeKind::Local);

TEST(OAuthTokens, ExpiresWhenNowPlusThresholdReachesExpiry) {
    OAuthTokens tokens("a", "r", kNoon, 3600);
    EXPECT_EQ(tokens.expireTime, kNoon + std::chrono::hours(1));
    struct Case {
        int secondsAfterNoon;
        int threshold;
        bool expired;
    };
    const Case cases[] = {
        {0, 0, false}, {3599, 0, false}, {3600, 0, true}, {3601, 0, true},
        {3480, 120, true}, {3479, 120, false}, {0, 3600, true}, {-100, 3700, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.secondsAfterNoon) + "+" + std::to_string(c.threshold));
        EXPECT_EQ(tokens.Expired(kNoon + std::chrono::seconds(c.secondsAfterNoon), c.threshold), c.expired);
    }
    tokens.Set("b", "s", kNoon, 10);
    EXPECT_EQ(tokens.accessToken, "b");
    EXPECT_EQ(tokens.refreshToken, "s");
    EXPECT_EQ(tokens.expireTime, kNoon + std::chrono::seconds(10));
}

TEST(GeneralSettings, SettersRaiseOnlyOnChange) {
    Palquin::Domain::Settings::GeneralSettings settings;
    EXPECT_EQ(settings.musicVolume(), 1);
    EXPECT_EQ(settings.soundEffectVolume(), 1);
    std::vector<std::pair<int, int>> music, effects;
    auto a = settings.musicVolumeChanged.Subscribe([&](int o, int n) { music.emplace_back(o, n); });
    auto b = settings.soundEffectVolumeChanged.Subscribe([&](int o, int n) { effects.emplace_back(o, n); });
    settings.set_musicVolume(1);
    EXPECT_TRUE(music.empty());
    settings.set_musicVolume(0);
    settings.set_soundEffectVolume(0);
    settings.set_soundEffectVolume(0);
    EXPECT_EQ(music, (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_EQ(effects, (std::vector<std::pair<int, int>>{{1, 0}}));

    // A copy keeps values but not subscribers.
    auto copy = settings;
    EXPECT_EQ(copy.musicVolume(), 0);
    EXPECT_FALSE(copy.musicVolumeChanged.HasSubscribers());
}

TEST(GeneralSettings, StoredRowHoldsTheVolumePropertiesOnly) {
    JsonService json;
    Palquin::Domain::Settings::GeneralSettings settings;
    settings.entityId = "id";
    settings.set_musicVolume(0);
    EXPECT_EQ(json.Serialize(settings), R"({"entityId":"id","musicVolume":0,"soundEffectVolume":1})");

    auto missing = json.Deserialize<Palquin::Domain::Settings::GeneralSettings>(R"({"entityId":"x"})");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->musicVolume(), 1);
    EXPECT_EQ(missing->soundEffectVolume(), 1);
    auto read = json.Deserialize<Palquin::Domain::Settings::GeneralSettings>(R"({"MusicVolume":0,"soundEffectVolume":0})");
    EXPECT_EQ(read->musicVolume(), 0);
    EXPECT_EQ(read->soundEffectVolume(), 0);
}

TEST(GroupGameAnswerCache, HasAnswerOnlyForVisibleText) {
    struct Case {
        std::optional<std::string> text;
        bool has;
    };
    const Case cases[] = {{std::nullopt, false}, {"", false}, {"   \t\n", false}, {" x ", true}, {"abc", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("<null>"));
        GroupGameAnswerCache cache;
        cache.encryptedAnswerJson = c.text;
        EXPECT_EQ(cache.HasAnswer(), c.has);
    }
    GroupGameAnswerCache cache;
    cache.encryptedAnswerJson = "abc";
    cache.startDate = kNoon;
    cache.questionUniqueKey = "q";
    cache.hasSubmitted = true;
    cache.ClearAnswer();
    EXPECT_FALSE(cache.HasAnswer());
    EXPECT_EQ(cache.encryptedAnswerJson, "");
    EXPECT_FALSE(cache.startDate);
    EXPECT_EQ(cache.questionUniqueKey, "q");
    EXPECT_TRUE(cache.hasSubmitted);
}

template <class T>
void ExpectRoundTrip(const T& value, const char* name) {
    SCOPED_TRACE(name);
    JsonService json;
    auto back = json.Deserialize<T>(json.Serialize(value));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, value) << json.Serialize(value);
}

TEST(Entities, EveryEntityRoundTripsThroughItsStoredRow) {
    using namespace Palquin::Domain::Shops;
    Shop shop;
    shop.hardCurrencyShop.emplace();
    shop.hardCurrencyShop->coins = std::vector<Shop::HardCurrencyShopModel::CoinModel>{{100, 2, 1, true, 3, 5000}};
    shop.hardCurrencyShop->stickers =
        std::vector<Shop::HardCurrencyShopModel::StickerPackModel>{{std::nullopt, 12.5f, 2, false, 7, 900}};
    shop.softCurrencyShop.emplace();
    shop.softCurrencyShop->avatars = std::vector<Shop::SoftCurrencyShopModel::AvatarModel>{{1, "hat-3", 9, 50, 4}};
    ShopCache shopCache;
    shopCache.entityId = "e";
    shopCache.modifiedDate = kNoon;
    shopCache.shop = shop;
    ExpectRoundTrip(shopCache, "ShopCache");

    OAuthTokens tokens("acc", "ref", kNoon, 60);
    tokens.entityId = "t";
    ExpectRoundTrip(tokens, "OAuthTokens");
    Palquin::Domain::Tutorials::TutorialCache tutorial;
    tutorial.seenQuestionTypes = 1 | 512;
    ExpectRoundTrip(tutorial, "TutorialCache");
    GroupGameAnswerCache answer;
    answer.encryptedAnswerJson = "x";
    answer.startDate = kNoon;
    ExpectRoundTrip(answer, "GroupGameAnswerCache");
    Palquin::Domain::Reviews::ReviewStatus review;
    review.reviewCanceledAtLevel = 12;
    ExpectRoundTrip(review, "ReviewStatus");
    Palquin::Domain::PendingRequests::PendingRequest pending;
    pending.id = "g";
    pending.method = Palquin::Domain::PendingRequests::RequestMethod::Post;
    pending.postData = R"({"a":1})";
    pending.url = "https://example.invalid/api/v1/x?y=1";
    ExpectRoundTrip(pending, "PendingRequest");
    Palquin::Domain::OneTimeRuns::OneTimeRun once;
    once.hadGameHub = once.hadStartupUI = true;
    ExpectRoundTrip(once, "OneTimeRun");
    Palquin::Domain::Levels::LevelDescriptorsCache levels;
    levels.modifiedDate = kNoon;
    levels.levels = std::vector<Palquin::Domain::Levels::LevelDescriptor>{{1, 100}, {2, 250}};
    ExpectRoundTrip(levels, "LevelDescriptorsCache");
    Palquin::Domain::Client::TempLoginCredential login;
    login.email = "a@b.co";
    login.loginId = 1LL << 40;
    login.modifiedTime = kNoon;
    ExpectRoundTrip(login, "TempLoginCredential");
    Palquin::Domain::Account::TempEmailRegistrationCredential email;
    email.email = "x@y.ir";
    ExpectRoundTrip(email, "TempEmailRegistrationCredential");
    Palquin::Domain::Account::TempMobileRegistrationCredential mobile;
    mobile.mobile = "09120000000";
    ExpectRoundTrip(mobile, "TempMobileRegistrationCredential");
    Palquin::Domain::Ads::WatchedAds ads;
    ads.adZoneIds = std::vector<std::string>{"z1", "z2"};
    ExpectRoundTrip(ads, "WatchedAds");
    ExpectRoundTrip(Category{3, "تاریخ", "history"}, "Category");
}

TEST(Entities, NullListsOfAStoredShopStayNull) {
    JsonService json;
    Palquin::Domain::Shops::ShopCache cache;
    cache.shop.emplace();
    cache.shop->hardCurrencyShop.emplace();
    auto text = json.Serialize(cache);
    EXPECT_EQ(text, R"({"modifiedDate":"0001-01-01T00:00:00","shop":{"hardCurrencyShop":{}}})");
    auto back = json.Deserialize<Palquin::Domain::Shops::ShopCache>(text);
    ASSERT_TRUE(back && back->shop && back->shop->hardCurrencyShop);
    EXPECT_FALSE(back->shop->hardCurrencyShop->coins);
    EXPECT_FALSE(back->shop->hardCurrencyShop->stickers);
    EXPECT_FALSE(back->shop->softCurrencyShop);
}

struct EnumCarrier {
    GameState state = GameState::Playing;
    QuestionType question = QuestionType::QuadrupleQuestion;
    Province province = Province::Alborz;
    PageIndex page = PageIndex::Page1;
    GroupEventType event = GroupEventType::RequestJoining;
    EventTaskType task = EventTaskType::InviteFriends;
};
BOOST_DESCRIBE_STRUCT(EnumCarrier, (), (state, question, province, page, event, task))

TEST(Enumerations, TravelAsTheirFixedNumbers) {
    JsonService json;
    EnumCarrier c{GameState::Finished, QuestionType::MemoryWheel, Province::Zanjan, PageIndex::Page4,
                  GroupEventType::Edited, EventTaskType::ReadInstructions};
    EXPECT_EQ(json.Serialize(c), R"({"state":3,"question":512,"province":31,"page":4,"event":11,"task":5})");
    auto unknown = json.Deserialize<EnumCarrier>(R"({"state":42,"province":0})");
    EXPECT_EQ(static_cast<int>(unknown->state), 42);
    EXPECT_EQ(static_cast<int>(unknown->province), 0);
    // Member names are read too, without regard to case.
    auto named = json.Deserialize<EnumCarrier>(R"({"state":"finished","province":"Tehran"})");
    EXPECT_EQ(named->state, GameState::Finished);
    EXPECT_EQ(named->province, Province::Tehran);
    EXPECT_EQ(static_cast<int>(MiniGameType::MemoryWheel), 6);
    EXPECT_EQ(static_cast<int>(Grade::F), 6);
    EXPECT_EQ(static_cast<int>(OAuthTokensValidationResult::RefreshTokensNeeded), 2);
}

TEST(Enumerations, DisplayNames) {
    struct Case {
        std::optional<std::string_view> got;
        std::optional<std::string_view> expected;
    };
    const Case cases[] = {
        {GetDisplayName(GroupRole::CoLeader), "معاون"},
        {GetDisplayName(GroupRole::Leader), "مدیر"},
        {GetDisplayName(GroupJoiningState::RequestOnly), "فقط با درخواست"},
        {GetDisplayName(GroupDonationType::Coins), "سکه"},
        {GetDisplayName(GameType::FriendlyMatch), "رقابت دوستانه"},
        {GetDisplayName(Province::Tehran), "تهران"},
        {GetDisplayName(Province::ChaharMahaalAndBakhtiari), "چهارمحال و بختیاری"},
        {GetDisplayName(GameState::Playing), std::nullopt},
        {GetDisplayName(static_cast<GroupRole>(7)), std::nullopt},
        {Palquin::Core::Attributes::DisplayNameAttributeExtentions::GetDisplayName(Province::Zanjan), "زنجان"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].got, cases[i].expected);
    }
    for (int v = 1; v <= 31; ++v) EXPECT_TRUE(GetDisplayName(static_cast<Province>(v))) << v;
}

}  // namespace
