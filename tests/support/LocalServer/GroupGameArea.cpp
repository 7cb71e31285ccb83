// Group matches of the local world: the lobby of the player's group (who is ready, a
// search started by a leader or co-leader, stopped again), the bot group found a few
// bot delays later, the rounds (a member's turn of five questions in a category of
// the match, paired with the turn of the bot opponent at the same position, who
// answers it step by step on the world's timeline), the bot teammates' own turns, the
// end of the match once every turn is played or its time ran out, the coins per star,
// and the finished matches. Search started and stopped and the match found are chat
// events pushed on the group hub; a finished turn or match is "GroupGameUpdated".
// Its replies are written from the wire's own field names, not from the app's models.
#include "support/LocalServer/WorldArea.h"

#include "Core/Json/JsonModel.h"

#include <algorithm>
#include <boost/describe.hpp>
#include <boost/json/serialize.hpp>

namespace Palquin::Testing::LocalServer {

namespace GroupMatchWire {

// CategoryOf fills this by position, so the order of the fields matters: swapping the two strings
// would still compile and send each under the other's key.
struct Category {
    std::int32_t id = 0;
    std::string title;
    std::string uniqueName;
};
// The member names listed here are the keys on the wire. Renaming a field changes the protocol,
// and a field left out of the list is not described to the JSON code.
BOOST_DESCRIBE_STRUCT(Category, (), (id, title, uniqueName))

struct Turn {
    // The number of steps answered so far, taken from the size of the stored answers, so it grows
    // while the turn is still open. TurnOf fills these fields by position, and swapping the two
    // counts would go unnoticed by the compiler.
    std::int32_t answeredCount = 0;
    bool finished = false;
    std::int32_t starCount = 0;
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(Turn, (), (answeredCount, finished, starCount, userId))

// The server names the two turns with a capital initial.
struct Round {
    // Empty when the stored category id matches no row of the category table, such as the 0 that
    // Seed uses when there are no categories.
    std::optional<Category> category;
    std::int64_t id = 0;
    std::int32_t index = 0;
    std::optional<Turn> FirstUserTurn;
    // Empty when the member had no opponent at the same position; see OpenRound.
    std::optional<Turn> SecondUserTurn;
};
BOOST_DESCRIBE_STRUCT(Round, (), (category, id, index, FirstUserTurn, SecondUserTurn))

struct User {
    std::string avatar;
    std::string displayName;
    std::int64_t id = 0;
    std::int32_t level = 0;
};
BOOST_DESCRIBE_STRUCT(User, (), (avatar, displayName, id, level))

struct ActiveUser : User {
    // Not a duration: GetGroupState sets it to the number of turns the participant has finished.
    std::int32_t playedTime = 0;
};
// User has to be named as a base here, otherwise the inherited avatar, name, id and level would
// not be part of the description.
BOOST_DESCRIBE_STRUCT(ActiveUser, (User), (playedTime))

struct Member : User {
    // Derived, not stored: true as long as the member's id is missing from the lobby's notReady
    // list.
    bool readyForGroupGame = false;
    // The numeric value of the GroupRole enum.
    std::int32_t role = 0;
    std::int32_t score = 0;
};
BOOST_DESCRIBE_STRUCT(Member, (User), (readyForGroupGame, role, score))

struct Sides {
    // Shared head of the running match, the full match and the history entry. The first side is
    // the player's group, the second the bot group, whoever asks.
    std::int32_t firstGroupBadge = 0;
    std::int64_t firstGroupId = 0;
    // Stars of finished turns; those of a turn still in play are not in it yet.
    std::int32_t firstGroupPoints = 0;
    std::string firstGroupTitle;
    std::int32_t secondGroupBadge = 0;
    std::int64_t secondGroupId = 0;
    std::int32_t secondGroupPoints = 0;
    std::string secondGroupTitle;
};
BOOST_DESCRIBE_STRUCT(Sides, (),
                      (firstGroupBadge, firstGroupId, firstGroupPoints, firstGroupTitle, secondGroupBadge,
                       secondGroupId, secondGroupPoints, secondGroupTitle))

struct Game : Sides {
    std::vector<Category> categories;
    // Empty while the match runs and set once by Finish; GetTurnDetails uses the same field of the
    // stored match to tell the two cases apart.
    std::optional<DateTime> endDate;
    std::int64_t id = 0;
    std::vector<Round> rounds;
    DateTime startDate{};
    // Both sides in one list: the group's participants first, then the opponents, each in match
    // order. ActiveDetails keeps them in two lists instead.
    std::vector<User> users;
};
BOOST_DESCRIBE_STRUCT(Game, (Sides), (categories, endDate, id, rounds, startDate, users))

struct History : Sides {
    // Required here, unlike in Game, so HistoryOf falls back to the start date when a match has no
    // end.
    DateTime endDate{};
    std::int64_t id = 0;
};
BOOST_DESCRIBE_STRUCT(History, (Sides), (endDate, id))

struct ActiveDetails : Sides {
    std::vector<ActiveUser> opponents;
    DateTime startDate{};
    std::vector<ActiveUser> users;
};
BOOST_DESCRIBE_STRUCT(ActiveDetails, (Sides), (opponents, startDate, users))

struct State {
    // Present only while the lobby holds a running match.
    std::optional<ActiveDetails> activeGameDetails;
    std::int32_t coinRewardForLosing = 0;
    std::int32_t coinRewardForTying = 0;
    std::int32_t coinRewardForWinning = 0;
    std::int32_t gameDurationHours = 0;
    // The match that was added last to the finished ones; empty for a group that has none.
    std::optional<History> lastFinishedGame;
    std::vector<std::int32_t> participantNumbers;
    std::int32_t startGameCoins = 0;
    // The numeric value of GroupGameState, copied from the lobby.
    std::int32_t state = 0;
    // The caller's own readiness; the other members' is in their entry of `users`.
    bool userReadyState = false;
    std::vector<Member> users;
};
BOOST_DESCRIBE_STRUCT(State, (),
                      (activeGameDetails, coinRewardForLosing, coinRewardForTying, coinRewardForWinning,
                       gameDurationHours, lastFinishedGame, participantNumbers, startGameCoins, state, userReadyState,
                       users))

struct Step {
    // GetStep fills this struct by position, and the four choices have the same type, so
    // reordering them would silently relabel the answers. The right choice is deliberately no part
    // of it.
    std::int32_t triviaQuestionId = 0;
    std::int32_t index = 0;
    std::string choiceA;
    std::string choiceB;
    std::string choiceC;
    std::string choiceD;
    std::int64_t gameId = 0;
    std::string question;
    // The seconds allowed for the question, from its table row.
    std::int32_t time = 0;
};
BOOST_DESCRIBE_STRUCT(Step, (), (triviaQuestionId, index, choiceA, choiceB, choiceC, choiceD, gameId, question, time))

struct TurnQuestion {
    std::string choiceA;
    std::string choiceB;
    std::string choiceC;
    std::string choiceD;
    std::int32_t correctAnswer = 0;
    // Empty when the step was closed without a choice, which the turn stores as -1.
    std::optional<std::int32_t> userAnswer;
    std::int32_t id = 0;
    std::int32_t index = 0;
    std::string question;
};
BOOST_DESCRIBE_STRUCT(TurnQuestion, (), (choiceA, choiceB, choiceC, choiceD, correctAnswer, userAnswer, id, index, question))

struct AnswerReply {
    // Empty after a wrong answer that used up an "answer again" help: the step stays open, so the
    // right choice must not be told yet.
    std::optional<std::int32_t> correctAnswer;
};
BOOST_DESCRIBE_STRUCT(AnswerReply, (), (correctAnswer))

// The server spells this key so.
struct CorrectAnswerReply {
    std::int32_t correnctAnswer = 0;
};
BOOST_DESCRIBE_STRUCT(CorrectAnswerReply, (), (correnctAnswer))

struct ReadyInput {
    bool isReady = false;
};
BOOST_DESCRIBE_STRUCT(ReadyInput, (), (isReady))

struct SearchInput {
    // Who shall play. Duplicates are dropped, and the order decides which opponent each one is
    // paired with.
    std::vector<std::int64_t> userIds;
};
BOOST_DESCRIBE_STRUCT(SearchInput, (), (userIds))

struct StartInput {
    std::int32_t categoryId = 0;
};
BOOST_DESCRIBE_STRUCT(StartInput, (), (categoryId))

struct AnswerInput {
    std::int64_t gameId = 0;
    // The step within the turn, from 0. It has to equal the number of answers already stored,
    // otherwise the answer is refused.
    std::int32_t index = 0;
    std::int32_t userAnswer = 0;
};
BOOST_DESCRIBE_STRUCT(AnswerInput, (), (gameId, index, userAnswer))

}  // namespace GroupMatchWire

namespace {

using Domain::Enums::GroupEventType;
using Domain::Enums::GroupGameState;
using Domain::Enums::GroupRole;

// The lobby stores its state as a plain integer, so the enum values are converted once here and
// compared as integers below.
constexpr std::int32_t kIdle = static_cast<std::int32_t>(GroupGameState::Idle);
constexpr std::int32_t kSearching = static_cast<std::int32_t>(GroupGameState::Searching);
constexpr std::int32_t kHasGame = static_cast<std::int32_t>(GroupGameState::HasGame);

bool Has(const std::vector<std::int64_t>& ids, std::int64_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

class GroupGameArea final : public Area<GroupGameArea> {
public:
    explicit GroupGameArea(WorldCore& world) : Area(world) {
        // The handlers read call.player without checking it for null, so each of these routes asks
        // for a signed-in caller. A route added with a weaker access would need its own check.
        static constexpr Route kRoutes[] = {
            {"GET", "GroupGames/GetGroupState", Access::SignedIn, &GroupGameArea::GetGroupState},
            {"POST", "GroupGames/SetReadyState", Access::SignedIn, &GroupGameArea::SetReadyState},
            {"POST", "GroupGames/StartSearching", Access::SignedIn, &GroupGameArea::StartSearching},
            {"POST", "GroupGames/StopSearching", Access::SignedIn, &GroupGameArea::StopSearching},
            {"GET", "GroupGames/GetCurrentGame", Access::SignedIn, &GroupGameArea::GetCurrentGame},
            {"GET", "GroupGames/GetGameHistories", Access::SignedIn, &GroupGameArea::GetGameHistories},
            {"GET", "GroupGames/GetGameHistory", Access::SignedIn, &GroupGameArea::GetGameHistory},
            {"POST", "GroupGames/StartGame", Access::SignedIn, &GroupGameArea::StartGame},
            {"GET", "GroupGames/GetStep", Access::SignedIn, &GroupGameArea::GetStep},
            {"POST", "GroupGames/Answer", Access::SignedIn, &GroupGameArea::Answer},
            {"GET", "GroupGames/GetCorrectAnswer", Access::SignedIn, &GroupGameArea::GetCorrectAnswer},
            {"GET", "GroupGames/GetTurnDetails", Access::SignedIn, &GroupGameArea::GetTurnDetails},
            {"POST", "GroupGames/UseExtraTime", Access::SignedIn, &GroupGameArea::UseExtraTime},
            {"POST", "GroupGames/UseTwoWrongChoicesHint", Access::SignedIn, &GroupGameArea::UseTwoWrongChoices},
            {"POST", "GroupGames/AllowAnsweringMultipleTime", Access::SignedIn, &GroupGameArea::AllowAnswerAgain},
        };
        Serve(kRoutes);
        // A clock set past a match's end ends it at once.
        world.OnClockSet([this](auto, After& after) {
            bool changed = false;
            // Expire stands left of the `||` on purpose: the other way round, the first expired
            // match would short-circuit the rest and leave them running.
            for (auto& lobby : this->world.state.groupMatches) changed = Expire(lobby, after) || changed;
            return changed;
        });
    }

    // The player's group has one match behind it: won a day ago, 9 stars against 6.
    void Seed(DateTime) override {
        const auto& row = world.tables.groupMatch;
        const auto* group = world.GroupOf(world.MainPlayerId());
        // Two members of each side are indexed directly below, so a smaller group or bot group
        // gets no past match.
        if (!row.seedFinishedMatch || !group || row.members.size() < 2 || group->members.size() < 2) return;
        GroupMatchState lobby;
        lobby.groupId = group->id;
        GroupMatchGameState past;
        // Ids come from the same counters as live matches and rounds, so a later match cannot
        // collide with the seeded one when it is looked up by id.
        past.id = world.state.nextGroupMatchId++;
        past.startDate = world.Now() - std::chrono::hours(50);
        past.endDate = world.Now() - std::chrono::hours(24);
        past.users = {group->members[0].userId, group->members[1].userId};
        past.opponents = {row.members[0].id, row.members[1].id};
        past.categories = Categories();
        // One row per round: the group's stars, then the bots'. The columns add up to 3+2+3+1 = 9
        // and 2+1+2+1 = 6.
        const std::int32_t stars[][2] = {{3, 2}, {2, 1}, {3, 2}, {1, 1}};
        for (int i = 0; i < 4; ++i) {
            GroupRoundState round;
            round.id = world.state.nextGroupRoundId++;
            round.index = i;
            // Categories are dealt in turn, and the empty check avoids a modulo by zero. With
            // three categories, rounds 0 to 3 get the first, second, third and again the first.
            round.categoryId = past.categories.empty() ? 0 : past.categories[static_cast<std::size_t>(i) % past.categories.size()];
            // The two members alternate: rounds 0 and 2 belong to the first and rounds 1 and 3 to
            // the second, which gives each two turns. The opponents follow the same pattern.
            round.first = PlayedTurn(past.users[static_cast<std::size_t>(i) % 2], round.categoryId, i, stars[i][0]);
            round.second = PlayedTurn(past.opponents[static_cast<std::size_t>(i) % 2], round.categoryId, i, stars[i][1]);
            past.rounds.push_back(std::move(round));
        }
        // Stored as finished directly instead of going through Finish, so seeding pays no coins
        // and pushes nothing to the hub.
        lobby.finished.push_back(std::move(past));
        world.state.groupMatches.push_back(std::move(lobby));
    }

private:
    const GroupMatchRow& row() const { return world.tables.groupMatch; }

    // The first categories in table order, up to the number allowed per match. With a smaller
    // table the match just gets fewer, down to none.
    std::vector<std::int32_t> Categories() const {
        std::vector<std::int32_t> ids;
        for (const auto& c : world.tables.categories)
            if (static_cast<std::int32_t>(ids.size()) < row().categoriesPerMatch) ids.push_back(c.id);
        return ids;
    }

    // Picks a question by rotation, so it depends only on category, round and step: both sides of
    // a round get the same questions. With 5 rows, round 3 and step 4 give (3 + 4) % 5 = row 2.
    // Turns store no question ids, so GetTurnDetails calls this again to rebuild them; a changed
    // formula or table order would show old answers under other questions.
    const QuestionRow* QuestionOf(std::int32_t categoryId, std::int32_t roundIndex, std::int32_t step) const {
        std::vector<const QuestionRow*> rows;
        for (const auto& q : world.tables.questions)
            if (q.categoryId == categoryId) rows.push_back(&q);
        // A category without questions yields null, which also keeps the modulo below from
        // dividing by zero.
        if (rows.empty()) return nullptr;
        return rows[static_cast<std::size_t>(roundIndex + step) % rows.size()];
    }

    // A whole turn with `right` of its steps answered right.
    GroupTurnState PlayedTurn(std::int64_t userId, std::int32_t categoryId, std::int32_t roundIndex, std::int32_t right) {
        GroupTurnState turn;
        turn.userId = userId;
        for (std::int32_t step = 0; step < row().questionsPerTurn; ++step) {
            const auto* q = QuestionOf(categoryId, roundIndex, step);
            const int correct = q ? static_cast<int>(q->correct) : 0;
            // The first `right` steps get the right choice and the rest the next one, wrapping
            // round: a correct choice of 3 becomes 0. The bots' live answers are made the same
            // way.
            turn.answers.push_back(step < right ? correct : (correct + 1) % 4);
        }
        turn.starCount = right;
        turn.finished = true;
        return turn;
    }

    // A bot of either side, by id: a world player or a member of the bot group.
    std::optional<PlayerRow> Someone(std::int64_t id) {
        // World players are looked up first. The result is a copy cut down to the PlayerRow part,
        // so changing it does not change the world; code that pays coins has to use FindPlayer.
        if (const auto* p = world.FindPlayer(id)) return static_cast<const PlayerRow&>(*p);
        for (const auto& m : row().members)
            if (m.id == id) return m;
        return std::nullopt;
    }

    // Creates the lobby on first use, for callers that already know the group exists. Scheduled
    // steps use LobbyById instead, which creates nothing.
    GroupMatchState& LobbyOf(const GroupState& group) {
        for (auto& lobby : world.state.groupMatches)
            if (lobby.groupId == group.id) return lobby;
        world.state.groupMatches.push_back({});
        world.state.groupMatches.back().groupId = group.id;
        return world.state.groupMatches.back();
    }

    // Null when the group has no lobby; the scheduled steps then simply stop.
    GroupMatchState* LobbyById(std::int64_t groupId) {
        for (auto& lobby : world.state.groupMatches)
            if (lobby.groupId == groupId) return &lobby;
        return nullptr;
    }

    // Counts finished turns only, so when time runs out in the middle of a turn, the stars already
    // won in it do not count.
    static std::int32_t Points(const GroupMatchGameState& game, bool first) {
        std::int32_t points = 0;
        for (const auto& round : game.rounds) {
            const auto& turn = first ? round.first : round.second;
            if (turn && turn->finished) points += turn->starCount;
        }
        return points;
    }

    GroupMatchWire::Sides SidesOf(const GroupMatchState& lobby, const GroupMatchGameState& game) {
        GroupMatchWire::Sides sides;
        // Badge and title are read from the group at the time of the reply, not kept with the
        // match, so a renamed group shows its new title on old matches too.
        if (const auto* group = world.FindGroup(lobby.groupId)) {
            sides.firstGroupBadge = group->badge;
            sides.firstGroupTitle = group->title;
        }
        sides.firstGroupId = lobby.groupId;
        sides.firstGroupPoints = Points(game, true);
        sides.secondGroupBadge = row().badge;
        sides.secondGroupId = row().groupId;
        sides.secondGroupPoints = Points(game, false);
        sides.secondGroupTitle = row().title;
        return sides;
    }

    GroupMatchWire::User UserOf(std::int64_t id) {
        GroupMatchWire::User user;
        user.id = id;
        // An id found on neither side still gives an entry, with its id and blank details, so the
        // list keeps its length and order.
        if (auto p = Someone(id)) {
            user.avatar = p->avatar;
            user.displayName = p->displayName;
            user.level = p->level;
        }
        return user;
    }

    std::optional<GroupMatchWire::Category> CategoryOf(std::int32_t id) const {
        for (const auto& c : world.tables.categories)
            if (c.id == id) return GroupMatchWire::Category{c.id, c.title, c.uniqueName};
        return std::nullopt;
    }

    static std::optional<GroupMatchWire::Turn> TurnOf(const std::optional<GroupTurnState>& turn) {
        if (!turn) return std::nullopt;
        return GroupMatchWire::Turn{static_cast<std::int32_t>(turn->answers.size()), turn->finished, turn->starCount, turn->userId};
    }

    GroupMatchWire::Game GameOf(const GroupMatchState& lobby, const GroupMatchGameState& game) {
        GroupMatchWire::Game out;
        // Assigns just the inherited Sides part; the match's own fields follow.
        static_cast<GroupMatchWire::Sides&>(out) = SidesOf(lobby, game);
        // An id that is no longer in the category table is left out here, while a round in it
        // stays in the list with an empty category.
        for (auto id : game.categories)
            if (auto c = CategoryOf(id)) out.categories.push_back(*c);
        out.endDate = game.endDate;
        out.id = game.id;
        for (const auto& round : game.rounds)
            out.rounds.push_back({CategoryOf(round.categoryId), round.id, round.index, TurnOf(round.first), TurnOf(round.second)});
        out.startDate = game.startDate;
        // Own participants before opponents: the list carries no side marker, so the order is the
        // only hint within it.
        for (auto id : game.users) out.users.push_back(UserOf(id));
        for (auto id : game.opponents) out.users.push_back(UserOf(id));
        return out;
    }

    GroupMatchWire::History HistoryOf(const GroupMatchState& lobby, const GroupMatchGameState& game) {
        GroupMatchWire::History out;
        static_cast<GroupMatchWire::Sides&>(out) = SidesOf(lobby, game);
        out.endDate = game.endDate.value_or(game.startDate);
        out.id = game.id;
        return out;
    }

    // Looks at both sides of each round, so it works for members and opponents alike. Finished
    // turns decide the end of the match; opened ones, counted with finishedOnly false, limit how
    // many a member may still start.
    static std::int32_t TurnsOf(const GroupMatchGameState& game, std::int64_t userId, bool finishedOnly) {
        std::int32_t count = 0;
        for (const auto& round : game.rounds)
            for (const auto* turn : {&round.first, &round.second})
                if (*turn && (*turn)->userId == userId && (!finishedOnly || (*turn)->finished)) ++count;
        return count;
    }

    // ---- events on the group hub

    void PostEvent(GroupState& group, GroupEventType type, const PlayerState* who, After& after) {
        Wire::GroupEventApiOutput event;
        event.id = world.state.nextEventId++;
        event.createdDate = world.Now();
        event.eventType = type;
        // Stays an empty object when nobody in particular caused the event, as with a match being
        // found.
        boost::json::object payload;
        if (who) payload = {{"userId", who->id}, {"userDisplayName", who->displayName}};
        // The payload travels as a string holding JSON text inside the event, so a reader has to
        // parse it a second time.
        event.event = boost::json::serialize(payload);
        // Kept in the group's own event list as well as pushed, so the event does not exist only
        // as a hub message.
        group.events.push_back(event);
        world.Push(after, HubName::Group, "MessageReceived", {Core::Json::ToValue(event)}, Audience::Group(group.id));
    }

    void Updated(const GroupMatchState& lobby, After& after) {
        // Sent without arguments: it only says that something changed, and the new state has to be
        // fetched through the routes.
        world.Push(after, HubName::Group, "GroupGameUpdated", {}, Audience::Group(lobby.groupId));
    }

    // ---- the match's course

    // Ends the running match once its time is up. Caller holds the lock.
    bool Expire(GroupMatchState& lobby, After& after) {
        // Makes the call harmless on an idle or searching lobby, so callers need not look at the
        // state first.
        if (lobby.state != kHasGame || !lobby.game) return false;
        // The end itself already counts as over: with a duration of 24 hours, a match started at
        // 10:00 ends at 10:00 the next day, not a moment later.
        if (world.Now() < lobby.game->startDate + std::chrono::hours(row().gameDurationHours)) return false;
        Finish(lobby, after);
        return true;
    }

    // Every participant of both sides played all their turns.
    bool AllPlayed(const GroupMatchGameState& game) const {
        // With two turns per member, a two against two match needs eight finished turns, two from
        // each of the four. A participant who has not started yet keeps the match open.
        for (const auto* side : {&game.users, &game.opponents})
            for (auto id : *side)
                if (TurnsOf(game, id, true) < row().turnsPerMember) return false;
        return true;
    }

    void Finish(GroupMatchState& lobby, After& after) {
        // The match is taken out of the lobby before anything else, so lobby.game is empty after
        // this call and callers must test it again before using it. Precondition: lobby.game is
        // set.
        auto game = std::move(*lobby.game);
        lobby.game.reset();
        lobby.state = kIdle;
        // Has to be set before the match is stored: an end date is what opens all finished turns
        // in GetTurnDetails.
        game.endDate = world.Now();
        const std::int32_t ours = Points(game, true);
        const std::int32_t theirs = Points(game, false);
        // The result of the whole side sets the rate, and each member's own stars multiply it. At
        // 9 against 6 the winning rate applies, so a member who won 5 of the 9 gets 5 times that
        // rate.
        const std::int32_t perStar = ours > theirs    ? row().coinRewardForWinning
                                     : ours == theirs ? row().coinRewardForTying
                                                      : row().coinRewardForLosing;
        for (auto id : game.users) {
            auto* p = world.FindPlayer(id);
            // Coins go to real players only; bot teammates add to the points but are not paid.
            if (!p || p->isBot) continue;
            std::int32_t stars = 0;
            for (const auto& round : game.rounds)
                if (round.first && round.first->userId == id && round.first->finished) stars += round.first->starCount;
            p->coins += stars * perStar;
        }
        lobby.finished.push_back(std::move(game));
        // Pushed last, once the lobby is idle and the match is among the finished ones, so a
        // client that refetches sees the final state.
        Updated(lobby, after);
    }

    // A step answered in a turn; the turn ends after its last step, the match after its last turn.
    void Record(GroupMatchState& lobby, GroupTurnState& turn, std::int32_t choice, bool right, After& after) {
        // The size of this list is also the index of the next step, so exactly one entry is added
        // per step, whether answered, wrong or timed out.
        turn.answers.push_back(choice);
        if (right) ++turn.starCount;
        // Nothing is pushed between steps; the group hears of a turn only when it is complete.
        if (static_cast<std::int32_t>(turn.answers.size()) < row().questionsPerTurn) return;
        turn.finished = true;
        if (lobby.game && AllPlayed(*lobby.game)) {
            // Finish sends the update itself, so returning here keeps the group from getting it
            // twice for one answer.
            Finish(lobby, after);
            return;
        }
        Updated(lobby, after);
    }

    // The bot at `userId` answers the next step of its turn in round `roundId`, then the
    // one after, one bot delay apart.
    void ScheduleBotStep(std::int64_t groupId, std::int64_t gameId, std::int64_t roundId, std::int64_t userId) {
        // The step keeps ids, not pointers: by the time it runs the match may have ended or
        // another may have taken its place, so everything is looked up afresh.
        world.Schedule(world.options.botDelay, [this, groupId, gameId, roundId, userId](auto, After& after) {
            auto* lobby = LobbyById(groupId);
            // A different match id means that this step belongs to an earlier match, and it must
            // not touch the new one.
            if (!lobby || !lobby->game || lobby->game->id != gameId || Expire(*lobby, after)) return false;
            for (auto& round : lobby->game->rounds) {
                if (round.id != roundId) continue;
                // A bot teammate plays the first turn of a round and an opponent the second. The
                // next check catches a round in which the bot has neither.
                auto& turn = round.first && round.first->userId == userId ? round.first : round.second;
                if (!turn || turn->userId != userId || turn->finished) return false;
                // The next step follows from the stored answers, so no counter has to be carried
                // from one scheduled call to the next.
                const auto step = static_cast<std::int32_t>(turn->answers.size());
                const auto* q = QuestionOf(round.categoryId, round.index, step);
                const auto bot = Someone(userId);
                // A bot gets its first answers right and the later ones wrong: with
                // botRightAnswers of 3 and five questions, steps 0, 1 and 2 win a star and steps 3
                // and 4 do not.
                const bool right = bot && step < bot->botRightAnswers;
                const int correct = q ? static_cast<int>(q->correct) : 0;
                Record(*lobby, *turn, right ? correct : (correct + 1) % 4, right, after);
                // Record may have ended the match, so the lobby is asked first and `turn` is read
                // only if the same match is still running. Each step schedules the next, and the
                // chain stops with the turn.
                if (lobby->game && lobby->game->id == gameId && !turn->finished)
                    ScheduleBotStep(groupId, gameId, roundId, userId);
                return true;
            }
            return false;
        });
    }

    // A new round: `userId` of the player's group plays in `categoryId`, and the bot
    // opponent at the same position plays the same round on its own.
    GroupRoundState& OpenRound(GroupMatchState& lobby, std::int64_t userId, std::int32_t categoryId) {
        // Precondition: a match is running and `userId` is one of its users. StartGame and
        // ScheduleTeammate check the turn limit before they come here.
        auto& game = *lobby.game;
        GroupRoundState round;
        round.id = world.state.nextGroupRoundId++;
        // The position in the match, which also shifts the questions: a later round in the same
        // category starts one question further on for each round in between.
        round.index = static_cast<std::int32_t>(game.rounds.size());
        round.categoryId = categoryId;
        round.first = GroupTurnState{userId, {}, 0, false};
        // Sides are paired by position: the user at place 1 always meets the opponent at place 1.
        const auto at = std::find(game.users.begin(), game.users.end(), userId) - game.users.begin();
        // Without an opponent at that place the round has a first turn only, and no bot step is
        // scheduled.
        if (at < static_cast<std::ptrdiff_t>(game.opponents.size())) {
            const std::int64_t opponent = game.opponents[static_cast<std::size_t>(at)];
            round.second = GroupTurnState{opponent, {}, 0, false};
            ScheduleBotStep(lobby.groupId, game.id, round.id, opponent);
        }
        game.rounds.push_back(std::move(round));
        // The reference points into the list of rounds, so it should not be kept across the
        // opening of another round; ScheduleTeammate takes just the id from it.
        return game.rounds.back();
    }

    // A bot teammate plays its turns, the second after the first.
    void ScheduleTeammate(std::int64_t groupId, std::int64_t gameId, std::int64_t userId, std::int32_t delays) {
        // `delays` counts bot delays from now, which lets the caller space out several teammates.
        world.Schedule(world.options.botDelay * delays, [this, groupId, gameId, userId](auto, After& after) {
            auto* lobby = LobbyById(groupId);
            if (!lobby || !lobby->game || lobby->game->id != gameId || Expire(*lobby, after)) return false;
            auto& game = *lobby->game;
            // Counts opened turns, finished or not, so a bot never opens more rounds than its
            // share.
            const std::int32_t played = TurnsOf(game, userId, false);
            // The chain ends here once the bot has had its turns. The empty check also protects
            // the modulo below.
            if (played >= row().turnsPerMember || game.categories.empty()) return false;
            // Spreads the bots over the categories by id and moves on by one each turn: with three
            // categories, bot 7 takes index 7 % 3 = 1 first and 8 % 3 = 2 next.
            const auto categoryId = game.categories[static_cast<std::size_t>(played + userId) % game.categories.size()];
            const std::int64_t roundId = OpenRound(*lobby, userId, categoryId).id;
            ScheduleBotStep(groupId, gameId, roundId, userId);
            // One answer per delay fills a turn in questionsPerTurn delays, and two more leave a
            // gap before the next. With five questions the next round opens 7 delays after this
            // one, when the first turn is done.
            ScheduleTeammate(groupId, gameId, userId, row().questionsPerTurn + 2);
            return true;
        });
    }

    // ---- the caller's side

    struct Mine {
        // Either `refused` is set, or both pointers are. Handlers therefore test `refused` first
        // and then use the pointers unchecked.
        GroupState* group = nullptr;
        GroupMatchState* lobby = nullptr;
        std::optional<LoopbackReply> refused;
    };

    Mine LobbyOfCaller(Call& call) {
        Mine out;
        out.group = world.GroupOf(call.player->id);
        if (!out.group) {
            out.refused = Refused(ApiResultCode::YouAreNotInGroup, "عضو گروهی نیستی");
            return out;
        }
        out.lobby = &LobbyOf(*out.group);
        // A match whose time is up is closed before the route looks at it, so no handler can show
        // or extend an expired one. Only then is the call marked as a change, which lets read
        // routes stay reads otherwise.
        if (Expire(*out.lobby, call.after)) call.changed = true;
        return out;
    }

    GroupRole RoleOf(const GroupState& group, std::int64_t userId) const {
        for (const auto& m : group.members)
            if (m.userId == userId) return m.role;
        // Someone who is not in the list counts as a plain member, the role that may neither start
        // nor stop a search.
        return GroupRole::Member;
    }

    // The caller's unfinished turn of the running match `gameId`.
    GroupTurnState* OpenTurn(GroupMatchState& lobby, std::int64_t gameId, std::int64_t userId, GroupRoundState** roundOut) {
        if (!lobby.game || lobby.game->id != gameId) return nullptr;
        // Only first turns are searched, as the caller's group always plays that side. StartGame
        // refuses a new round while one is open, so there is at most one match.
        for (auto& round : lobby.game->rounds)
            if (round.first && round.first->userId == userId && !round.first->finished) {
                // May be null for callers that only want to know whether a turn is open.
                if (roundOut) *roundOut = &round;
                return &*round.first;
            }
        return nullptr;
    }

    // ---- routes

    LoopbackReply GetGroupState(Call& call) {
        auto mine = LobbyOfCaller(call);
        if (mine.refused) return *mine.refused;
        auto& lobby = *mine.lobby;
        GroupMatchWire::State out;
        out.coinRewardForLosing = row().coinRewardForLosing;
        out.coinRewardForTying = row().coinRewardForTying;
        out.coinRewardForWinning = row().coinRewardForWinning;
        out.gameDurationHours = row().gameDurationHours;
        out.participantNumbers = row().participantNumbers;
        out.startGameCoins = row().startGameCoins;
        out.state = lobby.state;
        // Readiness is stored as its opposite, a list of those who are not ready, so a new member
        // is ready without any entry.
        out.userReadyState = !Has(lobby.notReady, call.player->id);
        for (const auto& m : mine.group->members) {
            const auto* p = world.FindPlayer(m.userId);
            // A member without a player record is left out of the lobby list rather than shown
            // blank.
            if (!p) continue;
            GroupMatchWire::Member member;
            static_cast<GroupMatchWire::User&>(member) = UserOf(p->id);
            member.readyForGroupGame = !Has(lobby.notReady, p->id);
            member.role = static_cast<std::int32_t>(m.role);
            member.score = p->score;
            out.users.push_back(std::move(member));
        }
        if (lobby.game) {
            GroupMatchWire::ActiveDetails details;
            static_cast<GroupMatchWire::Sides&>(details) = SidesOf(lobby, *lobby.game);
            details.startDate = lobby.game->startDate;
            for (auto id : lobby.game->users) {
                GroupMatchWire::ActiveUser u;
                static_cast<GroupMatchWire::User&>(u) = UserOf(id);
                // The same count that decides the end of the match, so a value equal to
                // turnsPerMember means this participant is done.
                u.playedTime = TurnsOf(*lobby.game, id, true);
                details.users.push_back(std::move(u));
            }
            for (auto id : lobby.game->opponents) {
                GroupMatchWire::ActiveUser u;
                static_cast<GroupMatchWire::User&>(u) = UserOf(id);
                u.playedTime = TurnsOf(*lobby.game, id, true);
                details.opponents.push_back(std::move(u));
            }
            out.activeGameDetails = std::move(details);
        }
        if (!lobby.finished.empty()) out.lastFinishedGame = HistoryOf(lobby, lobby.finished.back());
        return Ok(out);
    }

    LoopbackReply SetReadyState(Call& call) {
        auto body = call.Body<GroupMatchWire::ReadyInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto mine = LobbyOfCaller(call);
        if (mine.refused) return *mine.refused;
        auto& notReady = mine.lobby->notReady;
        const std::int64_t me = call.player->id;
        // Removing first keeps the id in the list at most once, however often the same state is
        // sent.
        std::erase(notReady, me);
        if (!body->isReady) notReady.push_back(me);
        call.changed = true;
        return Ok();
    }

    LoopbackReply StartSearching(Call& call) {
        auto body = call.Body<GroupMatchWire::SearchInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto mine = LobbyOfCaller(call);
        if (mine.refused) return *mine.refused;
        auto& lobby = *mine.lobby;
        if (RoleOf(*mine.group, call.player->id) == GroupRole::Member)
            return Refused(ApiResultCode::PermissionNotAllowed, "دسترسی این کار رو نداری");
        // Refuses during a search and also while a match is running, so a group has at most one of
        // either.
        if (lobby.state != kIdle) return Refused(ApiResultCode::AlreadyExists, "جستجو قبلا شروع شده");
        // Duplicates are dropped before counting: the input 5, 5, 8 is a search for two
        // participants, not three.
        std::vector<std::int64_t> ids;
        for (auto id : body->userIds) {
            const bool member = std::any_of(mine.group->members.begin(), mine.group->members.end(),
                                            [id](const auto& m) { return m.userId == id; });
            if (!member) return Refused(ApiResultCode::UserNotFoundInGroup, "این کاربر عضو گروه نیست");
            if (!Has(ids, id)) ids.push_back(id);
        }
        const auto& allowed = row().participantNumbers;
        // The number must be one the table allows and must not exceed the bot group, because each
        // participant is paired with a bot of their own.
        if (std::find(allowed.begin(), allowed.end(), static_cast<std::int32_t>(ids.size())) == allowed.end() ||
            ids.size() > row().members.size())
            return BadRequest("تعداد شرکت کننده‌ها مجاز نیست");
        lobby.state = kSearching;
        PostEvent(*mine.group, GroupEventType::GroupGameSearching, call.player, call.after);
        call.changed = true;
        const std::int64_t groupId = lobby.groupId;
        // Read after PostEvent has raised the counter. If the search event took id 40, the mark is
        // 41; a stop takes 41 and a new start 42, so the new mark is 43 and the old scheduled step
        // no longer fits.
        const std::int64_t searchId = world.state.nextEventId;  // marks this search; a stop and a new start differ
        // The participants are captured by copy, since the request is long over when the step
        // runs.
        world.Schedule(world.options.botDelay * row().searchDelays, [this, groupId, ids, searchId](auto, After& after) {
            return Found(groupId, ids, searchId, after);
        });
        searches_[groupId] = searchId;
        return Ok();
    }

    // The bot group is found for the search `searchId`, unless it was stopped meanwhile.
    bool Found(std::int64_t groupId, const std::vector<std::int64_t>& ids, std::int64_t searchId, After& after) {
        auto* lobby = LobbyById(groupId);
        auto* group = world.FindGroup(groupId);
        // Checking the state alone would not do: after a stop and a new start the lobby is
        // searching again, and the step of the first search would find a match too early.
        if (!lobby || !group || lobby->state != kSearching || searches_[groupId] != searchId) return false;
        GroupMatchGameState game;
        game.id = world.state.nextGroupMatchId++;
        game.startDate = world.Now();
        game.users = ids;
        // Fills the opponents by position, which is the pairing that OpenRound relies on.
        for (std::size_t i = 0; i < ids.size() && i < row().members.size(); ++i) game.opponents.push_back(row().members[i].id);
        game.categories = Categories();
        lobby->game = std::move(game);
        // State and match are set together; Expire acts only when both are there.
        lobby->state = kHasGame;
        PostEvent(*group, GroupEventType::GroupGameStarted, nullptr, after);
        std::int32_t delays = row().teammateDelays;
        for (auto id : ids) {
            auto bot = Someone(id);
            // Human participants open their turns themselves through StartGame; only bots are put
            // on the timeline.
            if (!bot || !bot->isBot) continue;
            ScheduleTeammate(groupId, lobby->game->id, id, delays);
            // Each further bot teammate begins one delay later: with teammateDelays of 3, the
            // first starts after 3 delays and the second after 4.
            delays += 1;
        }
        return true;
    }

    LoopbackReply StopSearching(Call& call) {
        auto mine = LobbyOfCaller(call);
        if (mine.refused) return *mine.refused;
        if (RoleOf(*mine.group, call.player->id) == GroupRole::Member)
            return Refused(ApiResultCode::PermissionNotAllowed, "دسترسی این کار رو نداری");
        // Once the match is found there is nothing to stop, and a running match cannot be called
        // off this way.
        if (mine.lobby->state != kSearching) return Refused(ApiResultCode::NotFound, "جستجویی در کار نیست");
        mine.lobby->state = kIdle;
        // The step already scheduled is not cancelled; it still runs, and Found turns it away
        // because the state and the mark no longer fit.
        searches_.erase(mine.lobby->groupId);
        PostEvent(*mine.group, GroupEventType::GroupGameStopSearching, call.player, call.after);
        call.changed = true;
        return Ok();
    }

    LoopbackReply GetCurrentGame(Call& call) {
        auto mine = LobbyOfCaller(call);
        if (mine.refused) return *mine.refused;
        if (!mine.lobby->game) return Refused(ApiResultCode::NotFound, "رقابتی در جریان نیست");
        return Ok(GameOf(*mine.lobby, *mine.lobby->game));
    }

    LoopbackReply GetGameHistories(Call& call) {
        auto mine = LobbyOfCaller(call);
        if (mine.refused) return *mine.refused;
        std::vector<GroupMatchWire::History> out;
        // In the order the matches ended, the oldest first.
        for (const auto& game : mine.lobby->finished) out.push_back(HistoryOf(*mine.lobby, game));
        return Ok(out);
    }

    LoopbackReply GetGameHistory(Call& call) {
        auto mine = LobbyOfCaller(call);
        if (mine.refused) return *mine.refused;
        const auto id = call.QueryInt("gameId");
        for (const auto& game : mine.lobby->finished)
            if (id && game.id == *id) return Ok(GameOf(*mine.lobby, game));
        return Refused(ApiResultCode::NotFound, "رقابت پیدا نشد");
    }

    LoopbackReply StartGame(Call& call) {
        auto body = call.Body<GroupMatchWire::StartInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto mine = LobbyOfCaller(call);
        if (mine.refused) return *mine.refused;
        auto& lobby = *mine.lobby;
        if (!lobby.game) return Refused(ApiResultCode::NotFound, "رقابتی در جریان نیست");
        const std::int64_t me = call.player->id;
        if (!Has(lobby.game->users, me)) return Refused(ApiResultCode::PermissionNotAllowed, "در این رقابت نیستی");
        // One turn at a time, which keeps OpenTurn's answer unambiguous.
        if (OpenTurn(lobby, lobby.game->id, me, nullptr))
            return Refused(ApiResultCode::AlreadyExists, "نوبت قبلیت تموم نشده");
        // Opened turns count, but an unfinished one was refused just above, so at this point it is
        // the number of turns played.
        if (TurnsOf(*lobby.game, me, false) >= row().turnsPerMember)
            return Refused(ApiResultCode::Full, "تو همه نوبت‌های خودت رو انجام دادی");
        const auto& categories = lobby.game->categories;
        if (std::find(categories.begin(), categories.end(), body->categoryId) == categories.end())
            return BadRequest("موضوع در این رقابت نیست");
        // The payment comes after all other checks, so a refused start costs nothing. Debit
        // reports whether the coins were there.
        if (!WorldCore::Debit(*call.player, row().startGameCoins))
            return Refused(ApiResultCode::InsufficientCoins, "سکه کافی نداری");
        OpenRound(lobby, me, body->categoryId);
        call.changed = true;
        return Ok();
    }

    LoopbackReply GetStep(Call& call) {
        auto mine = LobbyOfCaller(call);
        if (mine.refused) return *mine.refused;
        const auto gameId = call.QueryInt("gameId");
        const auto index = call.QueryInt("index");
        GroupRoundState* round = nullptr;
        auto* turn = gameId && index ? OpenTurn(*mine.lobby, *gameId, call.player->id, &round) : nullptr;
        if (!turn) return Refused(ApiResultCode::NotFound, "نوبتی باز نیست");
        // Only the next unanswered step is shown, so a player can neither look ahead nor go back.
        // Asking twice gives the same question, because the index moves only in Record.
        if (*index != static_cast<std::int64_t>(turn->answers.size())) return BadRequest("این سوال نوبتش نیست");
        const auto* q = QuestionOf(round->categoryId, round->index, static_cast<std::int32_t>(*index));
        if (!q) return Refused(ApiResultCode::NotFound, "سوالی نیست");
        return Ok(GroupMatchWire::Step{q->id, static_cast<std::int32_t>(*index), q->choices[0], q->choices[1], q->choices[2],
                             q->choices[3], *gameId, q->question, q->seconds});
    }

    // The right choice of the caller's open step, or the refusal.
    std::optional<LoopbackReply> OpenStep(Call& call, std::int64_t gameId, std::int32_t index, GroupMatchState** lobbyOut,
                                          GroupTurnState** turnOut, const QuestionRow** questionOut) {
        // Shared by answering, timeouts and the paid helps, so they agree on which step is open.
        // On success the out parameters are set and nothing is returned; on a refusal they are
        // left untouched.
        auto mine = LobbyOfCaller(call);
        if (mine.refused) return mine.refused;
        GroupRoundState* round = nullptr;
        auto* turn = OpenTurn(*mine.lobby, gameId, call.player->id, &round);
        if (!turn) return Refused(ApiResultCode::NotFound, "نوبتی باز نیست");
        if (index != static_cast<std::int32_t>(turn->answers.size())) return BadRequest("این سوال نوبتش نیست");
        const auto* q = QuestionOf(round->categoryId, round->index, index);
        if (!q) return Refused(ApiResultCode::NotFound, "سوالی نیست");
        *lobbyOut = mine.lobby;
        *turnOut = turn;
        *questionOut = q;
        return std::nullopt;
    }

    LoopbackReply Answer(Call& call) {
        auto body = call.Body<GroupMatchWire::AnswerInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        GroupMatchState* lobby = nullptr;
        GroupTurnState* turn = nullptr;
        const QuestionRow* q = nullptr;
        // Nothing is changed before this check passes, so an answer to a step that is already
        // closed is not counted a second time.
        if (auto refused = OpenStep(call, body->gameId, body->index, &lobby, &turn, &q)) return *refused;
        const int correct = static_cast<int>(q->correct);
        const bool right = body->userAnswer == correct;
        // The help is tied to one match, player and step, so it cannot carry over to a later
        // question.
        const auto again = std::make_tuple(body->gameId, call.player->id, body->index);
        call.changed = true;
        // The wrong choice is not recorded: the help is used up, the step stays open, and a second
        // wrong answer takes the normal path. `!right` comes first so that a right answer does not
        // end up in this branch.
        if (!right && world.answerAgain.erase(again) > 0) return Ok(GroupMatchWire::AnswerReply{});
        // A right answer leaves the help unused, so it is dropped together with the step.
        world.answerAgain.erase(again);
        Record(*lobby, *turn, body->userAnswer, right, call.after);
        return Ok(GroupMatchWire::AnswerReply{correct});
    }

    // The step's time ran out: it counts as answered wrong.
    LoopbackReply GetCorrectAnswer(Call& call) {
        const auto gameId = call.QueryInt("gameId");
        const auto index = call.QueryInt("index");
        if (!gameId || !index) return BadRequest("پارامتر نامعتبر");
        GroupMatchState* lobby = nullptr;
        GroupTurnState* turn = nullptr;
        const QuestionRow* q = nullptr;
        if (auto refused = OpenStep(call, *gameId, static_cast<std::int32_t>(*index), &lobby, &turn, &q)) return *refused;
        // An "answer again" help bought for this step ends with it, as no second try follows a
        // timeout.
        world.answerAgain.erase(std::make_tuple(*gameId, call.player->id, static_cast<std::int32_t>(*index)));
        // -1 marks a step without a choice. It fills the step's place, so the turn can still reach
        // its end, but wins no star.
        Record(*lobby, *turn, -1, false, call.after);
        // Although requested with GET this closes a step, so a repeated request for the same index
        // is refused.
        call.changed = true;
        return Ok(GroupMatchWire::CorrectAnswerReply{static_cast<std::int32_t>(q->correct)});
    }

    // A member's finished turn, of the running match or a finished one; another member's
    // turn of the running match shows once both turns of its round are finished.
    LoopbackReply GetTurnDetails(Call& call) {
        auto mine = LobbyOfCaller(call);
        if (mine.refused) return *mine.refused;
        const auto roundId = call.QueryInt("roundId");
        const auto userId = call.QueryInt("userId");
        if (!roundId || !userId) return BadRequest("پارامتر نامعتبر");
        std::vector<GroupMatchGameState*> games;
        // The running match is searched along with the finished ones; round ids come from one
        // counter, so at most one of them has the round.
        if (mine.lobby->game) games.push_back(&*mine.lobby->game);
        for (auto& g : mine.lobby->finished) games.push_back(&g);
        for (auto* game : games) {
            for (const auto& round : game->rounds) {
                if (round.id != *roundId) continue;
                // Takes the first turn if it is the asked user's and the second otherwise; the
                // next check refuses a user who played neither.
                const auto& turn = round.first && round.first->userId == *userId ? round.first : round.second;
                if (!turn || turn->userId != *userId || !turn->finished)
                    return Refused(ApiResultCode::NotFound, "نوبت پیدا نشد");
                const bool both = round.first && round.first->finished && round.second && round.second->finished;
                // No end date means the match is running. A finished turn would give away the
                // questions to an opponent who is still playing the same round, so others wait
                // until both are done. One's own turn can be seen at once.
                if (!game->endDate && *userId != call.player->id && !both)
                    return Refused(ApiResultCode::PermissionNotAllowed, "هنوز نمی‌شه دید");
                std::vector<GroupMatchWire::TurnQuestion> out;
                for (std::size_t step = 0; step < turn->answers.size(); ++step) {
                    // Rebuilds the question from round and step by the same rotation used during
                    // play, as the turn holds only the choices made.
                    const auto* q = QuestionOf(round.categoryId, round.index, static_cast<std::int32_t>(step));
                    if (!q) continue;
                    GroupMatchWire::TurnQuestion item{q->choices[0], q->choices[1], q->choices[2], q->choices[3],
                                            static_cast<std::int32_t>(q->correct), std::nullopt, q->id,
                                            static_cast<std::int32_t>(step), q->question};
                    // The stored -1 of a timeout is left out rather than sent as a choice.
                    if (turn->answers[step] >= 0) item.userAnswer = turn->answers[step];
                    out.push_back(std::move(item));
                }
                return Ok(out);
            }
        }
        return Refused(ApiResultCode::NotFound, "نوبت پیدا نشد");
    }

    LoopbackReply RunHelp(Call& call, LocalServer::Help help) {
        return PaidHelp(world, call, help,
                        [this](Call& c, const Wire::StepInput& step,
                               MultipleChoice& correct) -> std::optional<LoopbackReply> {
                            GroupMatchState* lobby = nullptr;
                            GroupTurnState* turn = nullptr;
                            const QuestionRow* q = nullptr;
                            // A help is accepted only for the step that is open right now, under
                            // the same checks as an answer.
                            if (auto refused = OpenStep(c, step.gameId, step.index, &lobby, &turn, &q)) return refused;
                            // Hands the right choice to PaidHelp through the reference; an empty
                            // result means that the step may be helped.
                            correct = q->correct;
                            return std::nullopt;
                        });
    }
    LoopbackReply UseExtraTime(Call& call) { return RunHelp(call, LocalServer::Help::ExtraTime); }
    LoopbackReply UseTwoWrongChoices(Call& call) { return RunHelp(call, LocalServer::Help::TwoWrongChoices); }
    LoopbackReply AllowAnswerAgain(Call& call) { return RunHelp(call, LocalServer::Help::AnswerAgain); }

    // The search each group's finding step belongs to (not stored: a restart forgets searches' steps).
    std::map<std::int64_t, std::int64_t> searches_;
};

}  // namespace

// The only way to reach the area from outside, as the class itself sits in an unnamed namespace.
// The area keeps using `world`, which must outlive it.
std::unique_ptr<WorldArea> MakeGroupGameArea(WorldCore& world) { return std::make_unique<GroupGameArea>(world); }

}  // namespace Palquin::Testing::LocalServer
