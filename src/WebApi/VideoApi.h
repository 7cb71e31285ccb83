#pragma once

// Rewarded videos in categories and sub-categories, the videos of an event
// task, and the report that a video was watched (which earns its reward and
// gives the time of the next one). Nothing here is kept for replay.

#include "WebApi/ApiClient.h"
#include "WebApi/Models/Video/VideoModels.h"

namespace Palquin::WebApi {

class IVideoApi {
public:
    using Videos = std::vector<Models::Video::GetVideoApiOutput>;
    using Categories = std::vector<Models::Video::GetVideoAdCategoriesApiOutput>;
    using Seen = Models::Video::RewardedVideWereSeenApiOutput;
    virtual ~IVideoApi() = default;

    virtual Routine GetVideos(std::int32_t subCategory, ApiCallback<Videos> callback) = 0;
    virtual Routine GetEventTaskVideos(std::int64_t missionTaskId, ApiCallback<Videos> callback) = 0;
    // The top-level categories.
    virtual Routine GetVideoAdCategories(ApiCallback<Categories> callback) = 0;
    // The sub-categories of `category`.
    virtual Routine GetVideoAdCategories(std::int32_t category, ApiCallback<Categories> callback) = 0;
    virtual Routine RewardedVideoWereSeen(std::int32_t id, ApiCallback<Seen> callback) = 0;
    virtual Routine RewardedVideoWereSeen(std::int32_t id, std::optional<std::int64_t> missionTaskId,
                                          ApiCallback<Seen> callback) = 0;
};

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
