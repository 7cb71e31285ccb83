#include "Presentation/HomePage/Groups/Games/Status/GroupGameStatusRules.h"

#include <algorithm>

namespace Palquin::Presentation::HomePage::Groups::Games::Status {

namespace {

bool Takes(const GroupGameServiceOutput& game, std::int64_t playerId) {
    return std::any_of(game.groupGameUsers.begin(), game.groupGameUsers.end(),
                       [playerId](const auto& u) { return u.id == playerId; });
}

bool Mine(const std::optional<UserRoundModel>& turn, std::int64_t playerId) {
    return turn && turn->userId == playerId;
}

}  // namespace

const GroupGameRoundServiceModel* OpenRound(const std::vector<GroupGameRoundServiceModel>& rounds, std::int64_t playerId) {
    for (const auto& round : rounds)
        if (Mine(round.teammateRound, playerId) && !round.teammateRound->finished) return &round;
    return nullptr;
}

std::vector<GroupGameStatusItemModel> CreateDataModelList(const GroupGameServiceOutput& game, std::int64_t playerId,
                                                          GroupGameStatusViewMode viewMode, std::int32_t gameEntryCoins) {
    const bool takesPart = Takes(game, playerId);
    const auto* open = takesPart ? OpenRound(game.groupGameRounds, playerId) : nullptr;
    const auto ownTurns = std::count_if(game.groupGameRounds.begin(), game.groupGameRounds.end(),
                                        [playerId](const auto& r) { return Mine(r.teammateRound, playerId); });
    std::vector<GroupGameStatusItemModel> rows;
    for (const auto& c : game.categories) {
        GroupGameStatusItemModel row;
        row.category = Domain::Enums::Category{c.id, c.title, c.uniqueName};
        row.gameEntryCoins = gameEntryCoins;
        for (const auto& round : game.groupGameRounds)
            if (round.category && round.category->id == c.id) row.rounds.push_back(round);
        if (viewMode == GroupGameStatusViewMode::History || !takesPart) {
            row.playState = GroupGameStatusPlayState::Disable;
        } else if (open) {
            const bool here = open->category && open->category->id == c.id;
            row.playState = here ? GroupGameStatusPlayState::Resume : GroupGameStatusPlayState::Disable;
        } else {
            row.playState = ownTurns > 1 ? GroupGameStatusPlayState::Disable : GroupGameStatusPlayState::Start;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<GroupGameUserInfoViewParams> SideParams(const GroupGameServiceOutput& game,
                                                      const std::optional<UserRoundModel>& turn, std::int32_t maximum,
                                                      std::int64_t playerId, GroupGameStatusViewMode viewMode) {
    if (!turn) return std::nullopt;
    GroupGameUserInfoViewParams params;
    params.userId = turn->userId;
    for (const auto& u : game.groupGameUsers)
        if (u.id == turn->userId) {
            params.displayName = u.displayName;
            params.avatarPartIds = u.avatarPartIds;
            break;
        }
    const bool shown = viewMode == GroupGameStatusViewMode::History ? turn->finished
                                                                     : turn->userId == playerId || turn->finished;
    if (shown) {
        params.startCount = turn->answeredCount;
        params.halfStars = std::min(turn->starCount, maximum);
        params.fullStars = std::max(0, turn->starCount - maximum);
    }
    return params;
}

std::vector<GroupGameStatusSubroundModel> SubRounds(const GroupGameServiceOutput& game,
                                                    const std::vector<GroupGameRoundServiceModel>& rounds,
                                                    std::int64_t playerId, GroupGameStatusViewMode viewMode) {
    std::vector<GroupGameStatusSubroundModel> out;
    std::int32_t teammateBest = 0;
    std::int32_t competitorBest = 0;
    for (const auto& round : rounds) {
        GroupGameStatusSubroundModel model{round.id,
                                           SideParams(game, round.teammateRound, teammateBest, playerId, viewMode),
                                           SideParams(game, round.competitorRound, competitorBest, playerId, viewMode)};
        auto same = std::find_if(out.begin(), out.end(), [&](const auto& s) { return s.id == round.id; });
        if (same != out.end()) {
            *same = std::move(model);
        } else {
            out.push_back(std::move(model));
        }
        if (round.teammateRound && round.teammateRound->finished)
            teammateBest = std::max(teammateBest, round.teammateRound->starCount);
        if (round.competitorRound && round.competitorRound->finished)
            competitorBest = std::max(competitorBest, round.competitorRound->starCount);
    }
    return out;
}

StarsPress CheckStarsPress(const GroupGameServiceOutput& game, std::int64_t roundId, std::int64_t userId,
                           std::int64_t playerId, GroupGameStatusViewMode viewMode) {
    const auto round = std::find_if(game.groupGameRounds.begin(), game.groupGameRounds.end(),
                                    [roundId](const auto& r) { return r.id == roundId; });
    if (round == game.groupGameRounds.end()) return StarsPress::NotAvailable;
    const auto& turn = Mine(round->teammateRound, userId) ? round->teammateRound : round->competitorRound;
    if (!Mine(turn, userId)) return StarsPress::NotAvailable;
    if (!turn->finished) return StarsPress::Unfinished;
    const bool both = round->teammateRound && round->teammateRound->finished && round->competitorRound &&
                      round->competitorRound->finished;
    if (viewMode == GroupGameStatusViewMode::History || userId == playerId || both) return StarsPress::Open;
    return StarsPress::BothSidesFirst;
}

std::int32_t CalculateReward(const GroupGameServiceOutput& game, std::int64_t playerId, const StarRewards& rewards) {
    std::int32_t stars = 0;
    for (const auto& round : game.groupGameRounds)
        if (Mine(round.teammateRound, playerId) && round.teammateRound->finished) stars += round.teammateRound->starCount;
    const auto ours = game.currentGroup.totalPoints;
    const auto theirs = game.opponentGroup.totalPoints;
    const std::int32_t perStar = ours > theirs ? rewards.winning : ours == theirs ? rewards.tying : rewards.losing;
    return stars * perStar;
}

}  // namespace Palquin::Presentation::HomePage::Groups::Games::Status
