// The turn driver of the match page against the local world: the ways a turn
// stops (each clears the playing flag and shows the page again) and a turn
// resumed with all three of its answers started.

#include "MatchScreenFixture.h"

#include "Core/Dialogs/WarningMessageBox.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListUI.h"
#include "Presentation/HomePage/Home/GameStatus/StatusButton.h"
#include "Presentation/HomePage/Home/GetReady/GetReadyUI.h"
#include "Presentation/MiniGames/QuestionUI.h"

#include <gtest/gtest.h>

using namespace Palquin;
using namespace Palquin::Presentation::HomePage::Home;
using Platform::Engine::GameObject;
using Platform::UI::UiDriver;
using Testing::LocalServer::MatchSeed;

namespace {

// Plays the player's turn in one seeded match, from its row in the home list through Play and the
// get-ready page to the questions. OpenMatch has to come first, since the other helpers work on
// the match page it opens; Play then starts the turn. The tests break this path with server
// faults, or prepare a half-played turn in the game itself, and then check that the playing flag,
// the page and the request counts agree. The last one leaves the turn alone and asks for a
// friendly rematch from the same page.
constexpr std::int64_t kMatch = 701;

class TurnDriverTest : public Testing::MatchScreenFixture {
protected:
    TurnDriverTest() : MatchScreenFixture(Tables()) {}
    // Static because the base constructor needs the tables before this object exists.
    static Testing::LocalServer::WorldTables Tables() {
        // The default world is kept except for its matches, which are replaced, so this match is
        // the only one seeded.
        auto t = Testing::LocalServer::DefaultTables();
        // The opponent chose round 1 and played it; the player answers the same questions.
        t.matches = {{kMatch, 2001, Domain::Enums::GameType::RankedMatch, MatchSeed::PlayerPlays, 1, true}};
        return t;
    }

    void OpenMatch() {
        OpenHome();
        auto* row = UiDriver::Find("CurrentUserTurnGameView-2/Card");
        ASSERT_NE(row, nullptr) << UiDriver::Dump();
        ASSERT_EQ(ui.Press(row->GetComponent<Platform::UI::Button>()), UiDriver::PressResult::Pressed);
        RunFrame();
        ASSERT_TRUE(gameStatus->isOpen());
    }
    GameStatus::RoundListUI& rounds() { return *gameStatus->roundListUI; }
    GetReady::GetReadyUI& getReady() { return *gameStatus->getReadyUI; }
    // The page is hidden by its opacity, not by deactivating it, and a page still fading counts as
    // not shown.
    bool PageShown() { return gameStatus->gameObject()->GetComponent<Platform::UI::CanvasGroup>()->alpha == 1; }
    std::size_t Sent(const std::string& operation) {
        return world->server().RequestsTo("/api/v2/TurnBasedGames/" + operation).size();
    }
    void Play() {
        ASSERT_EQ(ui.Press(rounds().statusButton->playButtonView.button), UiDriver::PressResult::Pressed)
            << UiDriver::Dump();
        RunFrame();
    }
    Platform::UI::UiDriver::PressResult PressOnPrompt(const std::string& button) {
        auto* box = UiDriver::FindComponent<Core::Dialogs::WarningMessageBox>("WarningMessageBox");
        // A missing box or button is handed to Press as null instead of being dereferenced here,
        // and the caller compares the result.
        auto* o = box ? box->gameObject()->FindChild("Form/" + button) : nullptr;
        return ui.Press(o ? o->GetComponent<Platform::UI::Button>() : nullptr);
    }
    bool PromptShown() {
        auto* box = UiDriver::FindComponent<Core::Dialogs::WarningMessageBox>("WarningMessageBox");
        // The box may be found while it is hidden, so being active is what counts.
        return box && box->gameObject()->activeInHierarchy();
    }
};

}  // namespace

TEST_F(TurnDriverTest, QuittingAFailedStepEndsTheTurnAndShowsThePageAgain) {
    OpenMatch();
    Play();
    ASSERT_TRUE(RunUntil([&] { return getReady().isOpen(); }, 300));
    ASSERT_TRUE(rounds().isPlaying);
    // Set only after the get-ready page is open, so that the turn starts normally and the failure
    // falls on the step request.
    world->SetFault("TurnBasedGames/GetStep", {.status = 500});
    ASSERT_EQ(ui.Press(getReady().clickButton, UiDriver::Cover::Ignore), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return PromptShown(); }, 3000));

    // Retry asks again at once.
    const auto asked = Sent("GetStep");
    ASSERT_EQ(PressOnPrompt("Yes"), UiDriver::PressResult::Pressed);
    // Both parts are needed: the prompt alone could still be the first one, and the higher count
    // alone would not show that the retry had failed as well.
    ASSERT_TRUE(RunUntil([&] { return Sent("GetStep") > asked && PromptShown(); }, 3000));
    // While the player can still choose to retry, the turn counts as being played.
    EXPECT_TRUE(rounds().isPlaying);

    // Quit gives the turn up for now: no banner stays held, the page is usable again.
    ASSERT_EQ(PressOnPrompt("No"), UiDriver::PressResult::Pressed);
    RunFor(1);  // the clouds drawn in before the step part again
    // The round list's flag and the match page's own answer must both be clear, or the next Play
    // could find the old turn still under way.
    EXPECT_FALSE(rounds().isPlaying);
    EXPECT_FALSE(gameStatus->isTurnPlaying());
    EXPECT_FALSE(getReady().isOpen());
    EXPECT_TRUE(PageShown());
    EXPECT_FALSE(gameStatus->questionUI->isOpen());

    // The next Play starts over from the get-ready page and reaches the question.
    world->ClearFaults();
    Play();
    ASSERT_TRUE(RunUntil([&] { return getReady().isOpen(); }, 300));
    ASSERT_EQ(ui.Press(getReady().clickButton, UiDriver::Cover::Ignore), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return gameStatus->questionUI->isOpen(); }, 3000));
    EXPECT_TRUE(gameStatus->isQuestionPlaying());
}

TEST_F(TurnDriverTest, ATurnResumedWithThreeStartedAnswersIsSubmitted) {
    OpenMatch();
    // The game object is taken from the page itself, so what is changed here is what the page
    // later plays.
    auto game = gameStatus->game();
    auto& helper = Get<Services::IGameHelperService>();
    const std::int64_t me = Get<Services::IAccountService>().userId();
    auto* round = game->GetLatestRound();
    // The round must have no turn of the player's yet, or the one added below would be a second.
    ASSERT_EQ(game->GetTurnByRound(round, me), nullptr);
    Domain::Games::GameTurn fresh;
    fresh.roundNumber = round->roundNumber;
    fresh.userId = me;
    game->turns.push_back(fresh);
    // The app stopped while the third question was open: three steps opened, two answered.
    for (int i = 0; i < 3; ++i) {
        // Round and turn are looked up again on each pass and not kept across the step request,
        // which may change the game.
        const auto* turn = game->GetTurnByRound(game->GetLatestRound(), me);
        auto step = Call<std::optional<Domain::Games::Questions::Question>>(
            [&](auto cb) { return helper.GetStep(game, *game->GetLatestRound(), *turn, cb); });
        ASSERT_TRUE(step.isSucceeded && step.output);
        helper.StartAnswerLatestQuestion(*game);
        RunFrame();  // the player takes a moment over it: an answer ends after it began
        // Runs for the first two questions only. Answers 0 and 1 end as right, and answer 2 is
        // left started with no end.
        if (i < 2) helper.EndAnswerLatestQuestion(*game, true, Domain::Enums::MultipleChoice::A);
    }
    // The turn was changed behind the page's back. Play is still offered afterwards because the
    // turn, though all its steps are open, is not finished.
    gameStatus->Refresh();
    ASSERT_EQ(rounds().statusButton->mode(), GameStatus::StatusButton::Mode::Play);
    // Both counts are taken before Play: the steps must stay at this number, while the reloads
    // must go past it.
    const auto steps = Sent("GetStep");
    const auto reloads = Sent("GetGame");
    bool submitted = false;
    auto watch = rounds().onAnswersSubmited.Subscribe([&](GameStatus::RoundListUI*) { submitted = true; });

    // The reload waits, so the device's own bookkeeping can be read first.
    world->SetFault("TurnBasedGames/GetGame", {.delay = std::chrono::milliseconds(300)});
    Play();
    // The wait ends once the reload has been asked for, and its delayed answer leaves time to read
    // the game as the device left it.
    ASSERT_TRUE(RunUntil([&] { return Sent("GetGame") > reloads; }, 3000));
    {
        const auto* turn = game->GetTurnByRound(game->GetLatestRound(), me);
        ASSERT_NE(turn, nullptr);
        EXPECT_TRUE(turn->finished);
        const auto answers = turn->GetSortedAnswers();
        ASSERT_EQ(answers.size(), 3u);
        EXPECT_TRUE(answers[2].IsAnswered()) << "the open answer is closed";
        // Closing the open question counts it as wrong, while the answers given earlier keep their
        // result.
        EXPECT_FALSE(answers[2].rightAnswered);
        EXPECT_TRUE(answers[1].rightAnswered);
    }
    // Submission is reported only after the checks above, so the page's final state is read from
    // here on.
    ASSERT_TRUE(RunUntil([&] { return submitted; }, 3000));
    EXPECT_FALSE(getReady().isOpen()) << "no fourth question is announced";
    EXPECT_FALSE(gameStatus->questionUI->isOpen());
    EXPECT_EQ(Sent("GetStep"), steps) << "no fourth step is asked for";
    EXPECT_FALSE(rounds().isPlaying);
    EXPECT_TRUE(PageShown());
}

TEST_F(TurnDriverTest, AFriendlyRematchRequestNamesTheServersRefusals) {
    OpenMatch();
    bool sent = false;
    // 2001 is the opponent of the seeded match. The callback runs on success, and the refused
    // requests below use that to detect a wrong success.
    rounds().RequestFriendlyGame(2001, [&] { sent = true; });
    ASSERT_TRUE(RunUntil([&] { return sent; }, 3000));
    const auto requests = world->server().RequestsTo("/api/v2/TurnBasedGames/RequestFriendlyGame");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests.back().body.find("2001"), std::string::npos);

    struct Case {
        Domain::Enums::ApiResultCode code;
        const char* message;
    };
    using Code = Domain::Enums::ApiResultCode;
    for (const Case c : {Case{Code::RequestIsPending, "درخواست در انتظار تایید است"},
                         Case{Code::FriendlyGameBlocked, "این کاربر رقابت دوستانه رو مسدود کرده"},
                         Case{Code::FriendlyGameAlreadyExists, "یک رقابت تمام نشده با این کاربر داری"}}) {
        SCOPED_TRACE(c.message);
        // The fault applies to one request, so each case sets its own and nothing carries over to
        // the next.
        world->SetFault("TurnBasedGames/RequestFriendlyGame", {.resultCode = static_cast<int>(c.code), .times = 1});
        rounds().RequestFriendlyGame(2001, [] { ADD_FAILURE() << "refused"; });
        ASSERT_TRUE(RunUntil([&] { return PromptShown(); }, 3000));
        auto* box = UiDriver::FindComponent<Core::Dialogs::WarningMessageBox>("WarningMessageBox");
        EXPECT_EQ(box->message(), std::optional<std::string>(c.message)) << "no retry for a known refusal";
        // Closed before the next case, whose wait for a prompt would otherwise be met by this one.
        box->Close();
        RunFrames(3);
    }
}
