#include "Platform/Animation/AnimatorStateMachine.h"

#include <algorithm>
#include <cmath>

namespace Palquin::Platform::Animation {

namespace {
// Enough for any sane graph; stops two zero-length states bouncing for ever in one frame.
constexpr int maxStepsPerAdvance = 16;
// Passes of a looping clip whose events fire in one frame; beyond that they are skipped.
constexpr int maxPassesPerAdvance = 64;
}  // namespace

void AnimatorStateMachine::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    state_ = nullptr;
    clip_ = nullptr;
    length_ = 0;
    time_ = 0;
    ++epoch_;
    if (!controller_) return;
    for (const auto& p : controller_->parameters) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    Reset();
}

int AnimatorStateMachine::Index(std::string_view name, AnimatorParameterType type) const {
    if (!controller_) return -1;
    const auto& params = controller_->parameters;
    for (std::size_t i = 0; i < params.size(); ++i)
        if (params[i].name == name) return params[i].type == type ? static_cast<int>(i) : -1;
    return -1;
}

bool AnimatorStateMachine::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) != nullptr;
}

bool AnimatorStateMachine::SetBool(std::string_view name, bool value) {
    const int i = Index(name, AnimatorParameterType::Bool);
    if (i < 0) return false;
    values_[static_cast<std::size_t>(i)].b = value;
    return true;
}

bool AnimatorStateMachine::SetInteger(std::string_view name, std::int32_t value) {
    const int i = Index(name, AnimatorParameterType::Int);
    if (i < 0) return false;
    values_[static_cast<std::size_t>(i)].i = value;
    return true;
}

bool AnimatorStateMachine::SetFloat(std::string_view name, float value) {
    const int i = Index(name, AnimatorParameterType::Float);
    if (i < 0) return false;
    values_[static_cast<std::size_t>(i)].f = value;
    return true;
}

bool AnimatorStateMachine::SetTrigger(std::string_view name) {
    const int i = Index(name, AnimatorParameterType::Trigger);
    if (i < 0) return false;
    values_[static_cast<std::size_t>(i)].b = true;
    return true;
}

bool AnimatorStateMachine::ResetTrigger(std::string_view name) {
    const int i = Index(name, AnimatorParameterType::Trigger);
    if (i < 0) return false;
    values_[static_cast<std::size_t>(i)].b = false;
    return true;
}

bool AnimatorStateMachine::GetBool(std::string_view name) const {
    int i = Index(name, AnimatorParameterType::Bool);
    if (i < 0) i = Index(name, AnimatorParameterType::Trigger);
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}

std::int32_t AnimatorStateMachine::GetInteger(std::string_view name) const {
    const int i = Index(name, AnimatorParameterType::Int);
    return i < 0 ? 0 : values_[static_cast<std::size_t>(i)].i;
}

float AnimatorStateMachine::GetFloat(std::string_view name) const {
    const int i = Index(name, AnimatorParameterType::Float);
    return i < 0 ? 0.0f : values_[static_cast<std::size_t>(i)].f;
}

bool AnimatorStateMachine::Play(std::string_view name, float normalizedTime) {
    if (!controller_) return false;
    const AnimatorState* state = controller_->FindState(name);
    if (!state) return false;
    if (std::isnan(normalizedTime)) normalizedTime = 0;
    if (std::isinf(normalizedTime) && normalizedTime < 0) {
        if (state == state_) return true;
        normalizedTime = 0;
    }
    Enter(state, std::max(0.0f, normalizedTime) * controller_->StateLength(*state));
    return true;
}

void AnimatorStateMachine::Reset() {
    if (!controller_) return;
    Enter(controller_->DefaultState(), 0);
}

void AnimatorStateMachine::Enter(const AnimatorState* state, float time) {
    ++epoch_;
    state_ = state;
    clip_ = state ? controller_->FindClip(state->clip) : nullptr;
    length_ = clip_ ? clip_->length : 0.0f;
    time_ = time;
    entered_ = true;
}

float AnimatorStateMachine::normalizedTime() const {
    if (!state_) return 0;
    return length_ > 0 ? time_ / length_ : 1.0f;
}

float AnimatorStateMachine::GetClipLength(std::string_view clip) const {
    if (!controller_) return 0;
    const auto* c = controller_->FindClip(clip);
    return c ? c->length : 0.0f;
}

bool AnimatorStateMachine::Holds(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const auto* p = controller_->FindParameter(c.parameter);
        if (!p) return false;
        const Value& v = values_[static_cast<std::size_t>(p - controller_->parameters.data())];
        const float number = p->type == AnimatorParameterType::Float ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If: ok = v.b; break;
        case AnimatorConditionMode::IfNot: ok = !v.b; break;
        case AnimatorConditionMode::Greater: ok = number > c.threshold; break;
        case AnimatorConditionMode::Less: ok = number < c.threshold; break;
        case AnimatorConditionMode::Equals: ok = v.i == static_cast<std::int32_t>(c.threshold); break;
        case AnimatorConditionMode::NotEqual: ok = v.i != static_cast<std::int32_t>(c.threshold); break;
        }
        if (!ok) return false;
    }
    return true;
}

bool AnimatorStateMachine::Leaves(const AnimatorTransition& t) const {
    if (!state_) return false;
    if (t.from.empty()) return t.canTransitionToSelf || t.to != state_->name;
    return t.from == state_->name;
}

void AnimatorStateMachine::Take(const AnimatorTransition& t) {
    for (const auto& c : t.conditions) {
        const int i = Index(c.parameter, AnimatorParameterType::Trigger);
        if (i >= 0) values_[static_cast<std::size_t>(i)].b = false;
    }
    const AnimatorState* to = controller_->FindState(t.to);
    Enter(to, 0);
}

bool AnimatorStateMachine::FireEvents(float from, float to, const EventSink& sink) {
    const bool includeFrom = entered_;
    entered_ = false;
    if (!clip_ || clip_->events.empty() || to < from) return true;
    const std::uint64_t epoch = epoch_;
    auto fire = [&](const AnimationEvent& e) {
        if (sink && !sink(e)) return false;
        return epoch_ == epoch;
    };
    auto window = [&](float a, float b, bool withA) {
        for (const auto& e : clip_->events) {
            if (e.time > b || e.time < a || (e.time == a && !withA)) continue;
            if (!fire(e)) return false;
        }
        return true;
    };
    const float length = length_;
    if (!clip_->loop || length <= 0) {
        // A clip that does not loop plays its events once and then holds.
        return window(from, std::min(to, std::max(length, from)), includeFrom);
    }
    // Looping: each pass fires the events it covers, in clip time.
    const double first = std::floor(static_cast<double>(from) / length);
    double last = std::floor(static_cast<double>(to) / length);
    double pass = std::max(first, last - maxPassesPerAdvance);
    bool withStart = includeFrom && pass == first;
    for (; pass <= last; ++pass) {
        const double base = pass * length;
        const float a = static_cast<float>(std::max(0.0, from - base));
        const float b = static_cast<float>(std::min(static_cast<double>(length), to - base));
        // The start of a later pass is a new moment: events at 0 fire again.
        if (!window(a, b, withStart || pass > first)) return false;
        withStart = false;
    }
    return true;
}

void AnimatorStateMachine::Advance(float dt, const EventSink& sink) {
    if (!controller_ || !state_) return;
    // Held for the whole advance: a handler may replace the controller.
    const auto keep = controller_;
    float remaining = std::isfinite(dt) && dt > 0 ? dt : 0.0f;
    for (int step = 0; step < maxStepsPerAdvance && state_; ++step) {
        bool moved = false;
        for (int pass = 0; pass < 2 && !moved; ++pass) {
            for (const auto& t : controller_->transitions) {
                if ((pass == 0) != t.from.empty() || t.hasExitTime || !Leaves(t) || !Holds(t)) continue;
                Take(t);
                moved = true;
                break;
            }
        }
        if (moved) continue;

        const float speed = std::max(0.0f, state_->speed);
        const float target = time_ + remaining * speed;
        const AnimatorTransition* exit = nullptr;
        float exitAt = std::numeric_limits<float>::infinity();
        for (int pass = 0; pass < 2; ++pass) {
            for (const auto& t : controller_->transitions) {
                if ((pass == 0) != t.from.empty() || !t.hasExitTime || !Leaves(t) || !Holds(t)) continue;
                float at = t.exitTime * length_;
                if (clip_ && clip_->loop && length_ > 0 && t.exitTime < 1 && at < time_)
                    at += std::ceil((time_ - at) / length_) * length_;  // its next occurrence
                at = std::max(at, time_);
                if (at <= target && at < exitAt) {
                    exit = &t;
                    exitAt = at;
                }
            }
        }
        const std::uint64_t epoch = epoch_;
        if (exit) {
            if (!FireEvents(time_, exitAt, sink) || epoch_ != epoch) return;
            const float used = speed > 0 ? (exitAt - time_) / speed : 0.0f;
            remaining = std::max(0.0f, remaining - used);
            time_ = exitAt;
            Take(*exit);
            continue;
        }
        if (!FireEvents(time_, target, sink) || epoch_ != epoch) return;
        time_ = target;
        return;
    }
}

}  // namespace Palquin::Platform::Animation
