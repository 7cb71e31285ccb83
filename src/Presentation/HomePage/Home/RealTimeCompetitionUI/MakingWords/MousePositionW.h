#pragma once

// A second pointer follower for the making-words board: at a fixed rate it
// moves to the pointer and writes where it stands as the second point of its
// line, so a two-point line runs from its start to the finger. Nothing places
// one on the board yet.
//
//   auto* follower = object->AddComponent<MousePositionW>();
//   follower->line = line;          // a line of two points
//
// The fixed-rate steps are made from the frame time, `fixedDeltaTime` apart,
// as many as fit (none in a short frame, at most a third of a second's worth). A line of fewer than two points is
// left alone. Main thread only.

#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/UI/Geometry.h"

namespace Palquin::Platform::Engine {
class RectTransform;
}
namespace Palquin::Platform::UI {
class Canvas;
class UILineRenderer;
}  // namespace Palquin::Platform::UI

// The class keeps the namespace its scenes name it by.
namespace Palquin::MiniGames::MakingWord {

class MousePositionW : public Platform::Engine::Component {
public:
    static constexpr float fixedDeltaTime = 0.02f;
    static constexpr float maximumDeltaTime = 1.0f / 3;

    Platform::UI::Canvas* myCanvas = nullptr;
    Platform::UI::UILineRenderer* line = nullptr;
    std::vector<Platform::UI::Vector2> positions;

    // One fixed-rate step.
    void FixedUpdate();

protected:
    void Start() override;
    void Update() override;

private:
    Platform::Engine::RectTransform* rect_ = nullptr;
    float pending_ = 0;  // frame time not yet spent on steps
};

}  // namespace Palquin::MiniGames::MakingWord
