// The daily reward dialog the home shell opens on entry: today's step of the
// ladder highlighted, a claim credited once, the time-up answer and the close,
// against the local world.
#include <gtest/gtest.h>

#include "HomeSceneFixture.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/UI/ShineEffect.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UiDriver.h"
#include "Presentation/HomePage/Dialogs/DailyRewardDialog/DailyRewardDialogBox.h"
#include "Services/IAccountService.h"
#include "support/OffscreenShot.h"

namespace {

using namespace Palquin;
using Platform::UI::UiDriver;
using Presentation::HomePage::Dialogs::DailyRewardDialogBox;

class DailyRewardTest : public Testing::HomeSceneFixture {
protected:
    // The world's player is due day 3 of the ladder.
    DailyRewardTest() : HomeSceneFixture(Testing::LocalServer::DefaultTables()) {}
    void Enter() {
        SignInAndLoad();
        EnterHome(/*standInGameList=*/true);
        RunFrames(5);
    }
    DailyRewardDialogBox* Dialog() {
        auto* o = UiDriver::Find("DailyRewardDialogBox");
        return o && o->activeInHierarchy() ? o->GetComponent<DailyRewardDialogBox>() : nullptr;
    }
    void Press(const std::string& path) {
        ASSERT_EQ(ui.Press(path), UiDriver::PressResult::Pressed) << path;
        RunFrames(3);
    }
    std::size_t Claims() { return world->server().RequestsTo("/api/v2/Rewards/ClaimDailyReward").size(); }
    bool Answered(std::size_t claims) {
        return RunUntilDelivered([&] { return Claims() >= claims; }) &&
               RunUntilDelivered([&] { return root->httpClient().activeTransfers() == 0; }) && (RunFrames(10), true);
    }
    std::int32_t Coins() { return Resolve<Services::IAccountService>().data()->coins(); }
};

TEST_F(DailyRewardTest, EntryShowsTheLadderWithTodayHighlightedAndAClaimIsCreditedOnce) {
    Enter();
    auto* box = Dialog();
    ASSERT_NE(box, nullptr) << "the shell opens the reward on entry";
    EXPECT_TRUE(home().isOpen()) << "the shell's start-up went on under the dialog";
    ASSERT_EQ(box->dailyRewardViews.size(), 7u);
    for (std::size_t i = 0; i < box->dailyRewardViews.size(); ++i) {
        SCOPED_TRACE(i);
        auto* view = box->dailyRewardViews[i];
        const bool today = i == 2;  // the world's player is due day 3
        EXPECT_EQ(view->highlighted(), today);
        EXPECT_EQ(view->GetComponent<Platform::UI::ShineEffect>()->isPlaying(), today);
        EXPECT_EQ(view->rewardText->text(), std::to_string(Testing::LocalServer::DefaultTables().dailyRewardCoins[i]) + " سکه");
    }
    std::string error;
    if (auto window = Testing::OpenOffscreenWindow(&error)) {
        RunFrame();
        EXPECT_TRUE(Testing::Shoot(*window, "daily_reward"));
    }
    UiDriver::PressBack();
    RunFrames(3);
    EXPECT_NE(Dialog(), nullptr) << "the back key leaves it open";

    const auto before = Coins();
    const auto worldBefore = world->Player(world->mainPlayerId())->coins;
    Press("DailyRewardDialogBox/Form/ClaimPlace/Claim");
    ASSERT_TRUE(Answered(1));
    RunUntilDelivered([&] { return Dialog() == nullptr; });
    EXPECT_EQ(Dialog(), nullptr) << "a claim closes the dialog";
    // The balance follows once the coins have flown into the header.
    EXPECT_TRUE(RunUntil([&] { return Coins() == before + 30; }, 600)) << Coins();
    EXPECT_EQ(world->Player(world->mainPlayerId())->coins, worldBefore + 30);
    EXPECT_FALSE(world->Player(world->mainPlayerId())->dailyRewardDay.has_value()) << "claimed once";
    EXPECT_EQ(Claims(), 1u);
}

TEST_F(DailyRewardTest, ATimeUpAnswerTellsThePlayerAndClosesAndCloseLeavesWithoutClaiming) {
    Enter();
    ASSERT_NE(Dialog(), nullptr);
    Testing::LocalServer::RouteFault over;
    over.resultCode = 2;  // not found: the day is over
    over.times = 1;
    world->SetFault("Rewards/ClaimDailyReward", over);
    const auto before = Coins();
    Press("DailyRewardDialogBox/Form/ClaimPlace/Claim");
    ASSERT_TRUE(Answered(1));
    RunUntilDelivered([&] { return Dialog() == nullptr; });
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(TopDialogMessage(), DailyRewardDialogBox::timeIsUp);
    EXPECT_EQ(Coins(), before);
}

TEST_F(DailyRewardTest, TheCloseButtonLeavesWithoutClaiming) {
    Enter();
    ASSERT_NE(Dialog(), nullptr);
    Press("DailyRewardDialogBox/Form/ClosePlace/Close");
    RunUntilDelivered([&] { return Dialog() == nullptr; });
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Claims(), 0u);
}

}  // namespace
