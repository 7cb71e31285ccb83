#include "Platform/UI/RectGeometry.h"

#include "support/UiFixture.h"

#include <gtest/gtest.h>

using namespace Palquin::Platform::UI;
using Palquin::Platform::Engine::GameObject;
using Palquin::Testing::UiFixture;
namespace Build = Palquin::Testing::UiBuild;

namespace {
void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}
}  // namespace

class RectGeometryTest : public UiFixture {};

TEST_F(RectGeometryTest, RootCanvasCoversTheScreenAtItsScale) {
    auto* scaled = Build::RootCanvas("Scaled", 2.5f);
    EXPECT_EQ(RectGeometry::GetSize(scaled->rectTransform()), (Vector2{432, 768}));
    auto corners = RectGeometry::GetWorldCorners(scaled->rectTransform());
    ExpectNear(corners[0], {0, 0});
    ExpectNear(corners[2], {1080, 1920});
}

TEST_F(RectGeometryTest, WorldCornersFollowAnchorsPivotRotationAndScale) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        float rotation;
        Vector2 scale;
        Vector2 lowerLeft, upperRight;
    };
    // The canvas is 1080 x 1920 with its origin at the screen's lower left.
    const Case cases[] = {
        {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, 0, {1, 1}, {440, 910}, {640, 1010}},
        {"offset from the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {200, 100}, 0, {1, 1}, {540, 860}, {740, 960}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, 0, {1, 1}, {20, 50}, {1060, 1870}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 100}, 0, {1, 1}, {10, 1800}, {210, 1900}},
        {"quarter turn about the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, 90, {1, 1}, {590, 860}, {490, 1060}},
        {"doubled", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, 0, {2, 2}, {340, 860}, {740, 1060}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* o = GameObject::Create("Box", canvas);
        auto& rt = o->rectTransform();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.anchored;
        rt.sizeDelta = c.sizeDelta;
        rt.localRotation = c.rotation;
        rt.localScale = {c.scale.x, c.scale.y, 1};
        auto corners = RectGeometry::GetWorldCorners(rt);
        ExpectNear(corners[0], c.lowerLeft);
        ExpectNear(corners[2], c.upperRight);
    }
}

TEST_F(RectGeometryTest, WorldToLocalInvertsTheHierarchy) {
    auto* panel = Build::Object(canvas, "Panel", {100, 200}, {400, 400});
    panel->rectTransform().localRotation = 30;
    panel->rectTransform().localScale = {2, 0.5f, 1};
    auto* child = Build::Object(panel, "Child", {-50, 25}, {80, 80});
    child->rectTransform().localRotation = -75;
    Vector2 local{13, -7};
    Vector2 world = RectGeometry::LocalToWorldPoint(child->rectTransform(), local);
    auto back = RectGeometry::WorldToLocal(child->rectTransform(), world);
    ASSERT_TRUE(back.has_value());
    ExpectNear(*back, local);

    child->rectTransform().localScale = {0, 1, 1};
    EXPECT_FALSE(RectGeometry::WorldToLocal(child->rectTransform(), world).has_value());
    EXPECT_FALSE(RectGeometry::ContainsWorldPoint(child->rectTransform(), world));
}

TEST_F(RectGeometryTest, AScreenPointLandsOnTheRectanglesLocalPoint) {
    // A 1080 x 1920 screen: its centre is the pivot of a rectangle in the middle.
    auto* card = Build::Object(canvas, "Card", {0, 0}, {200, 80});
    struct Case {
        Vector2 screen;
        Vector2 local;
    };
    for (const Case c : {Case{{540, 960}, {0, 0}}, Case{{640, 1000}, {100, 40}}, Case{{440, 920}, {-100, -40}}}) {
        auto local = RectGeometry::ScreenPointToLocalPointInRectangle(card->rectTransform(), c.screen);
        ASSERT_TRUE(local.has_value());
        ExpectNear(*local, c.local);
    }
}

TEST_F(RectGeometryTest, ReparentingKeepsTheWorldPlaceOnlyWhenAsked) {
    auto* a = Build::Object(canvas, "A", {-300, 0}, {200, 200});
    auto* b = Build::Object(canvas, "B", {300, 400}, {200, 200});
    b->rectTransform().localScale = {2, 2, 1};
    b->rectTransform().localRotation = 90;
    auto* item = Build::Object(a, "Item", {10, 20}, {50, 50});
    Vector2 before = RectGeometry::GetWorldPosition(item->rectTransform());

    RectGeometry::SetParent(*item, b, /*worldPositionStays=*/true);
    ASSERT_EQ(item->parent(), b);
    ExpectNear(RectGeometry::GetWorldPosition(item->rectTransform()), before);
    EXPECT_NEAR(RectGeometry::GetWorldRotation(item->rectTransform()), 0, 1e-4f);
    ExpectNear(RectGeometry::GetLossyScale(item->rectTransform()), {1, 1});

    auto* other = Build::Object(a, "Other", {10, 20}, {50, 50});
    RectGeometry::SetParent(*other, b, /*worldPositionStays=*/false);
    EXPECT_EQ(other->rectTransform().anchoredPosition, (Vector2{10, 20}));
    ExpectNear(RectGeometry::GetWorldPosition(other->rectTransform()), {840 - 40, 1360 + 20});
}

TEST_F(RectGeometryTest, LocalPositionMirrorsTheAnchoredPosition) {
    auto* o = GameObject::Create("Stretched", canvas);
    auto& rt = o->rectTransform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0};
    rt.pivot = {0.5f, 0};
    rt.sizeDelta = {0, 100};
    RectGeometry::SetLocalPosition(rt, {0, -960});  // the parent's bottom edge
    EXPECT_EQ(rt.anchoredPosition, (Vector2{0, 0}));
    EXPECT_EQ(rt.localPosition.y, -960);
    rt.anchoredPosition = {5, 10};
    ExpectNear(RectGeometry::GetLocalPosition(rt), {5, -950});
}

TEST_F(RectGeometryTest, SizeWithCurrentAnchorsAccountsForTheStretch) {
    auto* o = GameObject::Create("Bar", canvas);
    auto& rt = o->rectTransform();
    rt.anchorMin = {0.25f, 0.5f};
    rt.anchorMax = {0.75f, 0.5f};
    RectGeometry::SetSizeWithCurrentAnchors(rt, RectGeometry::Axis::Horizontal, 300);
    EXPECT_FLOAT_EQ(RectGeometry::GetSize(rt).x, 300);
    EXPECT_FLOAT_EQ(rt.sizeDelta.x, 300 - 540);
}
