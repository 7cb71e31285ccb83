#include "Platform/Animation/AnimatorController.h"

namespace Palquin::Platform::Animation {

namespace {
AnimatorTransition& Add(AnimatorTransition& t, AnimatorConditionMode mode, std::string parameter, float threshold) {
    t.conditions.push_back({mode, std::move(parameter), threshold});
    return t;
}
}  // namespace

AnimatorTransition& AnimatorTransition::If(std::string p) { return Add(*this, AnimatorConditionMode::If, std::move(p), 0); }
AnimatorTransition& AnimatorTransition::IfNot(std::string p) {
    return Add(*this, AnimatorConditionMode::IfNot, std::move(p), 0);
}
AnimatorTransition& AnimatorTransition::Greater(std::string p, float threshold) {
    return Add(*this, AnimatorConditionMode::Greater, std::move(p), threshold);
}
AnimatorTransition& AnimatorTransition::Less(std::string p, float threshold) {
    return Add(*this, AnimatorConditionMode::Less, std::move(p), threshold);
}
AnimatorTransition& AnimatorTransition::Equals(std::string p, std::int32_t value) {
    return Add(*this, AnimatorConditionMode::Equals, std::move(p), static_cast<float>(value));
}
AnimatorTransition& AnimatorTransition::NotEqual(std::string p, std::int32_t value) {
    return Add(*this, AnimatorConditionMode::NotEqual, std::move(p), static_cast<float>(value));
}
AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime < 0 ? 0 : normalizedTime;
    return *this;
}
AnimatorTransition& AnimatorTransition::ToSelf(bool allowed) {
    canTransitionToSelf = allowed;
    return *this;
}

AnimatorController& AnimatorController::AddClip(AnimationClip clip) {
    if (!(clip.length >= 0)) clip.length = 0;  // negative or NaN lengths from scene data
    animationClips.push_back(std::move(clip));
    return *this;
}

AnimatorController& AnimatorController::AddState(std::string state, std::string clip, float speed) {
    states.push_back({std::move(state), std::move(clip), speed});
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string p, bool value) {
    parameters.push_back({std::move(p), AnimatorParameterType::Bool, 0, 0, value});
    return *this;
}
AnimatorController& AnimatorController::AddInt(std::string p, std::int32_t value) {
    parameters.push_back({std::move(p), AnimatorParameterType::Int, 0, value, false});
    return *this;
}
AnimatorController& AnimatorController::AddFloat(std::string p, float value) {
    parameters.push_back({std::move(p), AnimatorParameterType::Float, value, 0, false});
    return *this;
}
AnimatorController& AnimatorController::AddTrigger(std::string p) {
    parameters.push_back({std::move(p), AnimatorParameterType::Trigger, 0, 0, false});
    return *this;
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    transitions.push_back({});
    AnimatorTransition& t = transitions.back();
    t.from = std::move(from);
    t.to = std::move(to);
    return t;
}

const AnimationClip* AnimatorController::FindClip(std::string_view clip) const {
    for (const auto& c : animationClips)
        if (c.name == clip) return &c;
    return nullptr;
}

const AnimatorState* AnimatorController::FindState(std::string_view state) const {
    for (const auto& s : states)
        if (s.name == state) return &s;
    return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view parameter) const {
    for (const auto& p : parameters)
        if (p.name == parameter) return &p;
    return nullptr;
}

const AnimatorState* AnimatorController::DefaultState() const {
    if (!defaultState.empty())
        if (const auto* s = FindState(defaultState)) return s;
    return states.empty() ? nullptr : &states.front();
}

float AnimatorController::StateLength(const AnimatorState& state) const {
    const auto* clip = FindClip(state.clip);
    return clip ? clip->length : 0.0f;
}

}  // namespace Palquin::Platform::Animation
