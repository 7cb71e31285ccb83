// The rewarded videos of the local world: two categories, their sub-categories, and
// three videos in each sub-category (the first already claimed). Reporting a video as
// seen credits its coins once; a second report of it is refused. What each player
// claimed is kept in memory only. Its bodies and replies are the server's own wire
// structs, below.
#include "support/LocalServer/WorldArea.h"

#include "Core/Json/JsonModel.h"

#include <boost/describe.hpp>
#include <map>
#include <set>

namespace Palquin::Testing::LocalServer {

namespace {

// ---- the wire of "Ads/..."

// Named in PascalCase on the wire, as the server's document declares them.
struct VideoRewardApiInput {
    std::int32_t Id = 0;
    std::optional<std::int64_t> MissionTaskId;
};
BOOST_DESCRIBE_STRUCT(VideoRewardApiInput, (), (Id, MissionTaskId))

struct GetVideoAdCategoriesApiOutput {
    std::int32_t id = 0;
    std::optional<std::string> imageUrl;
    std::string title;
};
BOOST_DESCRIBE_STRUCT(GetVideoAdCategoriesApiOutput, (), (id, imageUrl, title))

struct GetVideoApiOutput {
    bool claimed = false;
    std::int32_t coinReward = 0;
    DateTime createdDate{};
    std::int32_t id = 0;
    std::optional<std::string> imageUrl;
    std::string title;
    std::string videoUrl;
};
BOOST_DESCRIBE_STRUCT(GetVideoApiOutput, (), (claimed, coinReward, createdDate, id, imageUrl, title, videoUrl))

struct RewardedVideWereSeenApiOutput {
    DateTime nextValidTime{};
};
BOOST_DESCRIBE_STRUCT(RewardedVideWereSeenApiOutput, (), (nextValidTime))

struct CategoryRow {
    std::int32_t id;
    std::int32_t parent;  // 0: a top category
    const char* title;
};

// clang-format off
const CategoryRow kCategories[] = {
    {1,  0, "آموزشی"},
    {2,  0, "سرگرمی"},
    {11, 1, "علوم"},
    {12, 1, "تاریخ"},
    {21, 2, "طبیعت"},
};
// clang-format on

class VideoArea final : public Area<VideoArea> {
public:
    explicit VideoArea(WorldCore& world) : Area(world) {
        static constexpr Route kRoutes[] = {
            {"GET", "Ads/GetVideoAdCategories", Access::SignedIn, &VideoArea::GetCategories},
            {"GET", "Ads/GetVideos", Access::SignedIn, &VideoArea::GetVideos},
            {"GET", "Ads/GetEventTaskVideos", Access::SignedIn, &VideoArea::GetEventTaskVideos},
            {"POST", "Ads/RewardedVideoWereSeen", Access::SignedIn, &VideoArea::Seen},
        };
        Serve(kRoutes);
    }

    // A video's address: its id in a fixed place, so a test can give the player its length.
    static std::string AddressOf(std::int32_t id) { return "https://videos.palquin.test/" + std::to_string(id) + ".mp4"; }

private:
    static std::int32_t RewardOf(std::int32_t id) { return 5 * (id % 10 + 1); }

    LoopbackReply GetCategories(Call& call) {
        const auto parent = call.QueryInt("ParentId").value_or(0);
        std::vector<GetVideoAdCategoriesApiOutput> out;
        for (const auto& c : kCategories)
            if (c.parent == parent) out.push_back({c.id, std::nullopt, std::string(c.title)});
        return Ok(out);
    }

    LoopbackReply GetVideos(Call& call) {
        return Ok(VideosOf(call, static_cast<std::int32_t>(call.QueryInt("CategoryId").value_or(0))));
    }

    // An event task's videos: the whole sub-category its first video belongs to, in its order.
    LoopbackReply GetEventTaskVideos(Call& call) {
        const auto taskId = call.QueryInt("MissionTaskId").value_or(0);
        for (const auto& e : world.tables.events)
            for (const auto& t : e.tasks)
                if (t.id == taskId && !t.videoAdIds.empty()) return Ok(VideosOf(call, t.videoAdIds.front() / 10));
        return Ok(std::vector<GetVideoApiOutput>{});
    }

    std::vector<GetVideoApiOutput> VideosOf(Call& call, std::int32_t sub) {
        std::vector<GetVideoApiOutput> out;
        for (std::int32_t i = 0; i < 3; ++i) {
            const std::int32_t id = sub * 10 + i;
            GetVideoApiOutput v;
            v.id = id;
            v.title = "ویدیو " + std::to_string(i + 1);
            v.videoUrl = AddressOf(id);
            v.coinReward = RewardOf(id);
            v.claimed = i == 0 || claimed_[call.player->id].count(id) > 0;
            v.createdDate = world.Now() - std::chrono::hours(24 * (i + 1));
            out.push_back(std::move(v));
        }
        return out;
    }

    LoopbackReply Seen(Call& call) {
        auto body = call.Body<VideoRewardApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        if (body->Id % 10 == 0 || !claimed_[call.player->id].insert(body->Id).second)
            return Refused(ApiResultCode::RewardAlreadyClaimed, "پاداش این ویدیو را گرفته‌ای");
        call.player->coins += RewardOf(body->Id);
        CountEventTask(world, call.player->id, body->MissionTaskId, Domain::Enums::EventTaskType::WatchRewardedVideo);
        call.changed = true;
        RewardedVideWereSeenApiOutput out;
        out.nextValidTime = world.Now();
        return Ok(out);
    }

    std::map<std::int64_t, std::set<std::int32_t>> claimed_;
};

}  // namespace

std::unique_ptr<WorldArea> MakeVideoArea(WorldCore& world) { return std::make_unique<VideoArea>(world); }

}  // namespace Palquin::Testing::LocalServer
