#include "Platform/Animation/Ease.h"

#include "Platform/Animation/AnimationCurve.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Palquin::Platform::Animation {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Pow(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
float InOutPow(float t, int n) {
    if (t < 0.5f) return Pow(2.0f * t, n) * 0.5f;
    return 1.0f - Pow(2.0f - 2.0f * t, n) * 0.5f;
}

}  // namespace

float Evaluate(Ease ease, float t) { return Evaluate(ease, t, defaultOvershoot); }

float Evaluate(Ease ease, float t, float s) {
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * pi * 0.5f);
    case Ease::OutSine: return std::sin(t * pi * 0.5f);
    case Ease::InOutSine: return -(std::cos(pi * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    case Ease::InExpo: return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f
                        : (2.0f - std::exp2(10.0f - 20.0f * t)) * 0.5f;
    case Ease::InCirc: return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
    case Ease::OutCirc: return std::sqrt(std::fmax(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
    case Ease::InOutCirc:
        if (t < 0.5f) return (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - 4.0f * t * t))) * 0.5f;
        return (std::sqrt(std::fmax(0.0f, 1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t))) + 1.0f) * 0.5f;
    case Ease::InElastic: {
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        // period 0.3, phase a quarter period
        return -std::exp2(10.0f * t - 10.0f) * std::sin((t - 1.075f) * (2.0f * pi / 0.3f));
    }
    case Ease::OutElastic: {
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        return std::exp2(-10.0f * t) * std::sin((t - 0.075f) * (2.0f * pi / 0.3f)) + 1.0f;
    }
    case Ease::InOutElastic: {
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        // period 0.45 over the doubled time
        const float u = 2.0f * t - 1.0f;
        const float wave = std::sin((u - 0.1125f) * (2.0f * pi / 0.45f));
        if (u < 0.0f) return -0.5f * std::exp2(10.0f * u) * wave;
        return 0.5f * std::exp2(-10.0f * u) * wave + 1.0f;
    }
    case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack: {
        const float k = s * 1.525f;
        float u = 2.0f * t;
        if (u < 1.0f) return 0.5f * (u * u * ((k + 1.0f) * u - k));
        u -= 2.0f;
        return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        if (t < 0.5f) return (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f;
        return (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    return t;
}

namespace {
constexpr std::array<std::string_view, 31> names = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack", "OutBack", "InOutBack",
    "InBounce", "OutBounce", "InOutBounce",
};
static_assert(static_cast<std::size_t>(Ease::InOutBounce) + 1 == names.size());
}  // namespace

std::string_view EaseName(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    return i < names.size() ? names[i] : std::string_view{};
}

std::optional<Ease> ParseEase(std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

Easing::Easing(const AnimationCurve& curve) : curve_(std::make_shared<AnimationCurve>(curve)) {}

float Easing::operator()(float t) const {
    if (curve_) return curve_->Evaluate(t);
    return Evaluate(ease_, t, overshoot_);
}

}  // namespace Palquin::Platform::Animation
