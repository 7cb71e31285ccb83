#pragma once

// Rewarded videos in categories and sub-categories, and the report of one watched.

#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::Video {

// Declared and written in PascalCase.
struct VideoRewardApiInput {
    std::int32_t Id = 0;
    std::optional<std::int64_t> MissionTaskId;
};
BOOST_DESCRIBE_STRUCT(VideoRewardApiInput, (), (Id, MissionTaskId))

struct GetVideoAdCategoriesApiOutput {
    std::int32_t id = 0;
    Text imageUrl;
    Text title;
};
BOOST_DESCRIBE_STRUCT(GetVideoAdCategoriesApiOutput, (), (id, imageUrl, title))

struct GetVideoApiOutput {
    bool claimed = false;
    std::int32_t coinReward = 0;
    Core::Json::DateTime createdDate{};
    std::int32_t id = 0;
    Text imageUrl;
    Text title;
    Text videoUrl;
};
BOOST_DESCRIBE_STRUCT(GetVideoApiOutput, (), (claimed, coinReward, createdDate, id, imageUrl, title, videoUrl))

// The server spells the type so.
struct RewardedVideWereSeenApiOutput {
    Core::Json::DateTime nextValidTime{};
};
BOOST_DESCRIBE_STRUCT(RewardedVideWereSeenApiOutput, (), (nextValidTime))

}  // namespace Palquin::WebApi::Models::Video
