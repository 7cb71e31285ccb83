#include "Services/Models/Startup/GameDataServiceOutput.h"

#include "Platform/Engine/Shares.h"
#include "WebApi/Models/Startup/StartupModels.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace Palquin::Services::Models::Startup {

namespace {

namespace Api = WebApi::Models::Startup;

void FillAccount(AccountDetailsServiceModel& a, const Api::GameData::AccountDetailsApiModel& r) {
    // The setters run on an object nobody observes yet. The order matters: the
    // name is set before the rename count, so the rename the name setter counts
    // is overwritten by the server's value, and a negative score is clamped.
    a.friendlyGameRequest = r.friendlyGameRequestStatus;
    a.avatarPartIds(r.avatar);
    a.chatEnabled = r.chatEnabled;
    a.coins(r.coins);
    a.displayName(r.displayName);
    a.email = r.email;
    a.experience(r.experience);
    a.notificationToken = r.notificationToken;
    a.id = r.id;
    a.inventoryOfAvatarPartIds(r.inventoryAvatars);
    a.isFirstGamePlayed = r.firstGamePlayed;
    a.isTutorialCompleted = r.tutorialCompleted;
    a.isGuest = r.isGuest;
    a.lastReceivedEnergyDate = r.lastReceivedEnergyDate;
    a.lastRequestDonationDate(r.lastRequestDonationDate);
    a.level(r.level);
    a.mobile = r.mobile;
    a.nextAdValidTime = r.nextValidAdTime;
    a.notificationEnabled = r.notificationEnabled;
    a.newInboxMessageCount(r.inboxUnseenMessageCount);
    a.renameAbilityCount(r.renameAbilityCount);
    a.score(r.score);
    a.stickerPacks = r.stickerPacks.value_or(std::vector<std::int32_t>{});
    a.dailyRewardDay = r.dailyRewardDay;
    a.groupId = r.groupId;
    a.hasGroup = r.groupId.has_value();
    a.friendIds = r.friendIds.value_or(std::vector<std::int64_t>{});
    a.unlitmitedTurnBasedGameUntilDate = r.unlimitedTurnBasedGameUntilDate;
    if (r.profile) {
        const auto& p = *r.profile;
        a.fullName = p.fullName;
        a.gender = p.gender;
        a.nationalCode = p.nationalCode;
        a.province = p.province;
        a.cityId = p.cityId;
        a.cityTitle = p.cityTitle;
        a.birthdate = p.birthdate;
        a.status = p.Status;
        a.verificationrejectReason = p.VerificationRejectReason;
    }
}

template <typename To, typename From, typename Map>
std::vector<To> MapList(const std::optional<std::vector<From>>& items, Map map) {
    std::vector<To> out;
    if (!items) return out;
    out.reserve(items->size());
    for (const From& item : *items) out.push_back(map(item));
    return out;
}

// From this many matches on (a reply read off the main thread), they are mapped in
// shares side by side: a thousand take several milliseconds on one thread.
constexpr std::size_t kMappedInShares = 200;

// `List` is the reply's list as a const reference, or the list itself when it is handed
// over (its matches are then moved from, not copied).
template <typename List>
std::vector<Games::GameServiceOutput> MapGames(List&& games) {
    std::vector<Games::GameServiceOutput> out;
    if (!games) return out;
    const std::size_t n = games->size();
    auto map = [&games](std::size_t i) {
        if constexpr (std::is_lvalue_reference_v<List>) return Games::GameServiceOutput::FromApi((*games)[i]);
        else return Games::GameServiceOutput::FromApi(std::move((*games)[i]));
    };
    if (n < kMappedInShares) {
        out.reserve(n);
        for (std::size_t i = 0; i < n; ++i) out.push_back(map(i));
        return out;
    }
    out.resize(n);
    const std::size_t shares = std::min(Platform::Engine::WorkerShares(), n / 50);
    Platform::Engine::RunShares(shares, [&](std::size_t k) {
        for (std::size_t i = n * k / shares; i < n * (k + 1) / shares; ++i) out[i] = map(i);
    });
    return out;
}

template <typename Reply>
std::shared_ptr<GameDataServiceOutput> Snapshot(Reply&& reply) {
    if (!reply.accountDetails || !reply.settings || !reply.unSeenReportCount) return nullptr;

    auto out = std::make_shared<GameDataServiceOutput>();
    FillAccount(*out->accountDetails, *reply.accountDetails);
    out->allowedCategoriesToSubmitQuestions = MapList<GroupGames::CategoryModel>(
        reply.allowedCategoriesToSubmitQuestions,
        [](const auto& c) { return GroupGames::CategoryModel{c.id, c.title, c.uniqueName}; });
    if (reply.accountDetails->dailyRewardDay) {
        out->dailyRewards = MapList<DailyRewardServiceModel>(
            reply.dailyRewards, [](const auto& d) { return DailyRewardServiceModel{d.coins, d.day}; });
    }
    out->games = MapGames(std::forward<Reply>(reply).games);  // the list moved from a reply handed over
    out->unseenMessages = MapList<UnSeenMessagesServiceModel>(
        reply.unseenMessages, [](const auto& m) { return UnSeenMessagesServiceModel{m.count, m.userId}; });
    out->settings = SettingsServiceModel::FromApi(*reply.settings);
    const auto& reports = *reply.unSeenReportCount;
    out->notSeenReportCount = {reports.bug, reports.content, reports.contactUs, reports.payment, reports.suggestions};
    out->levelsModifiedDate = reply.levelsModifiedDate;
    return out;
}

}  // namespace

std::shared_ptr<GameDataServiceOutput> GameDataServiceOutput::FromApi(const Api::GameDataApiOutput& reply) {
    return Snapshot(reply);
}

std::shared_ptr<GameDataServiceOutput> GameDataServiceOutput::FromApi(Api::GameDataApiOutput&& reply) {
    return Snapshot(std::move(reply));
}

SettingsServiceModel SettingsServiceModel::FromApi(const Api::GameData::SettingsApiModel& r) {
    SettingsServiceModel s;
    s.additionalGameCoin = r.additionalGameCoin;
    s.allowAnsweringMultipleTimeCost = r.allowAnsweringMultipleTimeCoins;
    s.changeCategoriesCoins = r.changeCategoriesCoins;
    s.recordGameCoins = r.recordGameCoins;
    s.completingTutorialCoinsReward = r.completingTutorialCoinsReward;
    s.creatingGroupCoins = r.creatingGroupCoins;
    s.descriptiveAnswerCoins = r.descriptiveAnswerCoins;
    s.donatingCoinAmount = r.donatingCoinAmount;
    s.drawEachTrueAnswerCoinsReward = r.drawEachTrueAnswerCoinsReward;
    s.extraTimeHelpCost = r.extraTimeCoins;
    s.inviteCoinsReward = r.inviteCoinsReward;
    s.loseEachTrueAnswerCoinsReward = r.loseEachTrueAnswerCoinsReward;
    s.reducingCoinsOnTimeFinished = r.reducingCoinsOnTimeFinished;
    s.renameCoins = r.renameCoins;
    s.requestDonationCooldownMinutes = r.requestDonationCooldownMinutes;
    s.turnBasedGameCoins = r.unlimitedTurnBasedGameCoins;
    s.turnBasedGameHours = r.unlimitedTurnBasedGameHours;
    s.tutorialVideoUrl = r.tutorialVideoUrl;
    s.twoWrongChoicesHintCost = r.twoWrongChoicesHintCoins;
    s.validPauseDuration = r.validPauseDuration;
    s.hintHelpCost = r.hintHelpCost;
    s.dayFirstUserCoinReward = r.dayFirstUserCoinsReward;
    s.daySecondUserCoinReward = r.daySecondUserCoinsReward;
    s.dayThirdUserCoinReward = r.dayThirdUserCoinsReward;
    s.monthFirstUserCoinReward = r.monthFirstUserCoinsReward;
    s.monthSecondUserCoinReward = r.monthSecondUserCoinsReward;
    s.monthThirdUserCoinReward = r.monthThirdUserCoinsReward;
    s.weekFirstUserCoinReward = r.weekFirstUserCoinsReward;
    s.weekSecondUserCoinReward = r.weekSecondUserCoinsReward;
    s.weekThirdUserCoinReward = r.weekThirdUserCoinsReward;
    s.winEachTrueAnswerCoinsReward = r.winEachTrueAnswerCoinsReward;
    return s;
}

}  // namespace Palquin::Services::Models::Startup
