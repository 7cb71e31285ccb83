// What a player sees of the standings and the result in whole competitions
// against the local world: the own row marked among the players in the
// server's order, the pip of the next mini-game, and the reward page of the
// outcome with the server's numbers, closed by its OK.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CompetitionFixture.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Home/GameReward/GameRewardPopup.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/DetailsRealtimeMiniGameChallengeItemView.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/QuestionCompetition.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/UsersRealtimeMiniGameChallenge.h"

namespace Palquin::Testing {
namespace {

using Platform::UI::UiDriver;
using Presentation::HomePage::Home::GameReward::GameRewardPopup;
using Row = Presentation::HomePage::Home::RealTimeCompetitionUI::DetailsRealtimeMiniGameChallengeItemView;

class CompetitionResultTest : public CompetitionFixture {
protected:
    // The shown rows, top to bottom.
    std::vector<Row*> ShownRows() {
        std::vector<Row*> out;
        for (auto* row : match().leaderboard->usersInformativeChallenge->itemViews())
            if (row->gameObject()->activeSelf()) out.push_back(row);
        return out;
    }
    // Position of the own row among the shown ones; checks that it alone is tinted.
    int OwnRow() {
        int own = -1;
        const auto rows = ShownRows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const bool mine = rows[i]->data().userId == world->mainPlayerId();
            EXPECT_EQ(rows[i]->Background->color == rows[i]->SelfColor, mine) << "row " << i;
            EXPECT_EQ(rows[i]->rankText->text(), std::to_string(i + 1));
            if (mine) own = static_cast<int>(i);
        }
        return own;
    }
    GameRewardPopup* ShownPopup() {
        auto& reward = *lobby().realtimeInformativeChallengeRewardUI;
        for (auto* p : {reward.rewardPopup, reward.loseRewardPopup, reward.tieRewardPopup})
            if (p->gameObject()->activeInHierarchy()) return p;
        return nullptr;
    }
    // Plays the three mini-games, each right or wrong, checking the standings after each.
    void PlayMatch(bool right) {
        OpenLobby();
        StartAtTable(0);
        ASSERT_TRUE(WaitForMatchPage());
        for (std::int32_t i = 0; i < 3; ++i) {
            PlayRound(i, right);
            SCOPED_TRACE(i);
            const auto& data = match().leaderboard->data();
            ASSERT_EQ(ShownRows().size(), 3u);
            const int own = OwnRow();
            ASSERT_GE(own, 0);
            EXPECT_EQ(ShownRows()[own]->pointsText->text(), std::to_string(right ? 10 * (i + 1) : 0));
            auto* pips = match().leaderboard->questionCompetition;
            if (data.nextminiGameIndex) {
                EXPECT_EQ(*data.nextminiGameIndex, i + 1);
                const auto& name = pips->questions[static_cast<std::size_t>(i + 1)]->sprite->name;
                EXPECT_TRUE(name == "PipCurrent1" || name == "PipCurrent2") << name;
            }
            EXPECT_FALSE(pips->questions[3]->gameObject()->activeSelf()) << "a match of three mini-games shows three pips";
        }
        ASSERT_TRUE(RunUntilDelivered([&] { return lobby().realtimeInformativeChallengeRewardUI->isOpen(); }))
            << "no reward page";
    }
    // OK on the shown popup; the page closes at the end of its hide, then the finish button leaves the match.
    void CloseResultAndLeave() {
        auto& reward = *lobby().realtimeInformativeChallengeRewardUI;
        RunFor(0.5);
        ASSERT_EQ(UiDriver::Press(ShownPopup()->OkButton), UiDriver::PressResult::Pressed);
        ASSERT_TRUE(RunUntilDelivered([&] { return !reward.isOpen(); })) << "the reward page stayed open after OK";
        ASSERT_TRUE(RunUntilDelivered([&] { return ui.Press("RealtimeCompetitionUI/FinishButton") == UiDriver::PressResult::Pressed; }));
        RunFrames(2);
        EXPECT_FALSE(match().isOpen());
        EXPECT_TRUE(lobby().isOpen() && lobby().gameObject()->activeSelf());
    }
};

// Three right answers: the player leads the standings (first among equals) and wins the table's prize.
TEST_F(CompetitionResultTest, AWinnerLeadsTheStandingsAndSeesTheWinWithThePrize) {
    PlayMatch(true);
    EXPECT_EQ(OwnRow(), 0);
    EXPECT_TRUE(match().leaderboard->data().miniGamesFinished);
    auto* popup = ShownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup, lobby().realtimeInformativeChallengeRewardUI->rewardPopup);
    EXPECT_EQ(popup->rankText->text(), "بردی");
    EXPECT_EQ(popup->coinsText->text(), "+50");
    EXPECT_EQ(popup->scoreText->text(), "+10");
    EXPECT_EQ(popup->experienceText->text(), "+15");
    CloseResultAndLeave();
}

// No right answer: the two bots pass the player, who is third of three and sees its place.
TEST_F(CompetitionResultTest, ThirdOfThreeSeesItsPlaceWithoutAPrize) {
    PlayMatch(false);
    EXPECT_EQ(OwnRow(), 2);
    auto* popup = ShownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup, lobby().realtimeInformativeChallengeRewardUI->tieRewardPopup);
    EXPECT_EQ(popup->rankText->text(), "نفر سوم");
    EXPECT_EQ(popup->coinsText->text(), "0");
    EXPECT_EQ(popup->scoreText->text(), "-5");
    EXPECT_EQ(popup->experienceText->text(), "0");
    CloseResultAndLeave();
}

}  // namespace
}  // namespace Palquin::Testing
