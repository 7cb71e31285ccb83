#pragma once

// Lists rewarded videos (grouped by category and sub-category, or those of one
// event task) and tells the server a video was seen; that call earns the reward
// and answers when the next video becomes available. Nothing here is kept for replay.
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
