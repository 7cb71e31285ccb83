/*
 * Finds a clip by exact name among those of the animator's controller and returns the length of
 * the first match.
 */
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/AnimationTime.h"

#include "Platform/Engine/Application.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

float AnimationTime::Time(const Platform::Animation::Animator* animator, std::string_view animationName) {
    // A null animator and one without a controller end like an unknown name, at the log line.
    if (animator && animator->runtimeAnimatorController()) {
        for (const auto& clip : animator->runtimeAnimatorController()->animationClips) {
            if (clip.name == animationName) return clip.length;
        }
    }
    Platform::Engine::Debug::Log("Not Found");
    return 0;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
