#pragma once

// The one implementation of IJsonService; the container holds a single shared
// instance. Member tables of each model are built once, on first use.

#include "Core/Json/IJsonService.h"

namespace Palquin::Core::Json {

class JsonService final : public IJsonService {
public:
    using IJsonService::Deserialize;
    std::any Deserialize(std::string_view value, const JsonType& type) const override;
};

}  // namespace Palquin::Core::Json
