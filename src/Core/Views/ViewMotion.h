#pragma once

// Base of the widgets' transition components: a motion animates the widget
// component of type T on its own object, and can time each transition for
// development.
//
//   class TweenTabButtonMotion : public TabButtonMotion { ... target()->pressedImage ... };
//   StartDebug(); ...; EndDebug();   // "TweenTabButtonMotion\t\tTime: 0.25\t\tframe: 15" in a development run
//
// The trace writes only in a development run: `developmentTrace()` is off
// unless the build defines PALQUIN_DEVELOPMENT_TRACE, and tests switch it on.
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Core::Views {

// An 8-bit colour, as the trace's colour tag writes it.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    bool operator==(const Color32&) const = default;
};

class ViewMotionBase : public Platform::Engine::Component {
public:
    bool debug = true;

    virtual std::optional<Color32> debugColor() const { return std::nullopt; }

    void StartDebug();
    void EndDebug();

    // The trace line of a transition, wrapped in a colour tag when a colour is given.
    static std::string FormatDebugLine(const std::string& typeName, float seconds, int frames,
                                       std::optional<Color32> color);
    // Whether this run writes motion traces.
    static bool& developmentTrace();
    // The class name of the concrete motion, without namespaces.
    std::string typeName() const;

protected:
    int _frame = 0;
    float _time = 0;
};

template <typename T>
class ViewMotion : public ViewMotionBase {
public:
    // The T on the same object, found on first use; looked up again while there is none.
    T* target() {
        if (T* t = _target.Get()) return t;
        _target = GetComponent<T>();
        return _target.Get();
    }

private:
    Platform::Engine::Weak<T> _target;
};

}  // namespace Palquin::Core::Views
