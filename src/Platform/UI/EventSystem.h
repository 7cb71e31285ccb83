#pragma once

// Turns raw pointer input into element events: a touch goes to the topmost
// element under it that can receive touches (drawn, a raycast target, its
// canvas receiving clicks, no canvas group letting it through), then bubbles
// up the tree to the nearest object with a component that handles the event.
// Every enabled component of that object handling the event gets it, in
// component order, so a scroll view and a pager beside it both hear a drag.
//
//   root->AddComponent<EventSystem>()->pixelDragThreshold = 75;
//   Input::QueuePointerDown({540, 960});   // delivered in the next frame's input phase
//
// A drag starts once the pointer has moved `pixelDragThreshold` pixels from
// where it went down; a drag that started gives no click. Handlers are plain
// interfaces that components implement. Main thread only.

#include <utility>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Input.h"

namespace Palquin::Platform::UI {

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEventData {
    int pointerId = 0;
    PointerButton button = PointerButton::Left;
    Vector2 position;
    Vector2 delta;          // movement since the last event of this pointer
    Vector2 pressPosition;
    Vector2 scrollDelta;
    int clickCount = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    bool used = false;
    Engine::Weak<Engine::GameObject> pointerEnter;  // the element under the pointer
    Engine::Weak<Engine::GameObject> pointerPress;  // the element that took the press
    Engine::Weak<Engine::GameObject> pointerDrag;   // the element being dragged
    void Use() { used = true; }
};

struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData&) = 0; };

class EventSystem : public Engine::Component {
public:
    // Pixels the pointer must move from its press before a drag begins.
    int pixelDragThreshold = 10;

    // The enabled event system made last, or none.
    static EventSystem* current();

    Engine::GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(Engine::GameObject* object);
    // Raised after the element under the primary pointer changed.
    Engine::Event<Engine::GameObject*>& pointerEnterChanged() { return pointerEnterChanged_; }
    // Raised by whichever event system handles a press, once it has been delivered: the
    // topmost element under the pointer (none when it went down on nothing), the object
    // that took the press (none when nothing under the pointer handles one) and where it
    // went down, in input coordinates. For tools that watch the app from outside.
    static Engine::Event<Engine::GameObject*, Engine::GameObject*, Vector2>& pressDelivered();

    // Elements under a screen point that can receive touches, topmost first.
    static std::vector<Engine::GameObject*> RaycastAll(Vector2 screenPoint);
    // Whether touches can reach this object at all (ignoring its position):
    // drawn, its canvas enabled and receiving clicks, no canvas group letting
    // touches through.
    static bool CanReceivePointer(const Engine::GameObject& object);
    // The first component from `object` upwards implementing `Handler`.
    template <typename Handler>
    static Handler* FindHandler(Engine::GameObject* object) {
        for (auto* o = object; o; o = o->parent()) {
            if (!o->activeInHierarchy()) continue;
            for (std::size_t i = 0; i < o->componentCount(); ++i) {
                auto* c = o->GetComponentAt(i);
                if (!c || !c->isActiveAndEnabled()) continue;
                if (auto* h = dynamic_cast<Handler*>(c)) return h;
            }
        }
        return nullptr;
    }
    template <typename Handler>
    static Engine::GameObject* FindHandlerObject(Engine::GameObject* object) {
        auto* h = FindHandler<Handler>(object);
        return h ? dynamic_cast<Engine::Component*>(h)->gameObject() : nullptr;
    }
    // Calls `call(handler)` on every enabled component of `object` itself
    // implementing `Handler`, in component order; false when it has none.
    // The handlers are taken before the first call, so one a handler adds
    // waits for the next event, and one a handler disables is skipped.
    template <typename Handler, typename Call>
    static bool Execute(Engine::GameObject* object, Call&& call) {
        if (!object || !object->activeInHierarchy()) return false;
        std::vector<std::pair<Engine::Component*, Handler*>> handlers;
        for (std::size_t i = 0; i < object->componentCount(); ++i) {
            auto* c = object->GetComponentAt(i);
            if (!c || !c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<Handler*>(c)) handlers.emplace_back(c, h);
        }
        for (auto& [c, h] : handlers) {
            if (c->isActiveAndEnabled()) call(*h);
        }
        return !handlers.empty();
    }
    // Bubbles from `object` to the nearest object handling `Handler` and runs
    // the event on all its handlers; that object, or none.
    template <typename Handler, typename Call>
    static Engine::GameObject* Send(Engine::GameObject* object, Call&& call) {
        auto* target = FindHandlerObject<Handler>(object);
        if (target) Execute<Handler>(target, call);
        return target;
    }

    // Delivers this frame's input; the runtime's input phase calls it.
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Handle(const InputRecord& record);
    void UpdateHover(Vector2 position);

    PointerEventData pointers_[3];
    bool pressed_[3] = {false, false, false};
    Engine::Weak<Engine::GameObject> hovered_;
    Engine::Weak<Engine::GameObject> selected_;
    Engine::Subscription inputHook_;
    Engine::Event<Engine::GameObject*> pointerEnterChanged_;
};

}  // namespace Palquin::Platform::UI
