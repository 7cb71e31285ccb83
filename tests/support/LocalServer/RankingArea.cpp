// The leaderboards of the local world: players by score, by level and by confirmed
// questions, groups by score and by wins. The world's own players and groups are ranked
// among a crowd of made-up ones, so the top lists run over several pages of 50 (players
// 180 rows: pages 1 to 4, the last one short; groups 120 rows: pages 1 to 3, page 4 "not
// found"). A nearby list is the ten rows around the caller or the caller's group.
// Its replies are the server's own wire structs, below.
#include "support/LocalServer/WorldArea.h"

#include "Core/Json/JsonModel.h"

#include <boost/describe.hpp>

namespace Palquin::Testing::LocalServer {

namespace {

// ---- the wire of "Leaderboards/..."

// A row of the rankings by level and by score.
struct UsersByLevelApiOutput {
    // One row type serves two rankings, since both figures, level and score, are in it; just the
    // order and the rank differ.
    std::string avatar;
    std::string displayName;
    std::int32_t donate = 0;
    std::int32_t level = 0;
    std::int32_t rank = 0;
    std::int32_t score = 0;
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(UsersByLevelApiOutput, (), (avatar, displayName, donate, level, rank, score, userId))

struct UserByQuestionApiOutput {
    std::string avatar;
    std::string displayName;
    std::int32_t donate = 0;
    std::int32_t confirmedQuestionCount = 0;
    std::int32_t level = 0;
    std::int32_t rank = 0;
    std::int32_t score = 0;
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(UserByQuestionApiOutput, (),
                      (avatar, displayName, donate, confirmedQuestionCount, level, rank, score, userId))

struct GroupsByScoreApiOutput {
    // Groups are ranked directly in their wire rows, with no neutral type in between as players
    // have. The rank stays 0 until the list is sorted.
    std::int32_t badge = 0;
    std::int32_t memberCount = 0;
    std::int32_t rank = 0;
    std::string title;
    std::int32_t totalScore = 0;
    std::int64_t id = 0;
    std::int32_t wins = 0;
};
BOOST_DESCRIBE_STRUCT(GroupsByScoreApiOutput, (), (badge, memberCount, rank, title, totalScore, id, wins))

constexpr int kPageRows = 50;
// The crowd fills the list up to this number. With 5 players in the world 175 strangers are added;
// with 180 or more, none.
constexpr int kPlayerRows = 180;
constexpr int kGroupRows = 120;

enum class ByWhat { Score, Level, Question };

// A player in neutral form, ranked first and turned into a wire row afterwards. It is filled by
// position, so a change in the order of these members must be followed wherever one is built with
// braces.
struct Ranked {
    std::int64_t id;
    std::string name;
    std::string avatar;
    std::int32_t level, score, questions, donate;
};

// The crowd: made-up players with falling figures, so the order is easy to read.
Ranked Stranger(int i) {
    // At i = 0 level, score and questions are 90, 9000 and 400; at i = 10 they are 85, 8500 and
    // 380; at i = 179, the highest i in use, they are 1, 50 and 42. More rows than that would soon
    // push the score to zero and below. Two neighbours share a level because i / 2 drops the
    // remainder.
    return {700000 + i, "بازیکن " + std::to_string(i + 1), "1001", 90 - i / 2, 9000 - 50 * i, 400 - 2 * i, 0};
}

// The one place that ties a ranking to its figure; a new ByWhat value falls through to questions
// unless it gets a branch here.
std::int32_t FigureOf(const Ranked& r, ByWhat by) {
    return by == ByWhat::Score ? r.score : by == ByWhat::Level ? r.level : r.questions;
}

// Builds either player row from the same source. The two row types need no common base, just the
// same member names.
template <class Row>
Row AsRow(const Ranked& r, std::int32_t rank) {
    Row row;
    row.avatar = r.avatar;
    row.displayName = r.name;
    row.donate = r.donate;
    row.level = r.level;
    row.rank = rank;
    row.score = r.score;
    row.userId = r.id;
    // The test depends on Row, so for a row without this member the assignment is dropped at
    // compile time instead of failing to build.
    if constexpr (requires { row.confirmedQuestionCount; }) row.confirmedQuestionCount = r.questions;
    return row;
}

// Rows [from, to) of a ranked list.
template <class Row, class List>
std::vector<Row> Slice(const List& list, std::size_t from, std::size_t to) {
    std::vector<Row> rows;
    // The end is cut to the list's size, so a short last page needs no care from the caller. The
    // rank is the place in the whole list, not in the slice: the first row of page 2 has i = 50
    // and rank 51.
    for (std::size_t i = from; i < std::min(to, list.size()); ++i)
        rows.push_back(AsRow<Row>(list[i], static_cast<std::int32_t>(i + 1)));
    return rows;
}

// Registers its routes once, in the constructor, and keeps no ranking: both lists are built again
// from the world's state on each request, so a score changed by a match shows in the next reply.
class RankingArea final : public Area<RankingArea> {
public:
    // Register uses the world reference of the base, which is set before this body runs.
    explicit RankingArea(WorldCore& world) : Area(world) { Register(); }

private:
    void Register() {
        // Everyone ranked by one figure: the world's players among the crowd.
        auto rankedPlayers = [this](ByWhat by) {
            std::vector<Ranked> all;
            // The world's own players go in first. The sort below is stable, so on equal figures
            // they stay ahead of the crowd. Their question count is made up as three times the
            // level: level 12 gives 36.
            for (const auto& p : world.state.players)
                all.push_back(
                    {p.id, p.displayName, p.avatar, p.level, p.score, static_cast<std::int32_t>(p.level * 3), 0});
            for (int i = 0; static_cast<int>(all.size()) < kPlayerRows; ++i) all.push_back(Stranger(i));
            std::stable_sort(all.begin(), all.end(),
                             [by](const Ranked& a, const Ranked& b) { return FigureOf(a, by) > FigureOf(b, by); });
            return all;
        };
        struct UserList {
            const char* top;
            const char* nearby;
            ByWhat by;
        };
        const UserList lists[] = {
            {"Leaderboards/GetTopUsersOrderedByScore", "Leaderboards/GetNearbyUsersOrderedByScore", ByWhat::Score},
            {"Leaderboards/GetTopUsersOrderedByLevel", "Leaderboards/GetNearbyUsersOrderedByLevel", ByWhat::Level},
            {"Leaderboards/GetTopUsersOrderedByConfirmedQuestionCount",
             "Leaderboards/GetNearbyUsersOrderedByConfirmedQuestionCount", ByWhat::Question},
        };
        // The handlers outlive this function, so they capture the list entry and the ranking
        // lambda by value; the route names are string literals and stay valid.
        for (const auto& list : lists) {
            const bool byQuestion = list.by == ByWhat::Question;
            world.Api("GET", list.top, Access::SignedIn, [rankedPlayers, list, byQuestion](Call& call) {
                const auto page = call.QueryInt("Page").value_or(1);
                const auto all = rankedPlayers(list.by);
                // Page 4 starts at row 150 and gives the last 30 of 180 rows. For page 0 or less
                // the cast wraps to a huge number, but the check below refuses such a page before
                // the value is used.
                const auto from = static_cast<std::size_t>((page - 1) * kPageRows);
                if (page < 1 || page > 4 || from >= all.size()) return Refused(ApiResultCode::NotFound, "", 404);
                if (byQuestion) return Ok(Slice<UserByQuestionApiOutput>(all, from, from + kPageRows));
                return Ok(Slice<UsersByLevelApiOutput>(all, from, from + kPageRows));
            });
            world.Api("GET", list.nearby, Access::SignedIn, [rankedPlayers, list, byQuestion](Call& call) {
                const auto all = rankedPlayers(list.by);
                // The caller's place counted from zero. If the id isn't found it ends at the
                // list's size, which gives the last five rows below.
                std::size_t mine = 0;
                while (mine < all.size() && all[mine].id != call.player->id) ++mine;
                // Five rows ahead of the caller, then the caller and four behind. Place 7 gives
                // places 2 to 11, so ranks 3 to 12; place 3 starts at 0 and gives ranks 1 to 10.
                // Near the end of the list fewer than ten rows come back.
                const std::size_t from = mine > 5 ? mine - 5 : 0;
                if (byQuestion) return Ok(Slice<UserByQuestionApiOutput>(all, from, from + 10));
                return Ok(Slice<UsersByLevelApiOutput>(all, from, from + 10));
            });
        }

        auto rankedGroups = [this](bool byWins) {
            std::vector<GroupsByScoreApiOutput> all;
            for (const auto& g : world.state.groups) {
                GroupsByScoreApiOutput row;
                row.badge = g.badge;
                row.id = g.id;
                row.title = g.title;
                row.memberCount = static_cast<std::int32_t>(g.members.size());
                // A member whose player isn't found adds nothing to the total score, but still
                // counts in memberCount and so in wins.
                for (const auto& m : g.members)
                    if (const auto* p = world.FindPlayer(m.userId)) row.totalScore += p->score;
                row.wins = row.memberCount * 2;
                all.push_back(std::move(row));
            }
            // Crowd groups fall evenly in both figures: i = 0 has 60000 points and 300 wins, i =
            // 119 has 12400 points and 62 wins. Badges repeat after 12 groups and member counts
            // run from 1 to 30.
            for (int i = 0; static_cast<int>(all.size()) < kGroupRows; ++i) {
                GroupsByScoreApiOutput row;
                row.badge = i % 12;
                row.id = 800000 + i;
                row.title = "گروه " + std::to_string(i + 1);
                row.memberCount = 1 + i % 30;
                row.totalScore = 60000 - 400 * i;
                row.wins = 300 - 2 * i;
                all.push_back(std::move(row));
            }
            std::stable_sort(all.begin(), all.end(), [byWins](const auto& a, const auto& b) {
                return byWins ? a.wins > b.wins : a.totalScore > b.totalScore;
            });
            // Ranks can be given just after the sort, and groups with equal figures still get
            // different ones.
            for (std::size_t i = 0; i < all.size(); ++i) all[i].rank = static_cast<std::int32_t>(i + 1);
            return all;
        };
        struct GroupList {
            const char* top;
            const char* nearby;
            bool byWins;
        };
        const GroupList groupLists[] = {
            {"Leaderboards/GetTopGroupsOrderedByScore", "Leaderboards/GetNearbyGroupsOrderedByScore", false},
            {"Leaderboards/GetTopGroupsOrderedByWin", "Leaderboards/GetNearbyGroupsOrderedByWin", true},
        };
        for (const auto& list : groupLists) {
            world.Api("GET", list.top, Access::SignedIn, [rankedGroups, list](Call& call) {
                const auto page = call.QueryInt("Page").value_or(1);
                const auto all = rankedGroups(list.byWins);
                // With 120 groups page 3 starts at row 100 and has 20 rows, while page 4 would
                // start at 150 and is refused. That check also keeps the iterators below inside
                // the list.
                const auto from = static_cast<std::size_t>((page - 1) * kPageRows);
                if (page < 1 || page > 4 || from >= all.size()) return Refused(ApiResultCode::NotFound, "", 404);
                return Ok(std::vector<GroupsByScoreApiOutput>(
                    all.begin() + static_cast<std::ptrdiff_t>(from),
                    all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), from + kPageRows))));
            });
            world.Api("GET", list.nearby, Access::SignedIn, [this, rankedGroups, list](Call& call) {
                // Looked up before the ranking is built: a player without a group has no place to
                // show and gets "not found".
                const auto* mine = world.GroupOf(call.player->id);
                if (!mine) return Refused(ApiResultCode::NotFound, "", 404);
                const auto all = rankedGroups(list.byWins);
                std::size_t at = 0;
                while (at < all.size() && all[at].id != mine->id) ++at;
                // The same window as for players: up to five groups ahead, then the caller's own
                // and four behind, cut at both ends of the list.
                const std::size_t from = at > 5 ? at - 5 : 0;
                return Ok(std::vector<GroupsByScoreApiOutput>(
                    all.begin() + static_cast<std::ptrdiff_t>(from),
                    all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), from + 10))));
            });
        }
    }
};

}  // namespace

std::unique_ptr<WorldArea> MakeRankingArea(WorldCore& world) {
    return std::make_unique<RankingArea>(world);
}

}  // namespace Palquin::Testing::LocalServer
