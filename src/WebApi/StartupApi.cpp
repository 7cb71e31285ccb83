#include "WebApi/StartupApi.h"

namespace Palquin::WebApi {

using namespace Models::Startup;

Routine StartupApi::GetGameData(ApiCallback<GameDataApiOutput> callback, ApiDecoded<GameDataApiOutput> decoded) {
    return Get<GameDataApiOutput>("Startup/GetGameData", {}, Replayed::No, std::move(callback), std::move(decoded));
}

Routine StartupApi::GetServerTime(ApiCallback<ServerTimeApiOutput> callback) {
    return Get<ServerTimeApiOutput>("Startup/GetServerTime", {"", ""}, Replayed::No, std::move(callback));
}

Routine StartupApi::GetStartupData(std::int32_t marketId, ApiCallback<StartupDataApiOutput> callback) {
    return Get<StartupDataApiOutput>("Startup/GetStartupData", {"platform", marketId}, Replayed::No,
                                     std::move(callback));
}

}  // namespace Palquin::WebApi
