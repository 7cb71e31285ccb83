#include "Core/Views/ViewMotion.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "Platform/Engine/Application.h"
#include "Platform/Engine/Time.h"

namespace Palquin::Core::Views {

using Platform::Engine::Debug;
using Platform::Engine::Time;

bool& ViewMotionBase::developmentTrace() {
#ifdef PALQUIN_DEVELOPMENT_TRACE
    static bool on = true;
#else
    static bool on = false;
#endif
    return on;
}

void ViewMotionBase::StartDebug() {
    _time = Time::time();
    _frame = Time::frameCount();
}

void ViewMotionBase::EndDebug() {
    if (!developmentTrace() || !debug) return;
    Debug::Log(FormatDebugLine(typeName(), Time::time() - _time, Time::frameCount() - _frame, debugColor()));
}

std::string ViewMotionBase::FormatDebugLine(const std::string& typeName, float seconds, int frames,
                                            std::optional<Color32> color) {
    std::string line = fmt::format("{0}\t\tTime: {1}\t\tframe: {2}", typeName, seconds, frames);
    if (!color) return line;
    return fmt::format("<color=#{0:02X}{1:02X}{2:02X}{3:02X}>{4}</color>", color->r, color->g, color->b, color->a,
                       line);
}

std::string ViewMotionBase::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    auto cut = name.rfind("::");
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

}  // namespace Palquin::Core::Views
