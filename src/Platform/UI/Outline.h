#pragma once

// An outline drawn around a graphic's shapes (a text's letters): the colour and
// how far, in the graphic's own units, the outline reaches out. Headless like
// every widget: it holds what a renderer draws, and screens set it from their
// styles (a caption's outline colour).
//
//   title->gameObject()->AddComponent<Outline>()->effectColor = style.textOutlineColor;
//
// It applies to the graphic on the same object. Main thread only.

#include "Platform/Engine/Component.h"
#include "Platform/UI/Geometry.h"

namespace Palquin::Platform::UI {

class Outline : public Engine::Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    // x to the right, y upwards; the outline is drawn at +-x and +-y.
    Vector2 effectDistance{1, -1};
    // The outline fades with the graphic's own alpha.
    bool useGraphicAlpha = true;
};

}  // namespace Palquin::Platform::UI
