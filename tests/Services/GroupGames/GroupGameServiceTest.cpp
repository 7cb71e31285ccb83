// Group matches on the loopback server: the side choice, the lobby, histories
// and turns, and a question played step by step with the stored answer cache
// surviving a restart (a new store and service on the same data folder).

#include "Services/Groups/GroupsFixture.h"

#include "Services/DeviceStorage.h"
#include "Platform/Engine/Application.h"
#include "Services/GroupGameService.h"
#include "WebApi/GroupGameApi.h"

#include "support/ScratchFolder.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace Palquin;
using namespace Palquin::Services;
using namespace Palquin::Services::Infrastructure;
using namespace Palquin::Services::Models::GroupGames;
using namespace Palquin::Services::Models::GroupGames::Users;
using Palquin::Domain::GroupGameAnswerCache;
using Palquin::Domain::Enums::Category;
using Palquin::Domain::Enums::GroupGameState;
using Palquin::Domain::Enums::MultipleChoice;
using Palquin::Platform::Engine::Application;
using Palquin::Platform::Engine::NetworkReachability;
using Palquin::Testing::LoopbackReply;
namespace fs = std::filesystem;

namespace {

using Storage = Palquin::Testing::DeviceStorage;

// The output is optional on top of what Run gives back, so a test checks two levels before it
// reads a model: first that a response came at all, then that the response carries a model.
template <typename T>
using Reply = ServiceResponse<std::optional<T>>;

// Group 10 plays group 20; rounds 1 and 2 have both turns, round 3 only the first.
std::string GameJson(const std::string& firstTurn = R"({"userId":77,"answeredCount":1,"starCount":2,"finished":false})") {
    // The parameter is spliced in as raw JSON, so it has to be a complete object. Round 2 gives
    // user 77 an unfinished turn on the second side, which lets a test tell whether the sides are
    // kept apart. Rounds 2 and 3 have no category, and round 3 lacks the second turn's key
    // altogether, so absent parts are covered by the same text.
    return R"({"id":500,"startDate":"2026-05-01T08:00:00",)"
           R"("firstGroupId":10,"firstGroupTitle":"Owls","firstGroupBadge":1,"firstGroupPoints":30,)"
           R"("secondGroupId":20,"secondGroupTitle":"Hawks","secondGroupBadge":2,"secondGroupPoints":40,)"
           R"("categories":[{"id":3,"title":"Sport","uniqueName":"sport"}],)"
           R"("rounds":[{"id":1,"index":0,"category":{"id":3,"title":"Sport"},"FirstUserTurn":)" + firstTurn +
           R"(,"SecondUserTurn":{"userId":88,"answeredCount":3,"starCount":1,"finished":true}},)"
           R"({"id":2,"index":1,"FirstUserTurn":{"userId":5,"finished":true},"SecondUserTurn":{"userId":77,"answeredCount":0,"finished":false}},)"
           R"({"id":3,"index":2,"FirstUserTurn":{"userId":6}}],)"
           R"("users":[{"id":77,"displayName":"Sara","avatar":"1003","level":5}]})";
}

// Each test gets its own folder, store and service on top of the group fixture. The service works
// on the repository inside the store, so the two are replaced together, while the folder stays for
// the whole test and carries the stored rows from one start to the next.
class GroupGames : public Palquin::Testing::GroupsFixture {
protected:
    Palquin::Testing::ScratchFolder scratch{"palquin-groupgames"};
    // Initialised from scratch, so it must stay declared after it: members are constructed in
    // declaration order.
    fs::path root = scratch.path;
    WebApi::GroupGameApi groupGameApi{apiBuilder, urls, json, responseHandler, slot};
    std::unique_ptr<Storage> storage;
    std::unique_ptr<GroupGameService> groupGames;

    ~GroupGames() override {
        // The service was built on the store's repository, so it goes before the store, in the
        // same order as in Restart.
        groupGames.reset();
        storage.reset();
    }
    void SetUp() override {
        // The base fixture is set up first because Restart builds the service from its members,
        // such as groups, account and reachability.
        GroupsFixture::SetUp();
        Restart();
    }
    // A new store and service on the same folder.
    void Restart(const std::function<void(DataAccess::IRepository&)>& beforeService = nullptr) {
        // Both old objects are gone before the new store opens the folder, so two stores never
        // work on it at once, and what a test reads afterwards comes from the folder and not from
        // an object left in memory.
        groupGames.reset();
        storage.reset();
        storage = std::make_unique<Storage>(root);
        // This is the one moment when the store is open and no service exists yet. Rows planted
        // here are what the new service finds when it starts; rows inserted later would come too
        // late for its choice of row.
        if (beforeService) beforeService(storage->repository);
        groupGames = std::make_unique<GroupGameService>(groupGameApi, serviceResponses, reachability, groups, account,
                                                        storage->repository);
    }
    // Reads the rows from the repository rather than the service's own groupGameAnswerCache, so an
    // assertion on them proves that a change was saved and not just made in memory.
    std::vector<GroupGameAnswerCache> Stored() { return *storage->repository.GetAll<GroupGameAnswerCache>(); }

    // Besides returning the mapped game, this call makes the service compare the stored answer
    // with the player's turn, which can reset the row and change the flag. Some tests call it for
    // that effect alone. No response and a response without a model both give nullopt.
    std::optional<GroupGameServiceOutput> CurrentGame(const std::string& model) {
        server.Route("GET", ApiPath("GroupGames/GetCurrentGame"), LoopbackReply::Envelope(0, "", model));
        auto r = Run<Reply<GroupGameServiceOutput>>([&](auto cb) { return groupGames->GetCurrentGame(cb); });
        return r ? r->output : std::nullopt;
    }
};

}  // namespace

// The player's side is the first group only when the current group's id equals firstGroupId. Any
// other case falls to the second group: with group 30, or with no group, the player sees Hawks
// with 40 points as the current group and Owls as the opponent. The same choice has to hold for
// the current game, its rounds, the histories and both games of the lobby.
TEST_F(GroupGames, TheSideChoiceFollowsTheCurrentGroup) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> group;  // the player's current group
        bool playerIsFirst;
    };
    const Case cases[] = {
        {"first group", 10, true},
        {"second group", 20, false},
        {"neither group", 30, false},
        {"no current group", std::nullopt, false},
    };
    const std::string history =
        R"([{"id":400,"endDate":"2026-04-01T00:00:00","firstGroupId":10,"firstGroupTitle":"Owls","firstGroupBadge":1,)"
        R"("firstGroupPoints":7,"secondGroupId":20,"secondGroupTitle":"Hawks","secondGroupBadge":2,"secondGroupPoints":9}])";
    const std::string state =
        R"({"state":2,"activeGameDetails":{"startDate":"2026-05-01T08:00:00","firstGroupId":10,"firstGroupTitle":"Owls",)"
        R"("secondGroupId":20,"secondGroupTitle":"Hawks","users":[{"id":1,"playedTime":2}],"opponents":[{"id":2}]},)"
        R"("lastFinishedGame":{"id":400,"firstGroupId":10,"firstGroupTitle":"Owls","secondGroupId":20,"secondGroupTitle":"Hawks"}})";
    server.Route("GET", ApiPath("GroupGames/GetGameHistories"), LoopbackReply::Envelope(0, "", history));
    server.Route("GET", ApiPath("GroupGames/GetGroupState"), LoopbackReply::Envelope(0, "", state));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the group of the case before is removed first. Without
        // this the last case would still run with group 30 and would not test a missing group.
        groups.SetCurrentGroupToNull(true);
        if (c.group) HaveGroup(*c.group, {{Me, 2}});
        const std::string mine = c.playerIsFirst ? "Owls" : "Hawks";
        const std::string theirs = c.playerIsFirst ? "Hawks" : "Owls";

        auto game = CurrentGame(GameJson());
        ASSERT_TRUE(game);
        EXPECT_EQ(game->currentGroup.displayName, mine);
        EXPECT_EQ(game->opponentGroup.displayName, theirs);
        EXPECT_EQ(game->currentGroup.totalPoints, c.playerIsFirst ? 30 : 40);
        ASSERT_EQ(game->groupGameRounds.size(), 3u);
        const auto& round1 = game->groupGameRounds[0];
        // The turns change sides together with the groups: user 77 has the first turn and user 88
        // the second, so a player in group 20 gets 88 as the teammate and 77 as the competitor.
        EXPECT_EQ(round1.teammateRound->userId, c.playerIsFirst ? 77 : 88);
        EXPECT_EQ(round1.competitorRound->userId, c.playerIsFirst ? 88 : 77);
        // A round with only a first turn: the side mapped to the second has none.
        const auto& round3 = game->groupGameRounds[2];
        EXPECT_EQ(round3.teammateRound.has_value(), c.playerIsFirst);
        EXPECT_EQ(round3.competitorRound.has_value(), !c.playerIsFirst);

        auto histories = Run<Reply<std::vector<GroupGameHistoryServiceOutput>>>(
            [&](auto cb) { return groupGames->GetGameHistories(cb); });
        ASSERT_TRUE(histories && histories->output);
        ASSERT_EQ(histories->output->size(), 1u);
        EXPECT_EQ((*histories->output)[0].currentGroup.displayName, mine);
        // The opponent's points are the other group's: a player in group 10 sees the 9 of Hawks,
        // everyone else the 7 of Owls.
        EXPECT_EQ((*histories->output)[0].opponentGroup.totalPoints, c.playerIsFirst ? 9 : 7);

        auto lobby = Run<Reply<GroupStateServiceOutput>>([&](auto cb) { return groupGames->GetGroupState(cb); });
        ASSERT_TRUE(lobby && lobby->output && lobby->output->activeGameDetails && lobby->output->lastFinishedGame);
        EXPECT_EQ(lobby->output->activeGameDetails->currentGroup.displayName, mine);
        EXPECT_EQ(lobby->output->lastFinishedGame->opponentGroup.displayName, theirs);
        // The player lists are never re-sided.
        ASSERT_EQ(lobby->output->activeGameDetails->users.size(), 1u);
        EXPECT_EQ(lobby->output->activeGameDetails->users[0].id, 1);
        EXPECT_EQ(lobby->output->activeGameDetails->users[0].playedTime, 2);
        EXPECT_EQ(lobby->output->activeGameDetails->opponents[0].id, 2);
    }
}

// Follows full replies field by field and then sparse ones, because absence is mapped in different
// ways: a game's missing lists become empty vectors, while the lobby's missing user list and games
// stay without a value.
TEST_F(GroupGames, RepliesMapWholeAndAbsentListsAreEmpty) {
    HaveGroup(10, {{Me, 2}});
    auto game = CurrentGame(GameJson());
    ASSERT_TRUE(game);
    EXPECT_EQ(game->id, 500);
    EXPECT_FALSE(game->endDate);
    EXPECT_EQ(game->startDate, DateTime::FromParts(2026, 5, 1, 8, 0, 0));
    EXPECT_EQ(game->categories, (std::vector<CategoryModel>{{3, "Sport", "sport"}}));
    EXPECT_EQ(game->groupGameUsers, (std::vector<UserModel>{{"1003", "Sara", 77, 5}}));
    // The models are filled by position. The competitor's turn comes before the round's id 1 and
    // index 0, the teammate's turn after them. Within a turn the order is answered count, stars,
    // finished, user id, so user 88 reads {3, 1, true, 88}. The category keeps no unique name,
    // since the round's own JSON has none; it is not looked up in the game's category list, which
    // does have "sport".
    EXPECT_EQ(game->groupGameRounds[0],
              (GroupGameRoundServiceModel{Category{3, "Sport", std::nullopt}, UserRoundModel{3, 1, true, 88}, 1, 0,
                                          UserRoundModel{1, 2, false, 77}}));
    EXPECT_FALSE(game->groupGameRounds[1].category);

    // Group 10 is still the current group here, so the sparse reply also goes through the side
    // choice, with no second group, no rounds and no users to map.
    auto bare = CurrentGame(R"({"id":501,"firstGroupId":10,"endDate":"2026-05-02T08:00:00"})");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->categories.empty() && bare->groupGameRounds.empty() && bare->groupGameUsers.empty());
    EXPECT_EQ(bare->endDate, DateTime::FromParts(2026, 5, 2, 8, 0, 0));

    server.Route("GET", ApiPath("GroupGames/GetGroupState"),
                 LoopbackReply::Envelope(0, "", R"({"state":0,"userReadyState":true,"participantNumbers":[3,5],)"
                                                R"("startGameCoins":20,"gameDurationHours":24,"coinRewardForWinning":100,)"
                                                R"("coinRewardForTying":50,"coinRewardForLosing":10})"));
    auto idle = Run<Reply<GroupStateServiceOutput>>([&](auto cb) { return groupGames->GetGroupState(cb); });
    ASSERT_TRUE(idle && idle->output);
    const auto& s = *idle->output;
    EXPECT_EQ(s.state, GroupGameState::Idle);
    EXPECT_TRUE(s.userReadyState);
    EXPECT_EQ(s.participantNumbers, (std::vector<std::int32_t>{3, 5}));
    // Gathering the five numbers into one vector lets a single comparison show a swap between two
    // of them; the reply gives each a different value so that a swap can't go unnoticed.
    EXPECT_EQ(std::vector<int>({s.startGameCoins, s.gameDurationHours, s.coinRewardForWinning, s.coinRewardForTying,
                                s.coinRewardForLosing}),
              std::vector<int>({20, 24, 100, 50, 10}));
    EXPECT_FALSE(s.activeGameDetails);
    EXPECT_FALSE(s.lastFinishedGame);
    // Unlike the lists of a game, this one is optional: a lobby reply without users has no value
    // here, so a caller must check before reading it.
    EXPECT_FALSE(s.users);

    server.Route("GET", ApiPath("GroupGames/GetGroupState"),
                 LoopbackReply::Envelope(0, "", R"({"users":[{"id":4,"displayName":"M","avatar":"2","level":3,)"
                                                R"("readyForGroupGame":true,"role":1,"score":60}]})"));
    auto members = Run<Reply<GroupStateServiceOutput>>([&](auto cb) { return groupGames->GetGroupState(cb); });
    ASSERT_TRUE(members && members->output && members->output->users);
    // Filled by name rather than by position, since neighbouring members are easy to mix up. The
    // role arrives as the number 1 and must become CoLeader.
    GroupStateUserModel expected;
    expected.avatarPartIds = "2";
    expected.displayName = "M";
    expected.id = 4;
    expected.level = 3;
    expected.readyForGroupGame = true;
    expected.role = Domain::Enums::GroupRole::CoLeader;
    expected.score = 60;
    EXPECT_EQ(*members->output->users, std::vector<GroupStateUserModel>{expected});

    server.Route("GET", ApiPath("GroupGames/GetGameHistories"), LoopbackReply::Envelope(0, "", "[]"));
    auto none = Run<Reply<std::vector<GroupGameHistoryServiceOutput>>>([&](auto cb) { return groupGames->GetGameHistories(cb); });
    ASSERT_TRUE(none && none->output);
    EXPECT_TRUE(none->output->empty());
    // An envelope without a model differs from one with an empty list: "[]" gave an output holding
    // an empty vector just above, while here the output itself has no value.
    server.Route("GET", ApiPath("GroupGames/GetGameHistories"), LoopbackReply::Envelope(0, ""));
    EXPECT_FALSE(Run<Reply<std::vector<GroupGameHistoryServiceOutput>>>(
                     [&](auto cb) { return groupGames->GetGameHistories(cb); })->output);
}

// One reply list is split into two parallel lists, so answers[i] belongs to questions[i]. The
// output is not optional here; instead the two lists inside it are, and both stay without a value
// when the reply has no model.
TEST_F(GroupGames, ATurnsDetailsPairAnswersWithQuestionsAndTheCategoryIsNotSent) {
    server.Route("GET", ApiPath("GroupGames/GetTurnDetails"),
                 LoopbackReply::Envelope(0, "", R"([{"id":31,"index":0,"question":"q1","choiceA":"a","choiceB":"b",)"
                                                R"("choiceC":"c","choiceD":"d","correctAnswer":2,"userAnswer":2},)"
                                                R"({"id":32,"index":1,"question":"q2","correctAnswer":1,"userAnswer":3},)"
                                                R"({"id":33,"index":2,"question":"q3","correctAnswer":0}])"));
    auto r = Run<ServiceResponse<TurnDetailsServiceOutput>>(
        [&](auto cb) { return groupGames->GetTurnDetails(9, 77, Category{3, "Sport", "sport"}, cb); });
    // Taken as a copy because the next request replaces the last one, and the second query is
    // compared with this text.
    const std::string first = server.LastRequest()->query;
    EXPECT_EQ(first, "roundId=9&userId=77");
    ASSERT_TRUE(r && r->output.answers && r->output.questions);
    // Whether an answer is right comes from comparing the two numbers of an entry. 2 against 2
    // gives C and true; 3 against 1 gives D and false. The third entry has no userAnswer although
    // its correct answer is 0: it must stay without a choice and count as wrong, not be read as
    // choice A.
    EXPECT_EQ(*r->output.answers, (std::vector<GroupGameAnswer>{
                                      {MultipleChoice::C, true}, {MultipleChoice::D, false}, {std::nullopt, false}}));
    ASSERT_EQ(r->output.questions->size(), 3u);
    const auto& q = (*r->output.questions)[0];
    EXPECT_EQ(q.id, 31);
    EXPECT_EQ(q.question, "q1");
    EXPECT_EQ(q.choiceD, "d");
    EXPECT_EQ(q.correctAnswer, MultipleChoice::C);
    // The entries carry no game id and no image, so these keep their defaults: 0 for the number
    // and no value for the optional.
    EXPECT_EQ(q.gameId, 0);
    EXPECT_FALSE(q.imageUrl);

    // Same round and user with another category. The identical query proves that the category
    // argument has no influence on the request.
    Run<ServiceResponse<TurnDetailsServiceOutput>>(
        [&](auto cb) { return groupGames->GetTurnDetails(9, 77, Category{4, "Art", "art"}, cb); });
    EXPECT_EQ(server.LastRequest()->query, first);

    server.Route("GET", ApiPath("GroupGames/GetTurnDetails"), LoopbackReply::Envelope(2, "none"));
    auto missing = Run<ServiceResponse<TurnDetailsServiceOutput>>(
        [&](auto cb) { return groupGames->GetTurnDetails(9, 77, Category{}, cb); });
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->output.answers);
    EXPECT_FALSE(missing->output.questions);
}

// Each operation is started twice: once against a failing server to see whether the request is
// kept for replay, once against a working one to see its body. That is why a case holds a function
// that starts the call and not a started routine.
TEST_F(GroupGames, TheLobbyOperationsSendTheirBodiesAndChangeNothingHere) {
    struct Case {
        const char* path;
        std::function<Platform::Engine::Routine(ServiceCallback<>)> start;
        const char* body;
        // Whether a failed request must leave a pending row. StartGame is the exception among
        // these four: after a failure it leaves none.
        bool replayed;
    };
    const Case cases[] = {
        {"GroupGames/SetReadyState", [&](auto cb) { return groupGames->SetReadyState(true, cb); }, R"({"isReady":true})", true},
        {"GroupGames/StartGame", [&](auto cb) { return groupGames->StartGame(Category{3, "Sport", "sport"}, cb); },
         R"({"categoryId":3})", false},
        {"GroupGames/StartSearching", [&](auto cb) { return groupGames->StartSearching({77, 5}, cb); },
         R"({"userIds":[77,5]})", true},
        {"GroupGames/StopSearching", [&](auto cb) { return groupGames->StopSearching(cb); }, " ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The slot keeps a replayed request when the server cannot be reached.
        server.Route("POST", ApiPath(c.path), LoopbackReply::Status(503));
        auto failed = Run<ServiceResponse<>>(c.start);
        ASSERT_TRUE(failed);
        EXPECT_EQ(pendingRows.rows.size(), c.replayed ? 1u : 0u);
        // A kept request is removed from the rows and from the slot before the successful run, so
        // it can't be counted in the next case, which expects exactly 1 or 0 rows.
        pendingRows.rows.clear();
        slot.ClearCache();
        server.Route("POST", ApiPath(c.path), LoopbackReply::Envelope(0, ""));
        auto r = Run<ServiceResponse<>>(c.start);
        ASSERT_TRUE(r && r->isSucceeded);
        // The comparison is exact, down to the single space that StopSearching sends because it
        // has no parameters. An empty body would fail here.
        EXPECT_EQ(server.LastRequest()->body, c.body);
        // The balance stays at 1000 after a success too, StartGame included: the service does not
        // take coins from the local account by itself.
        EXPECT_EQ(Account().coins(), 1000);
    }
}

// Follows one stored row from its creation through a shown question, the help operations, a
// restart and a clearing. The steps build on each other: the start date saved early on is what the
// later parts expect to find unchanged, until ClearCache removes it.
TEST_F(GroupGames, AQuestionThroughItsStepsWithTheAnswerCacheAcrossARestart) {
    // First run: exactly one empty row, with a new id, before any operation.
    auto rows = Stored();
    ASSERT_EQ(rows.size(), 1u);
    // Kept to show later that saving and restarting work on this same row and don't replace it
    // with a new one. A missing id becomes an empty text, so it fails the length check instead of
    // throwing.
    const std::string rowId = rows[0].entityId.value_or("");
    EXPECT_EQ(rowId.size(), 36u);
    EXPECT_FALSE(rows[0].encryptedAnswerJson);
    EXPECT_FALSE(rows[0].questionUniqueKey);
    EXPECT_FALSE(rows[0].startDate);
    EXPECT_FALSE(groupGames->isLatesetQuestionSeenButNotSubmitted());

    HaveGroup(10, {{Me, 2}});
    server.Route("GET", ApiPath("GroupGames/GetStep"),
                 LoopbackReply::Envelope(0, "", R"({"triviaQuestionId":901,"index":1,"gameId":500,"question":"Q?",)"
                                                R"("choiceA":"a","choiceB":"b","choiceC":"c","choiceD":"d","time":20})"));
    auto step = Run<Reply<GroupGetStepServiceOutput>>([&](auto cb) { return groupGames->GetStep(500, 1, cb); });
    EXPECT_EQ(server.LastRequest()->query, "gameId=500&index=1");
    ASSERT_TRUE(step && step->output);
    // Compared by position: the first member is the reply's triviaQuestionId 901, the second the
    // index 1, and the game id 500 comes after the four choices.
    EXPECT_EQ(*step->output, (GroupGetStepServiceOutput{901, 1, "a", "b", "c", "d", 500, "Q?", 20}));

    // The question is shown: the server time is stored at once.
    ServerTime::differenceTicks(DateTime::TicksPerSecond * 90);
    const DateTime shownAt = ServerTime::now();
    groupGames->SaveAnswerStartDate();
    // Still one row with the same id: the date is written into the existing row, not into a second
    // one.
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].startDate, shownAt);
    EXPECT_EQ(Stored()[0].entityId, rowId);

    struct Help {
        const char* path;
        // Starts the operation, waits for its response and tells whether the output is right. The
        // loop below can then treat operations with different output types alike and check the
        // request that each one sent.
        std::function<bool()> run;  // the output is as the reply says
    };
    server.Route("POST", ApiPath("GroupGames/UseExtraTime"), LoopbackReply::Envelope(0, "", R"({"remainingSeconds":25})"));
    server.Route("POST", ApiPath("GroupGames/UseTwoWrongChoicesHint"), LoopbackReply::Envelope(0, "", "[0,3]"));
    server.Route("POST", ApiPath("GroupGames/AllowAnsweringMultipleTime"), LoopbackReply::Envelope(0, ""));
    server.Route("POST", ApiPath("GroupGames/Answer"), LoopbackReply::Envelope(0, "", R"({"correctAnswer":null})"));
    server.Route("GET", ApiPath("GroupGames/GetCorrectAnswer"), LoopbackReply::Envelope(0, "", R"({"correnctAnswer":2})"));
    const Help helps[] = {
        {"GroupGames/UseExtraTime",
         [&] {
             auto r = Run<Reply<GroupUseExtraTimeServiceOutput>>([&](auto cb) { return groupGames->UseExtraTime(500, 1, cb); });
             return r && r->output && r->output->remainingSeconds == 25;
         }},
        {"GroupGames/UseTwoWrongChoicesHint",
         [&] {
             auto r = Run<Reply<std::vector<MultipleChoice>>>(
                 [&](auto cb) { return groupGames->UseToWrongChoicesHint(500, 1, cb); });
             // Choices travel as numbers counted from 0, so the reply [0,3] means A and D.
             return r && r->output == std::vector<MultipleChoice>{MultipleChoice::A, MultipleChoice::D};
         }},
        {"GroupGames/AllowAnsweringMultipleTime",
         [&] {
             auto r = Run<ServiceResponse<>>([&](auto cb) { return groupGames->AllowAnsweringMultipleTime(500, 1, cb); });
             return r && r->isSucceeded;
         }},
        {"GroupGames/Answer",
         [&] {
             auto r = Run<Reply<GroupAnswerServiceOutput>>(
                 [&](auto cb) { return groupGames->Answer(500, 1, MultipleChoice::B, cb); });
             return r && r->output && !r->output->correctAnswer;  // a second try is allowed
         }},
    };
    for (const auto& h : helps) {
        SCOPED_TRACE(h.path);
        EXPECT_TRUE(h.run());
        // The last request must belong to the operation just run, so the checks stay inside the
        // loop, before the next operation sends its own.
        EXPECT_EQ(server.LastRequest()->path, ApiPath(h.path));
        const std::string body = server.LastRequest()->body;
        // The answer's body is compared whole, with choice B sent as 1. For the other operations
        // it is enough that game id and index are present, so their bodies may hold further
        // fields.
        if (std::string(h.path) == "GroupGames/Answer") {
            EXPECT_EQ(body, R"({"gameId":500,"index":1,"userAnswer":1})");
        } else {
            EXPECT_EQ(body.find(R"("gameId":500)") != std::string::npos && body.find(R"("index":1)") != std::string::npos,
                      true);
        }
    }
    auto right = Run<Reply<GroupCorrectAnswerServiceOutput>>([&](auto cb) { return groupGames->GetCorrectAnswer(500, 1, cb); });
    ASSERT_TRUE(right && right->output);
    EXPECT_EQ(right->output->correctAnswer, MultipleChoice::C);
    EXPECT_EQ(server.LastRequest()->query, "gameId=500&index=1");
    // No step touched the cache, the flag or the coins; none is kept for replay.
    EXPECT_EQ(Stored()[0].startDate, shownAt);
    EXPECT_EQ(Account().coins(), 1000);
    EXPECT_TRUE(pendingRows.rows.empty());

    // Restart: the same row, its start date kept; the flag starts clear.
    Restart();
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(groupGames->groupGameAnswerCache().entityId, rowId);
    EXPECT_EQ(groupGames->groupGameAnswerCache().startDate, shownAt);
    EXPECT_FALSE(groupGames->isLatesetQuestionSeenButNotSubmitted());
    // Round 1 is the player's open turn: a row with only a start date is not reset.
    ASSERT_TRUE(CurrentGame(GameJson()));
    // The flag is not stored or restored by the restart. It was clear just before and becomes set
    // when the current game shows the player's turn unfinished and the row not submitted.
    EXPECT_TRUE(groupGames->isLatesetQuestionSeenButNotSubmitted());
    EXPECT_EQ(Stored()[0].startDate, shownAt);

    // ClearCache empties both texts and the date, and saves.
    groupGames->ClearCache();
    // Starting again before reading shows that the cleared row reached the folder. The texts are
    // now empty strings, whereas a newly created row has no value in them, so code that looks for
    // a stored answer has to treat both as nothing.
    Restart();
    EXPECT_EQ(Stored()[0].encryptedAnswerJson, "");
    EXPECT_EQ(Stored()[0].questionUniqueKey, "");
    EXPECT_FALSE(Stored()[0].hasSubmitted);
    EXPECT_FALSE(Stored()[0].startDate);
}

// Two separate rules are checked. The row is reset when its answer or key holds more than blanks
// and the player's side has no open turn of the player's own. The flag is set when there is such
// an open turn and the row is not submitted. So a submitted answer for an open turn is kept, but
// the flag stays clear.
TEST_F(GroupGames, TheCurrentGameResetsAnAnswerLeftFromATurnThatIsOver) {
    const std::string open = R"({"userId":77,"finished":false})";
    const std::string finished = R"({"userId":77,"finished":true})";
    const std::string others = R"({"userId":5,"finished":false})";
    // Round 2's second turn is the player's and open; make it the other side's by being the first group.
    struct Case {
        const char* name;
        std::optional<std::string> answer;
        std::optional<std::string> key;
        bool hasSubmitted;
        std::string firstTurn;
        bool reset;
        bool flag;
    };
    // In "turn finished" user 77 still has an open turn in round 2, on the opponent's side. The
    // reset expected there proves that only the player's side counts. In "only a key, turn over"
    // the key alone is enough for a reset, while the blank texts are left as they are, start date
    // included.
    const Case cases[] = {
        {"answer kept for the open turn", "enc", "k", false, open, false, true},
        {"submitted answer for the open turn", "enc", "k", true, open, false, false},
        {"turn finished", "enc", "k", false, finished, true, false},
        {"turn of another member", "enc", std::nullopt, true, others, true, false},
        {"only a key, turn over", std::nullopt, "k", false, finished, true, false},
        {"blank key and blank answer", " \t", "  ", true, finished, false, false},
        {"nothing stored, open turn", std::nullopt, std::nullopt, false, open, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        groups.SetCurrentGroupToNull(true);
        HaveGroup(10, {{Me, 2}});  // the first group: round 1's first turn is the player's side
        const DateTime started = DateTime::FromParts(2026, 5, 1, 9, 0, 0);
        // The service uses the first row it finds, so the row left by the previous start is
        // deleted before the planted one goes in. Otherwise the case would run on the old row.
        Restart([&](DataAccess::IRepository& repository) {
            (void)repository.DeleteAll<GroupGameAnswerCache>();
            GroupGameAnswerCache row;
            row.encryptedAnswerJson = c.answer;
            row.questionUniqueKey = c.key;
            row.hasSubmitted = c.hasSubmitted;
            row.startDate = started;
            (void)repository.Insert(row);
        });
        // The reset happens inside this call, so the rows are read after it.
        ASSERT_TRUE(CurrentGame(GameJson(c.firstTurn)));
        const auto stored = Stored();
        ASSERT_EQ(stored.size(), 1u);
        if (c.reset) {
            EXPECT_EQ(stored[0].encryptedAnswerJson, "");
            EXPECT_EQ(stored[0].questionUniqueKey, "");
            EXPECT_FALSE(stored[0].hasSubmitted);
            // A reset takes the start date along with the texts, so the time of the old question
            // can't be applied to the next one.
            EXPECT_FALSE(stored[0].startDate);
        } else {
            EXPECT_EQ(stored[0].encryptedAnswerJson, c.answer);
            EXPECT_EQ(stored[0].questionUniqueKey, c.key);
            EXPECT_EQ(stored[0].startDate, started);
        }
        EXPECT_EQ(groupGames->isLatesetQuestionSeenButNotSubmitted(), c.flag);
    }

    // A history changes neither; a current game without a model neither.
    server.Route("GET", ApiPath("GroupGames/GetGameHistory"), LoopbackReply::Envelope(0, "", GameJson(R"({"userId":77,"finished":true})")));
    auto history = Run<Reply<GroupGameServiceOutput>>([&](auto cb) { return groupGames->GetGameHistory(500, cb); });
    EXPECT_EQ(server.LastRequest()->query, "gameId=500");
    ASSERT_TRUE(history && history->output);
    // The last case left the flag set. This history shows round 1 as finished, which in a current
    // game would clear the flag, so finding it still set proves that histories are not evaluated.
    EXPECT_TRUE(groupGames->isLatesetQuestionSeenButNotSubmitted());
    server.Route("GET", ApiPath("GroupGames/GetCurrentGame"), LoopbackReply::Envelope(2, "no game"));
    Run<Reply<GroupGameServiceOutput>>([&](auto cb) { return groupGames->GetCurrentGame(cb); });
    EXPECT_TRUE(groupGames->isLatesetQuestionSeenButNotSubmitted());
}

// The first row comes from the start in SetUp, the second is inserted before the next service
// exists. The service must work on the first and leave the other exactly as it was, neither
// deleting nor merging it.
TEST_F(GroupGames, OfTwoStoredRowsOnlyTheFirstIsUsed) {
    std::vector<GroupGameAnswerCache> before;
    Restart([&](DataAccess::IRepository& repository) {
        GroupGameAnswerCache extra;
        extra.questionUniqueKey = "second";
        (void)repository.Insert(extra);
        // Read before the service starts, as the state to compare with: its order tells which row
        // is the first, and its second row must survive unchanged.
        before = *repository.GetAll<GroupGameAnswerCache>();
    });
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(groupGames->groupGameAnswerCache().entityId, before[0].entityId);
    groupGames->SaveAnswerStartDate();
    auto after = Stored();
    ASSERT_EQ(after.size(), 2u);
    for (const auto& row : after) {
        // Rows are matched by id, so the check doesn't depend on the order in which they come back
        // after the save.
        if (row.entityId == before[0].entityId) {
            EXPECT_TRUE(row.startDate);
        } else {
            EXPECT_EQ(row, before[1]);
        }
    }
}

TEST_F(GroupGames, WithoutANetworkNothingIsSentAndTheCacheStays) {
    // Gives the row a start date first, so that an operation that cleared the cache would be
    // noticed; a fresh row would look the same before and after.
    groupGames->SaveAnswerStartDate();
    const auto row = Stored()[0];
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    int answers = 0;
    // A right response adds 1 and a wrong one 100, so the sum shows both kinds of failure: one
    // missing callback gives 14, one response without the two flags gives 114. The generic
    // parameter lets one callback serve all the response types.
    auto count = [&](const auto& r) { answers += r.isInternetNotReachable && r.isNetworkError ? 1 : 100; };
    std::vector<Platform::Engine::Routine> calls;
    calls.push_back(groupGames->GetCurrentGame(count));
    calls.push_back(groupGames->GetGameHistories(count));
    calls.push_back(groupGames->GetGameHistory(1, count));
    calls.push_back(groupGames->GetGroupState(count));
    calls.push_back(groupGames->GetTurnDetails(1, 2, Category{}, count));
    calls.push_back(groupGames->SetReadyState(true, count));
    calls.push_back(groupGames->StartGame(Category{}, count));
    calls.push_back(groupGames->StartSearching({}, count));
    calls.push_back(groupGames->StopSearching(count));
    calls.push_back(groupGames->Answer(1, 0, MultipleChoice::A, count));
    calls.push_back(groupGames->GetStep(1, 0, count));
    calls.push_back(groupGames->GetCorrectAnswer(1, 0, count));
    calls.push_back(groupGames->UseExtraTime(1, 0, count));
    calls.push_back(groupGames->AllowAnsweringMultipleTime(1, 0, count));
    calls.push_back(groupGames->UseToWrongChoicesHint(1, 0, count));
    for (auto& call : calls) runner.Start(std::move(call));
    // Reachability is set through a static call and would outlast this test, so it is restored. No
    // frame has been run on purpose since the start, so the count of 15 below requires the
    // callbacks to come while the routines are being started.
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(answers, 15);
    // The network is back by now, so a request that had merely been put off would go out during
    // these frames and show up in the count.
    RunFrames(3);
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_EQ(Stored()[0], row);
}
