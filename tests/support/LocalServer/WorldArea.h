#pragma once

// One area of the local world: a class that serves one table of named routes against
// the world core (WorldCore.h). Each area lives in its own <Name>Area.cpp.
//
// Adding an area:
//   1. its rows go into WorldTables, what it keeps into WorldState (WorldCore.h);
//   2. write <Name>Area.cpp with a class and its route table, and a factory:
//
//        class ShopArea final : public Area<ShopArea> {
//        public:
//            explicit ShopArea(WorldCore& world) : Area(world) {
//                static constexpr Route kRoutes[] = {
//                    // method  path                      access             member
//                    {"GET",  "Shops/GetAll",             Access::SignedIn,  &ShopArea::GetAll},
//                    {"POST", "Shops/BuyRenameAbility",   Access::SignedIn,  &ShopArea::BuyRename},
//                };
//                Serve(kRoutes);
//            }
//        private:
//            LoopbackReply GetAll(Call& call);     // under the world's lock; call.player is the caller
//            LoopbackReply BuyRename(Call& call);  // set call.changed when the state changed
//        };
//        std::unique_ptr<WorldArea> MakeShopArea(WorldCore& world) { return std::make_unique<ShopArea>(world); }
//
//   3. declare the factory below and add it to the list in LocalWorld.cpp.
//   A route is one more row of its area's table and one member. A route's path is the
//   operation's path ("Groups/GetGroupData"); faults set on that path apply to it.
//
// Pushes: a handler (or a scripted step) queues them; they are sent after the lock
// is let go, to the connections of the player or group they concern:
//
//        world.Push(call.after, HubName::Group, "MessageReceived", {event}, Audience::Group(groupId));
//
// A scripted event (a bot's answer, a group match found, a donation) is a step on
// the world's timeline: it runs under the lock at its due time, changes the state,
// queues its pushes, and answers whether the state file must be written:
//
//        world.Schedule(world.options.botDelay, [this, groupId](WorldCore::Clock::time_point now, After& after) {
//            auto* group = world.FindGroup(groupId);
//            if (!group) return false;
//            ... change the group ...
//            world.Push(after, HubName::Group, "MemberJoined", {...}, Audience::Group(groupId));
//            return true;
//        });
//
// All due work runs through WorldCore::RunDue(now): the timeline's only entry.
//
// Threads: routes and steps run under the world's lock (one at a time).

#include "support/LocalServer/WorldCore.h"

#include <cstddef>
#include <memory>

namespace Palquin::Testing::LocalServer {

class WorldArea {
public:
    virtual ~WorldArea() = default;
    // A fresh world (no state file): the area puts its seeded rows into the state, the
    // players being there already. Under the lock; `started` is six hours ago.
    virtual void Seed(DateTime started) { (void)started; }

protected:
    explicit WorldArea(WorldCore& world) : world(world) {}
    WorldCore& world;
};

template <typename Self>
class Area : public WorldArea {
protected:
    using Member = LoopbackReply (Self::*)(Call&);
    // One route: "/api/v<version>/<path>" answered by `member` of the area.
    struct Route {
        const char* method;
        const char* path;
        Access access;
        Member member;
    };

    explicit Area(WorldCore& world) : WorldArea(world) {}

    template <std::size_t N>
    void Serve(const Route (&routes)[N]) {
        for (const auto& route : routes) Serve(route.method, route.path, route.access, route.member);
    }

    void Serve(const char* method, const std::string& path, Access access, Member member) {
        world.Api(method, path, access,
                  [self = static_cast<Self*>(this), member](Call& call) { return (self->*member)(call); });
    }
};

// The areas, in the order they are seeded (LocalWorld.cpp makes them).
std::unique_ptr<WorldArea> MakeStartupArea(WorldCore& world);   // start-up data, levels, shop, settings
std::unique_ptr<WorldArea> MakeSignInArea(WorldCore& world);    // accounts, codes, tokens
std::unique_ptr<WorldArea> MakeGroupArea(WorldCore& world);     // the player's group and its chat
std::unique_ptr<WorldArea> MakeGroupGameArea(WorldCore& world);  // group matches against a bot group
std::unique_ptr<WorldArea> MakeMatchArea(WorldCore& world);     // turn-based matches and their bots
std::unique_ptr<WorldArea> MakeRealtimeArea(WorldCore& world);  // real-time tables
std::unique_ptr<WorldArea> MakeRecordArea(WorldCore& world);    // record games
std::unique_ptr<WorldArea> MakeEventArea(WorldCore& world);     // the timed event
std::unique_ptr<WorldArea> MakeAccountArea(WorldCore& world);   // inbox, rewards, friends, chats, cities
std::unique_ptr<WorldArea> MakeFriendArea(WorldCore& world);    // friends, friendly-match requests, search, invitations
std::unique_ptr<WorldArea> MakeAvatarArea(WorldCore& world);    // buying and wearing avatars
std::unique_ptr<WorldArea> MakeSupportArea(WorldCore& world);   // support reports and their replies, question reports, the app rating
std::unique_ptr<WorldArea> MakeContentArea(WorldCore& world);   // questions players write, with their review
std::unique_ptr<WorldArea> MakeLeagueArea(WorldCore& world);    // leagues of players and groups
std::unique_ptr<WorldArea> MakeRankingArea(WorldCore& world);   // leaderboards of players and groups, by pages
std::unique_ptr<WorldArea> MakeVideoArea(WorldCore& world);     // rewarded videos and their categories
std::unique_ptr<WorldArea> MakeControlArea(WorldCore& world);   // "/control/..." for trying the app by hand

}  // namespace Palquin::Testing::LocalServer
