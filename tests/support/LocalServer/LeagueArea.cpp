// The leagues of the local world. Every player league ranks the world's players by one
// figure (score, or the best record game for the record leagues), scaled by the
// period; the group leagues rank the groups by their members' scores. The world is
// small, so everything fits on page 1. Past periods have the figure divided by the
// page: the ranked and real-time leagues keep all three (the caller sat out the
// oldest, page 4), the record leagues two without the caller; a page beyond them is
// "not found", which the app shows as an empty page. Its replies are the server's own
// wire structs, below.
#include "support/LocalServer/WorldArea.h"

#include "Core/Json/JsonModel.h"

#include <boost/describe.hpp>

namespace Palquin::Testing::LocalServer {

namespace {

// ---- the wire of "Leagues/..."

struct LeagueUserApiOutput {
    std::string avatar;
    std::string displayName;
    std::int32_t leagueScore = 0;
    std::int32_t level = 0;
    std::int32_t rank = 0;
    std::int32_t score = 0;
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(LeagueUserApiOutput, (), (avatar, displayName, leagueScore, level, rank, score, userId))

struct LeagueApiOutput {
    DateTime endDate{};
    std::vector<LeagueUserApiOutput> topUsers;
    std::optional<LeagueUserApiOutput> user;
};
BOOST_DESCRIBE_STRUCT(LeagueApiOutput, (), (endDate, topUsers, user))

struct LeagueGroupModel {
    std::int32_t badge = 0;
    std::int64_t id = 0;
    std::string title;
    std::int32_t score = 0;
    std::int32_t win = 0;
    std::int32_t rank = 0;
};
BOOST_DESCRIBE_STRUCT(LeagueGroupModel, (), (badge, id, title, score, win, rank))

struct GroupLeagueApiOutput {
    std::optional<LeagueGroupModel> group;
    std::vector<LeagueGroupModel> topGroups;
};
BOOST_DESCRIBE_STRUCT(GroupLeagueApiOutput, (), (group, topGroups))

struct LeagueRow {
    const char* path;
    std::int32_t days;     // the period; it ends this many days after its start
    std::int32_t divisor;  // league score = the figure / divisor
    bool byRecord;         // ranked by the best record game instead of the score
};

// clang-format off
const LeagueRow kUserLeagues[] = {
//   path                                           days  divisor  record
    {"Leagues/GetDailyTopUsers",                    1,    10,      false},
    {"Leagues/GetWeeklyTopUsers",                   7,    3,       false},
    {"Leagues/GetMonthlyTopUsers",                  30,   1,       false},
    {"Leagues/GetRecordGameDailyTopUsers",          1,    1,       true},
    {"Leagues/GetRecordGameWeeklyTopUsers",         7,    1,       true},
    {"Leagues/GetRecordGameMonthlyTopUsers",        30,   1,       true},
    {"Leagues/GetRealtimeMiniGameDailyTopUsers",    1,    20,      false},
    {"Leagues/GetRealtimeMiniGameWeeklyTopUsers",   7,    5,       false},
    {"Leagues/GetRealtimeMiniGameMonthlyTopUsers",  30,   2,       false},
    {"Leagues/GetRealtimeMiniGameSeasonalTopUsers", 90,   1,       false},
};
const char* const kGroupLeagues[] = {
    "Leagues/GetSeasonalTopGroups", "Leagues/GetMonthlyTopGroups", "Leagues/GetWeeklyTopGroups",
};
// clang-format on

class LeagueArea final : public Area<LeagueArea> {
public:
    // The routes are the league tables above: one member serves every player league, one
    // every group league.
    explicit LeagueArea(WorldCore& world) : Area(world) {
        for (const auto& league : kUserLeagues)
            world.Api("GET", league.path, Access::SignedIn,
                      [this, &league](Call& call) { return UserLeague(call, league); });
        for (const char* path : kGroupLeagues) Serve("GET", path, Access::SignedIn, &LeagueArea::GroupLeague);
    }

private:
    LoopbackReply UserLeague(Call& call, const LeagueRow& league) {
        const auto page = call.QueryInt("Page").value_or(1);
        const bool kept = league.byRecord ? page >= 1 && page <= 3 : page >= 1 && page <= 4;
        if (!kept) return Refused(ApiResultCode::NotFound, "", 404);
        const bool satOut = league.byRecord ? page > 1 : page == 4;
        std::vector<const PlayerState*> ranked;
        for (const auto& p : world.state.players)
            if (!satOut || p.id != call.player->id) ranked.push_back(&p);
        auto figure = [&](const PlayerState* p) {
            return (league.byRecord ? p->recordBest : p->score) / league.divisor / static_cast<std::int32_t>(page);
        };
        std::stable_sort(ranked.begin(), ranked.end(), [&](auto a, auto b) { return figure(a) > figure(b); });
        LeagueApiOutput out;
        out.endDate = (world.Now() + std::chrono::hours(24 * league.days)).date();
        for (const auto* p : ranked) {
            LeagueUserApiOutput row{p->avatar, p->displayName, figure(p), p->level,
                                                       static_cast<std::int32_t>(out.topUsers.size() + 1),
                                                       p->score, p->id};
            if (p->id == call.player->id) out.user = row;
            out.topUsers.push_back(std::move(row));
        }
        return Ok(out);
    }

    LoopbackReply GroupLeague(Call& call) {
        if (call.QueryInt("Page").value_or(1) != 1) return Refused(ApiResultCode::NotFound, "", 404);
        std::vector<LeagueGroupModel> rows;
        for (const auto& g : world.state.groups) {
            LeagueGroupModel row{g.badge, g.id, g.title, 0, 0, 0};
            for (const auto& m : g.members)
                if (const auto* p = world.FindPlayer(m.userId)) row.score += p->score;
            rows.push_back(std::move(row));
        }
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
        GroupLeagueApiOutput out;
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i].rank = static_cast<std::int32_t>(i + 1);
        if (const auto* mine = world.GroupOf(call.player->id))
            for (const auto& row : rows)
                if (row.id == mine->id) out.group = row;
        out.topGroups = std::move(rows);
        return Ok(out);
    }
};

}  // namespace

std::unique_ptr<WorldArea> MakeLeagueArea(WorldCore& world) { return std::make_unique<LeagueArea>(world); }

}  // namespace Palquin::Testing::LocalServer
