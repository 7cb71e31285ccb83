#pragma once

// A tutorial step that darkens the screen with its dim and keeps chosen
// elements above it. It cannot complete while the dim is still fading in.
//
//   step->transparentTargets = {playButton};
//   TutorialManager::instance()->Run("FirstMatch");
//
// Main thread only.

#include <vector>

#include "Core/Tutorials/Tutorial.h"
#include "Core/Tutorials/TutorialDim.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Math.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Core::Tutorials {

class StandardTutorial : public Tutorial {
public:
    TutorialDim dim;
    std::vector<Platform::Engine::Weak<Platform::Engine::GameObject>> transparentTargets;

    bool QueryComplete() override;
    void ChangeTransparentTargets(const std::vector<Platform::Engine::GameObject*>& targets);

    // Places `element` over `target` at the pivot fractions (0, 0 its lower-left corner).
    static void TransformToLocalSpace(Platform::Engine::GameObject& target, Platform::Engine::GameObject& element,
                                      Platform::Engine::Vector2 pivot);

protected:
    void OnRun() override;
    void OnComplete() override;
    virtual void OnDimClose() {}
    virtual void OnDimOpen() {}

    std::vector<Platform::Engine::GameObject*> Targets() const;
};

}  // namespace Palquin::Core::Tutorials
