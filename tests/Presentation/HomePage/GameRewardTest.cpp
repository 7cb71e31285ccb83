// The reward popup, its experience bar and the reward page of a finished
// ranked match: the bar on virtual time against a level table of the test's
// own, the page against the local world.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "MatchScreenFixture.h"
#include "Platform/Animation/Animator.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UiDriver.h"
#include "Presentation/HomePage/Home/GameReward/ExperienceBar.h"
#include "Presentation/HomePage/Home/GameReward/GameRewardPopup.h"
#include "Presentation/HomePage/Home/GameReward/GameRewardUI.h"
#include "Services/ILevelService.h"
#include "Core/Dialogs/ProgressBar/ProgressBar.h"
#include "support/UiFixture.h"

namespace Palquin {
namespace {

using Domain::Enums::GameType;
using Presentation::HomePage::Home::GameReward::ExperienceBar;
using Presentation::HomePage::Home::GameReward::GameRewardPopup;
using Presentation::HomePage::Home::GameReward::GameRewardUI;
using Testing::LocalServer::MatchSeed;
using Testing::LocalServer::WorldTables;

// A level table given by the test; records every level it was asked about.
class TableLevels : public Services::ILevelService {
public:
    explicit TableLevels(Services::LevelTable table) : table_(std::move(table)) {}
    const std::optional<Services::LevelTable>& levels() const override { return table_; }
    void ClearCache() override {}
    Platform::Engine::Routine Fetch(Services::Infrastructure::ServiceCallback<Services::LevelTable>) override {
        co_return;
    }
    Platform::Engine::Routine GetAll(Services::Infrastructure::ServiceCallback<Services::LevelTable>) override {
        co_return;
    }
    std::int32_t GetExperienceCapacity(std::int32_t level) override {
        asked.insert(level);
        if (table_)
            for (const auto& d : *table_)
                if (d.level == level) return d.capacity;
        return 0;
    }
    void UpdateCache() override {}

    std::optional<Services::LevelTable> table_;
    std::set<std::int32_t> asked;
};

class RewardPopupTest : public Testing::UiFixture {
protected:
    GameRewardPopup* Popup(Services::ILevelService& levels) {
        auto* popup = GameRewardPopup::Build(canvas, "Popup", "بردی!");
        popup->experienceBar->InjectServices(levels);
        popup->gameObject()->SetActive(true);
        triggers = 0;
        return popup;
    }
    int triggers = 0;
};

TEST_F(RewardPopupTest, NumbersAboveZeroCarryAPlusSign) {
    EXPECT_EQ(GameRewardPopup::PrefixNumberSign(12), "+12");
    EXPECT_EQ(GameRewardPopup::PrefixNumberSign(0), "0");
    EXPECT_EQ(GameRewardPopup::PrefixNumberSign(-3), "-3");

    TableLevels levels({});
    auto* popup = Popup(levels);
    popup->SetAsNonProgressiveMode(12, 0, -3);
    EXPECT_EQ(popup->coinsText->text(), "+12");
    EXPECT_EQ(popup->scoreText->text(), "0");
    EXPECT_EQ(popup->experienceText->text(), "-3");
    EXPECT_FALSE(popup->experienceBar->gameObject()->activeSelf()) << "plain mode has no bar";
    EXPECT_TRUE(popup->experienceText->gameObject()->parent()->activeSelf());
    EXPECT_FALSE(popup->playingProgressAnimation());
}

TEST_F(RewardPopupTest, TheRankTextNamesTheResultOrThePlace) {
    TableLevels levels({});
    auto* popup = Popup(levels);
    struct Case {
        std::optional<bool> won;
        int rank;
        std::string text;
    } cases[] = {
        {true, 5, "بردی"},      {false, 0, "باختی"},   {std::nullopt, 0, "نفر اول"},
        {std::nullopt, 1, "نفر دوم"}, {std::nullopt, 7, "نفر هشتم"},
        {std::nullopt, 8, "نفر هشتم"},  // unchanged
        {std::nullopt, -1, "نفر هشتم"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rank);
        popup->SetRank(c.won, c.rank);
        EXPECT_EQ(popup->rankText->text(), c.text);
    }
}

TEST_F(RewardPopupTest, TheOkHandlerIsReplacedNotAdded) {
    TableLevels levels({});
    auto* popup = Popup(levels);
    int first = 0, second = 0;
    popup->RegisterOkButtonEventHandler([&] { ++first; });
    popup->RegisterOkButtonEventHandler([&] { ++second; });
    EXPECT_EQ(ui.Press(popup->OkButton), Platform::UI::UiDriver::PressResult::Pressed);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

struct BarCase {
    const char* name;
    Services::LevelTable table;
    int experience, given, level;
    int newLevel, newExperience, levelUps;
};

class ExperienceBarTest : public RewardPopupTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ExperienceBarTest, TheBarFillsThroughTheLevelsTheRewardPasses) {
    const auto& c = GetParam();
    TableLevels levels(c.table);
    auto* popup = Popup(levels);
    auto* animator = popup->experienceBar->gameObject()->GetComponent<Platform::Animation::Animator>();
    ASSERT_NE(animator, nullptr);
    popup->SetAsProgressiveMode(12, 5, c.experience, c.given, c.level);
    EXPECT_TRUE(popup->experienceBar->gameObject()->activeSelf());
    EXPECT_FALSE(popup->experienceText->gameObject()->parent()->activeSelf());
    EXPECT_EQ(popup->experienceBar->levelText->text(), std::to_string(c.level));
    EXPECT_EQ(popup->experienceBar->amountText->text(), std::to_string(c.experience));
    ASSERT_TRUE(popup->playingProgressAnimation());

    std::vector<std::string> shownLevels;
    std::string lastLevel = popup->experienceBar->levelText->text();
    popup->StartProgress();
    ASSERT_TRUE(RunUntil(
        [&] {
            if (popup->experienceBar->levelText->text() != lastLevel) {
                lastLevel = popup->experienceBar->levelText->text();
                shownLevels.push_back(lastLevel);
            }
            return !popup->playingProgressAnimation();
        },
        60 * 10))
        << "the animation ends";
    EXPECT_EQ(popup->experienceBar->newLevel(), c.newLevel);
    EXPECT_EQ(popup->experienceBar->newExperience(), c.newExperience);
    EXPECT_EQ(popup->experienceBar->amountText->text(), std::to_string(c.newExperience));
    EXPECT_EQ(popup->experienceBar->levelText->text(), std::to_string(c.newLevel));
    EXPECT_EQ(static_cast<int>(shownLevels.size()), c.levelUps);
    // Never a level past the table.
    std::int32_t last = 0;
    for (const auto& d : c.table) last = std::max(last, d.level);
    for (auto asked : levels.asked) EXPECT_LE(asked, last) << "asked for level " << asked;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExperienceBarTest,
    ::testing::Values(
        BarCase{"WithinTheLevel", {{1, 100}, {2, 200}}, 20, 30, 1, 1, 50, 0},
        BarCase{"AcrossOneLevel", {{1, 100}, {2, 200}}, 80, 50, 1, 2, 30, 1},
        BarCase{"FillsALevelExactly", {{1, 100}, {2, 200}}, 80, 20, 1, 2, 0, 1},
        BarCase{"AcrossTwoLevels", {{1, 100}, {2, 200}, {3, 350}}, 0, 450, 1, 3, 150, 2},
        BarCase{"ANegativeRewardLeavesTheBar", {{1, 100}, {2, 200}}, 80, -3, 1, 1, 80, 0},
        // The table ends: the bar stays full at the last level.
        BarCase{"StopsAtTheLastLevel", {{1, 100}, {2, 200}}, 150, 500, 2, 2, 200, 0},
        BarCase{"FillsTheLastLevelExactly", {{1, 100}}, 80, 20, 1, 1, 100, 0},
        // A capacity of zero counts as full: nothing is filled, the animation ends.
        BarCase{"AZeroCapacityIsFull", {{1, 0}}, 80, 50, 1, 1, 80, 0},
        BarCase{"AZeroCapacityLevelIsPassed", {{1, 0}, {2, 200}}, 0, 50, 1, 2, 50, 1},
        BarCase{"ALevelTheTableLacks", {{1, 100}}, 40, 50, 9, 9, 40, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardPopupTest, TheBarFillsAtItsSpeedAndRoundsTheShownAmount) {
    TableLevels levels({{1, 100}, {2, 200}});
    auto* popup = Popup(levels);
    popup->SetAsProgressiveMode(0, 0, 0, 50, 1);
    popup->StartProgress();
    // 50 of a 100-point level at one second a level: half a second.
    RunFor(0.25);
    const int midway = std::stoi(popup->experienceBar->amountText->text());
    EXPECT_GT(midway, 15);
    EXPECT_LT(midway, 35);
    EXPECT_NEAR(popup->experienceBar->progressBar->amount(), midway / 100.0f, 0.03f);
    EXPECT_TRUE(popup->playingProgressAnimation());
    RunFor(0.3);
    EXPECT_FALSE(popup->playingProgressAnimation());
    EXPECT_FLOAT_EQ(popup->experienceBar->progressBar->amount(), 0.5f);
}

// The reward page over the match page, against the local world.
class RewardPageTest : public Testing::MatchScreenFixture {
protected:
    explicit RewardPageTest(MatchSeed seed = MatchSeed::Won, GameType type = GameType::RankedMatch)
        : MatchScreenFixture(Tables(seed, type)) {}

    static WorldTables Tables(MatchSeed seed, GameType type) {
        auto t = Testing::LocalServer::DefaultTables();
        t.matches = {{701, 2001, type, seed, 6, true}};
        return t;
    }

    void SetUp() override {
        OpenHome();
        auto& levels = Get<Services::ILevelService>();
        (void)Call<Services::LevelTable>([&](auto cb) { return levels.GetAll(cb); });
        ASSERT_TRUE(levels.levels().has_value());
        reward().releaseGameData = [this] { ++released; };
    }

    GameRewardUI& reward() { return *gameStatus->rewardUI; }
    Services::IAccountService& account() { return Get<Services::IAccountService>(); }
    Domain::Games::GameReward Reward() { return *gameStatus->game()->GetCurrentUserReward(account().userId()); }

    void OpenMatch() {
        auto games = Get<Services::IGameHelperService>().games();
        ASSERT_TRUE(games && !games->empty());
        gameStatus->Open(gameMenu);
        gameStatus->game((*games)[0]);
        RunFrame();
    }

    bool PressOk() {
        return ui.Press(reward().currentPopup()->OkButton) == Platform::UI::UiDriver::PressResult::Pressed;
    }

    int released = 0;
};

TEST_F(RewardPageTest, AFinishedRankedMatchShowsItsRewardOnceNotAnimated) {
    OpenMatch();
    ASSERT_TRUE(reward().isOpen());
    EXPECT_FALSE(reward().progressiveMode());
    ASSERT_EQ(reward().currentPopup(), reward().wonPopup);
    EXPECT_FALSE(reward().tiedPopup->gameObject()->activeSelf());
    const auto r = Reward();
    EXPECT_EQ(reward().currentPopup()->coinsText->text(), GameRewardPopup::PrefixNumberSign(r.coinsReward));
    EXPECT_EQ(reward().currentPopup()->experienceText->text(), GameRewardPopup::PrefixNumberSign(r.experienceReward));
    EXPECT_TRUE(gameStatus->game()->showedReward);
    EXPECT_TRUE(Get<Services::IGameHelperService>().games().value()[0]->showedReward) << "stored";

    // Still showing: OK is refused; once shown it hides and closes.
    EXPECT_TRUE(PressOk());
    EXPECT_TRUE(reward().isOpen());
    RunFor(GameRewardUI::clipLength + 0.1);
    EXPECT_EQ(reward().animationStatus(), GameRewardUI::AnimationStatus::Showed);
    const auto coins = account().data()->coins();
    EXPECT_TRUE(PressOk());
    RunFor(GameRewardUI::clipLength + 0.1);
    EXPECT_FALSE(reward().isOpen());
    EXPECT_FALSE(reward().gameObject()->activeSelf());
    EXPECT_EQ(account().data()->coins(), coins) << "plain mode adds nothing on the device";
    EXPECT_EQ(released, 1);

    // Shown again from the list: no second reward page.
    gameStatus->Close();
    RunFrame();
    OpenMatch();
    EXPECT_FALSE(reward().isOpen());
}

TEST_F(RewardPageTest, TheTurnThatEndsTheMatchFillsTheBarAcrossALevelAndAddsTheReward) {
    auto* data = account().data();
    auto& levels = Get<Services::ILevelService>();
    const int level = data->level();
    const int capacity = levels.GetExperienceCapacity(level);
    gameStatus->Open(gameMenu);
    auto game = Get<Services::IGameHelperService>().games().value()[0];
    game->showedReward = true;  // as the driver finds it before its own reload
    gameStatus->game(game);
    RunFrame();
    ASSERT_FALSE(reward().isOpen());
    const auto r = Reward();
    ASSERT_GT(r.experienceReward, 10);
    data->experience(capacity - 10);  // the reward passes the level's end
    const int coins = data->coins(), score = data->score();

    gameStatus->ShowRewardUI(true);
    ASSERT_TRUE(reward().isOpen());
    auto* bar = reward().currentPopup()->experienceBar;
    EXPECT_TRUE(bar->gameObject()->activeInHierarchy());
    EXPECT_EQ(bar->levelText->text(), std::to_string(level));
    RunFor(GameRewardUI::clipLength + 0.05);
    ASSERT_TRUE(reward().currentPopup()->playingProgressAnimation());
    EXPECT_TRUE(PressOk()) << "refused while the bar fills";
    RunFor(GameRewardUI::clipLength + 0.1);
    EXPECT_TRUE(reward().isOpen());
    ASSERT_TRUE(RunUntil([&] { return !reward().currentPopup()->playingProgressAnimation(); }, 60 * 5));
    EXPECT_EQ(bar->levelText->text(), std::to_string(level + 1));
    EXPECT_EQ(bar->newExperience(), r.experienceReward - 10);
    EXPECT_EQ(data->coins(), coins) << "nothing added before the page closes";

    EXPECT_TRUE(PressOk());
    RunFor(GameRewardUI::clipLength + 0.1);
    EXPECT_FALSE(reward().isOpen());
    EXPECT_EQ(data->coins(), coins + r.coinsReward);
    EXPECT_EQ(data->level(), level + 1);
    EXPECT_EQ(data->experience(), r.experienceReward - 10);
    EXPECT_EQ(data->score(), score + r.receivedScore);
    EXPECT_EQ(released, 1);
}

class LostRewardPageTest : public RewardPageTest {
protected:
    LostRewardPageTest() : RewardPageTest(MatchSeed::Lost) {}
};

TEST_F(LostRewardPageTest, ALostMatchShowsTheLostPopup) {
    OpenMatch();
    ASSERT_TRUE(reward().isOpen());
    EXPECT_EQ(reward().currentPopup(), reward().lostPopup);
    EXPECT_EQ(reward().CreateAnimatorParameter(), "ShowLost");
    EXPECT_TRUE(reward().lostPopup->gameObject()->activeInHierarchy());
    EXPECT_FALSE(reward().wonPopup->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Palquin
