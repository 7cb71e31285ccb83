#include "Platform/Engine/Event.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using Palquin::Platform::Engine::Event;
using Palquin::Platform::Engine::Subscription;

TEST(Event, RaisesInSubscriptionOrderWithArguments) {
    Event<int, std::string> e;
    std::vector<std::string> calls;
    auto a = e.Subscribe([&](int n, std::string s) { calls.push_back("a" + std::to_string(n) + s); });
    auto b = e.Subscribe([&](int n, std::string s) { calls.push_back("b" + std::to_string(n) + s); });
    e.Raise(1, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x"}));
}

TEST(Event, DestroyingTheSubscriptionUnsubscribes) {
    Event<> e;
    int calls = 0;
    {
        auto s = e.Subscribe([&] { ++calls; });
        e.Raise();
    }
    e.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(Event, HandlerMayUnsubscribeItselfAndLaterOnesDuringARaise) {
    Event<> e;
    std::vector<char> calls;
    Subscription a, b, c;
    a = e.Subscribe([&] {
        calls.push_back('a');
        a.Reset();
        c.Reset();
    });
    b = e.Subscribe([&] { calls.push_back('b'); });
    c = e.Subscribe([&] { calls.push_back('c'); });
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b', 'b'}));
}

TEST(Event, HandlerAddedDuringARaiseWaitsForTheNextOne) {
    Event<> e;
    int late = 0;
    std::optional<Subscription> added;
    auto s = e.Subscribe([&] {
        if (!added) added = e.Subscribe([&] { ++late; });
    });
    e.Raise();
    EXPECT_EQ(late, 0);
    e.Raise();
    EXPECT_EQ(late, 1);
}

TEST(Event, SubscriptionMayOutliveTheEvent) {
    Subscription s;
    {
        Event<> e;
        s = e.Subscribe([] {});
    }
    EXPECT_FALSE(s.IsActive());
    s.Reset();
}
