#pragma once

// What the video service answers: categories, videos and the next time the
// server accepts a rewarded video. Plain records.

#include "Core/Json/JsonModel.h"
#include "Core/Utils/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::Services::Models::Video {

struct GetVideoAdCategoriesServiceOutput {
    std::int32_t id = 0;
    std::optional<std::string> imageUrl;
    std::optional<std::string> title;
    bool operator==(const GetVideoAdCategoriesServiceOutput&) const = default;
};
BOOST_DESCRIBE_STRUCT(GetVideoAdCategoriesServiceOutput, (), (id, imageUrl, title))

struct GetVideosServiceOutput {
    bool claimed = false;  // the reward was already granted
    std::int32_t coinReward = 0;
    Core::Utils::DateTime createdDate{};
    std::int32_t id = 0;
    std::optional<std::string> imageUrl;
    std::optional<std::string> title;
    std::optional<std::string> videoUrl;
    bool operator==(const GetVideosServiceOutput&) const = default;
};
BOOST_DESCRIBE_STRUCT(GetVideosServiceOutput, (), (claimed, coinReward, createdDate, id, imageUrl, title, videoUrl))

struct RewardedVideWereSeenServiceOutput {
    Core::Utils::DateTime nextValidTime{};
    bool operator==(const RewardedVideWereSeenServiceOutput&) const = default;
};
BOOST_DESCRIBE_STRUCT(RewardedVideWereSeenServiceOutput, (), (nextValidTime))

}  // namespace Palquin::Services::Models::Video
