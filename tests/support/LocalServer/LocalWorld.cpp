/*
 * Builds the world in a fixed order: the core, then the areas, then seed rows unless the core
 * loaded saved state, and only then Start. LocalWorld itself keeps no state; its methods forward
 * to the one WorldCore in Impl, which the areas share by reference. Player and Match take the
 * core's mutex and return copies, so a test can keep the result while the world moves on.
 */
#include "support/LocalServer/LocalWorld.h"

#include "support/LocalServer/WorldArea.h"

namespace Palquin::Testing::LocalServer {

struct LocalWorld::Impl {
    WorldCore core;
    // Declared after core so that the areas, which were built on a reference to it, are destroyed
    // before it.
    std::vector<std::unique_ptr<WorldArea>> areas;

    Impl(WorldTables tables, LocalWorldOptions options) : core(std::move(tables), std::move(options)) {
        // Seed walks the areas in this same order, so an area whose rows build on another's must
        // come after it.
        for (auto make : {MakeStartupArea, MakeSignInArea, MakeGroupArea, MakeGroupGameArea, MakeMatchArea, MakeRealtimeArea,
                          MakeRecordArea, MakeEventArea, MakeAccountArea, MakeFriendArea, MakeAvatarArea,
                          MakeSupportArea, MakeContentArea, MakeLeagueArea, MakeRankingArea, MakeVideoArea, MakeControlArea})
            areas.push_back(make(core));
        if (!core.loaded()) Seed();
        core.Start();
    }

    // A fresh world: the tables' players, then each area's rows.
    void Seed() {
        std::lock_guard lock(core.mutex);
        auto& state = core.state;
        const auto& tables = core.tables;
        for (const auto& row : tables.players) {
            PlayerState p;
            // Assigns the PlayerRow part alone; the remaining PlayerState fields keep their
            // defaults. Bots stay at those defaults, with no unseen inbox and no daily reward due.
            static_cast<PlayerRow&>(p) = row;
            if (!row.isBot) {
                p.inboxUnseen = static_cast<std::int32_t>(tables.inbox.size());
                p.dailyRewardDay = tables.dailyRewardDay;
                p.tutorialCompleted = tables.seededTutorialCompleted;
            }
            state.players.push_back(std::move(p));
        }
        // Without a main player the areas add no rows: the world has its players and nothing else.
        if (!core.FindPlayer(core.MainPlayerId())) return;
        const DateTime started = core.Now() - std::chrono::hours(6);
        state.eventsStart = core.Now() - std::chrono::hours(24);
        for (auto& area : areas) area->Seed(started);
    }
};

LocalWorld::LocalWorld(WorldTables tables, LocalWorldOptions options)
    : impl_(std::make_unique<Impl>(std::move(tables), std::move(options))) {}

// Stops the core while the areas still exist, since its scheduled steps call into them.
LocalWorld::~LocalWorld() { Stop(); }

std::string LocalWorld::BaseUrl() const { return impl_->core.server.BaseUrl(); }
const std::string& LocalWorld::apiVersion() const { return impl_->core.options.apiVersion; }
LoopbackServer& LocalWorld::server() { return impl_->core.server; }
LoopbackHub& LocalWorld::gameHub() { return impl_->core.game; }
LoopbackHub& LocalWorld::groupHub() { return impl_->core.group; }
LoopbackHub& LocalWorld::miniGameHub() { return impl_->core.miniGame; }

void LocalWorld::SetFault(std::string apiPath, RouteFault fault) { impl_->core.SetFault(std::move(apiPath), fault); }
void LocalWorld::ClearFault(const std::string& apiPath) { impl_->core.ClearFaults(apiPath); }
void LocalWorld::ClearFaults() { impl_->core.ClearFaults(std::nullopt); }
bool LocalWorld::DropHub(std::string_view hub, int refusedStarts) { return impl_->core.DropHub(hub, refusedStarts); }
bool LocalWorld::DeleteGroup(std::int64_t groupId, const std::string& message) {
    return impl_->core.DeleteGroup(groupId, message);
}

DateTime LocalWorld::Now() const { return impl_->core.Now(); }
void LocalWorld::SetServerTime(DateTime time) { impl_->core.SetServerTime(time); }

bool LocalWorld::RunDue(std::chrono::nanoseconds testNow) {
    using Clock = WorldCore::Clock;
    return impl_->core.RunDue(Clock::time_point(std::chrono::duration_cast<Clock::duration>(testNow))).has_value();
}

std::optional<PlayerState> LocalWorld::Player(std::int64_t id) const {
    // Held until the copy is made, because requests change the same player on the server's thread.
    std::lock_guard lock(impl_->core.mutex);
    if (auto* p = impl_->core.FindPlayer(id)) return *p;
    return std::nullopt;
}

std::optional<Game> LocalWorld::Match(std::int64_t id) const {
    std::lock_guard lock(impl_->core.mutex);
    if (auto* m = impl_->core.FindMatch(id)) return m->game;
    return std::nullopt;
}

std::int64_t LocalWorld::mainPlayerId() const { return impl_->core.MainPlayerId(); }

void LocalWorld::Stop() { impl_->core.Stop(); }

}  // namespace Palquin::Testing::LocalServer
