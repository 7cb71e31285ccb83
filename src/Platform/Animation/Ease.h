#pragma once

// The standard easing curves, as pure functions from normalised time t in
// [0, 1] to progress (0 at t = 0, 1 at t = 1; Elastic and Back overshoot in
// between). Any thread.
//
//   float p = Evaluate(Ease::OutBack, 0.5f);   // 1.0876975
//
// `Easing` is what a tween holds: one of these names or a designer curve.

#include <memory>
#include <optional>
#include <string_view>

namespace Palquin::Platform::Animation {

class AnimationCurve;

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease defaultEase = Ease::OutQuad;
// Back's overshoot in the published equations.
inline constexpr float defaultOvershoot = 1.70158f;

float Evaluate(Ease ease, float t);
// Back curves with another overshoot (0 removes it); other curves ignore it.
float Evaluate(Ease ease, float t, float overshoot);

// "OutQuad" <-> Ease::OutQuad; names are matched exactly, as scenes spell them.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

// A named curve or a designer curve; the default is `defaultEase`.
class Easing {
public:
    Easing() = default;
    Easing(Ease ease) : ease_(ease) {}  // NOLINT(google-explicit-constructor): reads as a name
    Easing(Ease ease, float overshoot) : ease_(ease), overshoot_(overshoot) {}
    Easing(std::shared_ptr<const AnimationCurve> curve) : curve_(std::move(curve)) {}  // NOLINT
    Easing(const AnimationCurve& curve);  // NOLINT: copies the curve

    float operator()(float t) const;

    Ease ease() const { return ease_; }
    const AnimationCurve* curve() const { return curve_.get(); }

private:
    Ease ease_ = defaultEase;
    float overshoot_ = defaultOvershoot;
    std::shared_ptr<const AnimationCurve> curve_;
};

}  // namespace Palquin::Platform::Animation
