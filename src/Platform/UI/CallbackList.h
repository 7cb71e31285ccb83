#pragma once

// The listener list of a widget event (a button's click, a toggle's change):
// listeners are added by code or by a scene and removed one by one or all at
// once, which a RAII subscription cannot express.
//
//   auto id = button.onClick.AddListener([this] { Save(); });
//   button.onClick.RemoveListener(id);   // or RemoveAllListeners()
//
// `Invoke` calls the listeners in the order they were added, on a snapshot:
// a listener may add or remove listeners (those removed and not yet called are
// skipped; those added are first called by the next invoke). Whoever adds a
// listener that captures an object must remove it, or clear the list, before
// that object dies; widgets clear their lists when destroyed. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Palquin::Platform::UI {

using ListenerId = std::uint64_t;

template <typename... Args>
class CallbackList {
public:
    using Listener = std::function<void(Args...)>;

    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    ListenerId AddListener(Listener listener) {
        auto id = ++nextId_;
        entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(listener), true}));
        return id;
    }
    // Unknown or already removed ids are ignored.
    void RemoveListener(ListenerId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->alive = false;
                entries_.erase(it);
                return;
            }
        }
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e->alive = false;
        entries_.clear();
    }
    std::size_t GetListenerCount() const { return entries_.size(); }
    bool HasListeners() const { return !entries_.empty(); }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (e->alive && e->listener) e->listener(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        bool alive;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId nextId_ = 0;
};

}  // namespace Palquin::Platform::UI
