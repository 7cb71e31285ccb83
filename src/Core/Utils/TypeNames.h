#pragma once

// A class's name as its developer wrote it, without namespaces
// ("Palquin::Core::Views::TweenTabButtonMotion" -> "TweenTabButtonMotion"),
// for traces and for tables that name classes. Any thread.

#include <string>
#include <typeinfo>

namespace Palquin::Core::Utils {

std::string ShortTypeName(const std::type_info& type);

}  // namespace Palquin::Core::Utils
