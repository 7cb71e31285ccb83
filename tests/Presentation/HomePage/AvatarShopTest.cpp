// The avatar shop against the local world: the tab's avatars with their states
// (for sale, free, locked by level), buying one after the question and wearing
// it, too few coins offering the coin shop, and a locked one refusing.

#include "MatchScreenFixture.h"

#include "Core/Views/Tabs/TabContainer.h"
#include "Platform/UI/Text.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserAvatarView.h"
#include "Presentation/HomePage/Dialogs/RunOutOfCoinDialogBox.h"
#include "Presentation/HomePage/Home/AvatarShopUI/AvatarShopUI.h"
#include "Services/IAccountService.h"
#include "Services/IShopService.h"

#include <gtest/gtest.h>

#include "support/OffscreenShot.h"

using namespace Palquin;
using Platform::UI::UiDriver;
namespace A = Presentation::HomePage::Home::AvatarShop;
using Presentation::HomePage::Dialogs::RunOutOfCoinDialogBox;

namespace {

// Builds the shop page directly on the fixture's canvas. The tests judge it from four sides: the
// item views on screen, the requests the local server received, the fixture's idle state and the
// dialog on top.
class AvatarShopTest : public Testing::MatchScreenFixture {
protected:
    // The order matters: both dialog kinds are registered before a press can ask for them, and the
    // shops are fetched after signing in but before the page opens, so its tabs have data to list.
    void SetUp() override {
        A::AvatarDialogBox::Register(*manager);
        RunOutOfCoinDialogBox::Register(*manager);
        SignIn();
        // A failure here ends SetUp with page still null; the test framework then skips the test
        // body, so nothing dereferences it.
        ASSERT_TRUE((Call<std::optional<Domain::Shops::Shop>>([&](auto cb) { return Get<Services::IShopService>().GetAll(cb); })
                         .isSucceeded));
        page = A::AvatarShopUI::Build(canvas);
        root->container().Inject(*page);
        page->Open(nullptr);
        RunFrames(3);
    }
    // Searches the views that exist at the moment of the call, skipping those without Details, and
    // gives null when none shows the part. Look the item up again after a change of tab.
    A::ShopAvatarItemView* Item(std::int32_t part) {
        for (auto* v : canvas->GetComponentsInChildren<A::ShopAvatarItemView>())
            if (v->Details && v->Details->avatarPartId == part) return v;
        return nullptr;
    }
    std::size_t Sent(const std::string& path) { return world->server().RequestsTo("/api/v2/" + path).size(); }
    // Waits for three idle checks in a row: idle, idle, busy, idle, idle, idle counts 1, 2, 0, 1,
    // 2, 3. Buying sends a second request to wear the avatar, and a single idle moment between the
    // two would end the wait too early.
    bool Settled() {
        int quiet = 0;
        return RunUntil([&] { quiet = Idle() ? quiet + 1 : 0; return quiet >= 3; }, 3000);
    }
    template <class D>
    D* Top() const {
        // Null has three causes: no dialog, a dialog of another kind on top, or one of this kind
        // that is not opened.
        auto* box = dynamic_cast<D*>(manager->top());
        return box && box->opened() ? box : nullptr;
    }

    A::AvatarShopUI* page = nullptr;
};

TEST_F(AvatarShopTest, TheTabListsItsAvatarsWithTheirStates) {
    // The first tab holds the parts 1000 to 1009 the world sells: 1001 to 1004.
    ASSERT_EQ(page->scrollController->data.size(), 4u);
    Testing::ShootIfAsked([&] { RunFrame(); }, "avatar_shop");
    struct Case {
        std::int32_t part;
        bool locked;
        const char* caption;  // the select button's text; empty: the price shows
    };
    // 1003 is locked and has an empty caption, so both checks apply to it: the lock with its level
    // text, and the price still showing.
    const Case cases[] = {{1001, false, ""}, {1002, false, ""}, {1003, true, ""}, {1004, false, "انتخاب"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        auto* item = Item(c.part);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Lock->activeSelf(), c.locked);
        if (c.locked) {
            EXPECT_EQ(item->LockText->text(), "سطح 6");
        }
        if (*c.caption) {
            EXPECT_EQ(item->TextSelected->text(), c.caption);
            EXPECT_FALSE(item->CoinObject->activeSelf());
        } else {
            EXPECT_TRUE(item->CoinObject->activeSelf());
        }
    }
    // The sport tab holds 1012 only.
    page->tabContainer->Select(1, true);
    RunFrames(2);
    ASSERT_EQ(page->scrollController->data.size(), 1u);
    EXPECT_EQ(page->scrollController->data[0].avatarPartId, 1012);
}

TEST_F(AvatarShopTest, BuyingAsksFirstThenBuysAndWearsTheAvatar) {
    // Read before the purchase, because the later check is relative: the balance must fall by
    // exactly the 100 shown in the question.
    const int coins = Coins();
    ASSERT_EQ(UiDriver::Press(Item(1001)->SelectButton), UiDriver::PressResult::Pressed);
    RunFrame();
    auto* ask = Top<A::AvatarDialogBox>();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->costText->text(), "100");
    EXPECT_EQ(Sent("Shops/BuyAvatar"), 0u) << "nothing is bought before the answer";
    ASSERT_EQ(UiDriver::Press(ask->buyButton), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Sent("Shops/BuyAvatar"), 1u);
    EXPECT_EQ(Sent("Accounts/SetAvatar"), 1u);
    EXPECT_EQ(Coins(), coins - 100);
    EXPECT_EQ(world->Player(world->mainPlayerId())->avatar, "1001");
    RunFrames(2);
    EXPECT_EQ(Item(1001)->TextSelected->text(), "انتخاب شده");
    EXPECT_EQ(page->defaultAvatar->shownId(), std::optional<std::int32_t>(1001)) << "the preview shows the new avatar";
}

TEST_F(AvatarShopTest, TooFewCoinsOfferTheCoinShopAndALockedAvatarSendsNothing) {
    auto data = Get<Services::IAccountService>().data();
    // Lowers the balance just before the press, so the purchase has to fail on the coins and not
    // on the avatar's state.
    data->coins(50);
    ASSERT_EQ(UiDriver::Press(Item(1002)->SelectButton), UiDriver::PressResult::Pressed);
    RunFrame();
    ASSERT_NE(Top<A::AvatarDialogBox>(), nullptr);
    ASSERT_EQ(UiDriver::Press(Top<A::AvatarDialogBox>()->buyButton), UiDriver::PressResult::Pressed);
    RunFrames(2);
    auto* out = Top<RunOutOfCoinDialogBox>();
    ASSERT_NE(out, nullptr) << "the coin shop is offered";
    EXPECT_EQ(out->itemCoin, 250);
    EXPECT_EQ(Sent("Shops/BuyAvatar"), 0u);
    // The coin offer has to go first. Top also gives null when another kind of dialog is on top,
    // so the later check for no question would prove nothing with this one open.
    ASSERT_EQ(UiDriver::Press(out->cancelButton.Get()), UiDriver::PressResult::Pressed);
    RunFrames(2);

    auto* locked = Item(1003);
    ASSERT_EQ(UiDriver::Press(locked->SelectButton, UiDriver::Cover::Ignore), UiDriver::PressResult::Pressed);
    RunFrames(2);
    EXPECT_EQ(Top<A::AvatarDialogBox>(), nullptr);
    // Shows that the press did reach the item; without it, a lost press would pass the other two
    // checks as well.
    EXPECT_EQ(locked->lockAnimations, 1);
    EXPECT_EQ(Sent("Shops/BuyAvatar"), 0u);
}

}  // namespace
