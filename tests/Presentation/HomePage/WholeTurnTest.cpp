// A turn-based match played from the home list in the real home scene against
// the local world: the category, three questions answered on the question page,
// the submission and reload, the opponent's turn told by the game hub, the
// player's last turn and the match's end.

#include "HomeSceneFixture.h"

#include <cstdlib>

#include "support/OffscreenShot.h"

#include "Platform/UI/Button.h"
#include "Presentation/HomePage/Home/GameMenu/GameMenuUI.h"
#include "Presentation/HomePage/Home/GameReward/ExperienceBar.h"
#include "Presentation/HomePage/Home/GameReward/GameRewardPopup.h"
#include "Presentation/HomePage/Home/GameReward/GameRewardUI.h"
#include "Presentation/HomePage/Home/GameStatus/GameStatusUI.h"
#include "Services/IAccountService.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListUI.h"
#include "Presentation/HomePage/Home/GameStatus/StatusButton.h"
#include "Presentation/HomePage/Home/GetReady/GetReadyUI.h"
#include "Presentation/HomePage/Home/SelectGameCategory/SelectGameCategoryUI.h"
#include "Presentation/MiniGames/MultichoicePlayer.h"
#include "Presentation/MiniGames/QuestionUI.h"

#include <gtest/gtest.h>

using namespace Palquin;
using namespace Palquin::Presentation::HomePage::Home;
namespace MiniGames = Palquin::Presentation::MiniGames;
using Platform::Engine::GameObject;
using Domain::Enums::GameState;
using Domain::Enums::MultipleChoice;
using GameStatus::StatusButton;
using Platform::UI::UiDriver;
using Testing::LocalServer::MatchSeed;
using Mode = StatusButton::Mode;

namespace {

constexpr std::int64_t kMatch = 701;

Testing::LocalServer::WorldTables OneMatch(MatchSeed seed, std::int32_t roundsPlayed) {
    auto t = Testing::LocalServer::DefaultTables();
    t.matches = {{kMatch, 2001, Domain::Enums::GameType::RankedMatch, seed, roundsPlayed, true}};
    return t;
}

class TurnInHomeTest : public Testing::HomeSceneFixture {
protected:
    TurnInHomeTest(Testing::LocalServer::WorldTables tables, std::chrono::milliseconds botDelay)
        : HomeSceneFixture(NoRewardDue(std::move(tables)), botDelay) {}

    GameStatus::GameStatusUI& page() { return *gameStatusPage; }
    GameStatus::RoundListUI& rounds() { return *page().roundListUI; }
    Mode mode() { return rounds().statusButton->mode(); }
    MiniGames::QuestionUI& question() { return *page().questionUI; }

    void OpenMatchFromTheList() {
        SignInAndLoad();
        EnterHome(false);
        auto* menu = dynamic_cast<GameMenu::GameMenuUI*>(home().homeUI()->gameMenu());
        ASSERT_NE(menu, nullptr);
        gameStatusPage = menu->links().gameStatusPage.Get();
        GameObject* row = nullptr;
        ASSERT_TRUE(RunUntilDelivered([&] { return (row = UiDriver::Find("CurrentUserTurnGameView-2/Card")) != nullptr; }))
            << UiDriver::Dump();
        ASSERT_EQ(ui.Press(row->GetComponent<Platform::UI::Button>()), UiDriver::PressResult::Pressed);
        RunFrame();
        ASSERT_TRUE(page().isOpen());
        ASSERT_EQ(page().game()->id, kMatch);
    }

    MultipleChoice Right() {
        for (const auto& row : Testing::LocalServer::DefaultTables().questions)
            if (question().question()->question && row.question == *question().question()->question) return row.correct;
        ADD_FAILURE() << "question not in the tables";
        return MultipleChoice::A;
    }

    // One question: the get-ready tap, the step, the answer, the page's close.
    void AnswerOne(bool right) {
        auto* getReady = page().getReadyUI;
        ASSERT_TRUE(RunUntilDelivered([&] { return getReady->isOpen() && getReady->getReadyStatus() == GetReady::GetReadyStatus::Waiting; }));
        const auto steps = world->server().RequestsTo("/api/v2/TurnBasedGames/GetStep").size();
        ASSERT_EQ(ui.Press(getReady->clickButton, UiDriver::Cover::Ignore), UiDriver::PressResult::Pressed);
        // A second tap before the question comes asks for nothing more, on every question.
        ui.Press(getReady->clickButton, UiDriver::Cover::Ignore);
        ASSERT_TRUE(RunUntilDelivered([&] { return question().isOpen() && question().IsPlaying; })) << UiDriver::Dump();
        EXPECT_EQ(world->server().RequestsTo("/api/v2/TurnBasedGames/GetStep").size(), steps + 1);
        EXPECT_TRUE(page().isQuestionPlaying());
        EXPECT_TRUE(rounds().isPlaying);
        const MultipleChoice key = right ? Right() : static_cast<MultipleChoice>((static_cast<int>(Right()) + 1) % 4);
        MiniGames::Option* option = nullptr;
        for (auto* o : page().questionPageParts.player->options)
            if (o->key() == key) option = o;
        ASSERT_NE(option, nullptr);
        // The clouds part over the question first.
        RunUntilDelivered([&] { return UiDriver::Check(option->button) == UiDriver::PressResult::Pressed; });
        ASSERT_EQ(ui.Press(option->button), UiDriver::PressResult::Pressed) << UiDriver::Dump();
        ASSERT_TRUE(RunUntilDelivered([&] { return !question().isOpen(); }));
    }

    // Plays the three questions of the open turn, the first `right` of them right.
    void PlayTurn(int right) {
        bool submitted = false;
        auto subscription = rounds().onAnswersSubmited.Subscribe([&](GameStatus::RoundListUI*) { submitted = true; });
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            AnswerOne(i < right);
            if (HasFatalFailure()) return;
        }
        ASSERT_TRUE(RunUntilDelivered([&] { return submitted; }));
        EXPECT_FALSE(rounds().isPlaying);
        EXPECT_FALSE(page().getReadyUI->isOpen());
    }

    std::size_t GetGameRequests() { return world->server().RequestsTo("/api/v2/TurnBasedGames/GetGame").size(); }

    GameStatus::GameStatusUI* gameStatusPage = nullptr;
};

class WholeTurnTest : public TurnInHomeTest {
protected:
    // Four rounds played: round 4 is the player's to choose, round 5 the bot's. The bot
    // thinks for 20 s of the test's time, longer than the player's three questions take,
    // so the player's reload comes first and the bot's turn reaches the page only
    // through the game hub.
    WholeTurnTest() : TurnInHomeTest(NearTheNextLevel(), std::chrono::seconds(20)) {}
    // The player lacks a few points of experience to the next level, so the match's reward crosses it.
    static Testing::LocalServer::WorldTables NearTheNextLevel() {
        auto t = OneMatch(MatchSeed::PlayerChooses, 4);
        t.players[0].experience = 345;
        return t;
    }
};

class RoundThreeTest : public TurnInHomeTest {
protected:
    // Round 3 was chosen and played by the bot; the player answers it.
    RoundThreeTest() : TurnInHomeTest(OneMatch(MatchSeed::PlayerPlays, 3), std::chrono::milliseconds(0)) {}
};

}  // namespace

TEST_F(WholeTurnTest, AMatchIsPlayedFromTheListToItsEnd) {
    OpenMatchFromTheList();
    ASSERT_FALSE(HasFatalFailure());
    const std::int64_t me = world->mainPlayerId();
    ASSERT_EQ(page().game()->GetLatestRound()->roundNumber, 4);
    ASSERT_EQ(mode(), Mode::Play);

    // Round 4: the player chooses, then answers two of three right.
    ASSERT_EQ(ui.Press(rounds().statusButton->playButtonView.button), UiDriver::PressResult::Pressed);
    RunFrame();
    ASSERT_TRUE(page().selectGameCategoryUI->isOpen());
    ASSERT_EQ(ui.Press("SelectGameCategoryUI/CategoryCard0"), UiDriver::PressResult::Pressed);
    PlayTurn(2);
    ASSERT_FALSE(HasFatalFailure());
    {
        const auto* turn = page().game()->GetTurnByRound(page().game()->GetLatestRound(), me);
        ASSERT_NE(turn, nullptr);
        EXPECT_TRUE(turn->finished);
        ASSERT_EQ(turn->answers.size(), 3u);
        EXPECT_EQ(turn->GetSortedAnswers()[0].rightAnswered, true);
        EXPECT_EQ(turn->GetSortedAnswers()[2].rightAnswered, false);
    }
    // The reload came before the bot played: the opponent's turn.
    EXPECT_EQ(mode(), Mode::CompetitorTurn);
    const auto server = world->Match(kMatch);
    ASSERT_TRUE(server);
    EXPECT_EQ(server->state, GameState::Playing);

    // The bot plays round 4 and opens round 5; the game hub tells the app, which fetches the match.
    const auto fetchesBefore = GetGameRequests();
    ASSERT_TRUE(RunUntilDelivered([&] { return page().game()->GetLatestRound()->roundNumber == 5 && mode() == Mode::Play; }));
    EXPECT_GT(GetGameRequests(), fetchesBefore);

    // Round 5 was chosen by the bot: Play goes straight to the get-ready page.
    ASSERT_EQ(ui.Press(rounds().statusButton->playButtonView.button), UiDriver::PressResult::Pressed);
    RunFrame();
    EXPECT_FALSE(page().selectGameCategoryUI->isOpen());
    PlayTurn(3);
    ASSERT_FALSE(HasFatalFailure());

    // The last turn ended the match on the server and on the page.
    const auto ended = world->Match(kMatch);
    ASSERT_TRUE(ended);
    EXPECT_NE(ended->state, GameState::Playing);
    EXPECT_NE(page().game()->state, GameState::Playing);
    EXPECT_TRUE(mode() == Mode::Won || mode() == Mode::Lost || mode() == Mode::Tied);
    EXPECT_FALSE(page().isTurnPlaying());

    // The turn that ended the ranked match opens the reward page, its experience bar filling across a level.
    auto* reward = page().rewardUI;
    ASSERT_NE(reward, nullptr);
    ASSERT_TRUE(RunUntilDelivered([&] { return reward->isOpen() && reward->currentPopup(); }));
    EXPECT_TRUE(reward->progressiveMode());
    EXPECT_TRUE(page().game()->showedReward);
    auto* bar = reward->currentPopup()->experienceBar;
    ASSERT_NE(bar, nullptr);
    const std::int32_t level = 3;  // the seeded player's
    ASSERT_TRUE(RunUntilDelivered([&] { return bar->newLevel() > level; }))
        << "level " << bar->newLevel() << ", experience " << bar->newExperience();
}

TEST_F(RoundThreeTest, GameDataRefreshesAreReleasedAfterTheReloadWhenNoRewardPageOpens) {
    OpenMatchFromTheList();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(page().game()->GetLatestRound()->roundNumber, 3);
    bool heldBack = false;
    auto watch = runtime().AddFrameHook(Platform::Engine::FramePhase::Input,
                                        [&] { heldBack = heldBack || home().IsSkippingGameData(); });
    ASSERT_EQ(ui.Press(rounds().statusButton->playButtonView.button), UiDriver::PressResult::Pressed);
    RunFrame();
    PlayTurn(1);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(heldBack) << "held back from the submission of round 3";
    ASSERT_EQ(page().game()->state, GameState::Playing);
    EXPECT_FALSE(page().isRewardShown());
    EXPECT_FALSE(home().IsSkippingGameData()) << "released once the reload opened no reward page";
}

// Pictures of a turn in the home scene for a person to look at (PALQUIN_SCREENSHOT_DIR set,
// under xvfb-run): the match page, the get-ready page, the question, the answer's marks and
// the page after the submission; the ranked-start popup over the list. Skipped otherwise.
TEST_F(WholeTurnTest, Screenshots) {
    const char* dir = std::getenv("PALQUIN_SCREENSHOT_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "no screenshot folder";
    std::string error;
    auto window = Testing::OpenOffscreenWindow(&error);
    if (!window) GTEST_SKIP() << error;
    auto shoot = [&](const char* name) {
        RunFrames(3);
        EXPECT_TRUE(Testing::Shoot(*window, std::string("turn-") + name));
    };
    OpenMatchFromTheList();
    ASSERT_FALSE(HasFatalFailure());
    shoot("match-page");
    ASSERT_EQ(ui.Press(rounds().statusButton->playButtonView.button), UiDriver::PressResult::Pressed);
    RunFrame();
    shoot("categories");
    ASSERT_EQ(ui.Press("SelectGameCategoryUI/CategoryCard0"), UiDriver::PressResult::Pressed);
    auto* getReady = page().getReadyUI;
    ASSERT_TRUE(RunUntilDelivered([&] { return getReady->isOpen() && getReady->getReadyStatus() == GetReady::GetReadyStatus::Waiting; }));
    RunForDelivered(0.3);
    shoot("get-ready");
    ASSERT_EQ(ui.Press(getReady->clickButton, UiDriver::Cover::Ignore), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return question().isOpen() && question().IsPlaying; }));
    RunForDelivered(0.8);
    shoot("question");
    MiniGames::Option* option = nullptr;
    for (auto* o : page().questionPageParts.player->options)
        if (o->key() == Right()) option = o;
    ASSERT_NE(option, nullptr);
    ASSERT_EQ(ui.Press(option->button, UiDriver::Cover::Ignore), UiDriver::PressResult::Pressed);
    RunForDelivered(0.3);
    shoot("answered");
    for (int i = 1; i < 3; ++i) {
        ASSERT_TRUE(RunUntilDelivered([&] { return !question().isOpen(); }));
        AnswerOne(i < 2);
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_TRUE(RunUntilDelivered([&] { return !rounds().isPlaying && mode() == Mode::CompetitorTurn; }));
    RunForDelivered(0.3);
    shoot("submitted");
    page().Close();
    RunFrames(2);
    auto* menu = dynamic_cast<GameMenu::GameMenuUI*>(home().homeUI()->gameMenu());
    menu->OpenRankedMatchFlow();
    RunForDelivered(0.3);
    shoot("ranked-popup");
}
