#include "Platform/Animation/AnimationCurve.h"
#include "Platform/Animation/Ease.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

using namespace Palquin::Platform::Animation;

namespace {

// Reference values of the published (Penner) equations at these times, worked
// out independently in their original (t, b, c, d) form with b = 0, c = d = 1.
constexpr std::array<float, 7> times = {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.95f, 1.0f};

struct EaseCase {
    Ease ease;
    std::array<double, 7> expected;
};

constexpr EaseCase easeCases[] = {
        {Ease::Linear, {0, 0.1, 0.25, 0.5, 0.75, 0.95, 1}},
        {Ease::InSine, {0, 0.0123116594, 0.0761204675, 0.292893219, 0.617316568, 0.921540904, 1}},
        {Ease::OutSine, {0, 0.156434465, 0.382683432, 0.707106781, 0.923879533, 0.996917334, 1}},
        {Ease::InOutSine, {0, 0.0244717419, 0.146446609, 0.5, 0.853553391, 0.99384417, 1}},
        {Ease::InQuad, {0, 0.01, 0.0625, 0.25, 0.5625, 0.9025, 1}},
        {Ease::OutQuad, {0, 0.19, 0.4375, 0.75, 0.9375, 0.9975, 1}},
        {Ease::InOutQuad, {0, 0.02, 0.125, 0.5, 0.875, 0.995, 1}},
        {Ease::InCubic, {0, 0.001, 0.015625, 0.125, 0.421875, 0.857375, 1}},
        {Ease::OutCubic, {0, 0.271, 0.578125, 0.875, 0.984375, 0.999875, 1}},
        {Ease::InOutCubic, {0, 0.004, 0.0625, 0.5, 0.9375, 0.9995, 1}},
        {Ease::InQuart, {0, 0.0001, 0.00390625, 0.0625, 0.31640625, 0.81450625, 1}},
        {Ease::OutQuart, {0, 0.3439, 0.68359375, 0.9375, 0.99609375, 0.99999375, 1}},
        {Ease::InOutQuart, {0, 0.0008, 0.03125, 0.5, 0.96875, 0.99995, 1}},
        {Ease::InQuint, {0, 1e-05, 0.0009765625, 0.03125, 0.237304688, 0.773780937, 1}},
        {Ease::OutQuint, {0, 0.40951, 0.762695312, 0.96875, 0.999023438, 0.999999688, 1}},
        {Ease::InOutQuint, {0, 0.00016, 0.015625, 0.5, 0.984375, 0.999995, 1}},
        {Ease::InExpo, {0, 0.001953125, 0.00552427173, 0.03125, 0.176776695, 0.707106781, 1}},
        {Ease::OutExpo, {0, 0.5, 0.823223305, 0.96875, 0.994475728, 0.998618932, 1}},
        {Ease::InOutExpo, {0, 0.001953125, 0.015625, 0.5, 0.984375, 0.999023438, 1}},
        {Ease::InCirc, {0, 0.00501256289, 0.0317541634, 0.133974596, 0.338562172, 0.6877501, 1}},
        {Ease::OutCirc, {0, 0.435889894, 0.661437828, 0.866025404, 0.968245837, 0.998749218, 1}},
        {Ease::InOutCirc, {0, 0.0101020514, 0.0669872981, 0.5, 0.933012702, 0.997493719, 1}},
        {Ease::InElastic, {0, 0.001953125, -0.00552427173, -0.015625, 0.0883883476, 0.353553391, 1}},
        {Ease::OutElastic, {0, 1.25, 0.911611652, 1.015625, 1.00552427, 0.999309466, 1}},
        {Ease::InOutElastic, {0, 0.000339156597, 0.0119694444, 0.5, 0.988030556, 0.999023438, 1}},
        {Ease::InBack, {0, -0.01431422, -0.0641365625, -0.0876975, 0.182590312, 0.780591202, 1}},
        {Ease::OutBack, {0, 0.40882798, 0.817409688, 1.0876975, 1.06413656, 1.00391625, 1}},
        {Ease::InOutBack, {0, -0.037518552, -0.0996818437, 0.5, 1.09968184, 1.01117709, 1}},
        {Ease::InBounce, {0, 0.011875, 0.02734375, 0.234375, 0.52734375, 0.98109375, 1}},
        {Ease::OutBounce, {0, 0.075625, 0.47265625, 0.765625, 0.97265625, 0.98453125, 1}},
        {Ease::InOutBounce, {0, 0.03, 0.1171875, 0.5, 0.8828125, 0.9940625, 1}},
};

}  // namespace

TEST(Ease, EveryCurveMatchesThePublishedEquations) {
    static_assert(std::size(easeCases) == static_cast<std::size_t>(Ease::InOutBounce) + 1,
                  "every curve has a row");
    for (const auto& c : easeCases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        for (std::size_t i = 0; i < times.size(); ++i) {
            SCOPED_TRACE(times[i]);
            EXPECT_NEAR(Evaluate(c.ease, times[i]), c.expected[i], 2e-6);
        }
    }
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRejected) {
    for (const auto& c : easeCases) {
        const auto name = EaseName(c.ease);
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(ParseEase(name), c.ease) << name;
    }
    EXPECT_EQ(ParseEase("OutQuad"), Ease::OutQuad);
    EXPECT_EQ(ParseEase("outquad"), std::nullopt);
    EXPECT_EQ(ParseEase(""), std::nullopt);
    EXPECT_EQ(ParseEase("InOutFlash"), std::nullopt);
}

TEST(Ease, DefaultEasingIsOutQuad) {
    const Easing easing;
    EXPECT_EQ(easing.ease(), Ease::OutQuad);
    EXPECT_FLOAT_EQ(easing(0.5f), 0.75f);
}

TEST(Ease, BackOvershootIsAdjustable) {
    // Without overshoot the back curves are the plain cubics.
    EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6);
    EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-6);
    EXPECT_NEAR(Easing(Ease::OutBack, 0.0f)(0.25f), 0.578125f, 1e-6);
    // Other curves ignore it.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f, 0.0f), 0.75f);
}

struct CurveCase {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndHoldsOutsideTheKeys) {
    const AnimationCurve steep({{0, 0, 0, 2}, {1, 1, 0, 0}});
    const AnimationCurve flat = AnimationCurve::EaseInOut();
    const AnimationCurve three({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    const AnimationCurve unsorted({{1, 1, 0, 0}, {0, 0, 0, 0}});
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve step({{0, 0, 0, inf}, {1, 1, 0, 0}});
    const CurveCase cases[] = {
        {"linear start", AnimationCurve::Linear(), 0.0f, 0.0f},
        {"linear middle", AnimationCurve::Linear(), 0.3f, 0.3f},
        {"linear end", AnimationCurve::Linear(), 1.0f, 1.0f},
        {"out tangent 2 at the middle", steep, 0.5f, 0.75f},
        {"flat tangents are smoothstep", flat, 0.25f, 0.15625f},
        {"flat tangents middle", flat, 0.5f, 0.5f},
        {"second segment", three, 0.75f, 0.5f},
        {"on an inner key", three, 0.5f, 1.0f},
        {"keys given out of order", unsorted, 0.25f, 0.15625f},
        {"before the first key", three, -1.0f, 0.0f},
        {"after the last key", steep, 2.0f, 1.0f},
        {"infinite tangent holds", step, 0.99f, 0.0f},
        {"step reaches the next key", step, 1.0f, 1.0f},
        {"no keys", AnimationCurve(), 0.5f, 0.0f},
        {"nan time", steep, std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-6);
    }
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndServesAsEasing) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey({1, 1, 0, 0}), 0);
    EXPECT_EQ(curve.AddKey({0, 0, 0, 0}), 0);
    EXPECT_EQ(curve.AddKey({0.5f, 0.2f, 0, 0}), 1);
    ASSERT_EQ(curve.keys().size(), 3u);
    EXPECT_FLOAT_EQ(curve.keys()[1].time, 0.5f);
    const Easing easing(curve);
    ASSERT_NE(easing.curve(), nullptr);
    EXPECT_FLOAT_EQ(easing(0.5f), 0.2f);
    EXPECT_FLOAT_EQ(easing(1.0f), 1.0f);
}
