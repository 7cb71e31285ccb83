#pragma once

// The app's videos by category and sub-category, the videos of an event task,
// and the report of a watched rewarded video. The only local effect: a report
// whose reply carries the next allowed time writes it into the account data
// (whatever the reply's flags; no change event). The service grants no coins.
//
//   runner.Start(videos.RewardedVideoWereSeen(id, [](const auto& r) { if (r.isSucceeded) Credit(coins); }));
//
// A reply without a list answers an empty one. Main thread only.

#include "Core/Utils/DateTime.h"
#include "Platform/Engine/Routine.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Models/Video/VideoServiceModels.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Palquin::Services {

class IVideoService {
public:
    using Videos = std::vector<Models::Video::GetVideosServiceOutput>;
    using Categories = std::vector<Models::Video::GetVideoAdCategoriesServiceOutput>;
    using Seen = std::optional<Models::Video::RewardedVideWereSeenServiceOutput>;

    virtual ~IVideoService() = default;

    // The account data's next rewarded-video time; none without game data.
    virtual std::optional<Core::Utils::DateTime> nextVideoAdValidTime() const = 0;
    virtual Platform::Engine::Routine GetVideos(std::int32_t subCategoryId,
                                                Infrastructure::ServiceCallback<Videos> callback) = 0;
    virtual Platform::Engine::Routine GetEventTaskVideos(std::int64_t missionTaskId,
                                                         Infrastructure::ServiceCallback<Videos> callback) = 0;
    // The top-level categories.
    virtual Platform::Engine::Routine GetVideoAdCategories(Infrastructure::ServiceCallback<Categories> callback) = 0;
    // The sub-categories of a category.
    virtual Platform::Engine::Routine GetVideoAdCategories(std::int32_t categoryId,
                                                           Infrastructure::ServiceCallback<Categories> callback) = 0;
    virtual Platform::Engine::Routine RewardedVideoWereSeen(std::int32_t id,
                                                            Infrastructure::ServiceCallback<Seen> callback) = 0;
    // Counted against an event task when `missionTaskId` is given.
    virtual Platform::Engine::Routine RewardedVideoWereSeen(std::int32_t id, std::optional<std::int64_t> missionTaskId,
                                                            Infrastructure::ServiceCallback<Seen> callback) = 0;
};

}  // namespace Palquin::Services
