#pragma once

// Places one screen element over another (the login dialog and tutorial overlays).
//
//   RectLayoutUtils::AlignWithTarget(arrow->rectTransform(), button->rectTransform(), {0.5f, 1.0f});
//
// The pivot picks the point of the target: (0, 0) its lower-left corner, (1, 1) its
// upper-right corner, (0.5, 0.5) its centre. Main thread only.

#include "Platform/Engine/Math.h"
#include "Platform/Engine/RectTransform.h"

namespace Palquin::Core::Utils {

struct RectLayoutUtils {
    // That point of the target in the space of the subject's parent (world space for a
    // root subject). A parent scaled to zero cannot hold it: the point stays in world space.
    static Platform::Engine::Vector2 TransformTargetToSubjectLocalSpace(const Platform::Engine::RectTransform& subject,
                                                                        const Platform::Engine::RectTransform& target,
                                                                        Platform::Engine::Vector2 pivot);
    // Moves the subject's pivot onto that point, z = 0.
    static void AlignWithTarget(Platform::Engine::RectTransform& subject, const Platform::Engine::RectTransform& target,
                                Platform::Engine::Vector2 pivot);
};

}  // namespace Palquin::Core::Utils
