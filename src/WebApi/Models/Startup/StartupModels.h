#pragma once

// Replies of the start-up area: start-up data, server time and the game-data
// snapshot with the account details, the server's settings and the user row
// that the friend lists reuse.

#include "WebApi/Models/GroupGames/CategoryModel.h"
#include "WebApi/Models/Games/GameModels.h"
#include "WebApi/Infrastructure/LongArray.h"
#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::Startup::GameData {

using Core::Json::DateTime;

struct Profile {
    Text fullName;
    std::optional<Domain::Enums::Gender> gender;
    std::optional<Domain::Enums::Province> province;
    Text nationalCode;
    std::optional<std::int32_t> cityId;
    Text cityTitle;
    Text birthdate;
    std::optional<Domain::Enums::VerificationStatus> Status;
    Text VerificationRejectReason;
};
BOOST_DESCRIBE_STRUCT(Profile, (),
                      (fullName, gender, province, nationalCode, cityId, cityTitle, birthdate, Status,
                       VerificationRejectReason))

struct AccountDetailsApiModel {
    Nested<Profile> profile;
    Text avatar;
    bool chatEnabled = false;
    std::int32_t coins = 0;
    std::optional<std::int32_t> dailyRewardDay;
    Text displayName;
    Text email;
    std::int32_t experience = 0;
    bool firstGamePlayed = false;
    List<std::int64_t> friendIds;
    Domain::Enums::FriendlyGameRequest friendlyGameRequestStatus{};
    std::optional<std::int64_t> groupId;
    std::int64_t id = 0;
    std::int32_t inboxUnseenMessageCount = 0;
    Text inventoryAvatars;
    bool isGuest = false;
    DateTime lastReceivedEnergyDate{};
    std::optional<DateTime> lastRequestDonationDate;
    std::int32_t level = 0;
    Text mobile;
    std::optional<DateTime> nextValidAdTime;
    std::optional<DateTime> unlimitedTurnBasedGameUntilDate;
    bool notificationEnabled = false;
    Text notificationToken;
    std::int32_t pendingFriendlyGameRequestCount = 0;
    std::int32_t renameAbilityCount = 0;
    std::int32_t score = 0;
    List<std::int32_t> stickerPacks;
    bool tutorialCompleted = false;
};
BOOST_DESCRIBE_STRUCT(AccountDetailsApiModel, (),
                      (profile, avatar, chatEnabled, coins, dailyRewardDay, displayName, email, experience,
                       firstGamePlayed, friendIds, friendlyGameRequestStatus, groupId, id,
                       inboxUnseenMessageCount, inventoryAvatars, isGuest, lastReceivedEnergyDate,
                       lastRequestDonationDate, level, mobile, nextValidAdTime, unlimitedTurnBasedGameUntilDate,
                       notificationEnabled, notificationToken, pendingFriendlyGameRequestCount,
                       renameAbilityCount, score, stickerPacks, tutorialCompleted))

// Prices are in coins.
struct SettingsApiModel {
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
    Text tutorialVideoUrl;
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
BOOST_DESCRIBE_STRUCT(SettingsApiModel, (),
                      (accepetedQuestionCoinsReward, additionalGameCoin, allowAnsweringMultipleTimeCoins,
                       changeCategoriesCoins, recordGameCoins, completingTutorialCoinsReward, creatingGroupCoins,
                       descriptiveAnswerCoins, donatingCoinAmount, donatingEnergyAmount,
                       drawEachTrueAnswerCoinsReward, energyCapacity, extraTimeCoins, inviteCoinsReward,
                       loseEachTrueAnswerCoinsReward, minutesToGiveEnergy, mobileRegistrationReward,
                       reducingCoinsOnTimeFinished, renameCoins, requestDonationCooldownMinutes,
                       tutorialVideoUrl, twoWrongChoicesHintCoins, unlimitedTurnBasedGameCoins,
                       unlimitedTurnBasedGameHours, validPauseDuration, videoSeenEnergiesReward, hintHelpCost,
                       dayFirstUserCoinsReward, daySecondUserCoinsReward, dayThirdUserCoinsReward,
                       monthFirstUserCoinsReward, monthSecondUserCoinsReward, monthThirdUserCoinsReward,
                       weekFirstUserCoinsReward, weekSecondUserCoinsReward, weekThirdUserCoinsReward,
                       winEachTrueAnswerCoinsReward))

struct DailyRewardApiModel {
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
    std::int32_t bug = 0;
    std::int32_t content = 0;
    std::int32_t contactUs = 0;
    std::int32_t payment = 0;
    std::int32_t suggestions = 0;
};
BOOST_DESCRIBE_STRUCT(NotSeenReportCountApiModel, (), (bug, content, contactUs, payment, suggestions))

namespace UserApiModelNested {

struct GroupModel {
    std::int32_t badge = 0;
    Text title;
};
BOOST_DESCRIBE_STRUCT(GroupModel, (), (badge, title))

}  // namespace UserApiModelNested

// A row describing one user; the friends, blocked users and match requesters lists all use it.
struct UserApiModel {
    using GroupModel = UserApiModelNested::GroupModel;
    Text avatar;
    Text displayName;
    Nested<GroupModel> group;
    std::int64_t id = 0;
    bool isUserOnline = false;
    std::int32_t level = 0;
    std::int32_t score = 0;
};
BOOST_DESCRIBE_STRUCT(UserApiModel, (), (avatar, displayName, group, id, isUserOnline, level, score))

}  // namespace Palquin::WebApi::Models::Startup::GameData

namespace Palquin::WebApi::Models::Startup {

using Core::Json::DateTime;
using GameData::UserApiModel;

struct StartupDataApiOutput {
    Text minVersion;
    DateTime serverTime{};
    Text targetVersion;
    Text updateLink;
    Text updateMessage;
};
BOOST_DESCRIBE_STRUCT(StartupDataApiOutput, (), (minVersion, serverTime, targetVersion, updateLink, updateMessage))

struct ServerTimeApiOutput {
    DateTime time{};
};
BOOST_DESCRIBE_STRUCT(ServerTimeApiOutput, (), (time))

// Replaced whole on every fetch.
struct GameDataApiOutput {
    Nested<GameData::AccountDetailsApiModel> accountDetails;
    List<GroupGames::CategoryModel> allowedCategoriesToSubmitQuestions;
    List<GameData::DailyRewardApiModel> dailyRewards;
    List<Games::GameApiOutput> games;
    List<GameData::UnseenMessageCountApiModel> unseenMessages;
    DateTime levelsModifiedDate{};
    Nested<GameData::SettingsApiModel> settings;
    Nested<GameData::NotSeenReportCountApiModel> unSeenReportCount;
};
BOOST_DESCRIBE_STRUCT(GameDataApiOutput, (),
                      (accountDetails, allowedCategoriesToSubmitQuestions, dailyRewards, games, unseenMessages,
                       levelsModifiedDate, settings, unSeenReportCount))

}  // namespace Palquin::WebApi::Models::Startup

// A long history's matches are most of the game data: read side by side when large.
namespace Palquin::WebApi::Infrastructure {
template <>
struct LongArrayOf<Models::Startup::GameDataApiOutput> {
    static constexpr auto member = &Models::Startup::GameDataApiOutput::games;
    static constexpr std::string_view name = "games";
};
}  // namespace Palquin::WebApi::Infrastructure

namespace Palquin::WebApi::Models::Startup {

// Declared for the server's contract; no operation sends or reads these.
struct GameModifiedDate {
    DateTime date{};
    std::int64_t gameId = 0;
};
BOOST_DESCRIBE_STRUCT(GameModifiedDate, (), (date, gameId))

struct GameDataApiInput {
    Text deviceId;
    List<GameModifiedDate> gameModifiedDates;
    std::optional<std::int32_t> platform;
    Text platformVersion;
    std::optional<DateTime> settingsModifiedDate;
};
BOOST_DESCRIBE_STRUCT(GameDataApiInput, (),
                      (deviceId, gameModifiedDates, platform, platformVersion, settingsModifiedDate))

struct ProfileApiModel {
    Text firstName;
    Text lastName;
    Domain::Enums::Gender gender{};
    Domain::Enums::Province province{};
    Text nationalCode;
    std::int32_t cityId = 0;
    Text cityTitle;
};
BOOST_DESCRIBE_STRUCT(ProfileApiModel, (),
                      (firstName, lastName, gender, province, nationalCode, cityId, cityTitle))

}  // namespace Palquin::WebApi::Models::Startup
