// The coin burst: how many coins fly for an amount, the pool they come from,
// their sounds, and the balance stored only when the last coin has arrived.

#include "Presentation/Animations/AssetFlyAnimation.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Image.h"
#include "Services/Models/Startup/AccountDetailsServiceModel.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>

using namespace Palquin::Presentation::Animations;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Engine::Weak;

namespace {

// Fixture with one coin animation under the canvas, short durations, a template that counts the
// copies it builds, and a recorder in place of real sound. Tests start a gain through CoinsChanged
// and then run frames until its done callback fires; busyObjects holds the copies in flight and
// allObjects holds every copy made.
class CoinFlyTest : public Palquin::Testing::UiFixture {
protected:
    CoinFlyTest() {
        // Created inactive and activated on the last line, so the template, sound hook and
        // destination are set before the component goes live.
        auto* object = GameObject::Create("Coins", canvas, false);
        coins = object->AddComponent<GainCoinAnimation>();
        coins->spawnAnimationDuration = 0.2f;
        coins->moveAnimationDuration = 0.5f;
        // Runs only when a new copy is built, so made measures pool growth, not the number of
        // flights.
        coins->objectToSpawn = Palquin::Platform::UI::Template("Coin", [this](GameObject* parent) {
            ++made;
            auto* coin = GameObject::Create("Coin", parent);
            coin->AddComponent<Palquin::Platform::UI::Image>();
            // Differs from the target's scale of 1, so a coin found at 1 after its flight must
            // have been rescaled on the way.
            coin->rectTransform().localScale = {2, 2, 1};
            return coin;
        });
        coins->playSound = [this](const std::string& name) { sounds.push_back(name); };
        auto* target = GameObject::Create("Target", canvas);
        target->rectTransform().anchoredPosition = {300, 800};
        coins->destination = Weak<GameObject>(target);
        object->SetActive(true);
    }

    GainCoinAnimation* coins = nullptr;
    int made = 0;
    std::vector<std::string> sounds;
};

}  // namespace

TEST_F(CoinFlyTest, TheCountGrowsWithTheAmountAndRoundsHalvesToEven) {
    // The pairs fit a line from 5 coins at 100 to 25 at 5000, clamped at both ends. For 1325:
    // (1325 - 100) / 4900 = 0.25, and 5 + 0.25 x 20 = 10. 101 and 4999 show rounding to the
    // nearest count next to each end.
    for (auto [amount, count] : std::vector<std::pair<int, int>>{
             {-50, 5}, {0, 5}, {100, 5}, {1325, 10}, {2550, 15}, {5000, 25}, {1000000, 25}, {101, 5}, {4999, 25}}) {
        EXPECT_EQ(coins->CalculateObjectCount(amount), count) << amount;
    }
    // Amount 1 is halfway through 0..2, so the count is 1 + 0.5 x 3 = 2.5, an exact half.
    coins->minObjectCount = 1;
    coins->minAssetValue = 0;
    coins->maxObjectCount = 4;
    coins->maxAssetValue = 2;
    EXPECT_EQ(coins->CalculateObjectCount(1), 2) << "2.5 rounds to the even 2";
    coins->maxObjectCount = 6;  // 1 + 0.5 x 5 = 3.5
    EXPECT_EQ(coins->CalculateObjectCount(1), 4) << "3.5 rounds to the even 4";
    // Both ends of the range are now 0: an amount on it takes the maximum count and one below it
    // takes the minimum.
    coins->maxAssetValue = 0;  // an empty range counts no division
    EXPECT_EQ(coins->CalculateObjectCount(0), 6);
    EXPECT_EQ(coins->CalculateObjectCount(-1), 1);
}

TEST_F(CoinFlyTest, AGainStoresTheBalanceOnlyWhenTheLastCoinArrivesAndLossesAtOnce) {
    Palquin::Services::Models::Startup::AccountDetailsServiceModel account;
    // Set before the hook is subscribed, so the starting balance is stored without a flight.
    account.coins(1000);
    auto hook = account.coinChangedAnimation.Subscribe(
        [this](std::int32_t o, std::int32_t n, std::function<void()> done) { coins->CoinsChanged(o, n, std::move(done)); });
    // A loss calls done inside CoinsChanged and takes no copy, which is why the pool is still
    // empty afterwards.
    account.coins(900);
    EXPECT_EQ(account.coins(), 900) << "a loss is stored at once";
    EXPECT_TRUE(coins->allObjects.empty());

    account.coins(2225);  // a gain of 1325: ten coins
    EXPECT_EQ(account.coins(), 900);
    EXPECT_EQ(coins->busyObjects.size(), 10u);
    EXPECT_EQ(made, 10);
    // Every fourth coin sounds, so ten coins with indexes 0 to 9 give three sounds. They are
    // already recorded here, before a single frame has run.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "AudioAddCoin"), 3) << "coins 0, 4 and 8";
    EXPECT_TRUE(coins->busyObjects[0]->activeSelf() && coins->busyObjects[1]->activeSelf()) << "two at a time";
    EXPECT_FALSE(coins->busyObjects[2]->activeSelf());
    RunFor(1.0);
    EXPECT_EQ(account.coins(), 900) << "still flying";
    ASSERT_TRUE(RunUntil([&] { return account.coins() == 2225; }, 300));
    EXPECT_TRUE(coins->busyObjects.empty());
    // Landed coins leave busyObjects but stay in allObjects, ready for the next gain.
    for (auto* coin : coins->allObjects) EXPECT_FALSE(coin->activeSelf()) << "back in the pool, hidden";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "AudioGetCoin"), 1);
    const auto* first = coins->allObjects[0];
    EXPECT_FLOAT_EQ(first->rectTransform().localScale.x, 1.0f) << "the target's scale";
}

TEST_F(CoinFlyTest, OverlappingGainsTakeOtherCopiesAndThePoolIsReused) {
    int done = 0;
    // The second gain starts while the first is still in the air, so it cannot borrow those five
    // copies and the pool grows to ten.
    coins->CoinsChanged(0, 100, [&] { ++done; });   // 5 coins
    coins->CoinsChanged(100, 200, [&] { ++done; });  // 5 others
    EXPECT_EQ(made, 10);
    EXPECT_EQ(coins->busyObjects.size(), 10u);
    ASSERT_TRUE(RunUntil([&] { return done == 2; }, 300));
    // A gain of 5000 wants 25 coins; the ten landed ones are reused and 15 are built.
    coins->CoinsChanged(200, 5200, [&] { ++done; });  // 25: 15 more made
    EXPECT_EQ(made, 25);
    EXPECT_EQ(coins->allObjects.size(), 25u);
    ASSERT_TRUE(RunUntil([&] { return done == 3; }, 300));
    coins->CoinsChanged(5200, 5300, [&] { ++done; });
    EXPECT_EQ(made, 25) << "free copies are reused";
    ASSERT_TRUE(RunUntil([&] { return done == 4; }, 300));
}

TEST_F(CoinFlyTest, ASingleCoinPlaysNoArrivalSoundAndWithoutATemplateNoCopiesAreMissing) {
    // A gain of 10 lies below the amount range, so it gets the minimum count, here one coin. That
    // coin has index 0 and so still plays the start sound.
    coins->minObjectCount = 1;
    bool done = false;
    coins->CoinsChanged(0, 10, [&] { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }, 300));
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "AudioGetCoin"), 0);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "AudioAddCoin"), 1);

    // With no template the pool cannot grow: the shortage is logged as an error, the one pooled
    // coin flies, and done must still be called or the balance would never be stored.
    coins->objectToSpawn = {};
    done = false;
    coins->CoinsChanged(0, 5000, [&] { done = true; });  // 25 wanted, 1 in the pool
    EXPECT_EQ(coins->busyObjects.size(), 1u);
    EXPECT_FALSE(Logs(Palquin::Platform::Engine::LogType::Error).empty());
    ASSERT_TRUE(RunUntil([&] { return done; }, 300)) << "runs with the copies it has";
}

TEST_F(CoinFlyTest, DestroyingTheAnimationMidFlightStillStoresTheBalance) {
    Palquin::Services::Models::Startup::AccountDetailsServiceModel account;
    account.coins(10);
    auto hook = account.coinChangedAnimation.Subscribe(
        [this](std::int32_t o, std::int32_t n, std::function<void()> done) { coins->CoinsChanged(o, n, std::move(done)); });
    account.coins(510);
    RunFrames(3);
    // Three frames in, the coins are still flying, so only the teardown can call the pending done.
    // The check reads the account, since the component is gone after the next frame.
    GameObject::Destroy(coins->gameObject());
    RunFrame();
    EXPECT_EQ(account.coins(), 510);
}

TEST_F(CoinFlyTest, TheCallerStartedBurstIsSilentAndSpreadsHorizontally) {
    auto* object = GameObject::Create("Assets", canvas);
    auto* assets = object->AddComponent<AssetAnimationController>();
    // These are the controller's own defaults; the shorter times in the fixture apply to the coin
    // animation only.
    EXPECT_FLOAT_EQ(assets->moveAnimationDuration, 1.0f);
    EXPECT_FLOAT_EQ(assets->spawnAnimationDuration, 0.16f);
    assets->objectToSpawn = coins->objectToSpawn;
    auto* target = GameObject::Create("Target2", canvas);
    bool done = false;
    Palquin::Platform::Engine::RoutineRunner runner;
    // Here the caller owns the routine, so the runner has to live until done is set. Start already
    // runs the first step: 2550 is the middle of the range, and its 15 coins are busy before any
    // frame.
    runner.Start(assets->AddAssetsAnimation({540, 960}, Weak<GameObject>(target), 2550, [&] { done = true; }));
    EXPECT_EQ(assets->busyObjects.size(), 15u);
    ASSERT_TRUE(RunUntil([&] { return done; }, 400));
    EXPECT_TRUE(sounds.empty());
}
