/*
 * Runs tweens on widgets and plain components under a fixed frame step and compares the values
 * they leave with ones worked out by hand. A new tween spends its first frame at its start value,
 * so the tests run one frame extra before counting progress. The runner returned by Tweens() holds
 * the running tweens, counts them, and kills them by component or by game object. A tween also
 * ends when its target component is destroyed, without reporting completion.
 */
#include "Platform/Animation/TransformTweens.h"
#include "Platform/UI/WidgetTweens.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/ScrollRect.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Palquin::Platform::Animation;
using namespace Palquin::Platform::UI;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Engine::Object;
namespace Build = Palquin::Testing::UiBuild;

namespace {

class WidgetTweens : public Palquin::Testing::UiFixture {
protected:
    // Runs before the test body, so the step is in place before a tween is created. An eighth is
    // exact in binary, so summed frame times carry no rounding error.
    WidgetTweens() { SetFrameDelta(0.125); }
};

// A component whose value a screen would animate.
struct Gauge : Palquin::Platform::Engine::Component {
    float level = 0;
};

TEST_F(WidgetTweens, ATweenOfAnObjectStopsWhenTheObjectIsDestroyedWithoutAnExplicitLink) {
    struct Case {
        const char* name;
        bool destroyComponentOnly;
    };
    for (const Case c : {Case{"the object", false}, Case{"the component alone", true}}) {
        SCOPED_TRACE(c.name);
        auto* gauge = Build::Object(canvas, "Gauge")->AddComponent<Gauge>();
        int writes = 0;
        int completions = 0;
        Tweens()
            .To<float>(*gauge, [](Gauge& g) { return g.level; },
                       [&writes](Gauge& g, const float& v) {
                           g.level = v;
                           ++writes;
                       },
                       1.0f, 1.0f)
            .SetEase(Ease::Linear)
            .OnComplete([&] { ++completions; });
        // The first frame starts at 0 and the next two add 0.125 each, so a one-second linear
        // tween stands at 0.25.
        RunFrames(3);
        EXPECT_NEAR(gauge->level, 0.25f, 1e-4);
        if (c.destroyComponentOnly) Object::Destroy(gauge);
        else Object::Destroy(gauge->gameObject());
        RunFrame();  // it lives to the end of this frame
        // Taken after the frame in which the target goes, since that frame may still write. The 20
        // frames that follow cover 2.5 seconds, enough for a surviving tween to finish and be
        // noticed.
        const int before = writes;
        RunFrames(20);
        EXPECT_EQ(writes, before) << "nothing written once it is gone";
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(Tweens().ActiveCount(), 0);
    }
    // Tied to the object, it is found by its game object too.
    auto* gauge = Build::Object(canvas, "Gauge")->AddComponent<Gauge>();
    Tweens().FromTo<float>(*gauge, [](Gauge& g, const float& v) { g.level = v; }, 0.0f, 1.0f, 1.0f);
    Sequence owned = Tweens().NewSequence(*gauge);
    owned.AppendInterval(1.0f);
    // Two are counted, the FromTo tween and the sequence. Both were created with the component but
    // are matched through its game object, before a frame has run.
    EXPECT_EQ(Tweens().Kill(gauge->gameObject()), 2);
}

TEST_F(WidgetTweens, ScrollSnapIsKilledWhereItIsAndReplaced) {
    auto* view = Build::Object(canvas, "View", {0, 0}, {400, 500});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = Build::Object(view, "Content", {0, 0}, {2000, 500});
    scroll->vertical = false;
    // With inertia off, nothing but the tween moves the content.
    scroll->inertia = false;
    scroll->SetHorizontalNormalizedPosition(0);
    int steps = 0;
    HorizontalNormalizedPosTo(*scroll, 0.75f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { ++steps; });
    RunFrame();
    RunFrames(4);
    // Four steps of 0.125 are half of the second, and half of 0.75 is 0.375. OnUpdate fires on the
    // starting frame as well, hence five calls.
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.375f, 1e-4);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(Tweens().Kill(scroll), 1);
    RunFrames(2);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.375f, 1e-4) << "left where it was";
    // After the starting frame this has two steps of 0.125 to get from 0.375 to 1.
    NormalizedPosTo(*scroll, {1, 0}, 0.25f);
    RunFrame();
    RunFrames(2);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-4);
}

TEST_F(WidgetTweens, ColoursAlphasAndGroupsFade) {
    auto* o = Build::Object(canvas, "Icon");
    auto* image = o->AddComponent<Image>();
    auto* label = Build::AddText(canvas, "Title", "x");
    auto* group = o->AddComponent<CanvasGroup>();
    image->color = Color::white();
    ColorTo(*image, Color(0, 0, 0, 0), 0.5f).SetEase(Ease::Linear);
    label->color = Color::red().WithAlpha(0);
    FadeTo(*label, 1.0f, 0.5f).SetEase(Ease::Linear);
    group->alpha = 1;
    FadeTo(*group, 0.0f, 0.5f).SetEase(Ease::Linear);
    RunFrame();
    // Two moving frames make 0.25 of the 0.5 seconds, so the colour and both fades sit at their
    // midpoints.
    RunFrames(2);
    EXPECT_FLOAT_EQ(image->color.r, 0.5f);
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    EXPECT_FLOAT_EQ(label->color.a, 0.5f);
    EXPECT_FLOAT_EQ(label->color.r, 1) << "an alpha fade keeps the colour";
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    RunFrames(2);
    EXPECT_FLOAT_EQ(image->color.a, 0);
    EXPECT_FLOAT_EQ(label->color.a, 1);
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(WidgetTweens, AWidgetDestroyedAloneStopsItsTweens) {
    auto* o = Build::Object(canvas, "Icon");
    auto* image = o->AddComponent<Image>();
    auto* group = o->AddComponent<CanvasGroup>();
    FadeTo(*image, 0.0f, 1.0f);
    FadeTo(*group, 0.0f, 1.0f);
    RunFrames(2);
    Object::Destroy(image);
    RunFrame();
    RunFrames(3);  // AddressSanitizer would catch a write into the freed image
    // Six frames give 0.625 seconds of progress, so the group's one-second fade is still running
    // and is the one left.
    EXPECT_EQ(Tweens().ActiveCount(), 1);
    EXPECT_LT(group->alpha, 1);
}

TEST_F(WidgetTweens, MovesThroughTheLayoutGeometry) {
    auto* parent = Build::Object(canvas, "Parent", {100, 0}, {400, 400});
    parent->rectTransform().localScale = {2, 2, 1};
    auto* coin = Build::Object(parent, "Coin", {0, 0}, {50, 50});
    RectTransform& rt = coin->rectTransform();
    const Vector2 start = RectGeometry::GetWorldPosition(rt);
    MoveTo(rt, Vector3(start.x + 200, start.y + 100, 0), 0.5f).SetEase(Ease::Linear);
    RunFrame();
    RunFrames(2);
    const Vector2 half = RectGeometry::GetWorldPosition(rt);
    EXPECT_NEAR(half.x, start.x + 100, 1e-3);
    EXPECT_NEAR(half.y, start.y + 50, 1e-3);
    EXPECT_NEAR(rt.anchoredPosition.x, 50, 1e-3) << "a world step of 100 is 50 in a parent scaled by 2";
    RunFrames(2);
    EXPECT_NEAR(RectGeometry::GetWorldPosition(rt).x, start.x + 200, 1e-3);

    // The world move left the coin at (100, 50) in parent units. This one takes x back to 0 and
    // holds y at 50.
    LocalMoveTo(rt, Vector3(0, 50, 0), 0.25f).SetEase(Ease::Linear);
    RunFrame();
    RunFrames(2);
    const Vector2 local = RectGeometry::GetLocalPosition(rt);
    EXPECT_NEAR(local.x, 0, 1e-3);
    EXPECT_NEAR(local.y, 50, 1e-3);
}

TEST_F(WidgetTweens, PreferredSizeKeepsAnUnsetWidth) {
    auto* panel = Build::Object(canvas, "Main");
    auto* layout = panel->AddComponent<LayoutElement>();
    layout->preferredHeightValue = 300;
    // The width target is -1, which must still be read halfway. The height is then 300 + 270 / 2 =
    // 435.
    PreferredSizeTo(*layout, {-1, 570}, 0.5f).SetEase(Ease::Linear);
    RunFrame();
    RunFrames(2);
    EXPECT_FLOAT_EQ(layout->preferredWidthValue, -1);
    EXPECT_FLOAT_EQ(layout->preferredHeightValue, 435);
}

TEST_F(WidgetTweens, TabPopSequenceEndsSettled) {
    // Up to 1.05 in d/15, back to 1 with back-out easing, the fade riding along from the start.
    auto* o = Build::Object(canvas, "Pressed");
    auto* image = o->AddComponent<Image>();
    RectTransform& rt = o->rectTransform();
    const float d = 0.25f;
    image->color.a = 0;
    int ends = 0;
    Sequence s = Tweens().NewSequence();
    // Append queues the second scale after the first, while Insert at 0 lays the fade beside the
    // first. The whole lasts 1/60 + 14/60 = 0.25 seconds.
    s.Append(ScaleTo(rt, 1.05f, d / 15))
        .Append(ScaleTo(rt, 1.0f, d - d / 15).SetEase(Ease::OutBack))
        .Insert(0, FadeTo(*image, 1.0f, d / 15))
        .OnComplete([&] { ++ends; });
    SetFrameDelta(1.0 / 60);
    RunFrame();
    RunFrame();  // d/15 is one frame at 60 frames a second
    EXPECT_NEAR(rt.localScale.x, 1.05f, 1e-4);
    EXPECT_FLOAT_EQ(image->color.a, 1);
    bool overshot = false;
    // The return from 1.05 takes 14 frames. Thirteen are sampled here, as the dip below 1 shows
    // only along the way, and the last is left to prove that completion is reported on that frame
    // and no earlier.
    for (int i = 0; i < 13; ++i) {
        RunFrame();
        overshot = overshot || rt.localScale.x < 1.0f;
    }
    EXPECT_TRUE(overshot) << "back-out passes the end before settling";
    EXPECT_EQ(ends, 0);
    RunFrame();
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(rt.localScale.x, 1);
}

}  // namespace
