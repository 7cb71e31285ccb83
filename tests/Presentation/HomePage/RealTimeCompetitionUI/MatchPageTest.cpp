// The real-time match page on virtual time: which view each mini-game shows,
// the hide a second after a round's end and the new mini-game that cancels
// it, skipped rounds, the standings that end the match, the back key, and the
// finish button.
#include <gtest/gtest.h>

#include "MiniGameFixture.h"
#include "StandInAccountService.h"

#include "Platform/DI/DiContainer.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/LeaderboardRealtimeMiniGameChallengeUI.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/RealtimeCompetitionUI.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/UsersRealtimeMiniGameChallenge.h"
#include "support/PlainPage.h"

namespace Palquin::Testing {
namespace {

using Domain::Enums::MiniGameType;
using Platform::UI::UiDriver;
using Presentation::WebSocket::Models::InformativeGameLeaderboardModel;
using Presentation::WebSocket::Models::RealTimeMiniGameModel;

constexpr std::int64_t me = 7001;

// A record each view reads, by type.
const char* const records[] = {
    R"({"correctAnswer":1,"question":"q","choiceA":"a","choiceB":"b","choiceC":"c","choiceD":"d","time":20})",
    R"({"picture":5,"places":[0,4,8],"timeToShow":2,"x":3,"y":3,"time":20})",
    R"({"placesPictures":[1,2,1,2],"timeToShow":1,"x":2,"y":2,"time":30})",
    R"({"numbers":[2,3,5,7,1,4,6,8,9],"result":10,"time":20})",
    R"({"answers":[{"x":3,"y":2},{"x":3,"y":3}],"horizontalSymmetries":[],)"
    R"("points":[{"x":1,"y":2},{"x":1,"y":3}],"verticalSymmetries":[{"x":2,"y":0}],"time":20})",
    R"({"characters":["ك","ت","ا","ب"],"maximumWordLength":4,"minimumWordLength":3,"mustGuess":2,)"
    R"("rightWords":["کتاب","تاب","باک","کاب"],"time":60})",
    R"({"totalPictures":[1,7,2,8],"primaryPictures":[1,2],"timeToShow":1.5,"time":30})",
};

// Without a text of its own, a type from 0 to 6 gets the matching entry of records. The range
// check keeps other types, such as the 7 used below, from reading past the table.
RealTimeMiniGameModel MiniGame(int type, std::int32_t index, std::string json = {}) {
    RealTimeMiniGameModel m;
    m.miniGameType = static_cast<MiniGameType>(type);
    m.index = index;
    m.gameJson = json.empty() && type >= 0 && type < 7 ? records[type] : json;
    return m;
}

// The two parameters decide together whether the match ends: the page goes on while seconds is
// above 0, even with finished set.
InformativeGameLeaderboardModel Standings(float seconds, bool finished) {
    InformativeGameLeaderboardModel m;
    // The braces give the literals the type of me; a list of mixed integer types would not compile
    // here.
    for (std::int64_t id : {me, std::int64_t{900}, std::int64_t{901}}) {
        Presentation::WebSocket::Models::InformativeGameLeaderboardUserModel u;
        u.userId = id;
        u.displayName = "player";
        m.users.push_back(u);
    }
    m.leaderboardTimeInSeconds = seconds;
    m.miniGamesFinished = finished;
    m.totalminiGameCount = 3;
    return m;
}

class MatchPageTest : public MiniGameFixture {
protected:
    using Page = Presentation::HomePage::Home::RealTimeCompetitionUI::RealtimeCompetitionUI;

    MatchPageTest() {
        // Both services are bound before InjectServices hands the container to the page.
        container.BindInstance<Services::IAccountService>(account);
        container.BindInstance<Presentation::Avatars::AvatarService>(avatars);
        // An open page below the match page, so that closing the match has somewhere to return to.
        parentPage = Platform::Engine::GameObject::Create("Lobby", canvas)->AddComponent<PlainPage>();
        parentPage->Open(nullptr);
        page = Page::Build(canvas);
        page->audio = &audio;
        page->InjectServices(container, hub, json, account);
        page->Init(gameId, [this] { ++finished; });
        // With an empty action, a press on the finish button shows only what the page does by
        // itself.
        page->RegisterOnClickFinishButton({});
        page->Open(parentPage);
    }

    // The order must follow both the values of MiniGameType and the records table, because the
    // tests use the type number as the index: 3 is threeAddends.
    std::vector<MiniGames::MiniGameChallengeGame*> Views() const {
        return {page->travia,      page->memoryMatrix, page->memoryMatch, page->threeAddends,
                page->symmetry,    page->makingWord,   page->memoryWheel};
    }
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (auto* v : Views()) out.push_back(v->gameObject()->activeSelf());
        return out;
    }
    // Unlike Shown, this also needs the button's parents to be active, so it tells whether the
    // player could see it.
    bool FinishShown() const { return page->finishButton->gameObject()->activeInHierarchy(); }

    // The container is declared after the two services bound into it, so it is destroyed before
    // them.
    StandInAccountService account{me};
    Presentation::Avatars::AvatarService avatars{Presentation::Avatars::AvatarDescriptor{}};
    Platform::DI::DiContainer container;
    Core::Page::Page* parentPage = nullptr;
    Page* page = nullptr;
    int finished = 0;
};

TEST_F(MatchPageTest, EachMiniGameTypeShowsItsOwnViewAndHidesTheOthers) {
    // No round is ended between the types, so each new mini-game has to replace a view that is
    // still running.
    for (int type = 0; type < 7; ++type) {
        SCOPED_TRACE(type);
        page->NewMiniGame(MiniGame(type, type));
        std::vector<bool> expected(7, false);
        expected[static_cast<std::size_t>(type)] = true;
        // Compares all seven views at once, which also catches an old view left visible beside the
        // new one.
        EXPECT_EQ(Shown(), expected);
        EXPECT_TRUE(Views()[static_cast<std::size_t>(type)]->isGameRun()) << "the view was not started";
        RunFrames(2);
    }
    // A type the page does not know changes nothing.
    page->NewMiniGame(MiniGame(7, 7, "{}"));
    // The view of type 6, the last one from the loop, is still the one shown.
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false, false, false, true}));
}

TEST_F(MatchPageTest, ARoundsEndHidesItsViewASecondLaterUnlessANewMiniGameComesFirst) {
    struct Case {
        const char* name;
        // A pointer to the page's method, so both ways of ending a round go through the same
        // steps.
        void (Page::*end)();
    };
    for (const Case& c : {Case{"answered", &Page::AnswerResult}, Case{"time finished", &Page::MiniGameTimeFinished}}) {
        SCOPED_TRACE(c.name);
        page->NewMiniGame(MiniGame(3, 0));
        (page->*c.end)();
        // Checks on both sides of the second: still shown at 0.9 s, hidden by 1.1 s.
        RunFor(0.9);
        EXPECT_TRUE(page->threeAddends->gameObject()->activeSelf());
        RunFor(0.2);
        EXPECT_FALSE(page->threeAddends->gameObject()->activeSelf()) << "not hidden a second after the round's end";

        // The next mini-game arrives within the second: the pending hide must not take it.
        page->NewMiniGame(MiniGame(0, 1));
        (page->*c.end)();
        RunFor(0.5);
        page->NewMiniGame(MiniGame(1, 2));
        // Reaches 1.5 s after the old round's end, well past the moment its hide was due, while
        // the new mini-game has been up for 1 s.
        RunFor(1.0);
        EXPECT_TRUE(page->memoryMatrix->gameObject()->activeSelf()) << "the old round's hide hid the new mini-game";
        EXPECT_TRUE(page->memoryMatrix->isGameRun());
    }
}

TEST_F(MatchPageTest, ARecordItsViewRefusesIsASkippedRoundThatReachesNoView) {
    page->NewMiniGame(MiniGame(0, 4, R"({"correctAnswer":9,"question":"q","time":5})"));
    EXPECT_FALSE(page->travia->gameObject()->activeSelf()) << "a refused mini-game was shown";
    EXPECT_FALSE(page->travia->isGameRun());
    // The round's end still arrives for a round that was skipped here, and the page must not pass
    // it on to the view.
    page->AnswerResult();
    page->MiniGameTimeFinished();
    // Longer than the one-second hide, so anything the two calls had set off would have happened
    // by now.
    RunFor(1.5);
    EXPECT_TRUE(hub.answers.empty());
    EXPECT_TRUE(audio.played.empty()) << "the skipped view played its round's end";
    // The next mini-game plays as usual.
    page->NewMiniGame(MiniGame(0, 5));
    EXPECT_TRUE(page->travia->gameObject()->activeSelf());
    EXPECT_TRUE(page->travia->isGameRun());
}

TEST_F(MatchPageTest, OnlyTheFinalStandingsWithNoTimeLeftEndTheMatch) {
    page->NewMiniGame(MiniGame(0, 0));
    page->MiniGameTimeFinished();
    // The mini-games are over but 2.5 s are left, so the standings are shown and the match goes
    // on.
    page->LeaderboardUpdated(Standings(2.5f, true));
    EXPECT_TRUE(page->leaderboard->gameObject()->activeSelf());
    // Runs past those 2.5 s: reaching zero on the page's own clock is not enough, the end needs a
    // new message.
    RunFor(3);
    EXPECT_TRUE(page->isPlaying()) << "a countdown ended the match";
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(FinishShown());
    UiDriver::PressBack();
    RunFrames(2);
    // Close is tried directly as well as through the back key, since both must be refused while
    // the match runs.
    page->Close();
    EXPECT_TRUE(page->isOpen()) << "a running match was left";

    page->LeaderboardUpdated(Standings(0, true));
    EXPECT_FALSE(page->isPlaying());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(FinishShown());
    // Final standings may come twice, and the hub may close after them; the end action must still
    // have run once.
    page->LeaderboardUpdated(Standings(0, true));
    page->HubClosed();
    EXPECT_EQ(finished, 1) << "the end action ran twice";

    RunFor(1.5);
    ASSERT_EQ(ui.Press("RealtimeCompetitionUI/FinishButton"), UiDriver::PressResult::Pressed);
    EXPECT_FALSE(page->isOpen());
    EXPECT_TRUE(parentPage->isHead());
}

TEST_F(MatchPageTest, AHubClosedForGoodEndsTheRunningMatchOnly) {
    // Begins the match. Without a mini-game, HubClosed would leave it alone, as the second half of
    // the test shows.
    page->NewMiniGame(MiniGame(0, 0));
    page->HubClosed();
    EXPECT_FALSE(page->isPlaying());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(FinishShown());
    page->Close();
    EXPECT_FALSE(page->isOpen()) << "the player could not leave after the hub closed for good";

    // A closed page of a match not yet begun is left alone.
    page->Init(gameId + 1, [this] { finished += 10; });
    page->HubClosed();
    EXPECT_TRUE(page->isPlaying());
    EXPECT_EQ(finished, 1);
}

TEST_F(MatchPageTest, ANewMatchStartsWithoutTheLastMatchsStandings) {
    // Shows the standings and also ends the match, without which the Close below would be refused.
    page->LeaderboardUpdated(Standings(0, true));
    ASSERT_TRUE(page->leaderboard->gameObject()->activeSelf());
    page->Close();
    page->Init(gameId + 1, {});
    page->Open(parentPage);
    // The same page object is used again, so whatever the last match left visible has to be reset.
    EXPECT_FALSE(page->leaderboard->gameObject()->activeSelf());
    EXPECT_FALSE(FinishShown());
    EXPECT_TRUE(page->isPlaying());
}

}  // namespace
}  // namespace Palquin::Testing
