#pragma once

// Turns an animation event's one text argument into a call by name, with an
// optional typed parameter, on every component of `target`:
//   "Play"           Play()
//   "Play i:3"       Play(3)            s: text, i: 32-bit integer, f: float with a point
// Pieces after the second are ignored, so a value cannot hold a space. A bad
// type letter or value throws std::invalid_argument and sends nothing; a name
// that no component of the target answers is logged as an error.
// Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Messages.h"

namespace Palquin::Core::Views {

class AnimationEventDispatcher : public Platform::Engine::Component {
public:
    struct FunctionStructure {
        std::string functionName;
        Platform::Engine::MessageArg parameterValue;
        bool hasParameter() const { return !std::holds_alternative<std::monostate>(parameterValue); }
    };

    static void DeclareMessages(Platform::Engine::MessageTable& t);

    Platform::Engine::Weak<Platform::Engine::GameObject> target;  // another object: gone when it is destroyed

    void DispatchAnimationEvent(std::string functionNameAndParameter);
    static FunctionStructure Parse(std::string_view functionNameAndParameter);
};

}  // namespace Palquin::Core::Views
