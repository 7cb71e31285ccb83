#pragma once

// The Web API client behind ILeagueApi.

#include "WebApi/ApiClient.h"
#include "WebApi/ILeagueApi.h"

namespace Palquin::WebApi {

class LeagueApi final : public ILeagueApi, private ApiClient {
public:
    // The JSON service is taken and not used: nothing here sends a body.
    LeagueApi(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
              Infrastructure::IHttpResponseHandler& httpResponseHandler, const Core::Json::IJsonService& jsonService)
        : ApiClient(httpRequest, urlService, httpResponseHandler, &jsonService) {}

    Routine GetDailyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) override;
    Routine GetWeeklyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) override;
    Routine GetMonthlyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) override;
    Routine GetRecordGameDailyTopUsers(std::optional<std::int32_t> id, PageIndex pageIndex,
                                       ApiCallback<Users> callback) override;
    Routine GetRecordGameWeeklyTopUsers(std::optional<std::int32_t> id, PageIndex pageIndex,
                                        ApiCallback<Users> callback) override;
    Routine GetRecordGameMonthlyTopUsers(std::optional<std::int32_t> id, PageIndex pageIndex,
                                         ApiCallback<Users> callback) override;
    Routine GetSeasonalTopGroups(PageIndex pageIndex, ApiCallback<Groups> callback) override;
    Routine GetMonthlyTopGroups(PageIndex pageIndex, ApiCallback<Groups> callback) override;
    Routine GetWeeklyTopGroups(PageIndex pageIndex, ApiCallback<Groups> callback) override;
    Routine GetRealtimeMiniGameDailyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) override;
    Routine GetRealtimeMiniGameWeeklyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) override;
    Routine GetRealtimeMiniGameMonthlyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) override;
    Routine GetRealtimeMiniGameSeasonalTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) override;

private:
    template <typename M>
    Routine Page(const char* path, PageIndex pageIndex, ApiCallback<M> callback);
    Routine RecordGamePage(const char* path, std::optional<std::int32_t> id, PageIndex pageIndex,
                           ApiCallback<Users> callback);
};

}  // namespace Palquin::WebApi
