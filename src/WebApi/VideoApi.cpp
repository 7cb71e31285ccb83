#include "WebApi/VideoApi.h"

namespace Palquin::WebApi {

using namespace Models::Video;

Routine VideoApi::GetVideos(std::int32_t subCategory, ApiCallback<Videos> callback) {
    return Get<Videos>("Ads/GetVideos", {"CategoryId", subCategory}, Replayed::No, std::move(callback));
}

Routine VideoApi::GetEventTaskVideos(std::int64_t missionTaskId, ApiCallback<Videos> callback) {
    return Get<Videos>("Ads/GetEventTaskVideos", {"MissionTaskId", missionTaskId}, Replayed::No,
                       std::move(callback));
}

Routine VideoApi::GetVideoAdCategories(ApiCallback<Categories> callback) {
    return Get<Categories>("Ads/GetVideoAdCategories", {}, Replayed::No, std::move(callback));
}

Routine VideoApi::GetVideoAdCategories(std::int32_t category, ApiCallback<Categories> callback) {
    return Get<Categories>("Ads/GetVideoAdCategories", {"ParentId", category}, Replayed::No,
                           std::move(callback));
}

Routine VideoApi::RewardedVideoWereSeen(std::int32_t id, ApiCallback<Seen> callback) {
    return RewardedVideoWereSeen(id, std::nullopt, std::move(callback));
}

Routine VideoApi::RewardedVideoWereSeen(std::int32_t id, std::optional<std::int64_t> missionTaskId,
                                        ApiCallback<Seen> callback) {
    VideoRewardApiInput input;
    input.Id = id;
    input.MissionTaskId = missionTaskId;
    std::string body = _jsonService->Serialize(input);
    co_await PostRewardedVideoWereSeen(std::move(body), std::move(callback));
}

Routine VideoApi::PostRewardedVideoWereSeen(std::string inputText, ApiCallback<Seen> callback) {
    return PostText<Seen>("Ads/RewardedVideoWereSeen", std::move(inputText), Replayed::No, std::move(callback));
}

}  // namespace Palquin::WebApi
