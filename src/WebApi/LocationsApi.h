#pragma once

// Cities of a province (and the areas and schools lists, which have no caller).

#include "WebApi/ApiClient.h"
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

class LocationsApi final : public ILocationsApi, private ApiClient {
public:
    LocationsApi(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
                 Infrastructure::IHttpResponseHandler& httpResponseHandler)
        : ApiClient(httpRequest, urlService, httpResponseHandler) {}

    Routine GetCities(Domain::Enums::Province province, ApiCallback<Locations> callback) override;
    Routine GetAreas(std::int32_t cityId, ApiCallback<Locations> callback) override;
    Routine GetSchools(std::int32_t areaId, ApiCallback<Locations> callback) override;
};

}  // namespace Palquin::WebApi
