#pragma once

// What the match services read of the signed-in account: the live account data,
// the player's id and the prices of the three paid question helps.
//
//   if (auto* data = account.data(); data && data->coins() >= account.GetExtraTimeHelpCost()) ...
//
// GameDataPlayerAccount reads them from the start-up service's current game
// data. Main thread only.

#include "Services/IStartupService.h"
#include "Services/Models/Startup/AccountDetailsServiceModel.h"

#include <cstdint>

namespace Palquin::Services {

class IPlayerAccount {
public:
    virtual ~IPlayerAccount() = default;
    // Null while no game data is held.
    virtual Models::Startup::AccountDetailsServiceModel* data() const = 0;
    // 0 while no game data is held.
    virtual std::int64_t userId() const = 0;
    virtual std::int32_t GetExtraTimeHelpCost() = 0;
    virtual std::int32_t GetUseTwoWrongChoicesHintCost() = 0;
    virtual std::int32_t GetAllowAnsweringMultipleTimeCost() = 0;
};

class GameDataPlayerAccount final : public IPlayerAccount {
public:
    explicit GameDataPlayerAccount(const IStartupService& startupService) : _startupService(startupService) {}

    Models::Startup::AccountDetailsServiceModel* data() const override {
        const auto& gameData = _startupService.gameData();
        return gameData ? gameData->accountDetails.get() : nullptr;
    }
    std::int64_t userId() const override {
        auto account = data();
        return account ? account->id : 0;
    }
    std::int32_t GetExtraTimeHelpCost() override {
        return Price(&Models::Startup::SettingsServiceModel::extraTimeHelpCost);
    }
    std::int32_t GetUseTwoWrongChoicesHintCost() override {
        return Price(&Models::Startup::SettingsServiceModel::twoWrongChoicesHintCost);
    }
    std::int32_t GetAllowAnsweringMultipleTimeCost() override {
        return Price(&Models::Startup::SettingsServiceModel::allowAnsweringMultipleTimeCost);
    }

private:
    std::int32_t Price(std::int32_t Models::Startup::SettingsServiceModel::*price) const {
        const auto& gameData = _startupService.gameData();
        return gameData ? gameData->settings.*price : 0;
    }

    const IStartupService& _startupService;
};

}  // namespace Palquin::Services
