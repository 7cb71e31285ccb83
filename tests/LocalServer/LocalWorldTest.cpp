/*
 * Runs the client's API and hub classes against an in-process world server and checks replies,
 * pushes and the world's own state against the default tables. A test usually signs in, starts
 * calls through Send, waits on a Received record for what the hubs push, then compares with the
 * world object read directly. Hubs are connected before the action whose push is awaited, and the
 * bearer token held by the fixture decides which player a call speaks for. Time passes by setting
 * or driving the world's clock, so expiries need no real waiting. Tests with a state file start a
 * second world over it to check what survives.
 */
#include "LocalServer/WorldRoad.h"

#include "Platform/Http/WebRequest.h"
#include "support/ScratchFolder.h"

#include <boost/asio.hpp>
#include <boost/json/parse.hpp>

#include <fstream>

using namespace Palquin::Testing::LocalServer;
using namespace Palquin::WebApi::Models;
using Palquin::Domain::Enums::ApiResultCode;
using Palquin::Domain::Enums::GameState;
using Palquin::Domain::Enums::GameTurnType;
using Palquin::Domain::Enums::MultipleChoice;
namespace Infra = Palquin::WebApi::Infrastructure;

namespace {

// Packs the fault fields into one expression so the case tables below can list them inline. An
// empty optional leaves that part of the reply alone: Fault(503, {}) changes the HTTP status only,
// Fault({}, 24, text) the result code and message, and Fault({}, {}, {}, 0, true) has neither and
// drops the connection.
RouteFault Fault(std::optional<int> status, std::optional<int> resultCode, std::string message = {}, int delayMs = 0,
                 bool drop = false) {
    RouteFault f;
    f.status = status;
    f.resultCode = resultCode;
    f.message = std::move(message);
    f.delay = std::chrono::milliseconds(delayMs);
    f.drop = drop;
    return f;
}

class LocalWorldTest : public WorldRoad {
protected:
    Infra::HttpResponse<Startup::ServerTimeApiOutput> ServerTime() {
        return Send<Startup::ServerTimeApiOutput>([&](auto done) { return startup.GetServerTime(std::move(done)); });
    }

    Infra::HttpResponse<Startup::GameDataApiOutput> GameData() {
        return Send<Startup::GameDataApiOutput>([&](auto done) { return startup.GetGameData(std::move(done)); });
    }

    // Goes straight through the HTTP client, not an API class, so no access token is attached and
    // the plain HTTP status comes back. The wait is checked with EXPECT because a function that
    // returns a value cannot use ASSERT; a request still unfinished after two seconds is reported
    // and its response code returned as it is.
    long Control(const std::string& path, const std::string& body) {
        auto request = client.Send(Palquin::Platform::Http::WebRequest::Post(world->BaseUrl() + path, body));
        EXPECT_TRUE(RunUntil([&] { return request->isDone(); }, 2000));
        return request->responseCode();
    }

    // Plays the player's whole turn in a match whose round the player chooses.
    void PlayTurn(std::int64_t gameId, std::int32_t categoryId) {
        auto selected = Send<void>(
            [&](auto done) { return games.SelectCategory(gameId, categoryId, std::move(done)); });
        ASSERT_TRUE(selected.isSucceeded) << selected.errorMessage.value_or("");
        // A turn is three questions, steps 0 to 2, and each is fetched before it is answered. The
        // bot's move is awaited by the callers after the third answer, so leaving the loop early
        // would leave their wait for GameUpdated unmet.
        for (std::int32_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            auto step = Send<Games::GetStepApiOutput>([&](auto done) { return games.GetStep(gameId, i, std::move(done)); });
            ASSERT_TRUE(step.isSucceeded) << step.errorMessage.value_or("");
            EXPECT_EQ(step.payload->index, i);
            EXPECT_FALSE(step.payload->question.value_or("").empty());
            // The choice is A whatever the question says, so the points of the turn depend on the
            // question table. Nothing here checks the score, only that the reply names the right
            // answer.
            auto answer = Send<Games::AnswerApiOutput>(
                [&](auto done) { return games.Answer(gameId, i, MultipleChoice::A, std::move(done)); });
            ASSERT_TRUE(answer.isSucceeded) << answer.errorMessage.value_or("");
            EXPECT_TRUE(answer.payload && answer.payload->correctAnswer);
        }
    }
};

TEST_F(LocalWorldTest, PlayerSignsInReadsTheDataAndTheBotAnswersTheTurnOnTheGameHub) {
    auto startupData = Send<Startup::StartupDataApiOutput>(
        [&](auto done) { return startup.GetStartupData(1, std::move(done)); });
    ASSERT_TRUE(startupData.isSucceeded);
    // The reply was stamped a moment before Now() is read, so the two times are compared within
    // five seconds, not for equality.
    EXPECT_LT(std::chrono::abs(startupData.payload->serverTime - world->Now()), std::chrono::seconds(5));

    SignIn();
    auto data = GameData();
    ASSERT_TRUE(data.isSucceeded) << data.errorMessage.value_or("");
    // These parts of the payload are optional. The assertion stops the test before the lines below
    // dereference them.
    ASSERT_TRUE(data.payload->accountDetails && data.payload->settings && data.payload->games);
    EXPECT_EQ(data.payload->accountDetails->id, world->mainPlayerId());
    EXPECT_EQ(data.payload->accountDetails->coins, 500);
    EXPECT_EQ(data.payload->games->size(), DefaultTables().matches.size());
    EXPECT_EQ(data.payload->settings->additionalGameCoin, DefaultTables().settings.additionalGameCoin);
    auto levelTable = Send<std::vector<Levels::LevelApiModel>>([&](auto done) { return levels.GetAll(std::move(done)); });
    // value_or turns a missing payload into an empty list, so a failed call shows up as a wrong
    // size here and not as a read of an empty optional.
    EXPECT_EQ(levelTable.payload.value_or(std::vector<Levels::LevelApiModel>{}).size(), DefaultTables().levels.size());

    // The record is declared before the hub connection that writes to it, so it is destroyed after
    // it. The hub is connected before the match exists, because the bot's push can follow the
    // third answer at once and would be missed by a later connection.
    Received pushes;
    auto hub = ConnectGameHub(pushes);

    auto created = Send<Games::GameApiOutput>([&](auto done) { return games.NewRankedGame(60, std::move(done)); });
    ASSERT_TRUE(created.isSucceeded) << created.errorMessage.value_or("");
    const auto& game = *created.payload;
    // The creator of a match is its first user and has the first move. PlayTurn relies on both
    // this and the single round with its offered categories, which is why they are asserted and
    // not merely expected.
    ASSERT_EQ(game.turn, GameTurnType::FirstUser);
    ASSERT_TRUE(game.rounds && game.rounds->size() == 1 && game.rounds->front().categories);
    PlayTurn(game.id, game.rounds->front().categories->front().id);

    const std::string expected = "GameUpdated " + std::to_string(game.id);
    // The bot plays on the server without any request from here. Waiting for its push first makes
    // the GetGame below read the match after the bot's move; without the wait it could still show
    // one round.
    ASSERT_TRUE(pushes.WaitFor(expected));

    // The bot answered round 0, chose round 1 and played it; the turn is the player's again.
    auto after = Send<Games::GameApiOutput>([&](auto done) { return games.GetGame(game.id, std::move(done)); });
    ASSERT_TRUE(after.isSucceeded);
    ASSERT_EQ(after.payload->rounds->size(), 2u);
    EXPECT_TRUE(after.payload->rounds->at(0).secondUserTurn && after.payload->rounds->at(0).secondUserTurn->finished);
    EXPECT_TRUE(after.payload->rounds->at(1).selectedCategory);
    EXPECT_EQ(after.payload->turn, GameTurnType::FirstUser);
    EXPECT_EQ(after.payload->state, GameState::Playing);
}

TEST_F(LocalWorldTest, SeededMatchesStandAsTheirRowsSay) {
    // No sign-in is needed: this test makes no API call and reads the seeded matches from the
    // world object itself.
    const auto me = world->mainPlayerId();
    for (const auto& row : DefaultTables().matches) {
        SCOPED_TRACE(row.id);
        auto g = world->Match(row.id);
        ASSERT_TRUE(g);
        auto side = SideOf(*g, me);
        ASSERT_TRUE(side);
        EXPECT_EQ(*side == GameTurnType::FirstUser, row.playerStarted);
        // Round indexes start at 0, so a row with two rounds played must have a last round of
        // index 2 or higher, that is a third round begun. The cap of 5 is for rows whose match has
        // used up its rounds: six rounds played still end at index 5.
        EXPECT_GE(g->rounds->back().index, std::min(row.roundsPlayed, 5));
        const auto mine = PointsOf(*g, *side);
        const auto theirs = PointsOf(*g, Other(*side));
        const auto& round = g->rounds->back();
        // Each seed kind is checked for what sets it apart: whose turn it is and whether the round
        // has its category for open matches, the comparison of points for ended ones. Points are
        // read from the player's side, so Won means more points than the opponent whichever of
        // them started.
        switch (row.seed) {
            case MatchSeed::PlayerChooses:
                EXPECT_EQ(g->turn, side);
                EXPECT_FALSE(round.selectedCategory);
                break;
            case MatchSeed::PlayerPlays:
                EXPECT_EQ(g->turn, side);
                EXPECT_TRUE(round.selectedCategory);
                break;
            case MatchSeed::OpponentPlays: EXPECT_EQ(g->turn, Other(*side)); break;
            case MatchSeed::Won: EXPECT_GT(mine, theirs); break;
            case MatchSeed::Lost: EXPECT_LT(mine, theirs); break;
            case MatchSeed::Tied: EXPECT_EQ(mine, theirs); break;
            // The time-out state names the user who ran out of time, so the expected value follows
            // the side the player has in this row.
            case MatchSeed::PlayerTimeIsUp:
                EXPECT_EQ(g->state, *side == GameTurnType::FirstUser ? GameState::FirstPlayerTimeIsUp
                                                                   : GameState::SecondPlayerTimeIsUp);
                break;
        }
        // A timed-out match is left out on purpose of this check: it ends in one of the TimeIsUp
        // states checked above, not in Finished.
        const bool over = row.seed == MatchSeed::Won || row.seed == MatchSeed::Lost || row.seed == MatchSeed::Tied;
        if (over) {
            EXPECT_EQ(g->state, GameState::Finished);
        }
    }
}

TEST_F(LocalWorldTest, GroupChatIsServedAndABotMemberAnswersOnTheGroupHub) {
    SignIn();
    auto data = GameData();
    // The tables are copied into a local so that the reference to the first group stays valid to
    // the end of the test.
    const auto tables = DefaultTables();
    const auto& row = tables.groups.front();
    ASSERT_TRUE(data.isSucceeded);
    EXPECT_EQ(data.payload->accountDetails->groupId, row.id);

    auto group = Send<Groups::GroupDataApiOutput>([&](auto done) { return groups.GetData(std::move(done)); });
    ASSERT_TRUE(group.isSucceeded) << group.errorMessage.value_or("");
    EXPECT_EQ(group.payload->title, row.title);
    EXPECT_EQ(group.payload->members->size(), row.members.size());
    ASSERT_EQ(group.payload->events->size(), row.chat.size());
    EXPECT_EQ(group.payload->events->front().eventType, Palquin::Domain::Enums::GroupEventType::Message);
    // The event is itself a JSON text inside the reply, so it is parsed a second time to reach the
    // user and the message.
    auto first = boost::json::parse(group.payload->events->front().event.value_or("{}")).as_object();
    // A line is in the app's chat envelope: {"type":0,"value":"{\"text\":...}"}.
    const auto textOf = [](const boost::json::value& envelope) {
        auto outer = boost::json::parse(envelope.as_string()).as_object();
        return std::string(boost::json::parse(outer["value"].as_string()).as_object()["text"].as_string());
    };
    EXPECT_EQ(textOf(first["message"]), row.chat.front().message);
    EXPECT_EQ(first["user"].as_object()["id"], row.chat.front().userId);

    Received pushes;
    // The handlers are registered in the callback that ConnectHub is given, so they are in place
    // for whatever arrives after the start. They capture the record by reference, which is why it
    // is declared first.
    auto hub = ConnectHub("group", pushes, [&pushes](Palquin::Platform::SignalR::HubConnection& c) {
        c.On<boost::json::value>("MessageReceived", [&pushes](boost::json::value event) {
            auto text = boost::json::parse(event.as_object()["event"].as_string()).as_object()["message"];
            const auto raw = std::string(text.as_string());
            // The player's own line as it was sent; the bot's answers as texts in the envelope.
            boost::system::error_code notJson;
            // The overload with an error code does not throw. The player's plain text is not JSON,
            // so it sets notJson and the text is recorded as it came; a bot's answer parses to an
            // object with "value" and is unwrapped. Both forms then end up as plain text for
            // WaitFor.
            auto envelope = boost::json::parse(raw, notJson);
            if (!notJson && envelope.is_object() && envelope.as_object().contains("value"))
                pushes.Add(std::string(
                    boost::json::parse(envelope.as_object()["value"].as_string()).as_object()["text"].as_string()));
            else
                pushes.Add(raw);
        });
    });
    auto sent = Send<Shared::GroupEventReference>([&](auto done) { return groups.SendMessage("سلام", std::move(done)); });
    ASSERT_TRUE(sent.isSucceeded) << sent.errorMessage.value_or("");
    // The sender is a member of the group as well, so its own line comes back to it as a push.
    EXPECT_TRUE(pushes.WaitFor("سلام"));
    EXPECT_TRUE(pushes.WaitFor(row.botReplies.front())) << "a bot member answers";

    auto after = Send<Groups::GroupDataApiOutput>([&](auto done) { return groups.GetData(std::move(done)); });
    // Two lines are added to the seeded chat: the player's and one bot answer. With three seeded
    // lines the size is 5 and the player's line stands at index 3, the first place after them,
    // under the id that SendMessage returned.
    EXPECT_EQ(after.payload->events->size(), row.chat.size() + 2);
    EXPECT_EQ(after.payload->events->at(row.chat.size()).id, sent.payload->groupEventId);

    // An empty text is refused with a result code of its own and not accepted as a blank line.
    auto empty = Send<Shared::GroupEventReference>([&](auto done) { return groups.SendMessage("", std::move(done)); });
    EXPECT_EQ(empty.resultCode, ApiResultCode::SendMessageFailed);
}

TEST_F(LocalWorldTest, RealtimeTableIsPlayedAgainstBotsOverBothHubs) {
    using namespace Palquin::WebApi::Models::RealtimeInformativeGame;
    using Palquin::Platform::SignalR::HubConnection;
    SignIn();
    const auto tables = DefaultTables();
    const auto& table = tables.realtimeTables.front();
    auto list = Send<std::vector<GetTablesApiOutput>>([&](auto done) { return realtime.GetTables(std::move(done)); });
    ASSERT_TRUE(list.isSucceeded);
    ASSERT_EQ(list.payload->size(), tables.realtimeTables.size());
    EXPECT_EQ(list.payload->front().Scores->size(), tables.realtimeScoreByRank.size());

    Received onGame;
    // The hub handler writes the id and the test body reads it, so it is atomic. The handler
    // stores the id before it adds "needed"; once the wait for "needed" has returned, the id is
    // set and can be used for the second hub.
    std::atomic<std::int64_t> gameId{0};
    auto gameHub = ConnectHub("game", onGame, [&](HubConnection& c) {
        c.On<std::int32_t>("RealtimeMiniGameInSearchPlayerCountUpdated",
                           [&](std::int32_t n) { onGame.Add("searching " + std::to_string(n)); });
        c.On<std::int64_t>("RealtimeMiniGameHubConnectionNeeded", [&](std::int64_t id) {
            gameId = id;
            onGame.Add("needed");
        });
        // The prize is null for a place that earns none, so the handler takes it as an optional
        // and writes "none". The three values are joined into one entry so that a single wait
        // checks score, XP and prize together.
        c.On<std::int32_t, std::int32_t, std::optional<std::int32_t>>(
            "RealtimeMiniGameFinished", [&](std::int32_t score, std::int32_t xp, std::optional<std::int32_t> prize) {
                onGame.Add("finished " + std::to_string(score) + " " + std::to_string(xp) + " " +
                           (prize ? std::to_string(*prize) : "none"));
            });
    });
    auto searching = Send<StartSearchingApiOutput>([&](auto done) { return realtime.StartSearching(table.id, std::move(done)); });
    ASSERT_TRUE(searching.isSucceeded) << searching.errorMessage.value_or("");
    // The search reports how many players it has gathered. Reaching the table's playerCount means
    // the bots have filled the remaining seats, and only then is the connection to the mini-game
    // hub asked for.
    ASSERT_TRUE(onGame.WaitFor("searching " + std::to_string(table.playerCount)));
    ASSERT_TRUE(onGame.WaitFor("needed"));

    // The player answers every mini-game right as soon as it arrives.
    Received onTable;
    // The NewMiniGame handler has to answer on the same connection, but the variable that will own
    // it is not assigned until ConnectHub returns, and a mini-game may arrive before that. The
    // pointer is therefore taken in the setup callback, ahead of any push.
    HubConnection* tableHub = nullptr;
    auto connection = ConnectHub("realtimeMiniGame", onTable, [&](HubConnection& c) {
        tableHub = &c;
        // The game id is copied into the handler at registration, which works because the wait for
        // "needed" came first. A capture made earlier would have kept the initial 0.
        c.On<boost::json::value>("NewMiniGame", [&, id = gameId.load()](boost::json::value model) {
            auto& m = model.as_object();
            const auto index = static_cast<std::int32_t>(m["index"].as_int64());
            auto record = boost::json::parse(m["gameJson"].as_string()).as_object();
            // The entry notes which kind of record came with the mini-game, so the loop below can
            // check both the order of the games and their kinds.
            onTable.Add("mini-game " + std::to_string(index) + (record.contains("question") ? " with a question" : "") +
                        (record.contains("numbers") ? " with numbers" : ""));
            tableHub->Send("Answer", id, index, true);
        });
        c.On<>("Answered", [&] { onTable.Add("answered"); });
        c.On<boost::json::value>("LeaderboardUpdated", [&](boost::json::value board) {
            if (board.as_object()["miniGamesFinished"].as_bool()) onTable.Add("last leaderboard");
        });
    });
    // The kinds alternate, starting with a question: index 0 has a question, 1 numbers, 2 a
    // question again. Since a next game is waited for after each answer, the loop also shows that
    // the answers move the table on.
    for (int i = 0; i < tables.miniGamesPerMatch; ++i)
        ASSERT_TRUE(onTable.WaitFor("mini-game " + std::to_string(i) + (i % 2 ? " with numbers" : " with a question")))
            << i;
    ASSERT_TRUE(onTable.WaitFor("last leaderboard"));
    EXPECT_TRUE(onTable.Has("answered"));

    // All right: first place (the player ranks first among equals), its score and the prize.
    const int xp = 5 * tables.miniGamesPerMatch;
    ASSERT_TRUE(onGame.WaitFor("finished " + std::to_string(tables.realtimeScoreByRank.front()) + " " +
                               std::to_string(xp) + " " + std::to_string(table.prizeCoins)));
    // The entry price is paid once and the prize added once to the starting 500 coins. With a
    // price of 100 and a prize of 180, for example, the balance would be 580.
    EXPECT_EQ(world->Player(world->mainPlayerId())->coins, 500 - table.requiredCoins + table.prizeCoins);
}

TEST_F(LocalWorldTest, RecordGameRunsUntilAMissThatMayBeContinuedForCoins) {
    namespace Record = Palquin::WebApi::Models::RecordGame;
    SignIn();
    const auto tables = DefaultTables();
    // Reads the balance anew from the world on each call, so the comparisons below see every
    // charge at once without fetching the game data.
    auto coins = [&] { return world->Player(world->mainPlayerId())->coins; };
    auto subjects = Send<std::vector<Record::RecordSubjectsApiOutput>>(
        [&](auto done) { return records.GetCategories(std::move(done)); });
    ASSERT_EQ(subjects.payload.value_or(std::vector<Record::RecordSubjectsApiOutput>{}).size(), tables.categories.size());

    const std::int32_t science = 3;
    // Collects the right choices of one category in table order. The test depends on the record
    // game asking that category's questions in the same order: rights[0] belongs to step 0,
    // rights[1] to step 1.
    std::vector<MultipleChoice> rights;
    for (const auto& q : tables.questions)
        if (q.categoryId == science) rights.push_back(q.correct);
    auto made = Send<Record::NewGameApiOutput>(
        [&](auto done) { return records.NewRecordGame(science, std::move(done)); });
    ASSERT_TRUE(made.isSucceeded) << made.errorMessage.value_or("");
    const auto id = made.payload->gameId;
    EXPECT_EQ(coins(), 500 - tables.settings.recordGameCoins);

    // Within one record game a step is fetched before it is answered, as in a match. The helpers
    // return the whole reply, so that refusals can be checked as well as payloads.
    auto step = [&](std::int32_t index) {
        return Send<Record::GetStepApiOutput>([&](auto done) { return records.GetStep(id, index, std::move(done)); });
    };
    auto answer = [&](std::int32_t index, MultipleChoice choice) {
        return Send<Record::AnswerApiOutput>([&](auto done) { return records.Answer(id, index, choice, std::move(done)); });
    };
    auto last = [&] {
        return Send<Record::GetLastGameStateApiOutput>(
            [&](auto done) { return records.GetLastGameState(id, std::move(done)); });
    };
    // Moves to the next of the four choices and wraps round, so the result never equals the right
    // one: 0 gives 1, and 3 gives (3 + 1) % 4 = 0.
    auto wrong = [](MultipleChoice c) { return static_cast<MultipleChoice>((static_cast<int>(c) + 1) % 4); };

    ASSERT_TRUE(step(0).isSucceeded);
    EXPECT_EQ(answer(0, rights[0]).payload->correctAnswer, rights[0]);
    ASSERT_TRUE(step(1).isSucceeded);
    // The hint is used on step 1 after the step was fetched and before it is answered. The removed
    // choices must not contain the right one, or the player could no longer win the question.
    auto hint = Send<std::vector<MultipleChoice>>(
        [&](auto done) { return records.UseTwoWrongChoicesHint(id, 1, std::move(done)); });
    ASSERT_TRUE(hint.isSucceeded);
    EXPECT_EQ(std::count(hint.payload->begin(), hint.payload->end(), rights[1]), 0) << "only wrong choices go";
    // The first miss. The reply still names the right choice, and the run now stands still until
    // it is continued or finished.
    EXPECT_EQ(answer(1, wrong(rights[1])).payload->correctAnswer, rights[1]);

    // Each miss may go on once per price of the list, then no more.
    for (const auto price : tables.recordContinueCoins) {
        SCOPED_TRACE(price);
        auto state = last();
        ASSERT_TRUE(state.payload->CanContinue);
        EXPECT_EQ(state.payload->ContinueCoin, price);
        const auto before = coins();
        ASSERT_TRUE(Send<void>([&](auto done) { return records.Continue(id, std::move(done)); }).isSucceeded);
        EXPECT_EQ(coins(), before - price);
        // Traced: step 0 is right and step 1 missed, so StepCount is 2 and the run goes on at step
        // 2. Missing that gives StepCount 3 and step 3 next, and so on, one step for each price
        // paid.
        const auto next = state.payload->StepCount;  // the missed question (StepCount - 1) is skipped
        ASSERT_TRUE(step(next).isSucceeded);
        // The run can go past the number of questions in the category, so the index wraps. With
        // four questions step 5 is checked against rights[1].
        answer(next, wrong(rights[static_cast<std::size_t>(next) % rights.size()]));
    }
    auto over = last();
    // With the list used up the state offers neither a continuation nor a price, and a Continue
    // sent all the same is refused.
    EXPECT_FALSE(over.payload->CanContinue);
    EXPECT_FALSE(over.payload->ContinueCoin);
    EXPECT_FALSE(Send<void>([&](auto done) { return records.Continue(id, std::move(done)); }).isSucceeded);

    const auto before = coins();
    // With two prices in the list the last miss is step 3, so StepCount is 4 and three steps are
    // reported and paid. Steps skipped after a paid continuation are therefore part of the reached
    // number.
    const auto reached = over.payload->StepCount - 1;  // the missed question does not count
    ASSERT_TRUE(Send<void>([&](auto done) { return records.Finish(id, reached, std::move(done)); }).isSucceeded);
    EXPECT_EQ(coins(), before + tables.recordCoinsPerStep * reached);
    EXPECT_EQ(step(reached).httpStatusCode, 400) << "a finished game takes no more steps";

    auto top = Send<std::vector<Record::TopUserApiOutput>>([&](auto done) { return records.GetTopUsers(std::move(done)); });
    ASSERT_TRUE(top.isSucceeded);
    ASSERT_FALSE(top.payload->empty());
    // Neighbours are compared from index 1 on, so a list of one entry passes; equal scores are
    // allowed.
    for (std::size_t i = 1; i < top.payload->size(); ++i) EXPECT_GE(top.payload->at(i - 1).score, top.payload->at(i).score);
}

TEST_F(LocalWorldTest, EventIsEnteredAfterItsVideosAndItsTasksCountThePlay) {
    namespace Events = Palquin::WebApi::Models::GameEvents;
    SignIn();
    const auto tables = DefaultTables();
    const auto& e = tables.events.front();
    auto banner = Send<Events::GetActiveBannerApiOutput>([&](auto done) { return events.GetActiveBanner(std::move(done)); });
    ASSERT_TRUE(banner.isSucceeded && banner.payload->hasActiveEvent);
    EXPECT_EQ(banner.payload->event->eventId, e.id);
    EXPECT_EQ(banner.payload->event->introVideos->size(), e.introVideos.size());
    EXPECT_FALSE(banner.payload->event->canCompletePrerequisites);

    // Enrolment is tried three times in this test, with a different outcome each time: too early
    // it comes back as a reply with success false, after the videos it succeeds, and once more it
    // is refused by result code.
    auto enrol = [&] {
        return Send<Events::CompleteEventPrerequisitesApiOutput>(
            [&](auto done) { return events.CompleteEventPrerequisites({e.id}, std::move(done)); });
    };
    EXPECT_FALSE(enrol().payload->success) << "the videos come first";
    auto before = Send<Events::GetPlayerStateApiOutput>([&](auto done) { return events.GetPlayerState({e.id}, std::move(done)); });
    ASSERT_TRUE(before.isSucceeded && before.payload->state);
    EXPECT_FALSE(before.payload->state->categories) << "the missions are an enrolled player's only";
    for (const auto& video : e.introVideos) {
        auto watched = Send<Events::MarkIntroVideoWatchedApiOutput>(
            [&](auto done) { return events.MarkIntroVideoWatched({e.id, video.id}, std::move(done)); });
        EXPECT_TRUE(watched.payload->success);
    }
    EXPECT_TRUE(enrol().payload->success);
    const auto again = enrol();
    EXPECT_EQ(again.resultCode, ApiResultCode::AlreadyExists) << "a second enrolment is refused by its code";

    // Fetches the player's state anew for each check, since the current mission moves on with the
    // tasks. The checks inside are EXPECTs because the lambda returns a value; a missing state
    // becomes a default one, and the comparison at the caller then fails.
    auto state = [&] {
        auto reply = Send<Events::GetPlayerStateApiOutput>(
            [&](auto done) { return events.GetPlayerState({e.id}, std::move(done)); });
        EXPECT_TRUE(reply.isSucceeded && reply.payload->found);
        return reply.payload->state.value_or(Events::PlayerEventStateApiModel{});
    };
    auto instructions = [&](std::int64_t task) {
        return Send<Events::CompleteInstructionsTaskApiOutput>(
            [&](auto done) { return events.CompleteInstructionsTask({task}, std::move(done)); });
    };
    EXPECT_EQ(state().currentMissionId, e.missions[0].id);
    // The refusal must leave the mission where it was. The first mission closes only with the next
    // line, when the reading task itself is completed, and the current mission then becomes the
    // second.
    EXPECT_FALSE(instructions(e.tasks[1].id).payload->success) << "a task of play is not read";
    EXPECT_TRUE(instructions(e.tasks[0].id).payload->success);
    EXPECT_EQ(state().currentMissionId, e.missions[1].id);

    // Matches and a record game played for the second mission's tasks count toward them.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(Send<Games::GameApiOutput>([&](auto done) {
                        return games.NewRankedGame(60, e.tasks[1].id, std::move(done));
                    }).isSucceeded);
    // The record game is started without a category and finished at 0 steps: the task asks for a
    // finished run, not for a score.
    auto run = Send<RecordGame::NewGameApiOutput>(
        [&](auto done) { return records.NewRecordGame(std::nullopt, e.tasks[2].id, std::move(done)); });
    ASSERT_TRUE(run.isSucceeded);
    ASSERT_TRUE(Send<void>([&](auto done) { return records.Finish(run.payload->gameId, 0, std::move(done)); }).isSucceeded);
    EXPECT_EQ(state().currentMissionId, e.missions[2].id);

    // The third mission's video: one of the task's own, reported for the task.
    const auto& videoTask = e.tasks[3];
    ASSERT_EQ(videoTask.type, Palquin::Domain::Enums::EventTaskType::WatchRewardedVideo);
    auto taskVideos = Send<std::vector<Palquin::WebApi::Models::Video::GetVideoApiOutput>>(
        [&](auto done) { return videos.GetEventTaskVideos(videoTask.id, std::move(done)); });
    ASSERT_TRUE(taskVideos.isSucceeded && taskVideos.payload);
    EXPECT_TRUE(std::any_of(taskVideos.payload->begin(), taskVideos.payload->end(),
                            [&](const auto& v) { return v.id == videoTask.videoAdIds.front(); }));
    // The same call reports a video seen for a task by passing the task's id as second argument.
    // The video comes from the task's own list, checked above to be among those offered for it.
    EXPECT_TRUE(Send<Palquin::WebApi::Models::Video::RewardedVideWereSeenApiOutput>([&](auto done) {
                    return videos.RewardedVideoWereSeen(videoTask.videoAdIds.front(), videoTask.id, std::move(done));
                }).isSucceeded);

    const auto done = state();
    EXPECT_FALSE(done.currentMissionId) << "every mission is done";
    // Each task is worth its required count times the score of one step, and the full total is
    // expected because every task was completed: a task of 2 steps at 10 points adds 20.
    std::int64_t expected = 0;
    for (const auto& t : e.tasks) expected += t.requiredCount * t.scorePerStep;
    EXPECT_EQ(done.totalScore, expected);

    // Asks for two rows. The player's own entry comes separately in currentPlayer, so its score
    // and rank can be read even when it is not among those rows.
    auto board = Send<Events::GetLeaderboardApiOutput>(
        [&](auto done) { return events.GetLeaderboard({e.id, 2}, std::move(done)); });
    ASSERT_TRUE(board.isSucceeded);
    EXPECT_EQ(board.payload->rows->size(), 2u);
    ASSERT_TRUE(board.payload->currentPlayer);
    EXPECT_EQ(board.payload->currentPlayer->score, expected);
    // Only rivals with a strictly higher score push the player down, so a tie goes to the player.
    // With 100 points against rivals of 150, 100 and 80 the rank is 2.
    std::int32_t rank = 1;
    for (const auto& r : e.rivals) rank += r.score > expected ? 1 : 0;
    EXPECT_EQ(board.payload->currentPlayer->rank, rank);
}

TEST_F(LocalWorldTest, TurnThatOutlivesItsTimeOnTheServerClockLosesTheMatch) {
    SignIn();
    Received pushes;
    auto hub = ConnectGameHub(pushes);
    auto created = Send<Games::GameApiOutput>([&](auto done) { return games.NewRankedGame(60, std::move(done)); });
    ASSERT_TRUE(created.isSucceeded);
    const auto id = created.payload->id;
    // Taken after the match was created, so that the difference below is the time-out penalty
    // alone.
    const auto coins = world->Player(world->mainPlayerId())->coins;

    // The match was made with a limit of 60. At 59 minutes the turn is still open, and the two
    // minutes added below bring it to 61. Asking in between shows that the match is ended by the
    // limit and not by the clock being moved.
    world->SetServerTime(world->Now() + std::chrono::minutes(59));
    auto early = Send<Games::GameApiOutput>([&](auto done) { return games.GetGame(id, std::move(done)); });
    ASSERT_TRUE(early.isSucceeded);
    EXPECT_EQ(early.payload->state, GameState::Playing);

    // Setting the clock is enough to run the time-out: the server ends the match and pushes the
    // loss without being asked. The push is awaited before the world is read, because it arrives
    // on its own time.
    world->SetServerTime(world->Now() + std::chrono::minutes(2));
    ASSERT_TRUE(pushes.WaitFor("FinishedRankedGameTimeForLoser " + std::to_string(id)));
    EXPECT_EQ(world->Match(id)->state, GameState::FirstPlayerTimeIsUp);  // the token has expired by now
    EXPECT_EQ(world->Player(world->mainPlayerId())->coins,
              coins - DefaultTables().settings.reducingCoinsOnTimeFinished);
    for (const auto& row : DefaultTables().matches) {
        auto seeded = world->Match(row.id);
        // The same clock change touches the seeded matches too. Those seeded as open must still be
        // open after 61 minutes, and those seeded as ended must still be ended.
        const bool over = row.seed != MatchSeed::PlayerChooses && row.seed != MatchSeed::PlayerPlays &&
                          row.seed != MatchSeed::OpponentPlays;
        EXPECT_EQ(IsFinished(*seeded), over) << row.id << ": seeded turns last a day";
    }
}

// The game data writes each match from the text it kept since its last change: every way
// a match changes (the player's moves, a bot's turn, a turn's time running out) shows in
// the next game data as GetGame shows it.
TEST_F(LocalWorldTest, GameDataShowsEachMatchAsItIsNow) {
    SignIn();
    Received pushes;
    auto hub = ConnectGameHub(pushes);
    auto created = Send<Games::GameApiOutput>([&](auto done) { return games.NewRankedGame(60, std::move(done)); });
    ASSERT_TRUE(created.isSucceeded);
    const auto id = created.payload->id;
    // Finds the match in a newly fetched game data and returns a copy, since the reply ends with
    // the call. A failed call or a match that is not listed gives nullopt, which the ASSERTs below
    // turn into a stop.
    auto inGameData = [&]() -> std::optional<Games::GameApiOutput> {
        auto data = GameData();
        EXPECT_TRUE(data.isSucceeded) << data.errorMessage.value_or("");
        if (!data.payload || !data.payload->games) return std::nullopt;
        for (const auto& g : *data.payload->games)
            if (g.id == id) return g;
        return std::nullopt;
    };
    auto asFetched = [&] {
        auto fetched = Send<Games::GameApiOutput>([&](auto done) { return games.GetGame(id, std::move(done)); });
        EXPECT_TRUE(fetched.isSucceeded);
        return fetched.payload.value_or(Games::GameApiOutput{});
    };
    // Reading the game data before the first move matters: it makes the server write this match
    // once, so that the later reads would show a stale text if a change did not replace it.
    auto first = inGameData();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->rounds.value_or(std::vector<Games::GameApiOutput::RoundModel>{}).size(), 1u);

    PlayTurn(id, created.payload->rounds->front().categories->front().id);
    // The push says that the bot's move is done. Both reads below come after it, so they see the
    // same match and may be compared whole.
    ASSERT_TRUE(pushes.WaitFor("GameUpdated " + std::to_string(id)));
    const auto fetched = asFetched();
    auto played = inGameData();
    ASSERT_TRUE(played);
    EXPECT_EQ(played->rounds.value_or(std::vector<Games::GameApiOutput::RoundModel>{}).size(), 2u) << "the bot played its rounds";
    // Both models are written back to JSON and compared as text, which covers each field that is
    // written, nested rounds included, without listing them here.
    EXPECT_EQ(Palquin::Core::Json::Write(*played), Palquin::Core::Json::Write(fetched));

    // Two days are far beyond the turn's limit of 60 minutes. The match changes here by time
    // alone, with no call from the player, which is the third way the game data has to follow.
    world->SetServerTime(world->Now() + std::chrono::days(2));
    ASSERT_TRUE(pushes.WaitFor("FinishedRankedGameTimeForLoser " + std::to_string(id)));
    SignIn();  // the token has expired by now
    auto timedOut = inGameData();
    ASSERT_TRUE(timedOut);
    EXPECT_EQ(timedOut->state, GameState::FirstPlayerTimeIsUp);
    EXPECT_EQ(Palquin::Core::Json::Write(*timedOut), Palquin::Core::Json::Write(asFetched()));
}

TEST_F(LocalWorldTest, InboxDailyRewardAndCitiesFollowTheTables) {
    SignIn();
    const auto tables = DefaultTables();
    // These API objects are not part of the fixture and are built here on its shared services, so
    // they send with the same signed-in token.
    Palquin::WebApi::InboxApi inbox{httpRequest, urls, responseHandler, pending};
    Palquin::WebApi::DailyRewardsApi rewards{httpRequest, urls, responseHandler, json};
    Palquin::WebApi::LocationsApi locations{httpRequest, urls, responseHandler};

    auto before = GameData();
    ASSERT_TRUE(before.isSucceeded);
    // Refers into the first reply, which stays alive to the end, so the balance read from it
    // further down is the one before the reward was claimed.
    const auto& account = *before.payload->accountDetails;
    EXPECT_EQ(account.inboxUnseenMessageCount, static_cast<std::int32_t>(tables.inbox.size()));
    EXPECT_EQ(account.dailyRewardDay, tables.dailyRewardDay);
    EXPECT_EQ(before.payload->dailyRewards->size(), tables.dailyRewardCoins.size());

    // Nothing is marked as seen explicitly. Fetching the list comes between the two reads of the
    // game data, and the second one must then count no unseen messages.
    auto messages = Send<std::vector<Inbox::InboxApiOutput>>([&](auto done) { return inbox.GetAll(std::move(done)); });
    ASSERT_TRUE(messages.isSucceeded);
    EXPECT_EQ(messages.payload->front().title, tables.inbox.front().title);
    EXPECT_FALSE(messages.payload->back().pageUrl) << "a row without a page sends none";

    auto claimed = Send<void>([&](auto done) { return rewards.Claim(std::move(done)); });
    EXPECT_TRUE(claimed.isSucceeded);
    // A second claim on the same day is refused with its own code. The coin check below also shows
    // that it paid nothing.
    auto again = Send<void>([&](auto done) { return rewards.Claim(std::move(done)); });
    EXPECT_EQ(again.resultCode, ApiResultCode::RewardAlreadyClaimed);

    auto after = GameData();
    EXPECT_EQ(after.payload->accountDetails->inboxUnseenMessageCount, 0);
    EXPECT_FALSE(after.payload->accountDetails->dailyRewardDay);
    // Reward days count from 1 and the coin table from 0: day 3 pays the entry at index 2. Once
    // claimed, the account names no day any more.
    EXPECT_EQ(after.payload->accountDetails->coins,
              account.coins + tables.dailyRewardCoins[static_cast<std::size_t>(*tables.dailyRewardDay - 1)]);

    // The third case is a province without cities. That is a successful reply with an empty list,
    // not an error.
    struct Case {
        Palquin::Domain::Enums::Province province;
        std::size_t cities;
    };
    for (const auto& c : {Case{Palquin::Domain::Enums::Province::Tehran, 3}, Case{Palquin::Domain::Enums::Province::Isfahan, 2},
                          Case{Palquin::Domain::Enums::Province::Gilan, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.province));
        auto list = Send<std::vector<Locations::LocationApiOutput>>(
            [&](auto done) { return locations.GetCities(c.province, std::move(done)); });
        ASSERT_TRUE(list.isSucceeded);
        EXPECT_EQ(list.payload.value_or(std::vector<Locations::LocationApiOutput>{}).size(), c.cities);
    }
}

TEST_F(LocalWorldTest, AProfileSentIsKeptAndComesBackWithTheGameData) {
    SignIn();
    Palquin::WebApi::AccountApi accounts{httpRequest, urls, json, responseHandler, pending};
    EXPECT_FALSE(GameData().payload->accountDetails->profile) << "no profile sent yet";
    // An unknown city refuses the profile as a whole: the read after it must still show none, so
    // the name and birthdate sent with it were not kept either.
    auto unknown = Send<void>([&](auto done) {
        return accounts.SetProfile("مریم", Palquin::Domain::Enums::Gender::Female, "1370/03/09", 9999, std::move(done));
    });
    EXPECT_FALSE(unknown.isSucceeded) << "a city the world does not know";
    EXPECT_FALSE(GameData().payload->accountDetails->profile);
    auto sent = Send<void>([&](auto done) {
        return accounts.SetProfile("مریم", Palquin::Domain::Enums::Gender::Female, "1370/03/09", 2902, std::move(done));
    });
    ASSERT_TRUE(sent.isSucceeded);
    // Held in a variable because the reference below points into it; the one-line reads above need
    // the reply only within their own expression.
    const auto data = GameData();
    ASSERT_TRUE(data.payload->accountDetails->profile);
    const auto& profile = *data.payload->accountDetails->profile;
    EXPECT_EQ(profile.fullName, std::optional<std::string>("مریم"));
    EXPECT_EQ(profile.birthdate, std::optional<std::string>("1370/03/09"));
    EXPECT_EQ(profile.gender, Palquin::Domain::Enums::Gender::Female);
    EXPECT_EQ(profile.cityId, std::optional<std::int32_t>(2902));
    // The client sent only the city's id. The title and the province in the reply are looked up by
    // the world from that id.
    EXPECT_EQ(profile.cityTitle, std::optional<std::string>("شهریار"));
    EXPECT_EQ(profile.province, Palquin::Domain::Enums::Province::Tehran) << "the city's own province";
}

TEST_F(LocalWorldTest, LeaguesRankTheWorldOnOnePage) {
    using Palquin::Domain::Enums::PageIndex;
    SignIn();
    const auto tables = DefaultTables();
    Palquin::WebApi::LeagueApi leagues{httpRequest, urls, responseHandler, json};
    using Users = Leagues::LeagueApiOutput;
    struct Case {
        const char* name;
        // The league calls differ in their arguments, so each case wraps its own in one common
        // shape: a page and a callback in, a routine out. The lambdas refer to the leagues object
        // declared above, which outlives the table.
        std::function<Palquin::WebApi::Routine(PageIndex, Palquin::WebApi::ApiCallback<Users>)> start;
        std::int64_t leader;
        bool recordPeriods = false;  // pages 2 and 3 answer, without the player
    };
    const Case cases[] = {
        {"daily by score", [&](PageIndex p, auto done) { return leagues.GetDailyTopUsers(p, std::move(done)); }, 2002},
        {"weekly record", [&](PageIndex p, auto done) {
             // The first argument is the category. Without one, the ranking covers the record game
             // as a whole.
             return leagues.GetRecordGameWeeklyTopUsers(std::nullopt, p, std::move(done));
         }, 2002, true},
        {"seasonal real-time",
         [&](PageIndex p, auto done) { return leagues.GetRealtimeMiniGameSeasonalTopUsers(p, std::move(done)); }, 2002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = Send<Users>([&](auto done) { return c.start(PageIndex::Page1, std::move(done)); });
        ASSERT_TRUE(page.isSucceeded) << page.errorMessage.value_or("");
        // One page holds every player of the tables, so page 1 is the full ranking and the
        // player's own entry must be there too.
        ASSERT_EQ(page.payload->topUsers->size(), tables.players.size());
        EXPECT_EQ(page.payload->topUsers->front().userId, c.leader);
        // Scores may repeat, but ranks do not: the entry at index i has rank i + 1 even when its
        // score equals the one before it.
        for (std::size_t i = 1; i < page.payload->topUsers->size(); ++i) {
            EXPECT_GE(page.payload->topUsers->at(i - 1).leagueScore, page.payload->topUsers->at(i).leagueScore);
            EXPECT_EQ(page.payload->topUsers->at(i).rank, static_cast<std::int32_t>(i + 1));
        }
        ASSERT_TRUE(page.payload->user);
        EXPECT_EQ(page.payload->user->userId, world->mainPlayerId());
        if (c.recordPeriods) {
            // For the record game, pages 2 and 3 are earlier periods in which the player has no
            // entry. The list is then one shorter than the number of players and user is empty.
            // Page 4 lies beyond what is kept and gives 404.
            for (auto past : {PageIndex::Page2, PageIndex::Page3}) {
                auto earlier = Send<Users>([&](auto done) { return c.start(past, std::move(done)); });
                ASSERT_TRUE(earlier.isSucceeded);
                EXPECT_EQ(earlier.payload->topUsers->size(), tables.players.size() - 1);
                EXPECT_FALSE(earlier.payload->user);
            }
            EXPECT_EQ(Send<Users>([&](auto done) { return c.start(PageIndex::Page4, std::move(done)); }).httpStatusCode,
                      404);
        } else {
            // Three past periods; the player sat out the oldest.
            for (auto past : {PageIndex::Page2, PageIndex::Page3, PageIndex::Page4}) {
                auto earlier = Send<Users>([&](auto done) { return c.start(past, std::move(done)); });
                ASSERT_TRUE(earlier.isSucceeded);
                EXPECT_EQ(earlier.payload->user.has_value(), past != PageIndex::Page4);
            }
            EXPECT_EQ(Send<Users>([&](auto done) { return c.start(static_cast<PageIndex>(5), std::move(done)); })
                          .httpStatusCode,
                      404);
        }
    }
    auto groups = Send<Leagues::GroupLeagueApiOutput>(
        [&](auto done) { return leagues.GetWeeklyTopGroups(PageIndex::Page1, std::move(done)); });
    ASSERT_TRUE(groups.isSucceeded);
    ASSERT_EQ(groups.payload->topGroups->size(), tables.groups.size());
    ASSERT_TRUE(groups.payload->group);
    EXPECT_EQ(groups.payload->group->id, tables.groups.front().id);
    // The player's group comes as a separate entry beside the list, and is expected at the top of
    // it.
    EXPECT_EQ(groups.payload->group->rank, 1);
}

TEST_F(LocalWorldTest, FaultOnARouteIsSeenByTheClientUntilCleared) {
    struct Case {
        const char* name;
        RouteFault fault;
        // Each case checks the same status object for a different kind of failure, so the loop
        // needs no knowledge of which fault it has set.
        std::function<void(const Infra::HttpResponseStatus&)> check;
    };
    const Case cases[] = {
        {"HTTP status", Fault(503, {}),
         [](const auto& r) {
             EXPECT_TRUE(r.isHttpError);
             EXPECT_EQ(r.httpStatusCode, 503);
         }},
        {"result code", Fault({}, 24, "سرور متوقف شده"),
         [](const auto& r) {
             EXPECT_TRUE(r.isApiError);
             EXPECT_EQ(r.resultCode, ApiResultCode::ServerStopped);
             EXPECT_EQ(r.errorMessage, "سرور متوقف شده");
         }},
        {"code with an HTTP error", Fault(500, 1),
         [](const auto& r) {
             EXPECT_TRUE(r.isHttpError && r.isApiError);
             EXPECT_EQ(r.resultCode, ApiResultCode::GeneralError);
         }},
        {"dropped connection", Fault({}, {}, {}, 0, true), [](const auto& r) { EXPECT_TRUE(r.isNetworkError); }},
        {"delay alone keeps the reply", Fault({}, {}, {}, 30),
         [](const auto& r) { EXPECT_TRUE(r.isSucceeded); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fault is keyed by the route, so other calls are not affected. No number of uses is
        // given, which is why the second call below meets it again, and the call after ClearFault
        // shows that nothing of it is left for the next case.
        world->SetFault("Startup/GetServerTime", c.fault);
        c.check(ServerTime());
        c.check(ServerTime());  // it stays until cleared
        world->ClearFault("Startup/GetServerTime");
        EXPECT_TRUE(ServerTime().isSucceeded);
    }
}

TEST_F(LocalWorldTest, FaultsAreSetAndClearedOverTheControlEndpoint) {
    // With "times" set to 1 the fault is used up by the first reply, so no clearing is needed. The
    // next one has no "times" and lasts until the clear request.
    EXPECT_EQ(Control("/control/faults", R"({"path":"Startup/GetServerTime","status":503,"times":1})"), 200);
    EXPECT_EQ(ServerTime().httpStatusCode, 503);
    EXPECT_TRUE(ServerTime().isSucceeded) << "a fault for one reply ends by itself";

    EXPECT_EQ(Control("/control/faults", R"({"path":"Startup/GetServerTime","resultCode":1})"), 200);
    EXPECT_EQ(ServerTime().resultCode, ApiResultCode::GeneralError);
    EXPECT_EQ(Control("/control/faults/clear", "{}"), 200);
    EXPECT_TRUE(ServerTime().isSucceeded);

    // Malformed control requests are answered with 400: a fault without a path could not be
    // matched to a route, and a time that cannot be read must not move the clock.
    EXPECT_EQ(Control("/control/faults", R"({"status":503})"), 400) << "a fault needs its route";
    EXPECT_EQ(Control("/control/clock", R"({"time":"not a time"})"), 400);
}

// The world keeps what it is sent, in memory and in its state file: a body or a
// text beyond its bounds is refused before anything is kept, and a connection
// that sends no request is closed after the idle time.
TEST_F(LocalWorldTest, OversizedBodiesAndTextsAreRefusedAndIdleConnectionsClosed) {
    // Replaces the world of the fixture with one that closes idle connections after 100 ms, so the
    // last part of the test needs no long wait.
    auto options = QuickOptions();
    options.idleReadTimeout = std::chrono::milliseconds(100);
    StartWorld(std::move(options));
    auto post = [&](const std::string& body) {
        auto request = client.Send(
            Palquin::Platform::Http::WebRequest::Post(world->BaseUrl() + "/api/v2/Accounts/Create", body));
        EXPECT_TRUE(RunUntil([&] { return request->isDone(); }, 4000));
        return std::make_pair(request->responseCode(), request->downloadedData());
    };
    // Two bounds act at different places. The 200 KB id fits within the body limit, so the request
    // reaches the API and is refused there, with HTTP 200 and a code other than 0. The 2 MB body
    // is turned away as HTTP with 413, before its content matters.
    const auto refused = post(R"({"encryptedDeviceId":")" + std::string(200 * 1024, 'd') + R"("})");
    EXPECT_EQ(refused.first, 200);
    EXPECT_EQ(refused.second.find(R"("code":0)"), std::string::npos) << "a 200 KB device id makes no account";
    // The same request with a short id succeeds, which shows that the refusal above came from the
    // length and not from the form of the body.
    EXPECT_NE(post(R"({"encryptedDeviceId":"d"})").second.find(R"("code":0)"), std::string::npos)
        << "a short one does";
    EXPECT_EQ(post(std::string(2 * 1024 * 1024, ' ')).first, 413) << "a 2 MB body";

    boost::asio::io_context io;
    // A bare socket that connects and sends nothing. The read blocks the test thread, so the
    // server has to close the connection from its own side; eof is an orderly close, where a reset
    // would give another error.
    boost::asio::ip::tcp::socket socket(io);
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(world->server().port())});
    char byte = 0;
    boost::system::error_code error;
    socket.read_some(boost::asio::buffer(&byte, 1), error);  // returns once the world closes it
    EXPECT_EQ(error, boost::asio::error::eof);
}

// The ends of the calendar (.NET's largest and smallest times, common sentinels)
// set on the clock keep the world serving: its times saturate there.
TEST_F(LocalWorldTest, TheClockSetToTheCalendarsEndsKeepsServing) {
    for (const char* time : {"9999-12-31T23:59:59.9999999Z", "0001-01-01T00:00:00Z"}) {
        SCOPED_TRACE(time);
        EXPECT_EQ(Control("/control/clock", std::string(R"({"time":")") + time + "\"}"), 200);
        const auto reply = ServerTime();
        ASSERT_TRUE(reply.isSucceeded);
        ASSERT_TRUE(reply.payload);
        // Only the year is compared. It shows that the clock reached the end it was set to, while
        // the finer digits may differ by the time the reply is written.
        EXPECT_EQ(reply.payload->time.ToIsoString().substr(0, 4), std::string(time).substr(0, 4));
    }
}

TEST_F(LocalWorldTest, GameHubDropsAndComesBackAfterRefusedStarts) {
    SignIn();
    Received pushes;
    auto hub = ConnectGameHub(pushes);
    // Closes the open connections of the hub and makes the next start fail, one time. The first
    // Start below uses that refusal up and the second goes through.
    ASSERT_TRUE(world->DropHub("game", 1));
    ASSERT_TRUE(pushes.WaitFor("closed"));

    // Emptied so that the waits below can be met only by the new starts and not by an entry from
    // the first connection.
    pushes.Clear();
    Start(*hub, pushes);
    ASSERT_TRUE(pushes.WaitFor("refused"));
    Start(*hub, pushes);
    EXPECT_TRUE(pushes.WaitFor("started"));
    // The two counted are the dropped connection and the new one; the list keeps a connection
    // after it has closed.
    EXPECT_EQ(world->gameHub().Connections().size(), 2u) << "the refused start made no connection";
}

// A hub is started like a signed-in call: negotiate and the WebSocket request are refused
// with 401 unless they carry a live access token, in the header or (for the socket) the query.
TEST_F(LocalWorldTest, HubStartWithoutALiveTokenIsRefusedWith401) {
    // The order matters: this token is taken before the clock moves and the fresh one after it.
    // Two hours later the first is expired and the second still has its hour ahead.
    auto expired = SignIn("other@palquin.test").accessToken.value_or("");
    world->SetServerTime(world->Now() + std::chrono::hours(2));  // past both tokens' hour
    const std::string fresh = SignIn().accessToken.value_or("");
    struct Case {
        const char* name;
        std::optional<std::string> token;
        long status;
    };
    const Case cases[] = {
        {"no token", std::nullopt, 401},
        {"a made-up token", std::string("made-up"), 401},
        {"an expired token", expired, 401},
        {"a live token", fresh, 200},
    };
    for (const char* hub : {"game", "group", "realtimeMiniGame"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(hub) + ": " + c.name);
            const std::string base = world->BaseUrl() + "/signalr/" + hub;
            auto negotiate = Palquin::Platform::Http::WebRequest::Post(base + "/negotiate?negotiateVersion=1", "");
            if (c.token) negotiate->SetRequestHeader("Authorization", "Bearer " + *c.token);
            auto sent = client.Send(negotiate);
            ASSERT_TRUE(RunUntil([&] { return sent->isDone(); }, 2000));
            EXPECT_EQ(sent->responseCode(), c.status) << "negotiate";
            if (c.status == 200) continue;  // a live start is the hub client's, below

            // The socket request is made as an ordinary GET with the complete set of handshake
            // headers, so a refusal can come only from the token and not from a malformed
            // handshake. Since it is refused, the answer is a normal HTTP reply that the client
            // can read.
            auto upgrade = Palquin::Platform::Http::WebRequest::Get(
                base + "?id=x" + (c.token ? "&access_token=" + *c.token : std::string()));
            upgrade->SetRequestHeader("Connection", "Upgrade");
            upgrade->SetRequestHeader("Upgrade", "websocket");
            upgrade->SetRequestHeader("Sec-WebSocket-Version", "13");
            upgrade->SetRequestHeader("Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ==");
            auto asked = client.Send(upgrade);
            ASSERT_TRUE(RunUntil([&] { return asked->isDone(); }, 2000));
            EXPECT_EQ(asked->responseCode(), 401) << "the WebSocket request";
        }
        // The hub client takes its token from the bearer, so the fresh one is put there before
        // connecting.
        bearer.token = fresh;
        Received received;
        auto started = ConnectHub(hub, received);
        // hub is a character pointer, and comparing it with == would compare addresses. Wrapping
        // it in a string_view compares the text.
        auto& end = std::string_view(hub) == "game"    ? world->gameHub()
                    : std::string_view(hub) == "group" ? world->groupHub()
                                                       : world->miniGameHub();
        ASSERT_EQ(end.Connections().size(), 1u) << "only the live start made a connection";
        // The connection belongs to the player the token was issued to, by id and not by address.
        // This is what pushes to a player are matched against.
        EXPECT_EQ(end.Connections().front().owner, std::to_string(world->mainPlayerId()));
    }
}

// Two apps on one server, signed in as two players: each hub push reaches the
// connections of the player (or group) it concerns and no other.
TEST_F(LocalWorldTest, TwoPlayersOnOneServerEachReceiveOnlyTheirOwnPushes) {
    // Both hub connections are declared after the records they write to. Members are destroyed in
    // reverse order, so the connections go first and no handler is left with a record that has
    // ended.
    struct App {
        std::string token;
        Received game;
        Received group;
        std::unique_ptr<Palquin::Platform::SignalR::HubConnection> gameHub;
        std::unique_ptr<Palquin::Platform::SignalR::HubConnection> groupHub;
        std::int64_t match = 0;
    };
    App apps[2];
    const char* addresses[2] = {"player@palquin.test", "other@palquin.test"};  // the first has a group
    for (int i = 0; i < 2; ++i) {
        // Signing in also sets the fixture's bearer, and a hub connects with whatever token is
        // there. Both hubs of one app are therefore connected before the next player signs in.
        apps[i].token = SignIn(addresses[i]).accessToken.value_or("");
        apps[i].gameHub = ConnectGameHub(apps[i].game);
        auto& received = apps[i].group;
        apps[i].groupHub = ConnectHub("group", received, [&received](Palquin::Platform::SignalR::HubConnection& c) {
            c.On<boost::json::value>("MessageReceived", [&received](boost::json::value) { received.Add("message"); });
        });
    }
    for (auto& app : apps) {
        // Switches the API calls to this player. The hubs keep the player they were started for.
        bearer.token = app.token;
        auto created = Send<Games::GameApiOutput>([&](auto done) { return games.NewRankedGame(60, std::move(done)); });
        ASSERT_TRUE(created.isSucceeded) << created.errorMessage.value_or("");
        app.match = created.payload->id;
        PlayTurn(app.match, created.payload->rounds->front().categories->front().id);
        ASSERT_TRUE(app.game.WaitFor("GameUpdated " + std::to_string(app.match))) << "the bot's move reaches its player";
    }
    // Both players have received their own push by now, so the other's push has already been sent
    // and would show here if it had gone to the wrong connection. Checking before the waits would
    // prove nothing.
    EXPECT_FALSE(apps[0].game.Has("GameUpdated " + std::to_string(apps[1].match)));
    EXPECT_FALSE(apps[1].game.Has("GameUpdated " + std::to_string(apps[0].match)));

    bearer.token = apps[0].token;
    auto sent = Send<Shared::GroupEventReference>([&](auto done) { return groups.SendMessage("سلام", std::move(done)); });
    ASSERT_TRUE(sent.isSucceeded) << sent.errorMessage.value_or("");
    ASSERT_TRUE(apps[0].group.WaitFor("message")) << "the group's member gets its chat";
    EXPECT_FALSE(apps[1].group.Has("message")) << "a player outside the group does not";
}

// Pushes the world makes of what players do, each to the players it concerns: a private
// message to its receiver (who reports it seen on the game hub, as the match chat does),
// a friendly match asked for to the asked player and its refusal to the asker, a member who joins and a group edited to the
// group's members.
TEST_F(LocalWorldTest, PushesComeFromWhatThePlayersDo) {
    struct App {
        std::int64_t id = 0;
        std::string token;
        Received game;
        Received group;
        std::unique_ptr<Palquin::Platform::SignalR::HubConnection> gameHub;
        std::unique_ptr<Palquin::Platform::SignalR::HubConnection> groupHub;
    };
    App apps[2];
    const char* addresses[2] = {"player@palquin.test", "other@palquin.test"};  // the first leads group 77
    for (int i = 0; i < 2; ++i) {
        auto& app = apps[i];
        app.token = SignIn(addresses[i]).accessToken.value_or("");
        auto& game = app.game;
        app.gameHub = ConnectHub("game", game, [&game](Palquin::Platform::SignalR::HubConnection& c) {
            // The template arguments are the types of the push's arguments in their order: sender,
            // message id, text. The handler writes them into one entry so that a single wait
            // checks all three.
            c.On<std::int64_t, std::int64_t, std::string>(
                "PrivateMessageReceived", [&game](std::int64_t from, std::int64_t id, std::string text) {
                    game.Add("message " + std::to_string(from) + " " + std::to_string(id) + " " + text);
                });
            c.On<boost::json::value>("RequestFriendlyMatch", [&game](boost::json::value v) {
                game.Add("asked by " + std::to_string(v.at("id").to_number<std::int64_t>()));
            });
            c.On<std::int64_t>("RejectFriendlyMatch",
                               [&game](std::int64_t by) { game.Add("rejected by " + std::to_string(by)); });
        });
        auto& group = app.group;
        app.groupHub = ConnectHub("group", group, [&group](Palquin::Platform::SignalR::HubConnection& c) {
            c.On<std::int32_t>("MemberCountChanged", [&group](std::int32_t n) { group.Add("members " + std::to_string(n)); });
            c.On<std::int32_t>("OnlineMemberCountChanged",
                               [&group](std::int32_t n) { group.Add("online " + std::to_string(n)); });
            c.On<boost::json::value>("GroupEdited", [&group](boost::json::value v) {
                group.Add("edited " + std::string(v.at("title").as_string()) + " " +
                          std::to_string(v.at("badge").to_number<int>()));
            });
        });
    }
    // Sends with the token of the given app instead of the fixture's bearer, so the two players
    // can act in turn without switching it. The parsed envelope is returned; a body that is not
    // JSON makes parse throw and ends the test.
    const auto post = [&](const App& app, const std::string& path, const std::string& body) {
        auto request = Palquin::Platform::Http::WebRequest::Post(world->BaseUrl() + "/api/v2/" + path, body);
        request->SetRequestHeader("Authorization", "Bearer " + app.token);
        auto sent = client.Send(request);
        EXPECT_TRUE(RunUntil([&] { return sent->isDone(); }, 2000));
        return boost::json::parse(sent->downloadedData());
    };
    const auto get = [&](const App& app, const std::string& path) {
        auto request = Palquin::Platform::Http::WebRequest::Get(world->BaseUrl() + "/api/v2/" + path);
        request->SetRequestHeader("Authorization", "Bearer " + app.token);
        auto sent = client.Send(request);
        EXPECT_TRUE(RunUntil([&] { return sent->isDone(); }, 2000));
        return boost::json::parse(sent->downloadedData());
    };
    // The ids are needed to write the expected entries and the request bodies, and are read from
    // each player's own game data.
    for (auto& app : apps) {
        bearer.token = app.token;
        auto data = GameData();
        ASSERT_TRUE(data.isSucceeded && data.payload->accountDetails);
        app.id = data.payload->accountDetails->id;
    }
    const std::string a = std::to_string(apps[0].id);
    const std::string b = std::to_string(apps[1].id);

    // A private message reaches its receiver alone; the receiver reports it seen.
    EXPECT_EQ(post(apps[0], "Users/SendMessage", R"({"message":"سلام","userId":)" + b + "}").at("code").as_int64(), 0);
    // The 1 is the message's id: it is the first private message in this new world. The same id is
    // reported as seen further down.
    ASSERT_TRUE(apps[1].game.WaitFor("message " + a + " 1 سلام"));
    EXPECT_FALSE(apps[0].game.Has("message " + a + " 1 سلام"));
    EXPECT_FALSE(get(apps[0], "Users/GetChat?UserId=" + b).at("model").at(0).at("seen").as_bool());
    // The seen report is sent on the hub and has no reply to wait for, while the check goes over
    // HTTP. Counting the hub's invocations before sending, and waiting for one more, makes sure
    // the server has handled the report before the chat is read again.
    const auto before = world->gameHub().InvocationCount();
    apps[1].gameHub->Send("PrivateMessageWereSeen", std::int64_t{1});
    ASSERT_TRUE(world->gameHub().WaitForInvocations(before + 1));
    EXPECT_TRUE(get(apps[0], "Users/GetChat?UserId=" + b).at("model").at(0).at("seen").as_bool());

    // A friendly match asked for and turned down: the asked player hears who asks, the
    // asker who refused.
    EXPECT_EQ(post(apps[0], "TurnBasedGames/RequestFriendlyGame", R"({"userId":)" + b + "}").at("code").as_int64(), 0);
    ASSERT_TRUE(apps[1].game.WaitFor("asked by " + a));
    EXPECT_EQ(post(apps[1], "TurnBasedGames/RejectFriendlyGame", R"({"userId":)" + a + "}").at("code").as_int64(), 0);
    ASSERT_TRUE(apps[0].game.WaitFor("rejected by " + b));
    // The refusal goes to the asker alone; the player who sent it gets no echo.
    EXPECT_FALSE(apps[1].game.Has("rejected by " + b));

    // A newcomer joins the group: its members (the newcomer too) hear the new size.
    EXPECT_EQ(post(apps[1], "Groups/Join", R"({"groupId":77})").at("code").as_int64(), 0);
    for (auto& app : apps) {
        EXPECT_TRUE(app.group.WaitFor("members 4"));
        EXPECT_TRUE(app.group.WaitFor("online 4"));
    }
    // The leader edits it: every member's app gets the new settings.
    EXPECT_EQ(post(apps[0], "Groups/Edit", R"({"badge":7,"joiningStatus":0,"minLevelToJoin":1,"minScoreToJoin":0})")
                  .at("code")
                  .as_int64(),
              0);
    for (auto& app : apps) EXPECT_TRUE(app.group.WaitFor("edited دانایان 7"));
    // Once it left the group, the newcomer hears nothing more of it.
    EXPECT_EQ(post(apps[1], "Groups/Leave", " ").at("code").as_int64(), 0);
    // The leader's entry is awaited first, so the new size has been sent by the time the
    // newcomer's record is searched for it.
    ASSERT_TRUE(apps[0].group.WaitFor("members 3"));
    EXPECT_FALSE(apps[1].group.Has("members 3"));
}

// What the world's staff do reaches the player it concerns on the game hub: the support
// operator answers a report and the reviewers accept a question a staff delay after they
// came (nothing before), the acceptance with a message in the author's inbox; another
// player hears none of it. An operator deleting a group tells its members on the group hub.
TEST_F(LocalWorldTest, WhatTheStaffDoReachesThePlayerItConcerns) {
    // The fixture's world is replaced by one whose time moves only through RunDue. The staff then
    // act exactly when the test lets two minutes pass, which makes it possible to look just before
    // and just after.
    LocalWorldOptions options = QuickOptions();
    options.ownClock = false;
    options.staffDelay = std::chrono::minutes(2);
    StartWorld(std::move(options));
    struct App {
        std::string token;
        Received game;
        Received group;
        std::unique_ptr<Palquin::Platform::SignalR::HubConnection> gameHub;
        std::unique_ptr<Palquin::Platform::SignalR::HubConnection> groupHub;
    };
    App apps[2];
    const char* addresses[2] = {"player@palquin.test", "other@palquin.test"};  // the first leads group 77
    for (int i = 0; i < 2; ++i) {
        auto& app = apps[i];
        app.token = SignIn(addresses[i]).accessToken.value_or("");
        auto& game = app.game;
        app.gameHub = ConnectHub("game", game, [&game](Palquin::Platform::SignalR::HubConnection& c) {
            c.On<std::int32_t>("ReportReplied", [&game](std::int32_t type) { game.Add("replied " + std::to_string(type)); });
            c.On<>("NewInboxMessageNotified", [&game] { game.Add("inbox"); });
            c.On<std::int64_t, std::int64_t, std::string>(
                "PrivateMessageReceived",
                [&game](std::int64_t, std::int64_t, std::string text) { game.Add("message " + text); });
        });
        auto& group = app.group;
        app.groupHub = ConnectHub("group", group, [&group](Palquin::Platform::SignalR::HubConnection& c) {
            c.On<std::string>("GroupDeleted", [&group](std::string message) { group.Add("deleted " + message); });
        });
    }
    // One helper for both verbs, sending with the given app's own token. The body is used for POST
    // only; path is printed with a time-out because many calls go through here.
    const auto ask = [&](const App& app, const char* method, const std::string& path, const std::string& body = " ") {
        const std::string url = world->BaseUrl() + "/api/v2/" + path;
        auto request = std::string_view(method) == "GET" ? Palquin::Platform::Http::WebRequest::Get(url)
                                                         : Palquin::Platform::Http::WebRequest::Post(url, body);
        request->SetRequestHeader("Authorization", "Bearer " + app.token);
        auto sent = client.Send(request);
        EXPECT_TRUE(RunUntil([&] { return sent->isDone(); }, 2000)) << path;
        return boost::json::parse(sent->downloadedData());
    };
    auto& me = apps[0];
    auto& other = apps[1];
    ASSERT_EQ(ask(me, "POST", "Supports/SendReport", R"({"description":"صدا قطع می‌شود","reportType":1})").at("code"), 0);
    ASSERT_EQ(ask(me, "POST", "Contents/AddTriviaQuestion",
                  R"({"answerKey":0,"categoryId":1,"choiceA":"کوروش","choiceB":"داریوش","choiceC":"خشایار","choiceD":"اردشیر",
                      "question":"بنیان‌گذار هخامنشیان که بود؟","descriptiveAnswer":"کوروش بزرگ","source":"تاریخ ایران","time":20})")
                  .at("code"),
              0);
    // These read the current state anew on each call. They return copies, since the parsed reply
    // they pick from is a temporary that ends with the expression.
    const auto reply = [&] { return ask(me, "GET", "Supports/GetReports?ReportType=1").at("model").at(0).as_object(); };
    const auto review = [&] { return ask(me, "GET", "Contents/GetTriviaQuestions").at("model").at(0).at("state"); };
    const auto unseen = [&] { return world->Player(world->mainPlayerId())->inboxUnseen; };
    const auto before = unseen();

    // One millisecond short of the delay: neither the answer, the review nor the inbox message may
    // show yet.
    world->RunDue(std::chrono::minutes(2) - std::chrono::milliseconds(1));
    EXPECT_FALSE(reply().contains("reply")) << "the operator has not answered yet";
    EXPECT_EQ(review(), 0) << "still waiting for its review";
    EXPECT_EQ(unseen(), before);

    // The time given is counted from the start of the world and not from the last call, so this
    // adds the one missing millisecond and does not run two more minutes.
    world->RunDue(std::chrono::minutes(2));
    EXPECT_TRUE(me.game.WaitFor("replied 1"));
    EXPECT_TRUE(me.game.WaitFor("inbox"));
    EXPECT_TRUE(reply().contains("reply"));
    EXPECT_EQ(review(), 1) << "accepted";
    // One more unseen message, from the accepted question alone: the answered report adds none to
    // the inbox.
    EXPECT_EQ(unseen(), before + 1);
    const auto inbox = ask(me, "GET", "Inboxes/GetMessages").at("model").as_array();  // a copy
    ASSERT_FALSE(inbox.empty());
    EXPECT_EQ(inbox.front().at("title"), "سوالت پذیرفته شد") << "newest first";
    EXPECT_FALSE(inbox.front().at("isPublic").as_bool());
    const auto othersInbox = ask(other, "GET", "Inboxes/GetMessages");
    for (const auto& message : othersInbox.at("model").as_array())
        EXPECT_NE(message.at("title"), "سوالت پذیرفته شد") << "the other player's inbox has only everyone's messages";
    // A line to the other player comes after anything the staff could have sent him.
    bearer.token = other.token;
    auto data = GameData();
    ASSERT_TRUE(data.isSucceeded && data.payload->accountDetails);
    const auto otherId = data.payload->accountDetails->id;
    ASSERT_EQ(ask(me, "POST", "Users/SendMessage", R"({"message":"سلام","userId":)" + std::to_string(otherId) + "}").at("code"), 0);
    ASSERT_TRUE(other.game.WaitFor("message سلام"));
    EXPECT_FALSE(other.game.Has("replied 1"));
    EXPECT_FALSE(other.game.Has("inbox"));

    // An operator deletes the player's group: its members hear it, and the group is gone.
    EXPECT_EQ(Control("/control/groups/delete", R"({"groupId":77,"message":"گروه حذف شد"})"), 200);
    EXPECT_TRUE(me.group.WaitFor("deleted گروه حذف شد"));
    EXPECT_EQ(ask(me, "GET", "Groups/GetGroupData").at("code"), 2) << "no group any more";
    const auto groupsLeft = ask(other, "GET", "Groups/GetRandomGroups");
    for (const auto& g : groupsLeft.at("model").as_array())
        EXPECT_NE(g.at("id"), 77);
    // The same deletion again finds no such group and gives 404. The message is left out of this
    // request as well, and the reply is still about the missing group.
    EXPECT_EQ(Control("/control/groups/delete", R"({"groupId":77})"), 404);
}

TEST_F(LocalWorldTest, TokensExpireOnTheServerClockAndRefreshOnce) {
    auto tokens = SignIn();
    EXPECT_TRUE(GameData().isSucceeded);

    // Two hours pass the lifetime of the access token but not that of the refresh token, which is
    // used next and still accepted.
    world->SetServerTime(world->Now() + std::chrono::hours(2));
    auto expired = GameData();
    EXPECT_EQ(expired.httpStatusCode, 401);
    // The refusal carries both the HTTP status and a result code, and the code is what tells an
    // expired or unknown token from other failures.
    EXPECT_EQ(expired.resultCode, ApiResultCode::InvalidToken);

    Client::RefreshTokensApiInput input;
    input.refreshToken = tokens.refreshToken;
    auto refreshed = Send<Client::RefreshTokensApiOutput>(
        [&](auto done) { return clientApi.RefreshTokens(input, std::move(done)); });
    ASSERT_TRUE(refreshed.isSucceeded) << refreshed.errorMessage.value_or("");
    // RefreshTokens only returns the new tokens; the bearer has to be set from them before the
    // next call. The input is kept unchanged for the second attempt below, which must fail because
    // the refresh token was used up.
    bearer.token = refreshed.payload->accessToken.value_or("");
    EXPECT_TRUE(GameData().isSucceeded);

    auto reused = Send<Client::RefreshTokensApiOutput>(
        [&](auto done) { return clientApi.RefreshTokens(input, std::move(done)); });
    EXPECT_EQ(reused.resultCode, ApiResultCode::InvalidRefreshToken) << "a refresh token serves once";

    bearer.token.clear();
    EXPECT_EQ(GameData().httpStatusCode, 401);
}

TEST_F(LocalWorldTest, SignInRefusals) {
    auto attempt = Send<Client::RequestLoginVerificationCodeApiOutput>(
        [&](auto done) { return clientApi.RequestLoginVerificationCodeByEmail("no-at-sign", std::move(done)); });
    EXPECT_EQ(attempt.resultCode, ApiResultCode::InvalidEmailFormat);

    // Five wrong codes end the attempt: the right code is refused after them.
    auto code = Send<Client::RequestLoginVerificationCodeApiOutput>([&](auto done) {
        return clientApi.RequestLoginVerificationCodeByEmail("player@palquin.test", std::move(done));
    });
    Client::LoginByVerificationCodeApiInput input;
    input.loginId = code.payload->loginId;
    for (int i = 0; i < 5; ++i) {
        // Gives the codes 00000 to 00004, five different ones with the usual five digits, so each
        // is refused as wrong and not as badly formed.
        input.code = "0000" + std::to_string(i);
        auto wrong = Send<Client::LoginApiOutput>([&](auto done) { return clientApi.LoginByMobile(input, std::move(done)); });
        EXPECT_EQ(wrong.resultCode, ApiResultCode::InvalidUser);
    }
    input.code = "12345";
    auto late = Send<Client::LoginApiOutput>([&](auto done) { return clientApi.LoginByMobile(input, std::move(done)); });
    EXPECT_FALSE(late.isSucceeded);

    // A guest account answers only the device it was made on.
    Palquin::WebApi::AccountApi accounts{httpRequest, urls, json, responseHandler, pending};
    auto made = Send<Account::CreateApiOutput>(
        [&](auto done) { return accounts.Create(std::string("device-a"), std::move(done)); });
    ASSERT_TRUE(made.isSucceeded);
    Client::LoginByUserIdApiInput guest;
    guest.userId = made.payload->userId;
    // The same account is tried first from another device and then from its own. The second
    // success shows that the refusal did not lock the account or depend on anything but the device
    // id.
    guest.encryptedDeviceId = "device-b";
    auto other = Send<Client::LoginApiOutput>([&](auto done) { return clientApi.LoginByUserId(guest, std::move(done)); });
    EXPECT_EQ(other.resultCode, ApiResultCode::InvalidUser);
    guest.encryptedDeviceId = "device-a";
    auto same = Send<Client::LoginApiOutput>([&](auto done) { return clientApi.LoginByUserId(guest, std::move(done)); });
    EXPECT_TRUE(same.isSucceeded);
}

class StateFileTest : public LocalWorldTest {
protected:
    Palquin::Testing::ScratchFolder folder{"palquin-world"};
    // Built from folder, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    std::filesystem::path file = folder / "world.json";
    // The members of this class are destroyed before those of the base, so without this the world
    // would outlive the folder its state file is in. TearDown runs before any destructor and ends
    // the world while the folder still exists.
    void TearDown() override { world.reset(); }
};

TEST_F(StateFileTest, WorldSurvivesARestart) {
    StartWorld(QuickOptions(file));
    SignIn();
    // This kind of match is paid for, so the balance differs from the starting 500. After the
    // restart it can then be told apart from a world that simply began anew.
    auto created = Send<Games::GameApiOutput>([&](auto done) { return games.NewRankedGameByCoin(60, std::move(done)); });
    ASSERT_TRUE(created.isSucceeded);
    const auto id = created.payload->id;
    const auto coins = world->Player(world->mainPlayerId())->coins;
    EXPECT_EQ(coins, 500 - DefaultTables().settings.additionalGameCoin);

    {
        // The file is read while the world is still running, and the text of the token must not be
        // in it. The world started below accepts the same token all the same.
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find(bearer.token), std::string::npos) << "the file keeps no token that signs in";
    }
    StartWorld(QuickOptions(file));  // a new server on a new port, over the same file
    auto data = GameData();          // the old token still serves
    ASSERT_TRUE(data.isSucceeded) << data.errorMessage.value_or("");
    EXPECT_EQ(data.payload->accountDetails->coins, coins);
    auto match = Send<Games::GameApiOutput>([&](auto done) { return games.GetGame(id, std::move(done)); });
    ASSERT_TRUE(match.isSucceeded);
    EXPECT_EQ(match.payload->turn, GameTurnType::FirstUser);
    // An id counter that began again after the restart could give a new match the id of the one
    // just loaded.
    auto next = Send<Games::GameApiOutput>([&](auto done) { return games.NewRankedGame(60, std::move(done)); });
    EXPECT_NE(next.payload->id, id) << "ids go on where they stopped";
}

// The group chat is kept in the state file as the wire's own event records, under the
// names the file has always used for them, so a file written by an older world loads.
TEST_F(StateFileTest, GroupChatIsKeptUnderTheRecordsWireNamesAcrossARestart) {
    StartWorld(QuickOptions(file));
    SignIn();
    auto sent = Send<Shared::GroupEventReference>([&](auto done) { return groups.SendMessage("می‌مانم", std::move(done)); });
    ASSERT_TRUE(sent.isSucceeded) << sent.errorMessage.value_or("");
    const auto id = sent.payload->groupEventId;
    {
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto saved = boost::json::parse(text);
        // Points into the parsed document, which is const and lives to the end of this block, so
        // the record can be examined without a copy. It stays null when no group holds the line.
        const boost::json::object* kept = nullptr;
        for (const auto& g : saved.at("groups").as_array())
            for (const auto& e : g.at("events").as_array())
                if (e.at("id").to_number<std::int64_t>() == id) kept = &e.as_object();
        ASSERT_NE(kept, nullptr) << "the line is in the state file";
        std::vector<std::string> names;
        for (const auto& member : *kept) names.emplace_back(member.key());
        // A boost::json object keeps its members in the order they were read, so this fixes the
        // order in the file as well as the names, and an added or missing member fails too.
        EXPECT_EQ(names, (std::vector<std::string>{"event", "createdDate", "eventType", "id"}));
        // The type is stored as a number and not as a name, so changing the numbers of the enum
        // would change the meaning of files already written.
        EXPECT_EQ(kept->at("eventType").to_number<int>(), 4);
    }
    StartWorld(QuickOptions(file));
    auto group = Send<Groups::GroupDataApiOutput>([&](auto done) { return groups.GetData(std::move(done)); });
    ASSERT_TRUE(group.isSucceeded) << group.errorMessage.value_or("");
    const auto& events = group.payload->events.value();
    // Looked up by id and not by position, as the seeded chat stands in the same list.
    const auto line = std::find_if(events.begin(), events.end(), [&](const auto& e) { return e.id == id; });
    ASSERT_NE(line, events.end()) << "the line came back after the restart";
    EXPECT_EQ(boost::json::parse(line->event.value_or("{}")).at("message").as_string(), "می‌مانم");
}

TEST_F(StateFileTest, UnreadableFileStopsTheStartAndStaysAsItWas) {
    {
        std::ofstream out(file);
        // Valid JSON with a text where a number belongs, so the failure comes from reading the
        // state and not from parsing the file.
        out << R"({"players":[{"id":"not a number"}]})";
    }
    EXPECT_THROW(StartWorld(QuickOptions(file)), WorldStateError);
    // The whole content is compared after the failed start: the world must neither begin anew over
    // the file nor write anything into it, or the state could no longer be recovered by hand.
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, R"({"players":[{"id":"not a number"}]})");
}

// The app was killed while the reply of a replayed operation was on its way: the server
// had done the work and the app's pending slot still holds the request. After a restart
// of the app and of the server (over its state file) the replay is answered with the
// kept reply, and the work is not done a second time.
TEST_F(StateFileTest, ReplayAfterAKilledReplyIsAnsweredWithoutASecondEffect) {
    using Done = std::function<void(bool succeeded)>;
    struct Case {
        const char* name;
        const char* path;
        // The two operations have different reply types. Passing only a success flag to done gives
        // them one signature, so the same loop can run both.
        std::function<Palquin::WebApi::Routine(std::int64_t gameId, std::int32_t categoryId, Done done)> send;
        std::int32_t price;  // coins the operation costs once
        bool chooses;        // it chooses the round's category
    };
    const auto& settings = DefaultTables().settings;
    const Case cases[] = {
        {"a purchase: new categories for coins", "TurnBasedGames/ChangeCategories",
         [this](std::int64_t gameId, std::int32_t, Done done) {
             return games.ChangeCategories(gameId, [done](auto r) { done(r.isSucceeded); });
         },
         settings.changeCategoriesCoins, false},
        {"a match step: the round's category", "TurnBasedGames/SelectCategory",
         [this](std::int64_t gameId, std::int32_t categoryId, Done done) {
             return games.SelectCategory(gameId, categoryId, [done](auto r) { done(r.isSucceeded); });
         },
         0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from nothing: with the file left in place the new world would load the
        // last case's match and spent coins, and a request left in the slot would belong to that
        // case.
        std::filesystem::remove(file);
        pending.ClearCache();
        StartWorld(QuickOptions(file));
        SignIn();
        auto created = Send<Games::GameApiOutput>([&](auto done) { return games.NewRankedGame(60, std::move(done)); });
        ASSERT_TRUE(created.isSucceeded);
        const auto gameId = created.payload->id;
        const auto categoryId = created.payload->rounds->front().categories->front().id;
        const auto coins = world->Player(world->mainPlayerId())->coins;

        RouteFault lost;  // every reply, also to the HTTP client's own retry on a fresh connection
        lost.loseReply = true;
        world->SetFault(c.path, lost);
        // Empty until the callback has run, so waiting for a value tells a call that is still
        // running from one that has ended in failure.
        std::optional<bool> first;
        runner.Start(c.send(gameId, categoryId, [&](bool ok) { first = ok; }));
        ASSERT_TRUE(RunUntil([&] { return first.has_value(); }, 2000));
        // The client sees a failure although the work is done, which is just the state that makes
        // a replay necessary: it cannot tell whether the server acted.
        EXPECT_FALSE(*first) << "the reply never came";
        ASSERT_NE(pending.pendingRequest(), nullptr) << "the slot keeps the request for a replay";
        EXPECT_EQ(world->Player(world->mainPlayerId())->coins, coins - c.price) << "the server did the work";

        // The server restarts over its state file on the same address; the app restarts
        // over its stored slot and replays it.
        LocalWorldOptions options = QuickOptions(file);
        // The kept request holds the full address of the first server, and a world otherwise takes
        // a new port at each start. The port is read here while the old world still exists.
        options.port = world->server().port();
        StartWorld(options);
        // A new service over the same stored rows stands for the restarted app: it knows of the
        // request only through what was saved.
        Infra::PendingRequestService restarted{httpRequest, rows, responseHandler};
        std::string replies[2];
        // Replayed twice. This loop sends the restored request itself and does not report it as
        // completed, so the slot still holds it for the second round.
        for (auto& reply : replies) {
            auto replay = restarted.Restore();
            ASSERT_NE(replay, nullptr);
            auto sending = replay->Send();
            ASSERT_TRUE(RunUntil([&] { return replay->isDone(); }, 2000));
            EXPECT_EQ(replay->responseCode(), 200);
            reply = replay->downloadText();
            auto envelope = boost::json::parse(reply).as_object();
            EXPECT_EQ(envelope.at("code").as_int64(), 0) << reply;
        }
        EXPECT_EQ(replies[0], replies[1]) << "a replay gets the kept reply every time";
        // With 500 coins and a price of 50 the balance must stay at 450 after the lost call and
        // two replays; doing the work again would show as 400 or less.
        EXPECT_EQ(world->Player(world->mainPlayerId())->coins, coins - c.price) << "charged once";
        const auto match = world->Match(gameId);
        ASSERT_TRUE(match);
        // The chosen category is still set after the replays in the second case. In the first case
        // the round was only given new categories, so none may be chosen.
        EXPECT_EQ(match->rounds->front().selectedCategory.has_value(), c.chooses);
    }
}

}  // namespace

namespace {

// A world without its own clock (every test's but the program's) moves only when the
// test gives it time: its server clock stands still between two RunDue calls and then
// steps by exactly the time given, also after the clock was set.
TEST(DrivenWorldTest, TheServerClockMovesOnlyWithTheTestsTime) {
    // With default options the world has no clock of its own. No fixture or network call is
    // involved; the world is driven directly.
    LocalWorld world(DefaultTables(), {});
    const auto start = world.Now();
    EXPECT_EQ(world.Now(), start) << "no wall time passes in a driven world";
    world.RunDue(std::chrono::seconds(10));
    EXPECT_EQ(world.Now() - start, std::chrono::seconds(10));
    // RunDue takes the total time since the start, so after 10 seconds a value of 4 lies in the
    // past and is ignored.
    world.RunDue(std::chrono::seconds(4));  // never backwards
    EXPECT_EQ(world.Now() - start, std::chrono::seconds(10));

    const auto set = start + std::chrono::hours(5);
    world.SetServerTime(set);
    EXPECT_EQ(world.Now(), set);
    world.RunDue(std::chrono::seconds(70));
    // The total goes from 10 to 70 seconds, so the clock moves 60 from the time it was set to.
    // Setting the clock shifts its reading but not the count of driven time.
    EXPECT_EQ(world.Now() - set, std::chrono::seconds(60));
    // The same total again moves nothing; the call is made for its result, which is true while
    // something is still waiting for its time.
    EXPECT_TRUE(world.RunDue(std::chrono::seconds(70))) << "its turn time-outs stay scheduled";
}

}  // namespace
