/*
 * Turns frame time into fixed steps of 0.02 s, each of which moves the object to the pointer and
 * copies its new anchored position into the second point of `line`.
 */
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MakingWords/MousePositionW.h"

#include <algorithm>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Time.h"
#include "Platform/UI/UILineRenderer.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MakingWords/RealtimeMakingWordGame.h"

namespace Palquin::MiniGames::MakingWord {

void MousePositionW::Start() { rect_ = &gameObject()->rectTransform(); }

void MousePositionW::Update() {
    // A long stall is not made up for with a burst of steps.
    pending_ = std::min(pending_ + Platform::Engine::Time::deltaTime(), maximumDeltaTime);
    // What does not fill a step waits in `pending_`: a frame of 0.05 s runs two steps and leaves
    // 0.01 s for the next.
    while (pending_ >= fixedDeltaTime) {
        pending_ -= fixedDeltaTime;
        FixedUpdate();
    }
}

void MousePositionW::FixedUpdate() {
    if (!rect_) return;
    auto at = Presentation::HomePage::Home::RealTimeCompetitionUI::MoveToPointer(*gameObject());
    if (!at || !line || line->points().size() < 2) return;
    positions = line->points();
    positions[1] = rect_->anchoredPosition;
    line->SetPoints(positions);
}

}  // namespace Palquin::MiniGames::MakingWord
