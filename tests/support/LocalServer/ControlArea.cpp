// The control endpoints of the local world, for trying the app by hand: all POST with a
// JSON object body, on the same port as the Web API.
//   /control/faults        {"path":"Startup/GetGameData","status":503,"resultCode":24,"message":"..",
//                           "delayMs":0,"drop":false,"loseReply":false,"times":-1}
//   /control/faults/clear  {} for all, or {"path":".."}
//   /control/clock         {"time":"2026-03-01T12:00:00Z"}
//   /control/hubs/drop     {"hub":"game","refusedStarts":0}
//   /control/push          {"hub":"game","target":"GameUpdated","arguments":[501]}
//   /control/events/watched {}  every player has seen every intro video of every event
//                           (the headless player cannot tell an unknown video's length)
//   /control/groups/delete {"groupId":77,"message":".."}  an operator deletes a group: it is
//                           gone (its lobby too) and its members' apps hear "GroupDeleted"
#include "support/LocalServer/WorldArea.h"

#include <algorithm>
#include <boost/json/parse.hpp>

namespace Palquin::Testing::LocalServer {

namespace {

// A missing key and a value that is not a string both give nullopt, so callers need a single check
// for either.
std::optional<std::string> TextOf(const boost::json::object& o, std::string_view key) {
    auto* v = o.if_contains(key);
    if (!v || !v->is_string()) return std::nullopt;
    return std::string(v->as_string());
}

// Takes JSON numbers that parse as signed 64-bit integers. 503 is accepted, while 503.0 parses as
// a double and gives nullopt, the same as a missing key.
std::optional<std::int64_t> IntOf(const boost::json::object& o, std::string_view key) {
    auto* v = o.if_contains(key);
    if (!v || !v->is_int64()) return std::nullopt;
    return v->as_int64();
}

// Each handler takes an already parsed JSON object, changes the world through WorldCore and
// answers "{}" on success, so a caller learns of trouble from the status.
class ControlArea final : public WorldArea {
public:
    explicit ControlArea(WorldCore& world) : WorldArea(world) {
        using Member = LoopbackReply (ControlArea::*)(const boost::json::object&);
        // Paths are relative to "/control/". A new endpoint needs its row here and a member with
        // the same signature, because all of them share the parsing in the loop below.
        static constexpr std::pair<const char*, Member> kRoutes[] = {
            {"faults", &ControlArea::SetFault},
            {"faults/clear", &ControlArea::ClearFaults},
            {"clock", &ControlArea::SetClock},
            {"hubs/drop", &ControlArea::DropHub},
            {"push", &ControlArea::Push},
            {"events/watched", &ControlArea::WatchIntroVideos},
            {"groups/delete", &ControlArea::DeleteGroup},
        };
        // Each handler keeps this and its own copy of the member pointer, so the area must live as
        // long as the server can call its routes.
        for (const auto& [path, member] : kRoutes)
            world.server.Route("POST", std::string("/control/") + path,
                               [this, member = member](const LoopbackRequest& request) {
                                   // With an error code passed in, malformed JSON is reported in
                                   // it instead of being thrown through the server.
                                   boost::system::error_code error;
                                   // An empty body stands for an empty object, so the endpoints
                                   // that need no arguments can be called without one.
                                   auto value = boost::json::parse(request.body.empty() ? "{}" : request.body, error);
                                   // Valid JSON of another kind, such as [1], is refused here too,
                                   // which is what lets as_object below succeed.
                                   if (error || !value.is_object())
                                       return LoopbackReply::Json(R"({"error":"a JSON object, please"})", 400);
                                   return (this->*member)(value.as_object());
                               });
    }

private:
    LoopbackReply SetFault(const boost::json::object& o) {
        auto path = TextOf(o, "path");
        if (!path) return LoopbackReply::Json(R"({"error":"path is missing"})", 400);
        RouteFault fault;
        // Without a status or resultCode in the body, the fault keeps the value RouteFault starts
        // with.
        if (auto v = IntOf(o, "status")) fault.status = static_cast<int>(*v);
        if (auto v = IntOf(o, "resultCode")) fault.resultCode = static_cast<int>(*v);
        fault.message = TextOf(o, "message").value_or("");
        fault.delay = std::chrono::milliseconds(IntOf(o, "delayMs").value_or(0));
        auto* drop = o.if_contains("drop");
        // Only a JSON true switches this on; 1 and "true" both leave it false.
        fault.drop = drop && drop->is_bool() && drop->as_bool();
        auto* lose = o.if_contains("loseReply");
        fault.loseReply = lose && lose->is_bool() && lose->as_bool();
        fault.times = static_cast<int>(IntOf(o, "times").value_or(-1));
        world.SetFault(*path, fault);
        return LoopbackReply::Json("{}");
    }

    LoopbackReply ClearFaults(const boost::json::object& o) {
        world.ClearFaults(TextOf(o, "path"));
        return LoopbackReply::Json("{}");
    }

    LoopbackReply SetClock(const boost::json::object& o) {
        auto text = TextOf(o, "time");
        // A missing time and text that cannot be parsed both end as nullopt and share the 400
        // below.
        auto time = text ? DateTime::ParseIso(*text) : std::nullopt;
        if (!time) return LoopbackReply::Json(R"({"error":"time must be an ISO date-time"})", 400);
        world.SetServerTime(*time);
        return LoopbackReply::Json("{}");
    }

    LoopbackReply DropHub(const boost::json::object& o) {
        const auto refused = static_cast<int>(IntOf(o, "refusedStarts").value_or(0));
        if (!world.DropHub(TextOf(o, "hub").value_or(""), refused))
            return LoopbackReply::Json(R"({"error":"no such hub or no client"})", 404);
        return LoopbackReply::Json("{}");
    }

    LoopbackReply WatchIntroVideos(const boost::json::object&) {
        // The reply reports only that the step was scheduled, not that it has run.
        std::lock_guard lock(world.mutex);  // the timeline is the world's, read by its own thread
        world.Schedule(std::chrono::milliseconds(0), [this](WorldCore::Clock::time_point, After&) {
            // Covers every pair of player and event: 3 players and 2 events leave 6 progress rows
            // looked at or made.
            for (const auto& player : world.state.players)
            for (const auto& e : world.tables.events) {
                const auto me = player.id;
                auto it = std::find_if(world.state.eventProgress.begin(), world.state.eventProgress.end(),
                                       [&](const auto& p) { return p.userId == me && p.eventId == e.id; });
                // The iterator is taken afresh from insert, since adding a row may move the
                // others.
                if (it == world.state.eventProgress.end())
                    it = world.state.eventProgress.insert(world.state.eventProgress.end(), EventProgress{me, e.id, {}, false, {}});
                // Replacing the whole list keeps a repeated call from adding a video twice. An
                // enrolment already made is left as it is.
                it->watchedVideos.clear();
                for (const auto& v : e.introVideos) it->watchedVideos.push_back(v.id);
            }
            return true;
        });
        return LoopbackReply::Json("{}");
    }

    LoopbackReply DeleteGroup(const boost::json::object& o) {
        const auto id = IntOf(o, "groupId");
        // The id is tested first, so DeleteGroup is never reached without one; a missing id and a
        // failed deletion get the same 404.
        if (!id || !world.DeleteGroup(*id, TextOf(o, "message").value_or("این گروه به دست پشتیبانی حذف شد")))
            return LoopbackReply::Json(R"({"error":"no such group"})", 404);
        return LoopbackReply::Json("{}");
    }

    // Sent as given to the hub's newest client.
    LoopbackReply Push(const boost::json::object& o) {
        auto* hub = world.HubNamed(TextOf(o, "hub").value_or(""));
        auto target = TextOf(o, "target");
        auto* arguments = o.if_contains("arguments");
        // An unknown hub or a missing target is a bad request, while a known hub with nobody to
        // hear the message gives 404 below.
        if (!hub || !target) return LoopbackReply::Json(R"({"error":"hub and target, please"})", 400);
        // Arguments that are absent or not an array become an empty list, so a target without
        // parameters needs only hub and target.
        boost::json::array list = arguments && arguments->is_array() ? arguments->as_array() : boost::json::array{};
        if (!hub->Push(*target, list)) return LoopbackReply::Json(R"({"error":"no client"})", 404);
        return LoopbackReply::Json("{}");
    }
};

}  // namespace

std::unique_ptr<WorldArea> MakeControlArea(WorldCore& world) { return std::make_unique<ControlArea>(world); }

}  // namespace Palquin::Testing::LocalServer
