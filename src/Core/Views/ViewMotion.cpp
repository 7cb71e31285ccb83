#include "Core/Views/ViewMotion.h"

#include <fmt/format.h>

#include <typeinfo>

#include "Core/Utils/TypeNames.h"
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

std::string ViewMotionBase::typeName() const { return Utils::ShortTypeName(typeid(*this)); }

}  // namespace Palquin::Core::Views
