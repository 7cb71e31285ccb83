#pragma once

// The prices, rewards and limits the server sends with every game-data reply.
// Replaced whole with each reply; nothing in the client changes a value or has
// a default for one. Coin amounts are whole coins.

#include "Core/Json/JsonModel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::WebApi::Models::Startup::GameData {
struct SettingsApiModel;
}

namespace Palquin::Services::Models::Startup {

struct SettingsServiceModel {
    std::int32_t additionalGameCoin = 0;              // one more ranked match past the limit
    std::int32_t allowAnsweringMultipleTimeCost = 0;  // hint: answer a question again
    std::int32_t changeCategoriesCoins = 0;           // renew a round's categories
    std::int32_t recordGameCoins = 0;
    std::int32_t completingTutorialCoinsReward = 0;
    std::int32_t creatingGroupCoins = 0;
    std::int32_t descriptiveAnswerCoins = 0;
    std::int32_t donatingCoinAmount = 0;
    std::int32_t drawEachTrueAnswerCoinsReward = 0;
    std::int32_t extraTimeHelpCost = 0;
    std::int32_t inviteCoinsReward = 0;
    std::int32_t loseEachTrueAnswerCoinsReward = 0;
    std::int32_t reducingCoinsOnTimeFinished = 0;
    std::int32_t renameCoins = 0;
    std::int32_t requestDonationCooldownMinutes = 0;
    std::int32_t turnBasedGameCoins = 0;  // unlimited ranked matches for a time
    std::int32_t turnBasedGameHours = 0;
    std::optional<std::string> tutorialVideoUrl;
    std::int32_t twoWrongChoicesHintCost = 0;
    std::int32_t validPauseDuration = 0;  // seconds
    std::int32_t hintHelpCost = 0;
    std::int32_t dayFirstUserCoinReward = 0;
    std::int32_t daySecondUserCoinReward = 0;
    std::int32_t dayThirdUserCoinReward = 0;
    std::int32_t monthFirstUserCoinReward = 0;
    std::int32_t monthSecondUserCoinReward = 0;
    std::int32_t monthThirdUserCoinReward = 0;
    std::int32_t weekFirstUserCoinReward = 0;
    std::int32_t weekSecondUserCoinReward = 0;
    std::int32_t weekThirdUserCoinReward = 0;
    std::int32_t winEachTrueAnswerCoinsReward = 0;

    bool operator==(const SettingsServiceModel&) const = default;

    // Value for value from the reply's fields (several under other names).
    static SettingsServiceModel FromApi(const WebApi::Models::Startup::GameData::SettingsApiModel& reply);
};
BOOST_DESCRIBE_STRUCT(SettingsServiceModel, (),
                      (additionalGameCoin, allowAnsweringMultipleTimeCost, changeCategoriesCoins, recordGameCoins,
                       completingTutorialCoinsReward, creatingGroupCoins, descriptiveAnswerCoins, donatingCoinAmount,
                       drawEachTrueAnswerCoinsReward, extraTimeHelpCost, inviteCoinsReward,
                       loseEachTrueAnswerCoinsReward, reducingCoinsOnTimeFinished, renameCoins,
                       requestDonationCooldownMinutes, turnBasedGameCoins, turnBasedGameHours, tutorialVideoUrl,
                       twoWrongChoicesHintCost, validPauseDuration, hintHelpCost, dayFirstUserCoinReward,
                       daySecondUserCoinReward, dayThirdUserCoinReward, monthFirstUserCoinReward,
                       monthSecondUserCoinReward, monthThirdUserCoinReward, weekFirstUserCoinReward,
                       weekSecondUserCoinReward, weekThirdUserCoinReward, winEachTrueAnswerCoinsReward))

}  // namespace Palquin::Services::Models::Startup
