#pragma once

// Plays an AnimatorController: the current state and its time, the parameter
// values, transitions and clip events. The Animator component wraps one and
// sends the events to its object; this class knows nothing of the engine.
//
//   AnimatorStateMachine m;
//   m.SetController(controller);
//   m.SetTrigger("Close");
//   m.Advance(dt, [](const AnimationEvent& e) { ...; return true; });
//
// Each Advance: transitions without exit time whose conditions hold are taken
// first; then the state's time moves on, firing the events it passes (each once
// per pass of a looping clip; an event at the time a state was entered fires
// too); a transition with exit time leaves at the moment its exit time is
// reached (at once when that has passed) if its conditions hold then, and the
// rest of the frame's time goes to the new state. Transitions are instant.
// From-any-state transitions are checked before the state's own, each in the
// order given. Triggers stay set until a transition takes them.
// An event sink returning false, or an event that plays, resets or replaces
// anything, ends the Advance. Main thread only.

#include "Platform/Animation/AnimatorController.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Palquin::Platform::Animation {

class AnimatorStateMachine {
public:
    using EventSink = std::function<bool(const AnimationEvent&)>;

    // Parameters take their defaults and the default state starts.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Setting an unknown name or one of another type changes nothing and returns false.
    bool SetBool(std::string_view name, bool value);
    bool SetInteger(std::string_view name, std::int32_t value);
    bool SetFloat(std::string_view name, float value);
    bool SetTrigger(std::string_view name);
    bool ResetTrigger(std::string_view name);
    // Unknown names read as false / 0.
    bool GetBool(std::string_view name) const;
    std::int32_t GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Starts `state` at `normalizedTime` (0 = its start). Without a time, playing
    // the current state again leaves it where it is. False for an unknown state.
    bool Play(std::string_view state, float normalizedTime = -std::numeric_limits<float>::infinity());
    // The default state from its start; parameters keep their values.
    void Reset();
    void Advance(float dt, const EventSink& sink);

    const AnimatorState* currentState() const { return state_; }
    std::string currentStateName() const { return state_ ? state_->name : std::string(); }
    bool IsInState(std::string_view name) const { return state_ && state_->name == name; }
    // Seconds since the state was entered (times its speed).
    float time() const { return time_; }
    float currentLength() const { return length_; }
    // Passes played: 0.5 halfway through the first; 1 and more for a finished clip
    // (a state of length 0 reads 1).
    float normalizedTime() const;
    // Length of the clip of that name in the controller; 0 when there is none.
    float GetClipLength(std::string_view clip) const;

private:
    struct Value {
        float f = 0;
        std::int32_t i = 0;
        bool b = false;
    };
    int Index(std::string_view name, AnimatorParameterType type) const;
    bool Holds(const AnimatorTransition& t) const;
    bool Leaves(const AnimatorTransition& t) const;
    void Take(const AnimatorTransition& t);
    void Enter(const AnimatorState* state, float time);
    // Fires the events in [from, to] (from excluded unless just entered); false when cut short.
    bool FireEvents(float from, float to, const EventSink& sink);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;  // parallel to controller_->parameters
    const AnimatorState* state_ = nullptr;
    const AnimationClip* clip_ = nullptr;
    float length_ = 0;
    float time_ = 0;
    bool entered_ = false;  // events at the entry time have yet to fire
    std::uint64_t epoch_ = 0;  // bumped on every change of state from outside Advance's own steps
};

}  // namespace Palquin::Platform::Animation
