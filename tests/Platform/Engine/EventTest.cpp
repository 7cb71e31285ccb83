/*
 * Exercises Event and its Subscription handles, above all when handlers change the event while it
 * is being raised. A raise covers the subscribers present at its start, in order, and skips those
 * removed before their turn. Handlers log their calls into locals, and the tests compare these
 * with the expected order and with SubscriberCount. Subscriptions are held in variables because
 * destroying one unsubscribes its handler.
 */
#include "Platform/Engine/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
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
        // The handle lives for this inner block, so the raise inside is counted and the one after
        // it is not.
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
    // Declared before the handlers so that the first one can capture the handles and reset them
    // later.
    Subscription a, b, c;
    // The first raise calls a, which removes itself and c, and then b. The second finds b alone,
    // hence a, b, b.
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
        // The check keeps later raises from replacing the added subscription. The new handler
        // misses the raise that added it and is called by the next one.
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
    // The handle notices that its event is gone, and resetting it afterwards is still allowed.
    EXPECT_FALSE(s.IsActive());
    s.Reset();
}

// What a handler may do to its own event in the middle of a raise: the raise goes
// on over the subscribers it started with, skipping the ones gone, and the counts
// say what is left at every point.
TEST(Event, HandlersMayChangeTheEventMidRaise) {
    struct Case {
        const char* name;
        std::string expectedCalls;
        std::size_t countInside;  // SubscriberCount right after the change
        std::size_t countAfter;
        std::string callsOfNextRaise;
    };
    // In the nested case, a starts an inner raise that calls a, b and c; the inner a returns early
    // because changed is set. The outer raise then goes on with b and c, which gives a, abc, bc. A
    // subscriber added inside is counted at once but first called by the next raise.
    const Case cases[] = {
        {"clear", "a", 0, 0, ""},
        {"unsubscribe the next", "ac", 2, 2, "ac"},
        {"raise again inside", "aabcbc", 3, 3, "abc"},
        {"subscribe one more", "abc", 4, 4, "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Event<> e;
        std::string calls;
        Subscription a, b, cc, d;
        bool changed = false;
        // No case expects 99, so a first handler that never got to its count would be noticed.
        std::size_t countInside = 99;
        const std::string name = c.name;
        // The handler's own captures must stay valid after it changes the event.
        a = e.Subscribe([&, name, keep = std::string(64, 'x')] {
            calls += 'a';
            if (changed) return;
            changed = true;
            if (name == "clear") e.Clear();
            if (name == "unsubscribe the next") b.Reset();
            if (name == "raise again inside") e.Raise();
            if (name == "subscribe one more") d = e.Subscribe([&] { calls += 'd'; });
            countInside = e.SubscriberCount();
            EXPECT_EQ(keep.size(), 64u);
        });
        b = e.Subscribe([&] { calls += 'b'; });
        cc = e.Subscribe([&] { calls += 'c'; });
        e.Raise();
        EXPECT_EQ(calls, c.expectedCalls);
        EXPECT_EQ(countInside, c.countInside);
        EXPECT_EQ(e.SubscriberCount(), c.countAfter);
        calls.clear();
        e.Raise();
        EXPECT_EQ(calls, c.callsOfNextRaise);
    }
}

TEST(Event, AThrowingHandlerLeavesTheEventUsable) {
    Event<> e;
    int later = 0;
    Subscription gone;
    auto thrower = e.Subscribe([&] {
        // Removes a later subscriber and then throws, so the raise ends by an exception with a
        // removal made midway. The count must still drop from 3 to 2, and the next raise must work
        // normally.
        gone.Reset();
        throw std::runtime_error("handler failed");
    });
    gone = e.Subscribe([&] { ++later; });
    auto kept = e.Subscribe([&] { ++later; });
    EXPECT_THROW(e.Raise(), std::runtime_error);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(e.SubscriberCount(), 2u);
    thrower.Reset();
    e.Raise();
    EXPECT_EQ(later, 1);
    EXPECT_EQ(e.SubscriberCount(), 1u);
}

// A handler may own a subscription to the very event it listens to (a listener
// kept alive by its own handler); dropping it drops that subscription too.
TEST(Event, AHandlerOwningASubscriptionToItsEventMayBeDropped) {
    struct Listener {
        Subscription other;
    };
    // Covers both subscription orders, since the owned subscription may sit before or after its
    // owner in the list when the owner goes.
    for (bool ownerFirst : {false, true}) {
        for (bool duringRaise : {false, true}) {
            SCOPED_TRACE(std::string(ownerFirst ? "owner subscribed first, " : "owner subscribed last, ") +
                         (duringRaise ? "dropped during a raise" : "dropped outside a raise"));
            Event<> e;
            int otherCalls = 0;
            auto listener = std::make_shared<Listener>();
            Subscription owner;
            auto subscribeOwner = [&] {
                // The handler keeps a shared pointer to the listener, whose subscription belongs
                // to the same event. Destroying this handler therefore causes a second
                // unsubscription in the middle of the first.
                owner = e.Subscribe([&, listener]() mutable {
                    if (duringRaise) owner.Reset();
                });
            };
            if (ownerFirst) subscribeOwner();
            listener->other = e.Subscribe([&] { ++otherCalls; });
            if (!ownerFirst) subscribeOwner();
            listener.reset();  // now owned by the handler only
            if (duringRaise) {
                e.Raise();
            } else {
                owner.Reset();
            }
            EXPECT_EQ(e.SubscriberCount(), 0u);
            // The other handler may already have run in the raise above, for instance when it was
            // subscribed first, so the check compares with this count and not with zero.
            const int before = otherCalls;
            e.Raise();
            EXPECT_EQ(otherCalls, before) << "dropped with its owner";
        }
    }
}

TEST(Event, AHandlerMayDestroyItsEvent) {
    auto e = std::make_unique<Event<>>();
    std::string calls;
    // Unlike Clear, which skips the handlers that have not yet run, destroying the event lets the
    // raise in progress still call b.
    auto a = e->Subscribe([&] {
        calls += 'a';
        e.reset();
    });
    auto b = e->Subscribe([&] { calls += 'b'; });
    e->Raise();
    EXPECT_EQ(calls, "ab") << "the raise finishes over the subscribers it started with";
    EXPECT_FALSE(a.IsActive());
}
