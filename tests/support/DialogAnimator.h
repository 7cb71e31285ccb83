#pragma once

// The animator controller a test gives a dialog: an open clip of 0.5 s that fires
// "OnOpenAnimationEvent" at its end, a looping idle clip entered when the open clip
// is done, and a close clip of 0.25 s, entered from any state by the trigger
// "Close", that fires "OnCloseAnimationEvent" at its end.
//
//   animator->SetController(Testing::DialogAnimatorController());
//
// Each call makes a new controller, which the caller may extend with clips and
// states of its own. Tests only; any thread, nothing shared.

#include "Platform/Animation/AnimatorController.h"

#include <memory>

namespace Palquin::Testing {

inline std::shared_ptr<Platform::Animation::AnimatorController> DialogAnimatorController() {
    auto c = std::make_shared<Platform::Animation::AnimatorController>();
    c->AddClip({"DialogOpen", 0.5f, false, {{0.5f, "OnOpenAnimationEvent"}}})
        .AddClip({"DialogIdle", 1.0f, true, {}})
        .AddClip({"DialogClose", 0.25f, false, {{0.25f, "OnCloseAnimationEvent"}}})
        .AddState("Open", "DialogOpen")
        .AddState("Idle", "DialogIdle")
        .AddState("Close", "DialogClose")
        .AddTrigger("Close");
    c->AddTransition("Open", "Idle").ExitTime(1);
    c->AddTransition("", "Close").If("Close");
    return c;
}

}  // namespace Palquin::Testing
