#pragma once

// Cities of a province (and the areas and schools lists, which have no caller).
//
// Services hold this interface; LocationsApi.h has the client (and the JSON codec).

#include "WebApi/ApiCallback.h"
#include "WebApi/Models/Locations/LocationModels.h"

namespace Palquin::WebApi {

class ILocationsApi {
public:
    using Locations = std::vector<Models::Locations::LocationApiOutput>;
    virtual ~ILocationsApi() = default;
    virtual Routine GetCities(Domain::Enums::Province province, ApiCallback<Locations> callback) = 0;
    virtual Routine GetAreas(std::int32_t cityId, ApiCallback<Locations> callback) = 0;
    virtual Routine GetSchools(std::int32_t areaId, ApiCallback<Locations> callback) = 0;
};

}  // namespace Palquin::WebApi
