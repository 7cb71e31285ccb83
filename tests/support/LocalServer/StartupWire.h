/*
 * Shapes the start-up area's JSON as plain structs with no methods and no shared state, so a
 * value's path is simply fill a struct, then serialise it, or parse a body into one. Each struct
 * is paired with a Boost.Describe list, which gives the serialiser the member names it uses as
 * keys. Larger replies are built by nesting: the game data holds the account, which may hold a
 * profile, and the shop's reply holds three lists. Whether a member is optional decides if its key
 * can be absent.
 */
#pragma once

// The local server's own reading of the wire of the start-up area ("Startup/...",
// "Startup/GetAllLevels", "Shops/GetAll" and the client's settings calls): the game
// data it sends, with the account, the server's settings and the shop's catalogue its
// tables keep. Kept apart from the app's models on purpose, as MatchWire.h is. Written
// and read by the JSON rules of Core/Json (nulls left out, names matched without regard
// to case, enumerations as numbers).

#include "Core/Json/JsonModel.h"
#include "Core/Utils/DateTime.h"
#include "Domain/Enums/Enums.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::Testing::LocalServer::Wire {

// ---- the server's settings: prices and rewards in coins, limits

struct SettingsApiModel {
    // The spelling is part of the wire. The member's name is the JSON key and matching forgives
    // only case, so changing a letter here puts a different key on the wire.
    std::int32_t accepetedQuestionCoinsReward = 0;
    std::int32_t additionalGameCoin = 0;
    std::int32_t allowAnsweringMultipleTimeCoins = 0;
    std::int32_t changeCategoriesCoins = 0;
    std::int32_t recordGameCoins = 0;
    std::int32_t completingTutorialCoinsReward = 0;
    std::int32_t creatingGroupCoins = 0;
    std::int32_t descriptiveAnswerCoins = 0;
    std::int32_t donatingCoinAmount = 0;
    std::int32_t donatingEnergyAmount = 0;
    std::int32_t drawEachTrueAnswerCoinsReward = 0;
    std::int32_t energyCapacity = 0;
    std::int32_t extraTimeCoins = 0;
    std::int32_t inviteCoinsReward = 0;
    std::int32_t loseEachTrueAnswerCoinsReward = 0;
    std::int32_t minutesToGiveEnergy = 0;
    std::int32_t mobileRegistrationReward = 0;
    std::int32_t reducingCoinsOnTimeFinished = 0;
    std::int32_t renameCoins = 0;
    std::int32_t requestDonationCooldownMinutes = 0;
    // The one setting that is text, and the one that can be absent: unset, its key is left out,
    // while a number left at its default is still sent as 0.
    std::optional<std::string> tutorialVideoUrl;
    std::int32_t twoWrongChoicesHintCoins = 0;
    std::int32_t unlimitedTurnBasedGameCoins = 0;
    std::int32_t unlimitedTurnBasedGameHours = 0;
    std::int32_t validPauseDuration = 0;
    std::int32_t videoSeenEnergiesReward = 0;
    std::int32_t hintHelpCost = 0;
    std::int32_t dayFirstUserCoinsReward = 0;
    std::int32_t daySecondUserCoinsReward = 0;
    std::int32_t dayThirdUserCoinsReward = 0;
    std::int32_t monthFirstUserCoinsReward = 0;
    std::int32_t monthSecondUserCoinsReward = 0;
    std::int32_t monthThirdUserCoinsReward = 0;
    std::int32_t weekFirstUserCoinsReward = 0;
    std::int32_t weekSecondUserCoinsReward = 0;
    std::int32_t weekThirdUserCoinsReward = 0;
    std::int32_t winEachTrueAnswerCoinsReward = 0;
};
// The empty parentheses are the base class list. Members are listed by hand, so one added to the
// struct but not here still compiles and silently stays off the wire. The macro has to stand in
// the struct's own namespace, where the description is looked up.
BOOST_DESCRIBE_STRUCT(SettingsApiModel, (),
                      (accepetedQuestionCoinsReward, additionalGameCoin, allowAnsweringMultipleTimeCoins,
                       changeCategoriesCoins, recordGameCoins, completingTutorialCoinsReward, creatingGroupCoins,
                       descriptiveAnswerCoins, donatingCoinAmount, donatingEnergyAmount, drawEachTrueAnswerCoinsReward,
                       energyCapacity, extraTimeCoins, inviteCoinsReward, loseEachTrueAnswerCoinsReward,
                       minutesToGiveEnergy, mobileRegistrationReward, reducingCoinsOnTimeFinished, renameCoins,
                       requestDonationCooldownMinutes, tutorialVideoUrl, twoWrongChoicesHintCoins,
                       unlimitedTurnBasedGameCoins, unlimitedTurnBasedGameHours, validPauseDuration,
                       videoSeenEnergiesReward, hintHelpCost, dayFirstUserCoinsReward, daySecondUserCoinsReward,
                       dayThirdUserCoinsReward, monthFirstUserCoinsReward, monthSecondUserCoinsReward,
                       monthThirdUserCoinsReward, weekFirstUserCoinsReward, weekSecondUserCoinsReward,
                       weekThirdUserCoinsReward, winEachTrueAnswerCoinsReward))

// ---- the shop's catalogue ("Shops/GetAll")

struct ShopCoinModel {
    // Optional so that no position and position 0 differ: the first leaves the key out, the second
    // is sent as 0.
    std::optional<std::int32_t> arrangement;
    std::int32_t coins = 0;
    std::int32_t id = 0;
    bool isOneTimeOffer = false;
    std::int32_t pictureId = 0;
    std::int32_t price = 0;
};
BOOST_DESCRIBE_STRUCT(ShopCoinModel, (), (arrangement, coins, id, isOneTimeOffer, pictureId, price))

// Its one-time flag is spelled without the "is" of the coin pack's.
struct ShopStickerPackModel {
    std::optional<std::int32_t> arrangement;
    // Unset means no discount is stated, which is not the same as 0. Single precision: 12.5 is
    // held exactly, 33.3 only as the nearest float.
    std::optional<float> discountPercent;
    std::int32_t id = 0;
    bool oneTimeOffer = false;
    std::int32_t packId = 0;
    std::int32_t price = 0;
};
BOOST_DESCRIBE_STRUCT(ShopStickerPackModel, (), (arrangement, discountPercent, id, oneTimeOffer, packId, price))

struct ShopAvatarModel {
    std::optional<std::int32_t> arrangement;
    std::optional<std::string> avatar;
    std::int32_t id = 0;
    std::int32_t requiredCoins = 0;
    std::int32_t requiredLevel = 0;
};
BOOST_DESCRIBE_STRUCT(ShopAvatarModel, (), (arrangement, avatar, id, requiredCoins, requiredLevel))

struct ShopApiOutput {
    using AvatarModel = ShopAvatarModel;
    using CoinModel = ShopCoinModel;
    using StickerPackModel = ShopStickerPackModel;
    // Each list has three states: unset leaves its key out, an empty vector is sent as [], and a
    // filled one as an array of its models. The aliases above only name types and add nothing to
    // the wire.
    std::optional<std::vector<AvatarModel>> avatars;
    std::optional<std::vector<CoinModel>> coins;
    std::optional<std::vector<StickerPackModel>> stickers;
};
BOOST_DESCRIBE_STRUCT(ShopApiOutput, (), (avatars, coins, stickers))

// ---- the start-up replies

struct StartupDataApiOutput {
    std::string minVersion;
    // The braces keep the value defined even if DateTime is a plain type without a constructor of
    // its own.
    Core::Utils::DateTime serverTime{};
    std::string targetVersion;
    std::string updateLink;
    std::string updateMessage;
};
BOOST_DESCRIBE_STRUCT(StartupDataApiOutput, (), (minVersion, serverTime, targetVersion, updateLink, updateMessage))

struct ServerTimeApiOutput {
    // Wrapped in a struct so that the reply is an object with a "time" key, not a bare value.
    Core::Utils::DateTime time{};
};
BOOST_DESCRIBE_STRUCT(ServerTimeApiOutput, (), (time))

struct LevelApiModel {
    std::int32_t capacity = 0;
    std::int32_t level = 0;
};
BOOST_DESCRIBE_STRUCT(LevelApiModel, (), (capacity, level))

// The profile the player sent last.
struct ProfileApiModel {
    // Every field is optional, so a field the player left out stays distinct from one sent as
    // empty text.
    std::optional<std::string> fullName;
    // Enumerations travel as numbers, so without the optional a missing value could not be told
    // from an enumerator equal to 0.
    std::optional<Domain::Enums::Gender> gender;
    std::optional<Domain::Enums::Province> province;
    std::optional<std::int32_t> cityId;
    std::optional<std::string> cityTitle;
    // Kept as text, not as a DateTime, so no date format is enforced by this type.
    std::optional<std::string> birthdate;
};
BOOST_DESCRIBE_STRUCT(ProfileApiModel, (), (fullName, gender, province, cityId, cityTitle, birthdate))

// The player's account in the game data; the profile only once he has sent one.
struct AccountDetailsApiModel {
    // Unset drops the whole "profile" key, whereas a profile that is set but has no fields filled
    // is sent as {}.
    std::optional<ProfileApiModel> profile;
    std::string avatar;
    bool chatEnabled = false;
    std::int32_t coins = 0;
    std::optional<std::int32_t> dailyRewardDay;
    std::string displayName;
    std::optional<std::string> email;
    std::int32_t experience = 0;
    bool firstGamePlayed = false;
    // Not optional, unlike the shop's lists: a player without friends gets [], and the key stays.
    std::vector<std::int64_t> friendIds;
    // Named explicitly because an enumeration initialised with empty braces would take the value
    // 0, whichever enumerator that is.
    Domain::Enums::FriendlyGameRequest friendlyGameRequestStatus = Domain::Enums::FriendlyGameRequest::Open;
    // No group is expressed by absence, so no id value has to be reserved for it.
    std::optional<std::int64_t> groupId;
    std::int64_t id = 0;
    std::int32_t inboxUnseenMessageCount = 0;
    // Goes out as a single JSON string, while stickerPacks below goes out as an array of numbers.
    std::string inventoryAvatars;
    bool isGuest = false;
    Core::Utils::DateTime lastReceivedEnergyDate{};
    // Can be absent, unlike lastReceivedEnergyDate just above, which is sent in every account.
    std::optional<Core::Utils::DateTime> lastRequestDonationDate;
    std::int32_t level = 0;
    std::string mobile;
    std::optional<Core::Utils::DateTime> nextValidAdTime;
    std::optional<Core::Utils::DateTime> unlimitedTurnBasedGameUntilDate;
    bool notificationEnabled = false;
    std::string notificationToken;
    std::int32_t pendingFriendlyGameRequestCount = 0;
    std::int32_t renameAbilityCount = 0;
    std::int32_t score = 0;
    std::vector<std::int32_t> stickerPacks;
    bool tutorialCompleted = false;
};
BOOST_DESCRIBE_STRUCT(AccountDetailsApiModel, (),
                      (profile, avatar, chatEnabled, coins, dailyRewardDay, displayName, email, experience, firstGamePlayed,
                       friendIds, friendlyGameRequestStatus, groupId, id, inboxUnseenMessageCount, inventoryAvatars,
                       isGuest, lastReceivedEnergyDate, lastRequestDonationDate, level, mobile, nextValidAdTime,
                       unlimitedTurnBasedGameUntilDate, notificationEnabled, notificationToken,
                       pendingFriendlyGameRequestCount, renameAbilityCount, score, stickerPacks, tutorialCompleted))

struct SubmitCategoryModel {
    std::int32_t id = 0;
    std::string title;
    std::string uniqueName;
};
BOOST_DESCRIBE_STRUCT(SubmitCategoryModel, (), (id, title, uniqueName))

struct DailyRewardApiModel {
    // Unset is not a reward of zero: day 3 with no coins is sent as {"day":3}, with zero coins as
    // {"coins":0,"day":3}.
    std::optional<std::int32_t> coins;
    std::int32_t day = 0;
};
BOOST_DESCRIBE_STRUCT(DailyRewardApiModel, (), (coins, day))

struct UnseenMessageCountApiModel {
    std::int32_t count = 0;
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(UnseenMessageCountApiModel, (), (count, userId))

struct NotSeenReportCountApiModel {
    // Five named counters, as many as the report types SendReport accepts (0 to 4). Nothing in
    // this struct fixes which number belongs to which name.
    std::int32_t bug = 0;
    std::int32_t content = 0;
    std::int32_t contactUs = 0;
    std::int32_t payment = 0;
    std::int32_t suggestions = 0;
};
BOOST_DESCRIBE_STRUCT(NotSeenReportCountApiModel, (), (bug, content, contactUs, payment, suggestions))

// The game data without its matches: the area puts the server's match records in.
struct GameDataApiOutput {
    // Held by value, so the account object is present in the reply even when nothing in it was
    // filled.
    AccountDetailsApiModel accountDetails;
    std::vector<SubmitCategoryModel> allowedCategoriesToSubmitQuestions;
    std::vector<DailyRewardApiModel> dailyRewards;
    std::vector<UnseenMessageCountApiModel> unseenMessages;
    Core::Utils::DateTime levelsModifiedDate{};
    SettingsApiModel settings;
    // The capital S is written to the wire as it stands; only matching on reading ignores case.
    NotSeenReportCountApiModel unSeenReportCount;
};
BOOST_DESCRIBE_STRUCT(GameDataApiOutput, (),
                      (accountDetails, allowedCategoriesToSubmitQuestions, dailyRewards, unseenMessages,
                       levelsModifiedDate, settings, unSeenReportCount))

// ---- bodies read

struct NotificationTokenApiInput {
    // Lets a handler tell a missing token from an empty one. The account's notificationToken is a
    // plain string, so the missing case must be settled before storing it there.
    std::optional<std::string> token;
};
BOOST_DESCRIBE_STRUCT(NotificationTokenApiInput, (), (token))

struct NotificationApiInput {
    // A plain bool cannot record that the key was missing: the struct looks the same as after an
    // explicit false.
    bool enabled = false;
};
BOOST_DESCRIBE_STRUCT(NotificationApiInput, (), (enabled))

struct LogErrorApiInput {
    // All three parts are optional so that a partial error report can still be represented; test
    // each one before dereferencing it, since reading an empty optional is undefined behaviour.
    std::optional<std::string> message;
    std::optional<std::string> stackTrace;
    std::optional<std::string> type;
};
BOOST_DESCRIBE_STRUCT(LogErrorApiInput, (), (message, stackTrace, type))

}  // namespace Palquin::Testing::LocalServer::Wire
