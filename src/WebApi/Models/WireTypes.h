#pragma once

// The member types every wire model of the Web API is written with. The server
// sends null for texts, lists and nested records it has nothing for, and the
// writer leaves nulls out of request bodies, so those kinds are optional here;
// numbers and flags are plain values unless the model says "optional".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Core/Json/JsonModel.h"
#include "Domain/Enums/Category.h"
#include "Domain/Enums/Enums.h"

namespace Palquin::WebApi::Models {

using Text = std::optional<std::string>;
template <typename T>
using List = std::optional<std::vector<T>>;
template <typename T>
using Nested = std::optional<T>;

}  // namespace Palquin::WebApi::Models
