#include "Core/Tutorials/TutorialDim.h"

#include <algorithm>

#include "Platform/Engine/Time.h"

namespace Palquin::Core::Tutorials {

using Platform::Engine::GameObject;
using Platform::Engine::NextFrame;
using Platform::Engine::Object;
using Platform::Engine::Routine;
using Platform::Engine::Time;
using Platform::Engine::Weak;
using Platform::UI::Canvas;
using Platform::UI::GraphicRaycaster;

namespace {
void SetOpacity(const Weak<Platform::UI::Image>& image, float a) {
    if (auto* i = image.Get()) i->color.a = a;
}
}  // namespace

void TutorialDim::Open(Platform::Engine::Component& host, std::function<void()> onOpen,
                       std::function<void()> onClose) {
    status_ = DimStatus::Dimming;
    _onOpen = std::move(onOpen);
    _onClose = std::move(onClose);
    host_ = &host;
    if (auto* b = button.Get(); b && listenedButton_.Get() != b) {
        clickListener_ = b->onClick.AddListener([this] { OnDimClick(); });
        listenedButton_ = b;
    }
    fade_ = host.StartCoroutine(Fade());
}

Routine TutorialDim::Fade() {
    for (const auto& state : _transparentObjects) Lift(state, /*clickable=*/false);
    const double start = Time::timeAsDouble();
    SetOpacity(image, 0);
    for (;;) {
        const double elapsed = Time::timeAsDouble() - start;
        if (elapsed >= duration) break;
        SetOpacity(image, alpha * std::clamp(static_cast<float>(elapsed / duration), 0.0f, 1.0f));
        co_await NextFrame{};
    }
    SetOpacity(image, alpha);
    status_ = DimStatus::Dimmed;
    SetClickable(true);
    if (auto done = std::exchange(_onOpen, nullptr)) done();
}

void TutorialDim::Close() {
    // A close during the fade-in must not let the fade finish and lift again afterwards.
    if (auto* host = host_.Get(); host && fade_.IsRunning()) host->StopCoroutine(fade_);
    for (const auto& state : _transparentObjects) {
        if (IsLifted(state.element.Get()) || state.element.IsGone()) Restore(state);
    }
    SetOpacity(image, 0);
    _onOpen = nullptr;
    if (auto closed = std::exchange(_onClose, nullptr)) closed();
    status_ = DimStatus::None;
}

Routine TutorialDim::test(Canvas* canvas) {
    Weak<Canvas> weak(canvas);
    Platform::Engine::WaitForSeconds delay{0.1};
    co_await delay;
    if (auto* c = weak.Get()) {
        c->overrideSorting = true;
        c->sortingOrder = canvasSortOrder;
    }
}

TransparentOriginalState TutorialDim::Record(GameObject* element) {
    TransparentOriginalState state;
    state.element = element;
    if (auto* canvas = element->GetComponent<Canvas>()) {
        state.canvas = canvas;
        state.canvasOverrideSorting = canvas->overrideSorting;
        state.canvasSortingOrder = canvas->sortingOrder;
    }
    state.raycaster = element->GetComponent<GraphicRaycaster>();
    return state;
}

void TutorialDim::SetTransparentObjects(const std::vector<GameObject*>& elements) {
    _transparentObjects.clear();
    for (GameObject* e : elements) {
        if (!e) continue;
        const bool seen = std::any_of(_transparentObjects.begin(), _transparentObjects.end(),
                                      [e](const auto& s) { return s.element.Get() == e; });
        if (!seen) _transparentObjects.push_back(Record(e));
    }
}

void TutorialDim::ChangeTransparenObjecs(const std::vector<GameObject*>& elements) {
    for (const auto& state : _transparentObjects) {
        if (IsLifted(state.element.Get())) Restore(state);
    }
    SetTransparentObjects(elements);
    if (status_ == DimStatus::None) return;
    for (const auto& state : _transparentObjects) Lift(state, status_ == DimStatus::Dimmed);
}

void TutorialDim::AddTransparentObject(GameObject* element) {
    if (!element) return;
    auto it = std::find_if(_transparentObjects.begin(), _transparentObjects.end(),
                           [element](const auto& s) { return s.element.Get() == element; });
    if (it == _transparentObjects.end()) {
        _transparentObjects.push_back(Record(element));
        it = std::prev(_transparentObjects.end());
    } else if (!IsLifted(element)) {
        *it = Record(element);
    }
    Lift(*it, /*clickable=*/true);
}

bool TutorialDim::IsLifted(const GameObject* element) const {
    return element && std::any_of(lifted_.begin(), lifted_.end(), [element](const auto& w) { return w.Get() == element; });
}

void TutorialDim::Lift(const TransparentOriginalState& state, bool clickable) {
    GameObject* element = state.element.Get();
    if (!element) return;
    log_.i(element->name());
    Canvas* canvas = element->GetComponent<Canvas>();
    if (!canvas) canvas = element->AddComponent<Canvas>();
    // The layer sorts itself a moment later, once the engine has taken the new layer in.
    if (auto* host = host_.Get()) {
        Weak<Canvas> weakCanvas(canvas);
        Weak<GameObject> weakElement(element);
        host->Invoke("TutorialDimSort", 0.1, [this, weakCanvas, weakElement] {
            // Put back meanwhile: the element keeps its own drawing order.
            if (!IsLifted(weakElement.Get())) return;
            if (auto* c = weakCanvas.Get()) {
                c->overrideSorting = true;
                c->sortingOrder = canvasSortOrder;
            }
        });
    }
    GraphicRaycaster* receiver = element->GetComponent<GraphicRaycaster>();
    if (!receiver) receiver = element->AddComponent<GraphicRaycaster>();
    receiver->SetEnabled(clickable);
    if (!IsLifted(element)) lifted_.emplace_back(element);
}

void TutorialDim::Restore(const TransparentOriginalState& state) {
    GameObject* element = state.element.Get();
    std::erase_if(lifted_, [element](const auto& w) { return w.IsGone() || w.Get() == element; });
    if (!element) {
        log_.w("an element to restore is gone");
        return;
    }
    if (auto* receiver = element->GetComponent<GraphicRaycaster>()) {
        if (!state.raycaster) Object::Destroy(receiver);
        else receiver->SetEnabled(true);
    }
    if (auto* own = state.canvas.Get()) {
        own->overrideSorting = state.canvasOverrideSorting;
        own->sortingOrder = state.canvasSortingOrder;
    } else if (auto* added = element->GetComponent<Canvas>()) {
        Object::Destroy(added);
    }
}

void TutorialDim::SetClickable(bool clickable) {
    for (const auto& state : _transparentObjects) {
        if (auto* e = state.element.Get(); e && IsLifted(e)) {
            if (auto* r = e->GetComponent<GraphicRaycaster>()) r->SetEnabled(clickable);
        }
    }
}

}  // namespace Palquin::Core::Tutorials
