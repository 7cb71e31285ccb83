#pragma once

// The darkening overlay of a tutorial step. It fades in, and lifts chosen
// screen elements above it (a drawing layer of their own sorted above the
// overlay, and a click receiver), so only they stay visible and clickable;
// closing puts every element back as it was.
//
//   dim.SetTransparentObjects({okButton});
//   dim.Open(*tutorial, [] { /* fully dimmed */ }, [] { /* closed */ });
//
// While the overlay fades in the lifted elements do not take clicks; once it is
// dimmed they do. A plain object held by its tutorial; the fade and the delayed
// drawing-order change run as tasks of the host component given to Open.
// Main thread only.

#include <functional>
#include <utility>
#include <vector>

#include "Core/Logs/LoggerWrapper.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Routine.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"

namespace Palquin::Core::Tutorials {

enum class DimStatus { None = 0, Dimming = 1, Dimmed = 2 };

struct TransparentOriginalState {
    Platform::Engine::Weak<Platform::UI::Canvas> canvas;  // its own layer, null when it had none
    bool canvasOverrideSorting = false;
    int canvasSortingOrder = 0;
    Platform::Engine::Weak<Platform::Engine::GameObject> element;
    Platform::Engine::Weak<Platform::UI::GraphicRaycaster> raycaster;  // its own receiver, null when none
};

class TutorialDim {
public:
    float alpha = 0.75f;
    Platform::Engine::Weak<Platform::UI::Button> button;
    int canvasSortOrder = 2;
    float duration = 0.3f;
    bool enabled = true;
    Platform::Engine::Weak<Platform::UI::Image> image;
    Platform::Engine::Event<> onClick;

    DimStatus status() const { return status_; }

    void Open(Platform::Engine::Component& host, std::function<void()> onOpen, std::function<void()> onClose);
    void Close();
    void OnDimClick() { onClick.Raise(); }

    // Records each element's present state; nothing is lifted yet. Duplicates are kept once.
    void SetTransparentObjects(const std::vector<Platform::Engine::GameObject*>& elements);
    // Puts the old elements back and takes the new ones, lifting them at once while the dim is up.
    void ChangeTransparenObjecs(const std::vector<Platform::Engine::GameObject*>& elements);
    // Records (or re-records) the element and lifts it at once, clickable.
    void AddTransparentObject(Platform::Engine::GameObject* element);

    const std::vector<TransparentOriginalState>& transparentObjects() const { return _transparentObjects; }
    // Elements currently lifted above the overlay.
    bool IsLifted(const Platform::Engine::GameObject* element) const;
    // The delayed drawing-order change as a task: 0.1 s later the layer sorts
    // itself above the overlay. Run it on a host (StartCoroutine); nothing does.
    Platform::Engine::Routine test(Platform::UI::Canvas* canvas);

private:
    Platform::Engine::Routine Fade();
    static TransparentOriginalState Record(Platform::Engine::GameObject* element);
    void Lift(const TransparentOriginalState& state, bool clickable);
    void Restore(const TransparentOriginalState& state);
    void SetClickable(bool clickable);

    std::function<void()> _onOpen, _onClose;
    std::vector<TransparentOriginalState> _transparentObjects;
    std::vector<Platform::Engine::Weak<Platform::Engine::GameObject>> lifted_;
    Platform::Engine::Weak<Platform::Engine::Component> host_;
    Platform::Engine::Coroutine fade_;
    Platform::Engine::Subscription clickListener_;
    Platform::Engine::Weak<Platform::UI::Button> listenedButton_;
    DimStatus status_ = DimStatus::None;
    Logs::LoggerWrapper log_{"TutorialDim", false};
};

}  // namespace Palquin::Core::Tutorials
