#pragma once

// One page of a league table: players (daily, weekly, monthly), the record game
// (optionally per category), groups (seasonal, monthly, weekly) and the
// real-time competitions (daily, weekly, monthly, seasonal).

#include "WebApi/ApiClient.h"
#include "WebApi/Models/Leagues/LeagueModels.h"

namespace Palquin::WebApi {

class ILeagueApi {
public:
    using PageIndex = Domain::Enums::PageIndex;
    using Users = Models::Leagues::LeagueApiOutput;
    using Groups = Models::Leagues::GroupLeagueApiOutput;
    virtual ~ILeagueApi() = default;

    virtual Routine GetDailyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) = 0;
    virtual Routine GetWeeklyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) = 0;
    virtual Routine GetMonthlyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) = 0;
    // Without an id the "CategoryId" pair is still sent, with an empty value.
    virtual Routine GetRecordGameDailyTopUsers(std::optional<std::int32_t> id, PageIndex pageIndex,
                                               ApiCallback<Users> callback) = 0;
    virtual Routine GetRecordGameWeeklyTopUsers(std::optional<std::int32_t> id, PageIndex pageIndex,
                                                ApiCallback<Users> callback) = 0;
    virtual Routine GetRecordGameMonthlyTopUsers(std::optional<std::int32_t> id, PageIndex pageIndex,
                                                 ApiCallback<Users> callback) = 0;
    virtual Routine GetSeasonalTopGroups(PageIndex pageIndex, ApiCallback<Groups> callback) = 0;
    virtual Routine GetMonthlyTopGroups(PageIndex pageIndex, ApiCallback<Groups> callback) = 0;
    virtual Routine GetWeeklyTopGroups(PageIndex pageIndex, ApiCallback<Groups> callback) = 0;
    virtual Routine GetRealtimeMiniGameDailyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) = 0;
    virtual Routine GetRealtimeMiniGameWeeklyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) = 0;
    virtual Routine GetRealtimeMiniGameMonthlyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) = 0;
    virtual Routine GetRealtimeMiniGameSeasonalTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) = 0;
};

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
