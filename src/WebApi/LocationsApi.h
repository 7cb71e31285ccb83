#pragma once

// The Web API client behind ILocationsApi.

#include "WebApi/ApiClient.h"
#include "WebApi/ILocationsApi.h"

namespace Palquin::WebApi {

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
