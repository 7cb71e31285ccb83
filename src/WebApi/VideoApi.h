#pragma once

// The Web API client behind IVideoApi.

#include "WebApi/ApiClient.h"
#include "WebApi/IVideoApi.h"

namespace Palquin::WebApi {

class VideoApi final : public IVideoApi, private ApiClient {
public:
    VideoApi(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
             Infrastructure::IHttpResponseHandler& httpResponseHandler, const Core::Json::IJsonService& jsonService)
        : ApiClient(httpRequest, urlService, httpResponseHandler, &jsonService) {}

    Routine GetVideos(std::int32_t subCategory, ApiCallback<Videos> callback) override;
    Routine GetEventTaskVideos(std::int64_t missionTaskId, ApiCallback<Videos> callback) override;
    Routine GetVideoAdCategories(ApiCallback<Categories> callback) override;
    Routine GetVideoAdCategories(std::int32_t category, ApiCallback<Categories> callback) override;
    Routine RewardedVideoWereSeen(std::int32_t id, ApiCallback<Seen> callback) override;
    Routine RewardedVideoWereSeen(std::int32_t id, std::optional<std::int64_t> missionTaskId,
                                  ApiCallback<Seen> callback) override;

    // The POST both reports run as a nested task: the body is `inputText`
    // unchanged, and this task (not the outer one) calls back.
    Routine PostRewardedVideoWereSeen(std::string inputText, ApiCallback<Seen> callback);
};

}  // namespace Palquin::WebApi
