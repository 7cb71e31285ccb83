// The match page against the local world: its round rows and status button
// per match state, choosing a category and reaching the get-ready page, the
// get-ready page's lights and tap, renewing the categories, and the guards
// the page keeps (one help subscription, extra categories and answers).

#include "MatchScreenFixture.h"

#include "Core/Dialogs/WarningMessageBox.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Dialogs/ProfileDialogBox.h"
#include "Presentation/HomePage/Home/Cloud/CloudUI.h"
#include "Presentation/HomePage/Statistics/Stats/StatsUI.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/GameMenuModels.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListUI.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListViews/RoundListView.h"
#include "Presentation/HomePage/Home/GameStatus/StatusButton.h"
#include "Presentation/HomePage/Home/GetReady/GetReadyUI.h"
#include "Presentation/HomePage/Home/GetReady/QuestionIndicator.h"
#include "Presentation/HomePage/Home/SelectGameCategory/SelectGameCategoryUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Palquin;
using namespace Palquin::Presentation::HomePage::Home;
using GameStatus::StatusButton;
using GetReady::QuestionLightState;
using Platform::Engine::GameObject;
using Platform::UI::UiDriver;
using Testing::LocalServer::MatchRow;
using Testing::LocalServer::MatchSeed;
using Testing::LocalServer::WorldTables;
using Domain::Enums::GameType;
using Mode = StatusButton::Mode;

namespace {

// Starts from the default tables and replaces their match list, so the home list has exactly one
// match. Its id 701 and opponent 2001 are fixed, and tests further down look them up by those
// numbers.
WorldTables OneMatch(MatchSeed seed, GameType type = GameType::RankedMatch, int roundsPlayed = 1,
                     bool playerStarted = true) {
    auto t = Testing::LocalServer::DefaultTables();
    t.matches = {{701, 2001, type, seed, roundsPlayed, playerStarted}};
    return t;
}

// What one half of a row shows, read from its placeholder.
std::string Half(GameObject* placeholder) {
    // Only the first child is read, since a placeholder holds one view at a time. "nothing" means
    // no view at all, which differs from "...", a view whose three slots are empty.
    if (!placeholder || placeholder->childCount() == 0) return "nothing";
    auto* view = placeholder->GetChild(0);
    const std::string name = view->name();
    if (name == "UserTurnStateView") return UiDriver::ReadText(*view);
    if (name == "CoverTurnStateView") return "cover";
    // Any other view is read as answer slots, one character per slot in child order: + for a
    // correct answer, - for a wrong one, . for a slot without an indicator. Answers true, true,
    // false read "++-".
    std::string circles;
    for (std::size_t i = 0; i < view->childCount(); ++i) {
        auto* slot = view->GetChild(i);
        auto* c = slot->childCount() ? slot->GetChild(0)->GetComponent<GameStatus::RoundListViews::TurnStates::AnswerResultIndicator>() : nullptr;
        circles += c ? (c->correct() ? "+" : "-") : ".";
    }
    return circles;
}

class MatchPageTest : public Testing::MatchScreenFixture {
protected:
    // The fixture starts its world and composition root in its constructor, so the tables have to
    // be settled here; a test body is too late to choose them.
    explicit MatchPageTest(WorldTables tables) : MatchScreenFixture(std::move(tables)) {}

    // Opens the only match from the list.
    void OpenMatch() {
        // Signs in, builds both screens and opens the list, which is also what sets gameStatus.
        // Every accessor below depends on that, so a test calls this before touching rounds(),
        // mode() or a row.
        OpenHome();
        GameObject* row = nullptr;
        // The kind of row depends on the match's state, so each name is tried until one is found.
        // The assignment sits in the condition, so row is null after the loop when none matched.
        for (const char* kind : {"CurrentUserTurnGameView-2", "CompetitorUserTurnGameView-2", "FinishedGameView-2"})
            if ((row = UiDriver::Find(std::string(kind) + "/Card"))) break;
        ASSERT_NE(row, nullptr) << UiDriver::Dump();
        ASSERT_EQ(ui.Press(row->GetComponent<Platform::UI::Button>()), UiDriver::PressResult::Pressed);
        RunFrame();
        ASSERT_TRUE(gameStatus->isOpen());
    }
    GameStatus::RoundListUI& rounds() { return *gameStatus->roundListUI; }
    Mode mode() { return rounds().statusButton->mode(); }
    GameStatus::RoundListViews::RoundItemView* row(int i) { return rounds().roundListView->rowView(static_cast<std::size_t>(i)); }
    std::string Left(int i) { return Half(row(i)->leftPlaceholder); }
    std::string Right(int i) { return Half(row(i)->rightPlaceholder); }
    std::string Category(int i) {
        // An inactive container counts as no category, whatever text its label still holds.
        return row(i)->categoryContainer->activeSelf() ? row(i)->categoryName->text() : "";
    }
    bool Inactive(int i) {
        auto* group = row(i)->gameObject()->GetComponent<Platform::UI::CanvasGroup>();
        // Both signs are required: a row that is dimmed but still blocks raycasts does not count
        // as inactive.
        return group->alpha < 1 && !group->blocksRaycasts;
    }
};

// One seeded match and what its page must show. The two halves are written in the notation of
// Half: a prompt's text, "cover", "nothing" or a run of circles.
struct StateCase {
    MatchSeed seed;
    GameType type;
    Mode mode;
    const char* latestLeft;   // the latest round's halves
    const char* latestRight;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one the fixture already has.
class MatchPageStateTest : public MatchPageTest, public ::testing::WithParamInterface<StateCase> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam can already pick
    // the seed here.
    MatchPageStateTest() : MatchPageTest(OneMatch(GetParam().seed, GetParam().type)) {}
};

}  // namespace

// Splits the rows at the latest round: those before it are fully answered, the latest shows the
// halves from the case, and those after it are inactive.
TEST_P(MatchPageStateTest, RowsAndStatusButtonFollowTheRoundStates) {
    const auto& c = GetParam();
    OpenMatch();
    EXPECT_EQ(mode(), c.mode);
    const auto& game = *gameStatus->game();
    // The round number doubles as a zero-based row index. If it is 1, row 0 must be complete, row
    // 1 is compared with the case and rows 2 to 5 must be inactive.
    const int latest = game.GetLatestRound()->roundNumber;
    // The list has six rows however many rounds exist. This is an ASSERT because the loops below
    // index rows up to 5.
    ASSERT_EQ(rounds().roundListView->rowCount(), 6u);
    // Every round before the latest shows both players' answers.
    for (int i = 0; i < latest; ++i) {
        SCOPED_TRACE(i);
        // Three characters means three circles; "nothing" and "cover" are longer and fail here.
        // The next check then rules out an unanswered slot.
        EXPECT_EQ(Left(i).size(), 3u);
        EXPECT_EQ(Left(i).find('.'), std::string::npos) << Left(i);
        EXPECT_EQ(Right(i).find('.'), std::string::npos) << Right(i);
        EXPECT_FALSE(Category(i).empty());
    }
    EXPECT_EQ(Left(latest), c.latestLeft);
    EXPECT_EQ(Right(latest), c.latestRight);
    for (int i = latest + 1; i < 6; ++i) EXPECT_TRUE(Inactive(i)) << i;
    // The status button shows its caption.
    const char* caption = c.mode == Mode::Play ? "رقابت کن" : c.mode == Mode::Won ? "بردی"
                          : c.mode == Mode::Lost ? "باختی" : c.mode == Mode::Tied ? "مساوی" : "نوبت حریف";
    auto& view = rounds().statusButton->GetButtonView(c.mode);
    // activeInHierarchy also looks at the parents, so a button that is active itself but sits
    // under a hidden parent fails.
    EXPECT_TRUE(view.button->gameObject()->activeInHierarchy());
    EXPECT_EQ(view.text->text(), caption);
}

// While the player is to move, the prompt is on the left and the right half is empty or covered.
// When the opponent is to move, the player's circles are on the left and the prompt is on the
// right, drawn by the same kind of view.
INSTANTIATE_TEST_SUITE_P(
    Seeds, MatchPageStateTest,
    ::testing::Values(StateCase{MatchSeed::PlayerChooses, GameType::RankedMatch, Mode::Play, "نوبت توئه", "nothing"},
                      StateCase{MatchSeed::PlayerPlays, GameType::RankedMatch, Mode::Play, "نوبت توئه", "cover"},
                      StateCase{MatchSeed::OpponentPlays, GameType::FriendlyMatch, Mode::CompetitorTurn, "++-",
                                "نوبت حریفه"}));

namespace {

// Starts from a round whose category the player still has to choose, so pressing play leads to the
// category page. The accessors reach into the page's own parts and work only after OpenMatch.
class ChoosingTest : public MatchPageTest {
protected:
    ChoosingTest() : MatchPageTest(OneMatch(MatchSeed::PlayerChooses)) {}
    SelectGameCategory::SelectGameCategoryUI& categories() { return *gameStatus->selectGameCategoryUI; }
    GetReady::GetReadyUI& getReady() { return *gameStatus->getReadyUI; }
    // Steps the player asked the server for.
    std::size_t questionSteps() { return world->server().RequestsTo("/api/v2/TurnBasedGames/GetStep").size(); }
    // Needs the status button in play mode. The frame after the press lets the next page come up
    // before a test looks at it.
    void Play() {
        ASSERT_EQ(ui.Press(rounds().statusButton->playButtonView.button), UiDriver::PressResult::Pressed);
        RunFrame();
    }
    // Copies the states in light order, so a test can compare the whole row of lights at once.
    std::vector<QuestionLightState> Lights() {
        std::vector<QuestionLightState> out;
        for (auto* l : getReady().questionIndicator->questionLights) out.push_back(l->state());
        return out;
    }
};

// Stands in for the page header: the test raises help itself, and each balloon the page asks for
// is kept as its two texts joined by a bar.
struct FakeHeader {
    Platform::Engine::Event<> help;
    std::vector<std::string> balloons;
};

}  // namespace

TEST_F(ChoosingTest, ChoosingACategoryStoresItFirstThenReachesTheGetReadyPage) {
    OpenMatch();
    Play();
    ASSERT_TRUE(categories().isOpen());
    EXPECT_EQ(gameStatus->gameObject()->GetComponent<Platform::UI::CanvasGroup>()->alpha, 0) << "the match page hides";
    // A copy, so the offer can still be compared after the choice has changed the round.
    const auto offered = gameStatus->game()->GetLatestRound()->categories;
    // The test presses the second card and reads offered[1], so at least two categories are
    // needed.
    ASSERT_GE(offered.size(), 2u);
    // There are three cards, so at most three titles are compared; an offer of two compares two.
    for (std::size_t i = 0; i < std::min<std::size_t>(3, offered.size()); ++i)
        EXPECT_EQ(categories().categoryCards[i]->title(), offered[i].title.value_or("")) << i;

    const int latest = gameStatus->game()->GetLatestRound()->roundNumber;
    ASSERT_EQ(ui.Press("SelectGameCategoryUI/CategoryCard1"), UiDriver::PressResult::Pressed);
    // Before the server has heard of it, the device holds the choice and the row shows it.
    ASSERT_TRUE(gameStatus->game()->GetLatestRound()->GetSelectedCategory());
    EXPECT_EQ(gameStatus->game()->GetLatestRound()->GetSelectedCategory()->id, offered[1].id);
    EXPECT_EQ(Category(latest), offered[1].title.value_or(""));
    EXPECT_FALSE(categories().isOpen());

    // The wait is bounded, so a page that never opens fails the test instead of hanging it.
    ASSERT_TRUE(RunUntil([&] { return getReady().isOpen(); }, 3000));
    EXPECT_EQ(UiDriver::ReadText("GetReadyUI/Foreground/ReadyText"), "شروع رقابت");
    EXPECT_EQ(getReady().categoryCard->title(), offered[1].title.value_or(""));
    // With no answer given yet, the highlight is on the first light and the others are empty.
    EXPECT_EQ(Lights(), (std::vector<QuestionLightState>{QuestionLightState::Highlight, QuestionLightState::Empty,
                                                        QuestionLightState::Empty}));
    const auto server = world->Match(701);
    ASSERT_TRUE(server);
    EXPECT_TRUE(rounds().isPlaying);

    // The first tap closes the clouds; the wait ends when they have closed.
    ASSERT_EQ(ui.Press("GetReadyUI"), UiDriver::PressResult::Pressed);
    // Right after the tap the clouds are active but no question has been requested, which shows
    // that the request waits for them.
    EXPECT_TRUE(getReady().links().cloudUI->gameObject()->activeSelf());
    EXPECT_EQ(questionSteps(), 0u);
    ui.Press("GetReadyUI", UiDriver::Cover::Ignore);  // a second tap changes nothing
    ASSERT_TRUE(RunUntil([&] { return questionSteps() > 0; }, 120));
    // The extra second gives a request from the second tap time to arrive. Without it, a count of
    // 1 could simply mean the check came too early.
    RunFor(1);
    EXPECT_EQ(questionSteps(), 1u);
    EXPECT_TRUE(getReady().isOpen()) << "the page stays open under the question";
}

// Close and ForceClose differ while the page waits: Close is refused, whereas ForceClose ends the
// turn, sets the status to None and warns the player. The same Close then goes through.
TEST_F(ChoosingTest, TimeUpOnTheGetReadyPageStopsTheTurn) {
    OpenMatch();
    Play();
    ASSERT_EQ(ui.Press("SelectGameCategoryUI/CategoryCard0"), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return getReady().isOpen(); }, 3000));
    getReady().Close();
    EXPECT_TRUE(getReady().isOpen()) << "a waiting page refuses to close";
    getReady().ForceClose();
    EXPECT_FALSE(rounds().isPlaying);
    EXPECT_EQ(getReady().getReadyStatus(), GetReady::GetReadyStatus::None);
    RunFrames(2);
    auto* box = UiDriver::FindComponent<Core::Dialogs::WarningMessageBox>("WarningMessageBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message(), std::optional<std::string>("زمانت تموم شد"));
    getReady().Close();
    EXPECT_FALSE(getReady().isOpen()) << "once the wait ended the page closes";
}

TEST_F(ChoosingTest, RenewingDealsTheNewOfferAndChargesForIt) {
    OpenMatch();
    const int price = Get<Services::IStartupService>().gameData()->settings.changeCategoriesCoins;
    // The last check expects a balance of 0 to disable the button, which it could only do if
    // renewing costs something.
    ASSERT_GT(price, 0);
    auto* account = Get<Services::IAccountService>().data();
    // Tests the boundary: a balance equal to the price is enough. Renewing then leaves price -
    // price = 0, which is below the price, so the button ends up disabled.
    account->coins(price);  // an equal balance may renew
    Play();
    ASSERT_TRUE(categories().renewButton->interactable());
    EXPECT_EQ(categories().renewPriceText->text(), std::to_string(price));
    // Copied before the press, because the wait below recognises the new offer by its difference
    // from this one.
    const auto before = gameStatus->game()->GetLatestRound()->categories;
    // Setting the flag by hand tests the guard in Close without racing a real request. It is
    // cleared again before the real renewal starts.
    categories().IsRenewing = true;
    categories().Close();
    EXPECT_TRUE(categories().isOpen()) << "no close while renewing";
    categories().IsRenewing = false;
    ASSERT_EQ(ui.Press("SelectGameCategoryUI/RenewButton"), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return gameStatus->game()->GetLatestRound()->categories != before; }, 3000))
        << UiDriver::Dump() << ::testing::PrintToString(Logs());
    RunFrames(2);
    const auto after = gameStatus->game()->GetLatestRound()->categories;
    EXPECT_EQ(categories().categoryCards[0]->title(), after[0].title.value_or(""));
    EXPECT_EQ(account->coins(), 0);
    EXPECT_FALSE(categories().renewButton->interactable());
}

TEST_F(ChoosingTest, MoreCategoriesThanCardsShowAsManyAsFit) {
    OpenMatch();
    auto* round = gameStatus->game()->GetLatestRound();
    // The offer is swapped before Play, so the category page opens on five entries. Its three
    // cards take entries 0 to 2, and entries 3 and 4 have no card.
    round->categories.clear();
    for (int i = 0; i < 5; ++i) round->categories.push_back({100 + i, "موضوع " + std::to_string(i), "c"});
    Play();
    ASSERT_TRUE(categories().isOpen());
    ASSERT_EQ(categories().categoryCards.size(), 3u);
    EXPECT_EQ(categories().categoryCards[2]->title(), "موضوع 2");
}

TEST_F(ChoosingTest, ARowDrawsAtMostThreeAnswers) {
    OpenMatch();
    using GameStatus::RoundListViews::TurnStates::AnswerResultTurnState;
    // Feeds row 0 directly, without a round behind it. The left gets four answers and the fourth
    // is dropped, giving "++-".
    rounds().roundListView->UpdateItemAt(
        0, std::make_shared<AnswerResultTurnState>(true, std::vector<bool>{true, true, false, true}, nullptr),
        std::make_shared<AnswerResultTurnState>(false, std::vector<bool>{false, true}, nullptr), std::nullopt);
    EXPECT_EQ(Left(0), "++-");
    // The first answer goes into the last slot and the second into the one before it, so false,
    // true reads ".+-" in child order.
    EXPECT_EQ(Right(0), ".+-") << "the right side fills from its outer end";
    // An answer state without results still draws its three empty slots, while a null state draws
    // no view at all. The two must stay distinct.
    rounds().roundListView->UpdateItemAt(0, std::make_shared<AnswerResultTurnState>(true, std::nullopt, nullptr),
                                         nullptr, std::nullopt);
    EXPECT_EQ(Left(0), "...");
    EXPECT_EQ(Right(0), "nothing") << "the old views went first";
}

TEST_F(ChoosingTest, TheCoinRulesAnswerTheHelpButtonOnceHoweverOftenThePageShows) {
    FakeHeader header;
    OpenMatch();
    // Starts from a copy of the current links and changes only two, so the page keeps the rest
    // when it is linked again.
    auto links = gameStatus->links();
    links.helpButtonClick = &header.help;
    links.openHelpBalloon = [&header](const std::string& t, const std::string& m) {
        header.balloons.push_back(t + "|" + m);
    };
    gameStatus->Link(std::move(links));
    // Each child page that closes shows the page again.
    for (int i = 0; i < 3; ++i) {
        // Runs the showing path three more times after OpenMatch. If each run added a
        // subscription, the single Raise below would produce several balloons.
        gameStatus->Show();
        gameStatus->OnOpen(false);
    }
    header.help.Raise();
    ASSERT_EQ(header.balloons.size(), 1u);
    const auto& settings = Get<Services::IStartupService>().gameData()->settings;
    // The balloon shows the setting with its sign flipped: a setting of 5 must appear as -5.
    EXPECT_NE(header.balloons[0].find("اتمام وقت: " + std::to_string(-settings.reducingCoinsOnTimeFinished)),
              std::string::npos)
        << header.balloons[0];
    gameStatus->Hide();
    header.help.Raise();
    EXPECT_EQ(header.balloons.size(), 1u) << "a hidden page does not answer";
}

// The answers given so far and the page they should produce. endsAtOnce tells whether the tap
// reports back within the press itself or only after the clouds have closed.
struct LightsCase {
    std::vector<bool> results;
    const char* caption;
    std::vector<QuestionLightState> lights;
    bool endsAtOnce;
};

class GetReadyLightsTest : public ChoosingTest, public ::testing::WithParamInterface<LightsCase> {};

TEST_P(GetReadyLightsTest, LightsCaptionAndTap) {
    const auto& c = GetParam();
    OpenMatch();
    std::vector<bool> heard;
    // Opens the page directly with a made-up category, so no server round is involved. Each end of
    // the wait is recorded, which lets the test see both how often and how it ended.
    gameStatus->ShowGetReadyUI({1, "تاریخ", "history"}, c.results, [&](bool forced) { heard.push_back(forced); });
    RunFrame();
    EXPECT_EQ(UiDriver::ReadText("GetReadyUI/Foreground/ReadyText"), c.caption);
    EXPECT_EQ(Lights(), c.lights);
    ASSERT_EQ(ui.Press("GetReadyUI"), UiDriver::PressResult::Pressed);
    // Checked before any frame runs, so it separates an immediate end from one that waits for the
    // clouds.
    EXPECT_EQ(heard.size(), c.endsAtOnce ? 1u : 0u);
    RunFor(1);
    // Exactly one entry, and not forced: the delayed case has reported by now, and the immediate
    // one has not reported again.
    EXPECT_EQ(heard, std::vector<bool>{false});
}

// The highlight sits after the answers given but never past the last light. Two answers colour two
// lights and highlight the third; with three answers the third result is not drawn and that light
// stays highlighted.
INSTANTIATE_TEST_SUITE_P(
    Turns, GetReadyLightsTest,
    ::testing::Values(
        LightsCase{{}, "شروع رقابت", {QuestionLightState::Highlight, QuestionLightState::Empty, QuestionLightState::Empty}, false},
        LightsCase{{true, false}, "سوال بعدی", {QuestionLightState::Correct, QuestionLightState::Wrong, QuestionLightState::Highlight}, true},
        LightsCase{{true, true, false}, "سوال بعدی", {QuestionLightState::Correct, QuestionLightState::Correct, QuestionLightState::Highlight}, true}));

class PlaysChosenTest : public MatchPageTest {
protected:
    PlaysChosenTest() : MatchPageTest(OneMatch(MatchSeed::PlayerPlays)) {}
};

// Presses the same button as the choosing tests, but this round already has its category. The
// get-ready page is open one frame later, with no category page in between.
TEST_F(PlaysChosenTest, ARoundWithItsCategoryGoesStraightToTheGetReadyPage) {
    OpenMatch();
    ASSERT_EQ(ui.Press(rounds().statusButton->playButtonView.button), UiDriver::PressResult::Pressed);
    RunFrame();
    EXPECT_FALSE(gameStatus->selectGameCategoryUI->isOpen());
    EXPECT_TRUE(gameStatus->getReadyUI->isOpen());
}

class FinishedFriendlyTest : public MatchPageTest {
protected:
    // Six played rounds match the six rows, so no row is left over to be inactive.
    FinishedFriendlyTest() : MatchPageTest(OneMatch(MatchSeed::Tied, GameType::FriendlyMatch, 6)) {}
};

TEST_F(FinishedFriendlyTest, AFinishedMatchShowsItsResultAndEveryRound) {
    OpenMatch();
    EXPECT_EQ(mode(), Mode::Tied);
    EXPECT_EQ(UiDriver::ReadText("GameStatusUI/Players/GameType"), "رقابت دوستانه");
    EXPECT_FALSE(gameStatus->game()->showedReward) << "friendly matches have no reward page";
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(Inactive(i)) << i;
    // Pressing the result does nothing.
    ASSERT_EQ(ui.Press(rounds().statusButton->tiedButtonView.button), UiDriver::PressResult::Pressed);
    EXPECT_FALSE(rounds().isPlaying);
}

TEST_F(ChoosingTest, TheChatButtonOpensTheChatAndClearsItsCounter) {
    OpenMatch();
    gameStatus->game()->SetNewChatMessageCount(4);
    // Copies the count from the match into the counter on the button; setting it on the match
    // alone is not what the player sees.
    gameStatus->Refresh();
    EXPECT_EQ(gameStatus->chatNewMessagesCounter->intValue(), 4);
    int opened = 0;
    std::function<void()> closeChat;
    // Takes the place of the chat page and keeps its close callback, so the test decides when the
    // chat closes.
    gameStatus->openChat = [&](const auto& messages, const auto& blocked, std::function<void()> onClose) {
        ++opened;
        EXPECT_TRUE(messages.empty());
        EXPECT_TRUE(blocked.empty());
        closeChat = std::move(onClose);
    };
    ASSERT_EQ(ui.Press("GameStatusUI/ChatButton"), UiDriver::PressResult::Pressed);
    // The chat opens only once its messages have been fetched, hence the wait after the press.
    ASSERT_TRUE(RunUntil([&] { return opened == 1; }, 3000));
    EXPECT_EQ(gameStatus->chatNewMessagesCounter->intValue(), 0);
    // The match's own count has to be cleared too, or the next Refresh would bring the 4 back to
    // the button.
    EXPECT_EQ(gameStatus->game()->newChatMessageCount, 0);
    EXPECT_FALSE(UiDriver::Find("GameStatusUI/Players/GameType")->activeSelf()) << "the chat covers the match type";
    // Running the callback is what brings the match type back.
    closeChat();
    EXPECT_TRUE(UiDriver::Find("GameStatusUI/Players/GameType")->activeSelf());
}

TEST_F(ChoosingTest, AFailedChatFetchShowsThePromptAndOpensNothing) {
    world->SetFault("Users/GetChat", {.status = 500});
    OpenMatch();
    int opened = 0;
    gameStatus->openChat = [&](const auto&, const auto&, std::function<void()>) { ++opened; };
    ASSERT_EQ(ui.Press("GameStatusUI/ChatButton"), UiDriver::PressResult::Pressed);
    // Waiting for the prompt proves the failed answer has been handled, so a count of 0 afterwards
    // really means that no chat opened.
    ASSERT_TRUE(RunUntil([] { return UiDriver::FindComponent<Core::Dialogs::WarningMessageBox>("WarningMessageBox") != nullptr; }, 3000));
    EXPECT_EQ(opened, 0);
}

// The competitor's avatar on the right header opens their statistics in the profile
// dialog; a failed fetch offers a retry that asks again; the placeholder opponent of a
// match still waiting for its second player opens nothing.
TEST_F(ChoosingTest, TheCompetitorsAvatarOpensTheirProfileAndThePlaceholderNone) {
    using Presentation::HomePage::Dialogs::ProfileDialogBox;
    // The dialog type has to be known to the manager before the avatar asks for it.
    ProfileDialogBox::Register(*manager);
    const char* avatar = "GameStatusUI/Players/CompetitorUser/Avatar";
    // Looks only at the top dialog and gives null when there is none or when another kind, such as
    // the warning box, is on top.
    auto profile = [&] { return dynamic_cast<ProfileDialogBox*>(manager->top()); };
    OpenMatch();

    // Only the first fetch fails, so the retry gets a real answer.
    world->SetFault("Users/GetStats", {.status = 500, .times = 1});
    ASSERT_EQ(ui.Press(avatar), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([] { return UiDriver::FindComponent<Core::Dialogs::WarningMessageBox>("WarningMessageBox") != nullptr; }, 3000));
    auto* box = UiDriver::FindComponent<Core::Dialogs::WarningMessageBox>("WarningMessageBox");
    ASSERT_TRUE(box->yesButton->gameObject()->activeInHierarchy()) << "a retry is offered";
    ASSERT_EQ(ui.Press(box->yesButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return profile() && profile()->opened(); }, 3000)) << UiDriver::Dump();
    // One failed request plus one retry. This count is also the baseline for the placeholder check
    // at the end.
    EXPECT_EQ(Sent("Users/GetStats"), 2u);
    const auto requests = world->server().RequestsTo("/api/v2/Users/GetStats");
    EXPECT_NE(requests.back().target.find("2001"), std::string::npos) << requests.back().target;
    EXPECT_EQ(profile()->statsUI->UserId(), 2001);
    EXPECT_TRUE(profile()->cancelButton->gameObject()->activeSelf());
    ASSERT_EQ(ui.Press(profile()->cancelButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return profile() == nullptr; }, 120));
    EXPECT_TRUE(gameStatus->isOpen()) << "the match page stays underneath";

    // Waiting for an opponent: the placeholder's avatar asks for nobody's statistics.
    gameStatus->game()->secondUser.reset();
    // Redraws the header from a match that no longer has a second user.
    gameStatus->Refresh();
    ASSERT_EQ(ui.Press(avatar), UiDriver::PressResult::Pressed);
    // Gives a request time to leave before the count is checked; it must still be 2, with no
    // profile on top.
    RunFrames(5);
    EXPECT_EQ(Sent("Users/GetStats"), 2u);
    EXPECT_EQ(profile(), nullptr);
}
