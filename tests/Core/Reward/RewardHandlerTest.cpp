#include "Core/Reward/RewardHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/UI/RectGeometry.h"
#include "support/UiFixture.h"

namespace {

using namespace Palquin::Core::Reward;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Engine::Subscription;
using Palquin::Platform::Engine::Vector2;
using Palquin::Platform::UI::Image;
using Palquin::Platform::UI::Text;
namespace Geometry = Palquin::Platform::UI::RectGeometry;
namespace UiBuild = Palquin::Testing::UiBuild;

TEST(RewardHandlerShares, CoinsAndSharesFollowTheTable) {
    struct Case {
        int reward;
        int coins;
        int share;      // every coin but the last
        int lastShare;
    };
    const Case cases[] = {
        {1, 1, 1, 1},           {3, 3, 1, 1},          {4, 4, 1, 1},           {5, 5, 1, 1},
        {7, 5, 1, 3},           {19999, 5, 3999, 4003}, {20000, 10, 2000, 2000}, {20001, 15, 1333, 1339},
        {100000, 15, 6666, 6676}, {100001, 25, 4000, 4001}, {250000, 25, 10000, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        EXPECT_EQ(RewardHandler::GetRepeat(c.reward), c.coins);
        const auto shares = RewardHandler::Shares(c.reward);
        ASSERT_EQ(static_cast<int>(shares.size()), c.coins);
        int sum = 0;
        for (std::size_t i = 0; i + 1 < shares.size(); ++i) {
            EXPECT_EQ(shares[i], c.share);
            sum += shares[i];
        }
        EXPECT_EQ(shares.back(), c.lastShare);
        EXPECT_EQ(sum + shares.back(), c.reward);
    }
}

TEST(RewardHandlerShares, FirstPositionsStayInTheirRingTurnedByTheAngle) {
    Palquin::Testing::VirtualRuntime engine;  // the engine's shared generator
    for (int i = 1; i <= 25; ++i) {
        const Vector2 p = RewardHandler::GetFirstPosition(0, i);
        EXPECT_GE(p.x, 2.0f * i);
        EXPECT_LE(p.x, 5.0f * i + 70);
        EXPECT_GE(p.y, 2.0f * i);
        EXPECT_LE(p.y, 2.0f * i + 83);
        const Vector2 turned = RewardHandler::GetFirstPosition(90, i);
        EXPECT_LE(turned.x, 1e-3f) << "a quarter turn puts the point left of the handler";
    }
}

class RewardHandlerTest : public Palquin::Testing::UiFixture {
protected:
    void SetUp() override {
        auto* header = UiBuild::Object(canvas, "Header", {0, 800}, {400, 100});
        counter = UiBuild::AddText(header, "Counter", "150", {100, 0}, {200, 80});
        auto* iconImage = UiBuild::Object(header, "Icon", {-100, 0}, {60, 60})->AddComponent<Image>();
        auto* start = UiBuild::Object(canvas, "Claim", {0, -500}, {200, 80});
        startObject = start;
        auto* object = UiBuild::Object(canvas, "Reward", {0, 0}, {10, 10});
        handler = object->AddComponent<RewardHandler>();
        handler->endTransform = counter->gameObject();
        handler->icon = iconImage;
        handler->container = header;
        handler->text = counter;
        handler->rewardTemplate = Palquin::Platform::UI::Template("Coin", [](GameObject* parent) {
            auto* coin = UiBuild::Object(parent, "Coin", {0, 0}, {40, 40});
            auto* view = coin->AddComponent<RewardView>();
            view->image = coin->AddComponent<Image>();
            return coin;
        });
        handler->textRewardTemplate = Palquin::Platform::UI::Template("Plus", [](GameObject* parent) {
            auto* label = UiBuild::AddText(parent, "Plus", "");
            label->gameObject()->AddComponent<TextRewardView>()->text = label;
            return label->gameObject();
        });
        counterTexts = Text::textChanged().Subscribe([this](Text* t) {
            if (t == counter) shown.push_back(t->text());
        });
        RunFrame();
    }

    std::vector<RewardView*> Coins() const { return handler->gameObject()->GetComponentsInChildren<RewardView>(true); }

    RewardHandler* handler = nullptr;
    Text* counter = nullptr;
    GameObject* startObject = nullptr;
    std::vector<std::string> shown;
    Subscription counterTexts;
};

TEST_F(RewardHandlerTest, CoinsCarryTheRewardToTheCounter) {
    handler->GetReward(startObject, 7);
    RunFor(0.26);
    EXPECT_EQ(Coins().size(), 5u) << "all coins are made within a quarter second";
    RunFor(3);
    EXPECT_EQ(shown, (std::vector<std::string>{"151", "152", "153", "154", "157"}));
    EXPECT_TRUE(Coins().empty()) << "coins destroy themselves on arrival";
    auto* plus = handler->gameObject()->GetComponentInChildren<TextRewardView>(true);
    ASSERT_NE(plus, nullptr) << "the floating text stays";
    EXPECT_EQ(plus->text->text(), "+7");
}

TEST_F(RewardHandlerTest, OverlappingRewardsEachAddTheirOwn) {
    handler->GetReward(startObject, 3);
    handler->GetReward(startObject, 20000);
    RunFor(4);
    EXPECT_EQ(counter->text(), std::to_string(150 + 3 + 20000));
}

TEST_F(RewardHandlerTest, HiddenCounterGetsCoinsWhereItWasLastShown) {
    const Vector2 lastShown = Geometry::GetWorldPosition(counter->rectTransform());
    counter->gameObject()->SetActive(false);
    counter->rectTransform().anchoredPosition = {-300, -300};
    std::vector<Vector2> arrivals;
    auto s = Text::textChanged().Subscribe([&](Text* t) {
        if (t != counter) return;
        for (auto* coin : Coins()) {
            const Vector2 at = Geometry::GetWorldPosition(coin->rectTransform());
            if (std::abs(at.x - lastShown.x) < 1e-2 && std::abs(at.y - lastShown.y) < 1e-2) arrivals.push_back(at);
        }
    });
    handler->GetReward(startObject, 2);
    RunFor(3);
    EXPECT_EQ(counter->text(), "152");
    EXPECT_EQ(arrivals.size(), 2u);
}

TEST_F(RewardHandlerTest, BadArgumentsAnimateNothing) {
    struct Case {
        bool nullStart;
        int reward;
        const char* message;
    };
    const Case cases[] = {
        {false, 0, "You Can't Have Zero Or Less Zero Reward"},
        {false, -5, "You Can't Have Zero Or Less Zero Reward"},
        {true, 10, "Start Transform Cannot Be Null"},
        {true, 0, "Start Transform Cannot Be Null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            handler->GetReward(c.nullStart ? nullptr : startObject, c.reward);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        RunFor(1);
        EXPECT_TRUE(Coins().empty());
        EXPECT_EQ(counter->text(), "150");
    }
}

TEST_F(RewardHandlerTest, CounterThatShowsNoNumberCountsFromZero) {
    counter->SetText("—");
    handler->OnEndPosition(5);
    EXPECT_EQ(counter->text(), "5");
}

TEST_F(RewardHandlerTest, CoinSpinLoopsAndStopsOnTheFirstPicture) {
    auto* object = UiBuild::Object(canvas, "Spin");
    auto* image = object->AddComponent<Image>();
    auto* spin = object->AddComponent<CoinAnimationController>();
    spin->Image = image;
    for (const char* n : {"c0", "c1", "c2"}) spin->Sprites.push_back(Palquin::Platform::UI::Sprite::Create(n));
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        RunFor(0.1);
        seen.push_back(image->spriteName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"c0", "c1", "c2", "c0"}));
    RunFor(0.1);
    spin->StopAnimation();
    RunFor(0.3);
    EXPECT_EQ(image->spriteName(), "c0");
}

}  // namespace
