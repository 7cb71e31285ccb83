#pragma once

// The get-ready page's three lights: the results of the turn so far, then the
// next question blinking. Results beyond the lights are not shown: with as
// many results as lights, only the first two are. Main thread only.

#include <vector>

#include "Platform/Engine/Component.h"
#include "Presentation/HomePage/Home/GetReady/QuestionLight.h"

namespace Palquin::Presentation::HomePage::Home::GetReady {

class QuestionIndicator : public Platform::Engine::Component {
public:
    std::vector<QuestionLight*> questionLights;

    void Set(const std::vector<bool>& previousResults);
};

}  // namespace Palquin::Presentation::HomePage::Home::GetReady
