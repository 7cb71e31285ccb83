#pragma once

// The length of a named clip of an animator, for waiting until it has played.
//
//   Invoke("RotateAllCards", AnimationTime::Time(card->animator, "Rotate"), ...);
//
// Main thread only.

#include <string_view>

#include "Platform/Animation/Animator.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

struct AnimationTime {
    // Seconds; 0, with "Not Found" in the log, when the animator has no clip of that name.
    static float Time(const Platform::Animation::Animator* animator, std::string_view animationName);
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
