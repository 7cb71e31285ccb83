#pragma once

// The round board's rules, apart from drawing: which play button each category
// row offers, which stars each side of a round shows, whether a press on a
// member's stars may open that turn, and the player's coins of a finished match.
//
//   auto rows = CreateDataModelList(game, me, GroupGameStatusViewMode::CurrentGame, 20);
//   auto reward = CalculateReward(game, me, {30, 15, 10});
//
// Pure functions of their arguments; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Domain/Enums/Category.h"
#include "Presentation/WebSocket/HubPages.h"
#include "Services/Models/GroupGames/GroupGameModels.h"

namespace Palquin::Presentation::HomePage::Groups::Games::Status {

using Services::Models::GroupGames::GroupGameRoundServiceModel;
using Services::Models::GroupGames::GroupGameServiceOutput;
using Services::Models::GroupGames::Users::UserRoundModel;
using WebSocket::GroupGameStatusViewMode;

enum class GroupGameStatusPlayState : std::int32_t { Start = 0, Resume = 1, Disable = 2 };

struct GroupGameStatusItemModel {
    Domain::Enums::Category category;
    GroupGameStatusPlayState playState = GroupGameStatusPlayState::Disable;
    std::vector<GroupGameRoundServiceModel> rounds;  // the match's rounds of this category, in match order
    std::int32_t gameEntryCoins = 0;
    bool operator==(const GroupGameStatusItemModel&) const = default;
};

struct GroupGameUserInfoViewParams {
    std::int64_t userId = 0;
    std::optional<std::string> displayName;
    std::optional<std::string> avatarPartIds;
    std::int32_t halfStars = 0;
    std::int32_t fullStars = 0;
    std::int32_t startCount = 0;  // star slots shown: the questions answered in the turn
    bool operator==(const GroupGameUserInfoViewParams&) const = default;
};

// One played turn pair of a row.
struct GroupGameStatusSubroundModel {
    std::int64_t id = 0;
    std::optional<GroupGameUserInfoViewParams> teammateParams;
    std::optional<GroupGameUserInfoViewParams> competitorParams;
    bool operator==(const GroupGameStatusSubroundModel&) const = default;
};

// One row per category of the match, in the match's order.
std::vector<GroupGameStatusItemModel> CreateDataModelList(const GroupGameServiceOutput& game, std::int64_t playerId,
                                                          GroupGameStatusViewMode viewMode, std::int32_t gameEntryCoins);

// A side of a round: none without a turn. `maximum` is the side's best finished turn
// before this round in the row.
std::optional<GroupGameUserInfoViewParams> SideParams(const GroupGameServiceOutput& game,
                                                      const std::optional<UserRoundModel>& turn, std::int32_t maximum,
                                                      std::int64_t playerId, GroupGameStatusViewMode viewMode);

// The sub-rounds of a row's rounds, with each side's running best carried from round to round.
std::vector<GroupGameStatusSubroundModel> SubRounds(const GroupGameServiceOutput& game,
                                                    const std::vector<GroupGameRoundServiceModel>& rounds,
                                                    std::int64_t playerId, GroupGameStatusViewMode viewMode);

// What a press on a member's stars leads to.
enum class StarsPress {
    Open,            // load the turn and show it
    Unfinished,      // "نمی‌شه رقابت ناتمام رو ببینی"
    BothSidesFirst,  // "برای دیدن نتیجه این نوبت باید هر دو طرف سوالات خود را پاسخ دهند"
    NotAvailable,    // the round or the member's turn in it is not in the match
};
StarsPress CheckStarsPress(const GroupGameServiceOutput& game, std::int64_t roundId, std::int64_t userId,
                           std::int64_t playerId, GroupGameStatusViewMode viewMode);

// The coins per star of a won, tied and lost match, as the group's state carries them.
struct StarRewards {
    std::int32_t winning = 0;
    std::int32_t tying = 0;
    std::int32_t losing = 0;
};
// The player's stars over his finished turns, times the per-star reward of the result.
std::int32_t CalculateReward(const GroupGameServiceOutput& game, std::int64_t playerId, const StarRewards& rewards);

// The first round whose teammate turn is the player's and unfinished.
const GroupGameRoundServiceModel* OpenRound(const std::vector<GroupGameRoundServiceModel>& rounds, std::int64_t playerId);

}  // namespace Palquin::Presentation::HomePage::Groups::Games::Status
