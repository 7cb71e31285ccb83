#pragma once

// Multicast events with scoped subscriptions: the one listener type of the tree,
// for services' change events and widgets' events alike.
//
//   Event<int, int> coinsChanged;
//   Subscription s = coinsChanged.Subscribe([](int oldValue, int newValue) { ... });
//   coinsChanged.Raise(100, 150);   // s going out of scope unsubscribes
//
//   class Menu : public Component { Subscription okClicked_; ... };
//   okClicked_ = okButton->onClick.AddListener([this] { Close(); });   // removed with the menu
//
// Adding a listener always returns a `Subscription` that removes it when destroyed
// or reset, so whoever listens keeps the handle as a member and can never be called
// after its own destruction. Discarding the handle (`(void)`, an unused temporary)
// removes the listener at once. The widget names (AddListener, Invoke,
// RemoveAllListeners, GetListenerCount, HasListeners), which screens use on
// buttons, toggles and fields, are the same operations as Subscribe, Raise,
// Clear, SubscriberCount and HasSubscribers.
//
// Handlers run in subscription order, the ones subscribed when the raise starts:
// a handler may unsubscribe itself or others (those not yet called are then
// skipped), and a handler added during a raise is first called by the next one.
// Raising with no subscribers does nothing. Main thread only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Palquin::Platform::Engine {

namespace Detail {
struct SubscriptionTarget {
    virtual ~SubscriptionTarget() = default;
    virtual void Unsubscribe(std::uint64_t id) = 0;
};
}  // namespace Detail

// Owns one registration; destroying or resetting it unsubscribes. Outliving the
// event is safe: the event's state is shared and checked.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<Detail::SubscriptionTarget> target, std::uint64_t id)
        : target_(std::move(target)), id_(id) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            target_ = std::move(other.target_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto target = target_.lock()) target->Unsubscribe(id_);
        target_.reset();
        id_ = 0;
    }
    bool IsActive() const { return !target_.expired() && id_ != 0; }

private:
    std::weak_ptr<Detail::SubscriptionTarget> target_;
    std::uint64_t id_ = 0;
};

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        auto id = ++state_->nextId;
        state_->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(handler), true}));
        return Subscription(state_, id);
    }
    [[nodiscard]] Subscription AddListener(Handler handler) { return Subscribe(std::move(handler)); }

    // Calls the subscribers there were when the raise started, skipping any that
    // unsubscribe meanwhile. Nothing is copied: while a raise runs, unsubscribing
    // only marks the entry, and the outermost raise sweeps the marked ones out.
    void Raise(Args... args) const {
        if (state_->entries.empty()) return;
        auto keepAlive = state_;  // a handler may destroy the event
        State& state = *keepAlive;
        const std::size_t n = state.entries.size();
        typename State::Raising raising(state);
        for (std::size_t i = 0; i < n; ++i) {
            Entry& entry = *state.entries[i];
            if (entry.alive && entry.handler) entry.handler(args...);
        }
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }
    void Invoke(Args... args) const { Raise(std::forward<Args>(args)...); }

    bool HasSubscribers() const { return SubscriberCount() != 0; }
    bool HasListeners() const { return HasSubscribers(); }
    std::size_t SubscriberCount() const { return state_->entries.size() - state_->dead; }
    std::size_t GetListenerCount() const { return SubscriberCount(); }
    // Drops every handler; the subscriptions still held become inactive.
    void Clear() {
        for (auto& e : state_->entries) e->alive = false;
        if (state_->raising > 0) {
            state_->dead = state_->entries.size();
            return;
        }
        // Handlers are destroyed once the list is consistent: one may own a
        // subscription to this same event.
        auto doomed = std::move(state_->entries);
        state_->entries.clear();
        state_->dead = 0;
    }
    void RemoveAllListeners() { Clear(); }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
        bool alive;
    };
    struct State : Detail::SubscriptionTarget {
        // Entries stay where they are while a raise runs (`raising` > 0); `dead`
        // counts the marked ones still listed.
        std::vector<std::unique_ptr<Entry>> entries;
        std::uint64_t nextId = 0;
        int raising = 0;
        std::size_t dead = 0;
        void Unsubscribe(std::uint64_t id) override {
            auto it = std::find_if(entries.begin(), entries.end(),
                                   [id](const auto& e) { return e->id == id && e->alive; });
            if (it == entries.end()) return;
            (*it)->alive = false;
            if (raising > 0) {
                ++dead;
                return;
            }
            std::unique_ptr<Entry> doomed = std::move(*it);
            entries.erase(it);
        }
        // Marks a raise under way; the outermost one sweeps on its way out, thrown
        // out of or not.
        struct Raising {
            explicit Raising(State& s) : state(s) { ++state.raising; }
            ~Raising() {
                if (--state.raising != 0 || state.dead == 0) return;
                // The live ones keep their order at the front; the marked ones are
                // taken off the back one at a time, so the list is consistent
                // whenever a handler's destruction runs.
                auto& entries = state.entries;
                std::size_t kept = 0;
                for (std::size_t i = 0; i < entries.size(); ++i) {
                    if (entries[i]->alive) std::swap(entries[kept++], entries[i]);
                }
                while (!entries.empty() && !entries.back()->alive) {
                    std::unique_ptr<Entry> doomed = std::move(entries.back());
                    entries.pop_back();
                    --state.dead;
                }
            }
            State& state;
        };
    };
    std::shared_ptr<State> state_;
};

}  // namespace Palquin::Platform::Engine
