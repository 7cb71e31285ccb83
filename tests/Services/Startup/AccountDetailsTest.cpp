#include "Services/Models/Startup/AccountDetailsServiceModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using Palquin::Core::Utils::DateTime;
using Palquin::Platform::Engine::Subscription;
using Palquin::Services::Models::Startup::AccountDetailsServiceModel;
using Palquin::Services::Models::Startup::OptionalText;

namespace {

// Records every change event of one model as "name old->new".
struct Recorder {
    std::vector<std::string> lines;
    std::vector<Subscription> subs;

    static std::string Show(const OptionalText& t) { return t ? "'" + *t + "'" : "null"; }
    static std::string Show(std::int32_t v) { return std::to_string(v); }
    static std::string Show(const std::optional<DateTime>& d) { return d ? std::to_string(d->ticks()) : "absent"; }

    template <typename E>
    void Watch(const char* name, E& event) {
        subs.push_back(event.Subscribe([this, name](auto o, auto n) {
            lines.push_back(std::string(name) + " " + Show(o) + "->" + Show(n));
        }));
    }
    explicit Recorder(AccountDetailsServiceModel& m) {
        Watch("avatar", m.avatarPartIdsChanged);
        Watch("coins", m.coinsChanged);
        Watch("name", m.displayNameChanged);
        Watch("xp", m.experienceChanged);
        Watch("inventory", m.inventoryOfAvatarPartIdsChanged);
        Watch("donation", m.lastRequestDonationDateChanged);
        Watch("level", m.levelChanged);
        Watch("inbox", m.newInboxMessageCountChanged);
        Watch("renames", m.renameAbilityCountChanged);
        Watch("score", m.scoreChanged);
        Watch("invites", m.unclaimedInvitationRewardCountChanged);
    }
};

}  // namespace

TEST(AccountDetails, EachFieldRaisesItsOwnEventWithOldAndNewOnlyOnAChange) {
    const DateTime d1 = DateTime::FromParts(2026, 5, 1, 10, 0, 0);
    const DateTime d2 = DateTime::FromParts(2026, 5, 1, 11, 0, 0);
    struct Case {
        const char* name;
        std::function<void(AccountDetailsServiceModel&)> prepare;
        std::function<void(AccountDetailsServiceModel&)> act;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"avatar changes", [](auto& m) { m.avatarPartIds(std::string("1-2")); },
         [](auto& m) { m.avatarPartIds(std::string("1-3")); }, {"avatar '1-2'->'1-3'"}},
        {"avatar same text", [](auto& m) { m.avatarPartIds(std::string("1-2")); },
         [](auto& m) { m.avatarPartIds(std::string("1-2")); }, {}},
        {"avatar null to text", [](auto&) {}, [](auto& m) { m.avatarPartIds(std::string("")); },
         {"avatar null->''"}},
        {"avatar null to null", [](auto&) {}, [](auto& m) { m.avatarPartIds(std::nullopt); }, {}},
        {"inventory changes", [](auto&) {}, [](auto& m) { m.inventoryOfAvatarPartIds(std::string("7")); },
         {"inventory null->'7'"}},
        {"experience changes", [](auto& m) { m.experience(10); }, [](auto& m) { m.experience(12); },
         {"xp 10->12"}},
        {"experience same", [](auto& m) { m.experience(10); }, [](auto& m) { m.experience(10); }, {}},
        {"level changes", [](auto& m) { m.level(3); }, [](auto& m) { m.level(4); }, {"level 3->4"}},
        {"level same", [](auto& m) { m.level(3); }, [](auto& m) { m.level(3); }, {}},
        {"inbox changes", [](auto&) {}, [](auto& m) { m.newInboxMessageCount(1); }, {"inbox 0->1"}},
        {"invites change", [](auto&) {}, [](auto& m) { m.unclaimedInvitationRewardCount(2); }, {"invites 0->2"}},
        {"invites same", [](auto&) {}, [](auto& m) { m.unclaimedInvitationRewardCount(0); }, {}},
        {"score clamped at 0 from 0", [](auto&) {}, [](auto& m) { m.score(-3); }, {}},
        {"score clamped at 0 from 5", [](auto& m) { m.score(5); }, [](auto& m) { m.score(-3); }, {"score 5->0"}},
        {"coins same balance still raises", [](auto& m) { m.coins(40); }, [](auto& m) { m.coins(40); },
         {"coins 40->40"}},
        {"name changes and uses a rename",
         [](auto& m) {
             m.displayName(std::string("Ali"));
             m.renameAbilityCount(2);
         },
         [](auto& m) { m.displayName(std::string("Sara")); }, {"name 'Ali'->'Sara'", "renames 2->1"}},
        {"same name again", [](auto& m) { m.displayName(std::string("Ali")); },
         [](auto& m) { m.displayName(std::string("Ali")); }, {}},
        {"donation absent to absent", [](auto&) {}, [](auto& m) { m.lastRequestDonationDate(std::nullopt); }, {}},
        {"donation absent to date", [](auto&) {}, [d1](auto& m) { m.lastRequestDonationDate(d1); },
         {"donation absent->" + std::to_string(d1.ticks())}},
        {"donation same date", [d1](auto& m) { m.lastRequestDonationDate(d1); },
         [d1](auto& m) { m.lastRequestDonationDate(d1); }, {}},
        {"donation other date", [d1](auto& m) { m.lastRequestDonationDate(d1); },
         [d2](auto& m) { m.lastRequestDonationDate(d2); },
         {"donation " + std::to_string(d1.ticks()) + "->" + std::to_string(d2.ticks())}},
        {"donation date to absent", [d1](auto& m) { m.lastRequestDonationDate(d1); },
         [](auto& m) { m.lastRequestDonationDate(std::nullopt); },
         {"donation " + std::to_string(d1.ticks()) + "->absent"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccountDetailsServiceModel m;
        c.prepare(m);
        Recorder r(m);
        c.act(m);
        EXPECT_EQ(r.lines, c.events);
    }
}

TEST(AccountDetails, ScoreIsNeverStoredNegative) {
    AccountDetailsServiceModel m;
    m.score(-5);
    EXPECT_EQ(m.score(), 0);
    m.score(7);
    EXPECT_EQ(m.score(), 7);
}

TEST(AccountDetails, TheAnimationHoldsARiseUntilItIsDone) {
    AccountDetailsServiceModel m;
    m.coins(100);
    std::vector<std::tuple<int, int>> handed;
    std::function<void()> done;
    auto hook = m.coinChangedAnimation.Subscribe([&](std::int32_t o, std::int32_t n, std::function<void()> d) {
        handed.emplace_back(o, n);
        done = std::move(d);
    });
    Recorder r(m);
    m.coins(150);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], std::make_tuple(100, 150));
    EXPECT_EQ(m.coins(), 100);
    EXPECT_TRUE(r.lines.empty());

    done();
    EXPECT_EQ(m.coins(), 150);
    EXPECT_EQ(r.lines, std::vector<std::string>{"coins 100->150"});

    done();  // a second call stores nothing more
    EXPECT_EQ(m.coins(), 150);
    EXPECT_EQ(r.lines.size(), 1u);
}

// 100 coins, +50 handed to the animation, then a purchase of 30 while the coins
// still fly: the purchase must not be undone when the animation ends.
TEST(AccountDetails, AChangeWhileTheAnimationPlaysIsKeptWhenItEnds) {
    struct Case {
        const char* name;
        bool hookStaysDuringDebit;  // the animation handles the loss itself (done at once)
    };
    const Case cases[] = {
        {"debit through the animation hook", true},
        {"debit after the hook was removed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccountDetailsServiceModel m;
        m.coins(100);
        std::vector<std::function<void()>> pending;
        auto hook = std::make_unique<Subscription>(m.coinChangedAnimation.Subscribe(
            [&](std::int32_t o, std::int32_t n, std::function<void()> done) {
                if (n - o > 0) pending.push_back(std::move(done));  // fly the coins
                else done();                                         // a loss shows at once
            }));
        Recorder r(m);

        m.coins(m.coins() + 50);
        EXPECT_EQ(m.coins(), 100);
        if (!c.hookStaysDuringDebit) hook.reset();
        m.coins(m.coins() - 30);
        EXPECT_EQ(m.coins(), 70);

        ASSERT_EQ(pending.size(), 1u);
        pending[0]();  // the last coin arrived
        EXPECT_EQ(m.coins(), 120);
        EXPECT_EQ(r.lines, (std::vector<std::string>{"coins 100->70", "coins 70->120"}));
    }
}

TEST(AccountDetails, ACompletionAfterTheModelIsGoneDoesNothing) {
    std::function<void()> done;
    {
        AccountDetailsServiceModel m;
        auto hook = m.coinChangedAnimation.Subscribe(
            [&](std::int32_t, std::int32_t, std::function<void()> d) { done = std::move(d); });
        m.coins(10);
    }
    ASSERT_TRUE(done);
    done();  // the snapshot was replaced and its account object destroyed
}
