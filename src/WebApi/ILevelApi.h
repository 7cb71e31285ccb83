#pragma once

// The level table.
//
// Services hold this interface; LevelApi.h has the client (and the JSON codec).

#include "WebApi/ApiCallback.h"
#include "WebApi/Models/Levels/LevelModels.h"

namespace Palquin::WebApi {

class ILevelApi {
public:
    virtual ~ILevelApi() = default;
    virtual Routine GetAll(ApiCallback<std::vector<Models::Levels::LevelApiModel>> callback) = 0;
};

}  // namespace Palquin::WebApi
