// Who knows whom in the local world: friend lists (with who is online), removing a
// friend, who may ask a player for a friendly match, the friendly-match requests
// waiting for an answer and the answers (an accepted request becomes a match the
// asking bot plays; a little later another bot asks), the user search with its
// filters, the players who registered with a player's invite code and their rewards,
// and redeeming someone's code once. Its replies are written from the wire's own
// field names, not from the app's models.
#include "support/LocalServer/WorldArea.h"

#include "Core/Json/JsonModel.h"
#include "support/LocalServer/MatchRules.h"

#include <algorithm>
#include <boost/describe.hpp>
#include <cctype>

namespace Palquin::Testing::LocalServer {

namespace Wire {
namespace {  // this area's own shapes, internal to this file so no other area's can meet them

// The group shown beside a friend or a requester; RowOf fills it from the group that lists the
// player as a member.
struct Group {
    std::int32_t badge = 0;
    std::string title;
};
// Boost.Describe knows just the members named here, so a field added to the struct must join this
// list too. The empty pair of parentheses is the list of base classes.
BOOST_DESCRIBE_STRUCT(Group, (), (badge, title))

struct UserRow {
    std::string avatar;
    std::string displayName;
    // Stays empty when no group lists the player.
    std::optional<Group> group;
    std::int64_t id = 0;
    // Comes from the world's onlinePlayers table, not from who is connected at the moment.
    bool isUserOnline = false;
    std::int32_t level = 0;
    std::int32_t score = 0;
};
BOOST_DESCRIBE_STRUCT(UserRow, (), (avatar, displayName, group, id, isUserOnline, level, score))

struct SearchHit {
    // A lighter row than UserRow: a search hit carries neither the group nor the online state.
    std::string avatar;
    std::string displayName;
    std::int64_t id = 0;
    std::int32_t level = 0;
    std::int32_t score = 0;
};
BOOST_DESCRIBE_STRUCT(SearchHit, (), (avatar, displayName, id, level, score))

struct InvitedUser {
    std::string avatar;
    bool claimed = false;
    std::int32_t coinsReward = 0;
    std::string displayName;
    std::int32_t level = 0;
    // For a seeded row this is counted back from the world's clock; for a redeemed code it is the
    // moment of redeeming.
    DateTime registerDate{};
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(InvitedUser, (), (avatar, claimed, coinsReward, displayName, level, registerDate, userId))

struct UserId {
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(UserId, (), (userId))

struct FriendlyState {
    // SetFriendlyState takes 0 to 2. With 2 a bot is passed over when AskLater looks for the next
    // one to ask.
    std::int32_t friendlyGameRequestStatus = 0;
};
BOOST_DESCRIBE_STRUCT(FriendlyState, (), (friendlyGameRequestStatus))

struct Code {
    std::string code;
};
BOOST_DESCRIBE_STRUCT(Code, (), (code))

}  // namespace
}  // namespace Wire

namespace {

bool Contains(const std::vector<std::int64_t>& ids, std::int64_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The handlers work on world.state directly and set call.changed just on the paths that altered
// something, so a refusal leaves it untouched. Pushes caused by a call are handed to call.after,
// while a bot's later request uses the After of its own scheduled task.
class FriendArea final : public Area<FriendArea> {
public:
    explicit FriendArea(WorldCore& world) : Area(world) {
        // Static storage keeps the table alive after the constructor returns.
        static constexpr Route kRoutes[] = {
            {"GET", "Users/GetFriends", Access::SignedIn, &FriendArea::GetFriends},
            {"POST", "Users/RemoveFriend", Access::SignedIn, &FriendArea::RemoveFriend},
            {"POST", "Settings/SetFriendlyGameRequestStatus", Access::SignedIn, &FriendArea::SetFriendlyState},
            {"GET", "Users/GetGameRequesters", Access::SignedIn, &FriendArea::GetGameRequesters},
            {"POST", "TurnBasedGames/AcceptFriendlyGame", Access::SignedIn, &FriendArea::AcceptFriendlyGame},
            {"POST", "TurnBasedGames/RejectFriendlyGame", Access::SignedIn, &FriendArea::RejectFriendlyGame},
            {"GET", "Users/Search", Access::SignedIn, &FriendArea::Search},
            {"GET", "Users/GetInvitedUsers", Access::SignedIn, &FriendArea::GetInvitedUsers},
            {"POST", "Rewards/ClaimInvitationReward", Access::SignedIn, &FriendArea::ClaimInvitationReward},
            {"POST", "Accounts/RedeemInviterCode", Access::SignedIn, &FriendArea::RedeemInviterCode},
        };
        Serve(kRoutes);
    }

    // The players must already be in world.state, because the friend lists and the refusers'
    // setting are written onto them. A friendship row works in one direction: it puts friendId on
    // playerId's list, so a mutual friendship takes two rows. Rows that repeat a friend or name an
    // unknown player are skipped.
    void Seed(DateTime) override {
        const auto& t = world.tables;
        for (const auto& row : t.friendships)
            if (auto* p = world.FindPlayer(row.playerId); p && world.FindPlayer(row.friendId) && !Contains(p->friends, row.friendId))
                p->friends.push_back(row.friendId);
        // This replaces the list of requests, whereas the invitations below are appended to
        // theirs.
        world.state.friendlyRequests = t.friendlyRequests;
        // The table stores an age instead of a date, so a row with daysAgo 3 gets a register date
        // 72 hours before world.Now().
        for (const auto& row : t.invitations)
            world.state.invitations.push_back({row.inviterId, row.userId, row.displayName, row.avatar, row.level,
                                               world.Now() - std::chrono::hours(24 * row.daysAgo), row.claimed,
                                               row.coins});
        for (auto& p : world.state.players)
            if (Contains(t.friendlyRefusers, p.id)) p.friendlyGameRequest = 2;
    }

private:
    Wire::UserRow RowOf(const PlayerState& p) {
        // The values are matched to UserRow's fields by position, so reordering that struct means
        // reordering this list.
        Wire::UserRow row{p.avatar, p.displayName, std::nullopt, p.id, Contains(world.tables.onlinePlayers, p.id),
                          p.level, p.score};
        // The group is found by walking the member lists, since nothing on the player is read for
        // it. The loops run to the end, so the last group listing the player would win if there
        // were several.
        for (const auto& g : world.state.groups)
            for (const auto& m : g.members)
                if (m.userId == p.id) row.group = Wire::Group{g.badge, g.title};
        return row;
    }

    LoopbackReply GetFriends(Call& call) {
        std::vector<Wire::UserRow> rows;
        // Ids that no longer lead to a player are left out of the reply but stay on the list.
        for (auto id : call.player->friends)
            if (const auto* p = world.FindPlayer(id)) rows.push_back(RowOf(*p));
        return Ok(rows);
    }

    LoopbackReply RemoveFriend(Call& call) {
        auto body = call.Body<Wire::UserId>();
        if (!body) return BadRequest("بدنه نامعتبر");
        // A reference to the player's own list, so the erase below changes the world and not a
        // copy. The other player's list is left as it is.
        auto& friends = call.player->friends;
        if (!Contains(friends, body->userId)) return Refused(ApiResultCode::NotFound, "این کاربر در لیست دوستانت نیست");
        std::erase(friends, body->userId);
        call.changed = true;
        return Ok();
    }

    LoopbackReply SetFriendlyState(Call& call) {
        auto body = call.Body<Wire::FriendlyState>();
        // The range is checked before anything is stored, so a bad value leaves the old setting in
        // place.
        if (!body || body->friendlyGameRequestStatus < 0 || body->friendlyGameRequestStatus > 2)
            return BadRequest("وضعیت نامعتبر");
        call.player->friendlyGameRequest = body->friendlyGameRequestStatus;
        call.changed = true;
        return Ok();
    }

    LoopbackReply GetGameRequesters(Call& call) {
        std::vector<Wire::UserRow> rows;
        // Requests are kept in one list for the whole world, hence the filter on the receiver.
        // Rows come in the order the requests were made.
        for (const auto& r : world.state.friendlyRequests)
            if (r.toId == call.player->id)
                if (const auto* p = world.FindPlayer(r.fromId)) rows.push_back(RowOf(*p));
        return Ok(rows);
    }

    // Takes the caller's request from `from` off the list; false when there was none.
    bool TakeRequest(std::int64_t to, std::int64_t from) {
        // The size before and after tells whether a request matched. Repeated requests between the
        // same two players go together and count as one answer.
        const auto before = world.state.friendlyRequests.size();
        std::erase_if(world.state.friendlyRequests, [&](const auto& r) { return r.toId == to && r.fromId == from; });
        return world.state.friendlyRequests.size() != before;
    }

    LoopbackReply AcceptFriendlyGame(Call& call) {
        auto body = call.Body<Wire::UserId>();
        if (!body) return BadRequest("بدنه نامعتبر");
        const auto* asker = world.FindPlayer(body->userId);
        // The asker is looked up first, and the short circuit matters: when that player is
        // unknown, TakeRequest does not run and the list stays as it was. Taking the request is
        // also the proof that one existed, so a second accept is refused.
        if (!asker || !TakeRequest(call.player->id, body->userId))
            return Refused(ApiResultCode::NotFound, "درخواستی پیدا نشد");
        const std::int64_t id = world.state.nextGameId++;
        // The first entry of the turn duration table is used; without entries a turn lasts 1440
        // minutes, which is 24 hours.
        const std::int32_t minutes = world.tables.turnDurations.empty() ? 1440 : world.tables.turnDurations.front().minutes;
        // The player who accepted plays first; the asking bot answers after each turn.
        world.state.matches.push_back({NewMatch(id, AsMatchPlayer(*call.player), AsMatchPlayer(*asker),
                                                Domain::Enums::GameType::FriendlyMatch, minutes, world.Now(),
                                                world.tables),
                                       minutes, {}});
        world.Push(call.after, HubName::Game, "GameUpdated", {id}, Audience::Player(call.player->id));
        // The asker is passed on so that the next request comes from a different bot.
        AskLater(call.player->id, body->userId);
        call.changed = true;
        return Ok();
    }

    LoopbackReply RejectFriendlyGame(Call& call) {
        auto body = call.Body<Wire::UserId>();
        if (!body) return BadRequest("بدنه نامعتبر");
        if (!TakeRequest(call.player->id, body->userId)) return Refused(ApiResultCode::NotFound, "درخواستی پیدا نشد");
        // The asker's app hears who turned it down.
        world.Push(call.after, HubName::Game, "RejectFriendlyMatch", {call.player->id}, Audience::Player(body->userId));
        AskLater(call.player->id, body->userId);
        call.changed = true;
        return Ok();
    }

    // A little after an answer, another bot who is not waiting already asks the player.
    void AskLater(std::int64_t playerId, std::int64_t answered) {
        // The task runs after the call is over, so it captures ids by value and looks at the world
        // as it is then. It takes the first bot in player order that may ask: if bot 1 was just
        // answered and bot 2 already waits, bot 3 asks. It returns true only when a request was
        // added.
        world.Schedule(world.options.botDelay, [this, playerId, answered](auto, After& after) {
            for (const auto& p : world.state.players) {
                if (!p.isBot || p.id == answered || p.friendlyGameRequest == 2) continue;
                const bool waiting = std::any_of(world.state.friendlyRequests.begin(), world.state.friendlyRequests.end(),
                                                 [&](const auto& r) { return r.fromId == p.id && r.toId == playerId; });
                if (waiting) continue;
                world.state.friendlyRequests.push_back({p.id, playerId});
                // The push names the avatar "avatarPartIds", unlike the "avatar" of the rows
                // GetGameRequesters returns.
                boost::json::object request{{"avatarPartIds", p.avatar}, {"displayName", p.displayName},
                                            {"id", p.id}, {"level", p.level}, {"score", p.score}};
                world.Push(after, HubName::Game, "RequestFriendlyMatch", {request}, Audience::Player(playerId));
                return true;
            }
            return false;
        });
    }

    // A name's part (ignoring ASCII case), an id, and level and score ranges; absent filters match all.
    LoopbackReply Search(Call& call) {
        const auto name = call.Query("displayName");
        const auto id = call.QueryInt("userId");
        const auto minLevel = call.QueryInt("minLevel"), maxLevel = call.QueryInt("maxLevel");
        const auto minScore = call.QueryInt("minScore"), maxScore = call.QueryInt("maxScore");
        auto lower = [](std::string s) {
            // The cast to unsigned char is needed because std::tolower is undefined for negative
            // values, which the bytes of a Persian name would be where char is signed.
            for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return s;
        };
        std::vector<Wire::SearchHit> hits;
        for (const auto& p : world.state.players) {
            // An empty name counts as no filter at all.
            if (name && !name->empty() && lower(p.displayName).find(lower(*name)) == std::string::npos) continue;
            if (id && p.id != *id) continue;
            // Both ends are included: with minLevel 5 and maxLevel 10, players of level 5 and of
            // level 10 both match.
            if ((minLevel && p.level < *minLevel) || (maxLevel && p.level > *maxLevel)) continue;
            if ((minScore && p.score < *minScore) || (maxScore && p.score > *maxScore)) continue;
            hits.push_back({p.avatar, p.displayName, p.id, p.level, p.score});
            // The reply ends at 20 hits, taken in player order without any ranking.
            if (hits.size() == 20) break;
        }
        return Ok(hits);
    }

    LoopbackReply GetInvitedUsers(Call& call) {
        std::vector<Wire::InvitedUser> rows;
        for (const auto& i : world.state.invitations)
            if (i.inviterId == call.player->id)
                rows.push_back({i.avatar, i.claimed, i.coins, i.displayName, i.level, i.registerDate, i.userId});
        return Ok(rows);
    }

    LoopbackReply ClaimInvitationReward(Call& call) {
        auto body = call.Body<Wire::UserId>();
        if (!body) return BadRequest("بدنه نامعتبر");
        for (auto& i : world.state.invitations) {
            // An invitation is identified by inviter and invited user together, so a player can
            // claim just the rewards of their own invitations.
            if (i.inviterId != call.player->id || i.userId != body->userId) continue;
            if (i.claimed) return Refused(ApiResultCode::RewardAlreadyClaimed, "جایزه قبلا دریافت شده");
            // Marking the row is what makes a repeated claim end in RewardAlreadyClaimed instead
            // of a second payment.
            i.claimed = true;
            call.player->coins += i.coins;
            call.changed = true;
            return Ok();
        }
        return Refused(ApiResultCode::NotFound, "دعوتی پیدا نشد");
    }

    // A player's code is the prefix and their id; one code per player, never their own.
    LoopbackReply RedeemInviterCode(Call& call) {
        auto body = call.Body<Wire::Code>();
        if (!body) return BadRequest("بدنه نامعتبر");
        const auto& prefix = world.tables.inviteCodePrefix;
        std::int64_t inviterId = 0;
        // The code must begin with the prefix and go on with at least one digit and nothing else.
        // If the prefix were "P-", then "P-42" would give id 42, while "P-" and "P-4x" would be
        // refused as not found.
        const bool shaped = body->code.rfind(prefix, 0) == 0 && body->code.size() > prefix.size() &&
                            std::all_of(body->code.begin() + static_cast<std::ptrdiff_t>(prefix.size()), body->code.end(),
                                        [](unsigned char c) { return std::isdigit(c); });
        if (shaped) inviterId = std::stoll(body->code.substr(prefix.size()));
        auto* inviter = shaped ? world.FindPlayer(inviterId) : nullptr;
        if (!inviter) return Refused(ApiResultCode::NotFound, "کد دعوت پیدا نشد");
        if (inviter->id == call.player->id || Contains(world.state.redeemedInviterCode, call.player->id))
            return Refused(ApiResultCode::PermissionNotAllowed, "این کد قابل استفاده نیست");
        // The caller is recorded here, not the code, so one redemption rules out every later one,
        // whoever's code it is.
        world.state.redeemedInviterCode.push_back(call.player->id);
        // The caller is paid at once. The inviter gets a row with claimed set to false and is paid
        // when ClaimInvitationReward is called for it.
        call.player->coins += world.tables.settings.inviteCoinsReward;
        world.state.invitations.push_back({inviter->id, call.player->id, call.player->displayName, call.player->avatar,
                                           call.player->level, world.Now(), false, world.tables.settings.inviteCoinsReward});
        call.changed = true;
        return Ok();
    }
};

}  // namespace

// The class is private to this file, so other code obtains the area through this function and sees
// it as a WorldArea.
std::unique_ptr<WorldArea> MakeFriendArea(WorldCore& world) { return std::make_unique<FriendArea>(world); }

}  // namespace Palquin::Testing::LocalServer
