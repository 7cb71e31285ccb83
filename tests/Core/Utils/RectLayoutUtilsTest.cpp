#include "Core/Utils/RectLayoutUtils.h"

#include "Platform/UI/RectGeometry.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using Palquin::Core::Utils::RectLayoutUtils;
using Palquin::Platform::Engine::Vector2;
namespace Build = Palquin::Testing::UiBuild;
namespace Geometry = Palquin::Platform::UI::RectGeometry;

class RectLayoutUtilsTest : public Palquin::Testing::UiFixture {};

TEST_F(RectLayoutUtilsTest, PutsTheSubjectOnThePivotPointOfTheTarget) {
    // Target 200 x 100 at the canvas centre (540, 960): corners (440, 910) .. (640, 1010).
    auto* target = Build::Object(canvas, "Target", {0, 0}, {200, 100});
    // The subject's parent is moved and scaled, so local and world differ.
    auto* holder = Build::Object(canvas, "Holder", {-300, 200}, {400, 400});
    holder->rectTransform().localScale = {2, 2, 1};
    auto* subject = Build::Object(holder, "Arrow", {0, 0}, {20, 20});
    struct Case {
        Vector2 pivot;
        Vector2 world;
    };
    const Case cases[] = {
        {{0, 0}, {440, 910}},
        {{1, 1}, {640, 1010}},
        {{0.5f, 0.5f}, {540, 960}},
        {{1, 0}, {640, 910}},
        {{0.25f, 0.75f}, {490, 985}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pivot.x) + "," + std::to_string(c.pivot.y));
        auto local = RectLayoutUtils::TransformTargetToSubjectLocalSpace(subject->rectTransform(), target->rectTransform(), c.pivot);
        auto world = Geometry::LocalToWorldPoint(holder->rectTransform(), local);
        EXPECT_NEAR(world.x, c.world.x, 1e-3);
        EXPECT_NEAR(world.y, c.world.y, 1e-3);
        RectLayoutUtils::AlignWithTarget(subject->rectTransform(), target->rectTransform(), c.pivot);
        auto placed = Geometry::GetWorldPosition(subject->rectTransform());
        EXPECT_NEAR(placed.x, c.world.x, 1e-3);
        EXPECT_NEAR(placed.y, c.world.y, 1e-3);
        EXPECT_EQ(subject->rectTransform().localPosition.z, 0);
    }
}

}  // namespace
