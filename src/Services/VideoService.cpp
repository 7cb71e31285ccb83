#include "Services/VideoService.h"

#include "Services/Infrastructure/RemoteCall.h"

namespace Palquin::Services {

using namespace Infrastructure;
using namespace Models::Video;
using Platform::Engine::Routine;
using WebApi::ApiCallback;
namespace Api = WebApi::Models::Video;

std::optional<Core::Utils::DateTime> VideoService::nextVideoAdValidTime() const {
    const GameDataPtr& gameData = _startupService.gameData();
    return gameData ? gameData->accountDetails->nextAdValidTime : std::nullopt;
}

template <typename StartApi>
Routine VideoService::VideoList(StartApi startApi, ServiceCallback<Videos> callback) {
    return RemoteCall<Videos, WebApi::IVideoApi::Videos>(
        _internetReachabilityChecker, _serviceResponseHandler, std::move(startApi),
        [](const WebApi::IVideoApi::Videos& reply) {
            Videos out;
            out.reserve(reply.size());
            for (const auto& v : reply)
                out.push_back({v.claimed, v.coinReward, v.createdDate, v.id, v.imageUrl, v.title, v.videoUrl});
            return out;
        },
        std::move(callback));
}

template <typename StartApi>
Routine VideoService::CategoryList(StartApi startApi, ServiceCallback<Categories> callback) {
    return RemoteCall<Categories, WebApi::IVideoApi::Categories>(
        _internetReachabilityChecker, _serviceResponseHandler, std::move(startApi),
        [](const WebApi::IVideoApi::Categories& reply) {
            Categories out;
            out.reserve(reply.size());
            for (const auto& c : reply) out.push_back({c.id, c.imageUrl, c.title});
            return out;
        },
        std::move(callback));
}

Routine VideoService::GetVideos(std::int32_t subCategoryId, ServiceCallback<Videos> callback) {
    return VideoList(
        [this, subCategoryId](ApiCallback<WebApi::IVideoApi::Videos> done) {
            return videoApi_.GetVideos(subCategoryId, std::move(done));
        },
        std::move(callback));
}

Routine VideoService::GetEventTaskVideos(std::int64_t missionTaskId, ServiceCallback<Videos> callback) {
    return VideoList(
        [this, missionTaskId](ApiCallback<WebApi::IVideoApi::Videos> done) {
            return videoApi_.GetEventTaskVideos(missionTaskId, std::move(done));
        },
        std::move(callback));
}

Routine VideoService::GetVideoAdCategories(ServiceCallback<Categories> callback) {
    return CategoryList(
        [this](ApiCallback<WebApi::IVideoApi::Categories> done) {
            return videoApi_.GetVideoAdCategories(std::move(done));
        },
        std::move(callback));
}

Routine VideoService::GetVideoAdCategories(std::int32_t categoryId, ServiceCallback<Categories> callback) {
    return CategoryList(
        [this, categoryId](ApiCallback<WebApi::IVideoApi::Categories> done) {
            return videoApi_.GetVideoAdCategories(categoryId, std::move(done));
        },
        std::move(callback));
}

Routine VideoService::RewardedVideoWereSeen(std::int32_t id, ServiceCallback<Seen> callback) {
    return RewardedVideoWereSeen(id, std::nullopt, std::move(callback));
}

Routine VideoService::RewardedVideoWereSeen(std::int32_t id, std::optional<std::int64_t> missionTaskId,
                                            ServiceCallback<Seen> callback) {
    return RemoteCall<Seen, Api::RewardedVideWereSeenApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, id, missionTaskId](ApiCallback<Api::RewardedVideWereSeenApiOutput> done) {
            return missionTaskId ? videoApi_.RewardedVideoWereSeen(id, missionTaskId, std::move(done))
                                 : videoApi_.RewardedVideoWereSeen(id, std::move(done));
        },
        [](const Api::RewardedVideWereSeenApiOutput& m) {
            return Seen(RewardedVideWereSeenServiceOutput{m.nextValidTime});
        },
        // Whatever the flags: the server's next allowed time is the one to wait for.
        [this](const HttpResponse<Api::RewardedVideWereSeenApiOutput>&, const Seen& output) {
            const GameDataPtr& gameData = _startupService.gameData();
            if (output && gameData) gameData->accountDetails->nextAdValidTime = output->nextValidTime;
        },
        std::move(callback));
}

}  // namespace Palquin::Services
