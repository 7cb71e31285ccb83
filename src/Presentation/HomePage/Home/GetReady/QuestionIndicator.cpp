#include "Presentation/HomePage/Home/GetReady/QuestionIndicator.h"

#include <algorithm>

namespace Palquin::Presentation::HomePage::Home::GetReady {

void QuestionIndicator::Set(const std::vector<bool>& previousResults) {
    std::size_t count = previousResults.size();
    // A turn resumed with all its questions started still shows the next light blinking.
    if (count >= questionLights.size()) count = std::min<std::size_t>(2, questionLights.empty() ? 0 : questionLights.size() - 1);
    for (std::size_t i = 0; i < questionLights.size(); ++i) {
        auto* light = questionLights[i];
        if (!light) continue;
        if (i < count) light->state(previousResults[i] ? QuestionLightState::Correct : QuestionLightState::Wrong);
        else if (i == count) light->state(QuestionLightState::Highlight);
        else light->state(QuestionLightState::Empty);
    }
}

}  // namespace Palquin::Presentation::HomePage::Home::GetReady
