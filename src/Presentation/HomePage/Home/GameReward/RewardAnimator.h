#pragma once

// The animator of a reward page: from "Hidden", each bool flag ("ShowWon", ...)
// plays its show clip, whose end calls OnAnimationEvent_EndShow; clearing the
// flag plays the matching hide clip ("HideWon"), whose end calls
// OnAnimationEvent_EndHide, and returns to "Hidden".
//
//   animator->SetController(MakeRewardAnimatorController({"ShowWon", "ShowLost"}, 0.5f));
//
// Any thread while building.

#include <memory>
#include <string>
#include <vector>

#include "Platform/Animation/AnimatorController.h"

namespace Palquin::Presentation::HomePage::Home::GameReward {

// Each flag is named "Show" and the outcome; its hide state is "Hide" and the same outcome.
inline std::shared_ptr<Platform::Animation::AnimatorController> MakeRewardAnimatorController(
    const std::vector<std::string>& showFlags, float clipLength) {
    auto controller = std::make_shared<Platform::Animation::AnimatorController>();
    controller->AddState("Hidden");
    for (const std::string& show : showFlags) {
        const std::string hide = "Hide" + show.substr(4);
        controller->AddBool(show);
        controller->AddClip({show, clipLength, false, {{clipLength, "OnAnimationEvent_EndShow"}}});
        controller->AddClip({hide, clipLength, false, {{clipLength, "OnAnimationEvent_EndHide"}}});
        controller->AddState(show, show).AddState(hide, hide);
        controller->AddTransition("Hidden", show).If(show);
        controller->AddTransition(show, hide).IfNot(show);
        controller->AddTransition(hide, "Hidden").ExitTime(1.0f);
    }
    return controller;
}

}  // namespace Palquin::Presentation::HomePage::Home::GameReward
