#include "Core/Json/JsonService.h"

#include <boost/json/monotonic_resource.hpp>

namespace Palquin::Core::Json {

std::any JsonService::Deserialize(std::string_view value, const JsonType& type) const {
    if (Detail::IsBlank(value)) return {};
    unsigned char buffer[4096];
    boost::json::monotonic_resource arena(buffer, sizeof buffer);
    return type.read(Detail::Parse(value, &arena));
}

}  // namespace Palquin::Core::Json
