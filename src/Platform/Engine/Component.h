#pragma once

// A behaviour attached to a game object, called by the frame driver.
//
//   class Spinner : public Component { protected: void Update() override { angle += 90 * Time::deltaTime(); } };
//   auto* spinner = object->AddComponent<Spinner>();
//
// Hooks, in the order they come:
//   Awake             once, when the object is first active in the hierarchy: inside
//                     AddComponent when it already is, else on the SetActive(true) or
//                     SetParent that first makes it so (a template built under an
//                     inactive parent sleeps until it is shown). Runs whether or not
//                     the component is enabled. Fields set between AddComponent and
//                     that activation are seen by Awake: build inactive, fill, activate.
//   OnEnable          when the component is enabled and its object active in the
//                     hierarchy, right after Awake when both hold already
//   Start             once, in step 3 of the first frame it is enabled and active,
//                     before its first Update
//   Update            step 3 of each frame while enabled and active
//   LateUpdate        step 7 of each frame while enabled and active
//   OnGUI             the interface pass, right after every LateUpdate of step 7:
//                     immediate-mode drawing (Gui.h) and polling the on-screen
//                     keyboard, once a frame while enabled and active
//   OnDisable         when it stops being enabled-and-active, and before OnDestroy
//   OnDestroy         when its destruction takes effect (end of frame); only for a
//                     component whose Awake ran (one never activated gets no hook)
//   OnApplicationPause(bool), OnApplicationFocus(bool)   to enabled, active components
//
// Naming of members, for every class of the tree: a member the screens'
// descriptions name keeps that name exactly, leading underscore and spelling
// included (`_button`, `defaultActive`, `onClick`); a member of our own is
// lowerCamel, with a trailing underscore when it is private (`clicked_`,
// `scrollRect_`). A class never writes one of its own members in the other form.
//
// Deactivating the object (or an ancestor) calls OnDisable and stops the tasks
// started on the component; switching only `enabled` off calls OnDisable and
// leaves the tasks running. Delayed calls keep firing while the object is
// inactive or the component disabled, and are dropped when it is destroyed.
// An exception leaving a hook is reported to the log callback and the frame goes on.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Platform/Engine/Messages.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Routine.h"

namespace Palquin::Platform::Engine {

class GameObject;
class RectTransform;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    RectTransform& rectTransform() const;
    RectTransform& transform() const { return rectTransform(); }
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    // Resumable tasks. Starting on an inactive object reports an error and runs nothing.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& coroutine);
    void StopAllCoroutines();
    std::size_t runningCoroutineCount() const { return routines_.runningCount(); }

    // Delayed calls keyed by name, on scaled time; they fire in step 4 of the first
    // frame at or after their due time. Without `fn`, the message method `name` is called.
    void Invoke(std::string name, double seconds, std::function<void()> fn);
    void Invoke(std::string name, double seconds);
    // First call after `delay`, then every `period` seconds (at most once a frame).
    // A period of zero or less reports an error and schedules nothing.
    void InvokeRepeating(std::string name, double delay, double period, std::function<void()> fn);
    void InvokeRepeating(std::string name, double delay, double period);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // Messages to this component's object (see Messages.h).
    bool SendMessage(std::string_view name, const MessageArg& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    bool BroadcastMessage(std::string_view name, const MessageArg& arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // Messages this class answers; derived classes call their base's first.
    static void DeclareMessages(MessageTable&) {}
    const MessageTable* messageTable() const { return messages_; }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

private:
    friend class GameObject;
    friend class Runtime;
    friend struct Messages;

    // The per-frame hooks a class overrides. The runtime calls each hook only on the
    // components whose class overrides it, so an idle component costs nothing in
    // the passes it has no hook for. A hook overridden as private or protected (its
    // address cannot be taken here) counts as overridden.
    enum FrameHook : std::uint8_t { kUpdateHook = 0, kLateUpdateHook = 1, kOnGUIHook = 2, kFrameHookCount = 3 };
    static constexpr std::uint8_t kAllFrameHooks = 0b111;
    template <typename T>
    static constexpr std::uint8_t FrameHooksOf() {
        std::uint8_t hooks = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
            hooks |= 1u << kUpdateHook;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
            hooks |= 1u << kLateUpdateHook;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>; })
            hooks |= 1u << kOnGUIHook;
        return hooks;
    }

    GameObject* gameObject_ = nullptr;
    const MessageTable* messages_ = nullptr;
    std::size_t slot_ = 0;  // index in the runtime's component list
    std::size_t hookSlots_[kFrameHookCount] = {};  // index in each hook's list
    std::uint8_t frameHooks_ = kAllFrameHooks;
    bool enabled_ = true;
    bool awoken_ = false;        // Awake ran
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool gone_ = false;  // destruction has taken effect (hooks done)
    RoutineRunner routines_;
};

}  // namespace Palquin::Platform::Engine

// The member templates above are defined at the end of GameObject.h.
#include "Platform/Engine/GameObject.h"
