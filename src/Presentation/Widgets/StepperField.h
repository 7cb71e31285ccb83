#pragma once

// A number with a "-" and a "+" button either side, filling `parent`: the app's
// one look of a stepper. The bounds are kept (minimum and maximum constrained)
// and the stepper starts at its default.
//
//   auto* level = MakeStepperField(row, /*min=*/1, /*max=*/100, /*step=*/1, /*default=*/1);
//   changed_ = level->onValueChange.Subscribe([] { ... });
//
// Main thread only.

#include "Platform/Engine/GameObject.h"

namespace Palquin::Core::Views {
class Stepper;
}

namespace Palquin::Presentation::Widgets {

Core::Views::Stepper* MakeStepperField(Platform::Engine::GameObject* parent, int minValue, int maxValue, int step,
                                       int defaultValue);

}  // namespace Palquin::Presentation::Widgets
