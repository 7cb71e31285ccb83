#pragma once

// Waiting and filling indicators: a Progress runs its animation through one
// animator bool (`animParamActivate`); an InfiniteProgressBar is the spinner.
//
//   spinner->SetActivated(true);
//
// Without an animator the flag is only remembered (the indicator shows nothing
// animated). Main thread only.

#include <string>

#include "Platform/Animation/Animator.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Core::Dialogs::ProgressBar {

class Progress : public Platform::Engine::Component {
public:
    std::string animParamActivate = "Activate";

    // The animator on the indicator's own object, looked up the first time it is needed.
    Platform::Animation::Animator* animator();
    bool activated();
    void SetActivated(bool value);

private:
    Platform::Engine::Weak<Platform::Animation::Animator> animator_;
    bool lookedUp_ = false;
    bool activated_ = false;
};

class InfiniteProgressBar : public Progress {};

}  // namespace Palquin::Core::Dialogs::ProgressBar
