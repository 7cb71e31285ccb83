#pragma once

// A designer curve: keyframes with in and out tangents, evaluated by cubic
// Hermite interpolation between neighbouring keys and held flat outside them.
// Used as an easing (the tween passes t in [0, 1] as the curve's time).
//
//   AnimationCurve c({{0, 0, 0, 2}, {1, 1, 0, 0}});   // fast start, soft landing
//   float v = c.Evaluate(0.5f);
//
// An infinite tangent on either side of a segment makes it a step: the value
// holds until the next key. Any thread once built.

#include <initializer_list>
#include <vector>

namespace Palquin::Platform::Animation {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Straight line from (0, 0) to (1, 1), and the ease-in-out S from the same keys with flat tangents.
    static AnimationCurve Linear(float timeStart = 0, float valueStart = 0, float timeEnd = 1, float valueEnd = 1);
    static AnimationCurve EaseInOut(float timeStart = 0, float valueStart = 0, float timeEnd = 1, float valueEnd = 1);

    // Keeps the keys sorted by time; returns the new key's index.
    int AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }

    // 0 without keys.
    float Evaluate(float time) const;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace Palquin::Platform::Animation
