#include "Core/Utils/TypeNames.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Palquin::Core::Utils {

std::string ShortTypeName(const std::type_info& type) {
    const char* mangled = type.name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    auto cut = name.rfind("::");
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

}  // namespace Palquin::Core::Utils
