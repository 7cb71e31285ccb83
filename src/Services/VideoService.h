/*
 * Declares a video service that keeps no videos, categories or times of its own, only references
 * to what it works with. Each fetch returns a task and delivers its result through the callback
 * passed in. The next allowed ad time comes from the start-up service's current snapshot, so it
 * changes when new game data arrives as well as when a watched video is reported.
 */
#pragma once

// The video service (see IVideoService.h). One shared instance; the references
// are owned by the composition root. Main thread only.

#include "Services/IStartupService.h"
#include "Services/IVideoService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "WebApi/IVideoApi.h"

namespace Palquin::Services {

class VideoService final : public IVideoService {
public:
    // Only stores the references and reads nothing through them, so the start-up service may still
    // be without game data at this point.
    VideoService(WebApi::IVideoApi& videoApi, Infrastructure::IServiceResponseHandler& serviceResponseHandler,
                 const Infrastructure::InternetReachabilityChecker& internetReachabilityChecker,
                 IStartupService& startupService)
        : videoApi_(videoApi),
          _serviceResponseHandler(serviceResponseHandler),
          _internetReachabilityChecker(internetReachabilityChecker),
          _startupService(startupService) {}

    std::optional<Core::Utils::DateTime> nextVideoAdValidTime() const override;
    Platform::Engine::Routine GetVideos(std::int32_t subCategoryId,
                                        Infrastructure::ServiceCallback<Videos> callback) override;
    Platform::Engine::Routine GetEventTaskVideos(std::int64_t missionTaskId,
                                                 Infrastructure::ServiceCallback<Videos> callback) override;
    Platform::Engine::Routine GetVideoAdCategories(Infrastructure::ServiceCallback<Categories> callback) override;
    Platform::Engine::Routine GetVideoAdCategories(std::int32_t categoryId,
                                                   Infrastructure::ServiceCallback<Categories> callback) override;
    Platform::Engine::Routine RewardedVideoWereSeen(std::int32_t id,
                                                    Infrastructure::ServiceCallback<Seen> callback) override;
    // The overload without a task id forwards here with nullopt, so both update the next ad time
    // in the same way.
    Platform::Engine::Routine RewardedVideoWereSeen(std::int32_t id, std::optional<std::int64_t> missionTaskId,
                                                    Infrastructure::ServiceCallback<Seen> callback) override;

private:
    // Both templates are defined in the .cpp file, which is enough while only its own methods call
    // them; a use from another source file would not link.
    template <typename StartApi>
    Platform::Engine::Routine VideoList(StartApi startApi, Infrastructure::ServiceCallback<Videos> callback);
    template <typename StartApi>
    Platform::Engine::Routine CategoryList(StartApi startApi, Infrastructure::ServiceCallback<Categories> callback);

    WebApi::IVideoApi& videoApi_;
    Infrastructure::IServiceResponseHandler& _serviceResponseHandler;
    const Infrastructure::InternetReachabilityChecker& _internetReachabilityChecker;
    // Not just read: reporting a watched video writes the next ad time into the snapshot this
    // service holds.
    IStartupService& _startupService;
};

}  // namespace Palquin::Services
