#include "WebApi/LocationsApi.h"

namespace Palquin::WebApi {

Routine LocationsApi::GetCities(Domain::Enums::Province province, ApiCallback<Locations> callback) {
    return Get<Locations>("Locations/GetCities", {"Province", province}, Replayed::No, std::move(callback));
}

Routine LocationsApi::GetAreas(std::int32_t cityId, ApiCallback<Locations> callback) {
    return Get<Locations>("Locations/GetAreas", {"CityId", cityId}, Replayed::No, std::move(callback));
}

Routine LocationsApi::GetSchools(std::int32_t areaId, ApiCallback<Locations> callback) {
    return Get<Locations>("Locations/GetSchools", {"AreaId", areaId}, Replayed::No, std::move(callback));
}

}  // namespace Palquin::WebApi
