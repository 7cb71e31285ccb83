#include "Core/Utils/RectLayoutUtils.h"

#include "Platform/UI/RectGeometry.h"

namespace Palquin::Core::Utils {

using Platform::Engine::RectTransform;
using Platform::Engine::Vector2;
namespace Geometry = Platform::UI::RectGeometry;

Vector2 RectLayoutUtils::TransformTargetToSubjectLocalSpace(const RectTransform& subject, const RectTransform& target,
                                                             Vector2 pivot) {
    auto corners = Geometry::GetWorldCorners(target);  // lower-left, upper-left, upper-right, lower-right
    Vector2 world{corners[0].x + pivot.x * (corners[3].x - corners[0].x),
                  corners[0].y + pivot.y * (corners[1].y - corners[0].y)};
    const RectTransform* parent = subject.parent();
    if (parent == nullptr) return world;
    return Geometry::WorldToLocal(*parent, world).value_or(world);
}

void RectLayoutUtils::AlignWithTarget(RectTransform& subject, const RectTransform& target, Vector2 pivot) {
    Geometry::SetLocalPosition(subject, TransformTargetToSubjectLocalSpace(subject, target, pivot));
    subject.localPosition.z = 0;
}

}  // namespace Palquin::Core::Utils
