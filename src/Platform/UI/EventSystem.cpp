#include "Platform/UI/EventSystem.h"

#include "Platform/Engine/Runtime.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Graphic.h"

#include <algorithm>
#include <cmath>

namespace Palquin::Platform::UI {

namespace {
std::vector<EventSystem*>& systems() {
    static std::vector<EventSystem*> s;
    return s;
}

struct Hit {
    Engine::GameObject* object;
    int order;
    std::size_t drawIndex;
};

void Collect(Engine::GameObject* o, Vector2 point, std::size_t& drawIndex, std::vector<Hit>& hits) {
    if (!o->activeInHierarchy()) return;
    for (auto* g : o->GetComponents<Graphic>()) {
        ++drawIndex;
        if (!g->Raycast(point) || !EventSystem::CanReceivePointer(*o)) continue;
        auto* canvas = o->GetComponentInParent<Canvas>();
        hits.push_back({o, canvas ? canvas->renderOrder() : 0, drawIndex});
        break;
    }
    for (std::size_t i = 0; i < o->childCount(); ++i) Collect(o->GetChild(i), point, drawIndex, hits);
}

}  // namespace

EventSystem* EventSystem::current() {
    auto& s = systems();
    return s.empty() ? nullptr : s.back();
}

void EventSystem::SetSelectedGameObject(Engine::GameObject* object) { selected_ = object; }

bool EventSystem::CanReceivePointer(const Engine::GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    if (!CanvasGroup::AllowsRaycasts(object)) return false;
    // The nearest canvas decides: a disabled one draws nothing; a nested one
    // receives touches only through its own enabled click receiver, and a
    // root one through its receiver when it has one.
    for (const Engine::GameObject* o = &object; o; o = o->parent()) {
        auto* canvas = o->GetComponent<Canvas>();
        if (!canvas) continue;
        if (!canvas->enabled()) return false;
        auto* receiver = o->GetComponent<GraphicRaycaster>();
        if (receiver) return receiver->enabled();
        return o->parent() == nullptr || canvas->isRootCanvas();
    }
    return true;
}

Engine::Event<Engine::GameObject*, Engine::GameObject*, Vector2>& EventSystem::pressDelivered() {
    static Engine::Event<Engine::GameObject*, Engine::GameObject*, Vector2> event;
    return event;
}

std::vector<Engine::GameObject*> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<Hit> hits;
    std::size_t drawIndex = 0;
    if (auto* rt = Engine::Runtime::TryCurrent()) {
        for (std::size_t i = 0; i < rt->rootCount(); ++i) Collect(rt->GetRoot(i), screenPoint, drawIndex, hits);
    }
    // Higher drawing order on top; within one order, what draws later.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.order != b.order) return a.order > b.order;
        return a.drawIndex > b.drawIndex;
    });
    std::vector<Engine::GameObject*> out;
    out.reserve(hits.size());
    for (const auto& h : hits) out.push_back(h.object);
    return out;
}

void EventSystem::OnEnable() {
    systems().push_back(this);
    if (auto* rt = Engine::Runtime::TryCurrent()) {
        inputHook_ = rt->AddFrameHook(Engine::FramePhase::Input, [this] { Process(); });
    }
}

void EventSystem::OnDisable() {
    auto& s = systems();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    inputHook_.Reset();
}

void EventSystem::OnDestroy() { OnDisable(); }

void EventSystem::Process() {
    for (const auto& record : Input::TakeFrameRecords()) Handle(record);
}

void EventSystem::UpdateHover(Vector2 position) {
    auto hits = RaycastAll(position);
    Engine::GameObject* now = hits.empty() ? nullptr : hits.front();
    Engine::GameObject* before = hovered_.Get();
    if (now == before) return;
    auto& e = pointers_[0];
    e.position = position;
    // Exit from what is no longer under the pointer, enter what now is,
    // leaving the common ancestors alone.
    auto isAncestorOrSelf = [](Engine::GameObject* a, Engine::GameObject* of) {
        for (auto* o = of; o; o = o->parent()) {
            if (o == a) return true;
        }
        return false;
    };
    for (auto* o = before; o && !isAncestorOrSelf(o, now); o = o->parent()) {
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            auto* c = o->GetComponentAt(i);
            if (auto* h = dynamic_cast<IPointerExitHandler*>(c); h && c->isActiveAndEnabled()) h->OnPointerExit(e);
        }
    }
    hovered_ = now;
    e.pointerEnter = now;
    for (auto* o = now; o && !isAncestorOrSelf(o, before); o = o->parent()) {
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            auto* c = o->GetComponentAt(i);
            if (auto* h = dynamic_cast<IPointerEnterHandler*>(c); h && c->isActiveAndEnabled()) h->OnPointerEnter(e);
        }
    }
    pointerEnterChanged_.Raise(now);
}

void EventSystem::Handle(const InputRecord& record) {
    using Kind = InputRecord::Kind;
    if (record.kind == Kind::KeyDown || record.kind == Kind::KeyUp) return;
    int b = std::clamp(record.button, 0, 2);
    auto& e = pointers_[record.kind == Kind::PointerMove || record.kind == Kind::Scroll ? 0 : b];
    switch (record.kind) {
        case Kind::PointerDown: {
            UpdateHover(record.position);
            e = PointerEventData{};
            e.pointerId = b;
            e.button = static_cast<PointerButton>(b);
            e.position = e.pressPosition = record.position;
            e.eligibleForClick = true;
            e.clickCount = 1;
            pressed_[b] = true;
            auto hits = RaycastAll(record.position);
            Engine::GameObject* hit = hits.empty() ? nullptr : hits.front();
            e.pointerEnter = hit;
            Engine::GameObject* press = Send<IPointerDownHandler>(hit, [&](auto& h) { h.OnPointerDown(e); });
            // Without a down handler the click handler takes the press.
            if (!press) press = FindHandlerObject<IPointerClickHandler>(hit);
            e.pointerPress = press;
            e.pointerDrag = FindHandlerObject<IDragHandler>(hit);
            Send<IInitializePotentialDragHandler>(e.pointerDrag.Get(), [&](auto& h) { h.OnInitializePotentialDrag(e); });
            SetSelectedGameObject(press);
            pressDelivered().Raise(hit, press, record.position);
            break;
        }
        case Kind::PointerMove: {
            Vector2 delta = record.position - e.position;
            e.delta = delta;
            e.position = record.position;
            UpdateHover(record.position);
            if (!pressed_[0]) break;
            if (auto* drag = e.pointerDrag.Get()) {
                if (!e.dragging && (record.position - e.pressPosition).magnitude() >= static_cast<float>(pixelDragThreshold)) {
                    e.dragging = true;
                    e.eligibleForClick = false;
                    // A drag that starts takes the press away from the pressed element.
                    if (auto* press = e.pointerPress.Get(); press && press != drag) {
                        Send<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(e); });
                        e.pointerPress = nullptr;
                    }
                    Send<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(e); });
                }
                if (e.dragging) {
                    Send<IDragHandler>(drag, [&](auto& h) { h.OnDrag(e); });
                }
            }
            break;
        }
        case Kind::PointerUp: {
            e.delta = record.position - e.position;
            e.position = record.position;
            pressed_[b] = false;
            auto hits = RaycastAll(record.position);
            Engine::GameObject* hit = hits.empty() ? nullptr : hits.front();
            if (auto* press = e.pointerPress.Get()) {
                Send<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(e); });
                Engine::GameObject* clickTarget = FindHandlerObject<IPointerClickHandler>(hit);
                if (e.eligibleForClick && clickTarget == press) {
                    Send<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(e); });
                }
            }
            if (e.dragging) {
                if (auto* drag = e.pointerDrag.Get()) {
                    Send<IEndDragHandler>(drag, [&](auto& h) { h.OnEndDrag(e); });
                }
            }
            e.dragging = false;
            e.pointerPress = nullptr;
            e.pointerDrag = nullptr;
            UpdateHover(record.position);
            break;
        }
        case Kind::Scroll: {
            PointerEventData s = e;
            s.position = record.position;
            s.scrollDelta = record.scrollDelta;
            auto hits = RaycastAll(record.position);
            if (!hits.empty()) Send<IScrollHandler>(hits.front(), [&](auto& h) { h.OnScroll(s); });
            break;
        }
        default:
            break;
    }
}

}  // namespace Palquin::Platform::UI
