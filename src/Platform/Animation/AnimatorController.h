#pragma once

// The data an animator plays: clips with their lengths and events, named states,
// parameters and the transitions between states. Scenes build controllers in
// C++ and share them between objects (an animator holds a shared pointer to an
// immutable controller).
//
//   auto c = std::make_shared<AnimatorController>();
//   c->AddClip({"Open", 0.4f, false, {{0.4f, "OnOpenAnimationEvent"}}});
//   c->AddClip({"Close", 0.3f, false, {{0.3f, "OnCloseAnimationEvent"}}});
//   c->AddState("Open", "Open").AddState("Close", "Close").AddState("Idle");
//   c->AddTrigger("Close");
//   c->AddTransition("Open", "Idle").ExitTime(1.0f);
//   c->AddTransition("", "Close").If("Close");          // from any state
//
// The first state added is the default one unless `defaultState` says otherwise.
// Any thread while building; read-only once given to an animator.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Palquin::Platform::Animation {

// The argument an event passes to its method: none, a string, an int or a float
// (the same alternatives as the engine's message argument).
using AnimationEventArg = std::variant<std::monostate, std::string, std::int32_t, float>;

struct AnimationEvent {
    float time = 0;            // seconds into the clip
    std::string functionName;  // the method called by name on the animator's object
    AnimationEventArg parameter{};
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    std::int32_t defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode {
    If,        // bool true or trigger set
    IfNot,     // bool false
    Greater,   // float or int above the threshold
    Less,      // float or int below it
    Equals,    // int equal to it
    NotEqual,  // int different from it
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state at which the transition may leave
    bool canTransitionToSelf = false;  // for transitions from any state

    AnimatorTransition& If(std::string parameter);
    AnimatorTransition& IfNot(std::string parameter);
    AnimatorTransition& Greater(std::string parameter, float threshold);
    AnimatorTransition& Less(std::string parameter, float threshold);
    AnimatorTransition& Equals(std::string parameter, std::int32_t value);
    AnimatorTransition& NotEqual(std::string parameter, std::int32_t value);
    AnimatorTransition& ExitTime(float normalizedTime);
    AnimatorTransition& ToSelf(bool allowed = true);
};

struct AnimatorState {
    std::string name;
    std::string clip;  // a clip name; empty or unknown: a state of length 0
    float speed = 1;
};

class AnimatorController {
public:
    std::string name;
    std::string defaultState;
    std::vector<AnimationClip> animationClips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;

    AnimatorController& AddClip(AnimationClip clip);
    AnimatorController& AddState(std::string state, std::string clip = {}, float speed = 1);
    AnimatorController& AddBool(std::string parameter, bool value = false);
    AnimatorController& AddInt(std::string parameter, std::int32_t value = 0);
    AnimatorController& AddFloat(std::string parameter, float value = 0);
    AnimatorController& AddTrigger(std::string parameter);
    // The transition is kept in the controller; the reference serves to describe it
    // and is valid until the next AddTransition.
    AnimatorTransition& AddTransition(std::string from, std::string to);

    const AnimationClip* FindClip(std::string_view clip) const;
    const AnimatorState* FindState(std::string_view state) const;
    const AnimatorParameter* FindParameter(std::string_view parameter) const;
    // The state a fresh animator plays: `defaultState`, else the first one.
    const AnimatorState* DefaultState() const;
    // Length of the state's clip; 0 for an unknown state or clip.
    float StateLength(const AnimatorState& state) const;
};

}  // namespace Palquin::Platform::Animation
