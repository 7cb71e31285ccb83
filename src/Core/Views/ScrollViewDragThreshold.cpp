#include "Core/Views/ScrollViewDragThreshold.h"

#include "Platform/UI/Canvas.h"
#include "Platform/UI/EventSystem.h"

namespace Palquin::Core::Views {

void ScrollViewDragThreshold::Awake() {
    _canvas = GetComponent<Platform::UI::Canvas>();
    auto* events = eventSystem.Get();
    if (!events || !_canvas) return;
    events->pixelDragThreshold = static_cast<int>(static_cast<float>(threshold) * _canvas->scaleFactor);
}

}  // namespace Palquin::Core::Views
