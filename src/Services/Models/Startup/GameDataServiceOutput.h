#pragma once

// The one snapshot of the player's state that a game-data reply brings. The
// start-up service holds the current one; a new reply brings a wholly new one,
// so a reader that keeps a part keeps the old values (and the old account
// object, with its subscriptions).
//
//   std::shared_ptr<GameDataServiceOutput> snapshot = GameDataServiceOutput::FromApi(reply);
//   if (snapshot) startupService.gameData(snapshot);   // null: the reply was rejected
//
// Plain data apart from the live account details; main thread only.

#include "Core/Json/JsonModel.h"
#include "Services/Models/Games/GameServiceOutput.h"
#include "Services/Models/GroupGames/CategoryModel.h"
#include "Services/Models/Startup/AccountDetailsServiceModel.h"
#include "Services/Models/Startup/SettingsServiceModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Palquin::WebApi::Models::Startup {
struct GameDataApiOutput;
}

namespace Palquin::Services::Models::Startup {

struct DailyRewardServiceModel {
    std::optional<std::int32_t> coins;
    std::int32_t day = 0;
    bool operator==(const DailyRewardServiceModel&) const = default;
};
BOOST_DESCRIBE_STRUCT(DailyRewardServiceModel, (), (coins, day))

struct UnSeenMessagesServiceModel {
    std::int32_t count = 0;
    std::int64_t userId = 0;  // the opponent who wrote them
    bool operator==(const UnSeenMessagesServiceModel&) const = default;
};
BOOST_DESCRIBE_STRUCT(UnSeenMessagesServiceModel, (), (count, userId))

struct NotSeenReportCountServiceModel {
    std::int32_t bug = 0;
    std::int32_t content = 0;
    std::int32_t contactUs = 0;
    std::int32_t payment = 0;
    std::int32_t suggestions = 0;
    std::int64_t totalValue() const { return std::int64_t(bug) + content + contactUs + payment + suggestions; }
    bool operator==(const NotSeenReportCountServiceModel&) const = default;
};
BOOST_DESCRIBE_STRUCT(NotSeenReportCountServiceModel, (), (bug, content, contactUs, payment, suggestions))

class GameDataServiceOutput {
public:
    // Never null in a snapshot made from a reply.
    std::shared_ptr<AccountDetailsServiceModel> accountDetails = std::make_shared<AccountDetailsServiceModel>();
    std::vector<GroupGames::CategoryModel> allowedCategoriesToSubmitQuestions;
    // Absent when the account has no reward day.
    std::optional<std::vector<DailyRewardServiceModel>> dailyRewards;
    std::vector<UnSeenMessagesServiceModel> unseenMessages;
    std::vector<Games::GameServiceOutput> games;
    DateTime levelsModifiedDate{};
    NotSeenReportCountServiceModel notSeenReportCount;
    SettingsServiceModel settings;

    // A new snapshot, or null when the reply lacks the account details, the
    // settings or the report counts (the caller keeps the snapshot it has). A
    // list the server left out is taken as empty.
    static std::shared_ptr<GameDataServiceOutput> FromApi(const WebApi::Models::Startup::GameDataApiOutput& reply);
    // The same, taking the reply's matches instead of copying them (a null answer leaves
    // the reply as it was).
    static std::shared_ptr<GameDataServiceOutput> FromApi(WebApi::Models::Startup::GameDataApiOutput&& reply);
};

}  // namespace Palquin::Services::Models::Startup
