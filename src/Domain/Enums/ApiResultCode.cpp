#include "Domain/Enums/ApiResultCode.h"

#include <boost/describe/enum_to_string.hpp>

namespace Palquin::Domain::Enums {

std::string ToString(ApiResultCode code) {
    if (const char* name = boost::describe::enum_to_string(code, nullptr)) return name;
    return std::to_string(static_cast<std::int32_t>(code));
}

}  // namespace Palquin::Domain::Enums
