#include "WebApi/LevelApi.h"

namespace Palquin::WebApi {

using Models::Levels::LevelApiModel;

Routine LevelApi::GetAll(ApiCallback<std::vector<LevelApiModel>> callback) {
    return Get<std::vector<LevelApiModel>>("Startup/GetAllLevels", {}, Replayed::No, std::move(callback));
}

}  // namespace Palquin::WebApi
