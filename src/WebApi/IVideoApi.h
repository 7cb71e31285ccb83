#pragma once

// Rewarded videos in categories and sub-categories, the videos of an event
// task, and the report that a video was watched (which earns its reward and
// gives the time of the next one). Nothing here is kept for replay.
//
// Services hold this interface; VideoApi.h has the client (and the JSON codec).

#include "WebApi/ApiCallback.h"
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

}  // namespace Palquin::WebApi
