#pragma once

// Start-up data, the game-data snapshot and the server time.
//
// Services hold this interface; StartupApi.h has the client (and the JSON codec).

#include "WebApi/ApiCallback.h"
#include "WebApi/Models/Startup/StartupModels.h"

namespace Palquin::WebApi {

class IStartupApi {
public:
    virtual ~IStartupApi() = default;
    // `decoded` runs on the reply before `callback`, where the reply was read (ApiDecoded).
    virtual Routine GetGameData(ApiCallback<Models::Startup::GameDataApiOutput> callback,
                                ApiDecoded<Models::Startup::GameDataApiOutput> decoded = {}) = 0;
    // The server expects one pair with an empty key and value: the URL ends with "?=".
    virtual Routine GetServerTime(ApiCallback<Models::Startup::ServerTimeApiOutput> callback) = 0;
    virtual Routine GetStartupData(std::int32_t marketId,
                                   ApiCallback<Models::Startup::StartupDataApiOutput> callback) = 0;
};

}  // namespace Palquin::WebApi
