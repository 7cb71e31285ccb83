#include "support/LocalServer/WorldImpl.h"

// Control endpoints, all POST with a JSON body, on the same port as the Web API:
//   /control/faults        {"path":"Startup/GetGameData","status":503,"resultCode":24,"message":"..",
//                           "delayMs":0,"drop":false,"times":-1}
//   /control/faults/clear  {} for all, or {"path":".."}
//   /control/clock         {"time":"2026-03-01T12:00:00Z"}
//   /control/hubs/drop     {"hub":"game","refusedStarts":0}
//   /control/push          {"hub":"game","target":"GameUpdated","arguments":[501]}

namespace Palquin::Testing::LocalServer {

void LocalWorld::Impl::RegisterControl() {
    Control("faults", [this](const boost::json::object& o) {
        auto path = TextOf(o, "path");
        if (!path) return LoopbackReply::Json(R"({"error":"path is missing"})", 400);
        RouteFault fault;
        if (auto v = IntOf(o, "status")) fault.status = static_cast<int>(*v);
        if (auto v = IntOf(o, "resultCode")) fault.resultCode = static_cast<int>(*v);
        fault.message = TextOf(o, "message").value_or("");
        fault.delay = std::chrono::milliseconds(IntOf(o, "delayMs").value_or(0));
        auto* drop = o.if_contains("drop");
        fault.drop = drop && drop->is_bool() && drop->as_bool();
        fault.times = static_cast<int>(IntOf(o, "times").value_or(-1));
        SetFault(*path, fault);
        return LoopbackReply::Json("{}");
    });
    Control("faults/clear", [this](const boost::json::object& o) {
        ClearFaults(TextOf(o, "path"));
        return LoopbackReply::Json("{}");
    });
    Control("clock", [this](const boost::json::object& o) {
        auto text = TextOf(o, "time");
        auto time = text ? DateTime::ParseIso(*text) : std::nullopt;
        if (!time) return LoopbackReply::Json(R"({"error":"time must be an ISO date-time"})", 400);
        SetServerTime(*time);
        return LoopbackReply::Json("{}");
    });
    Control("hubs/drop", [this](const boost::json::object& o) {
        if (!DropHub(TextOf(o, "hub").value_or(""), static_cast<int>(IntOf(o, "refusedStarts").value_or(0))))
            return LoopbackReply::Json(R"({"error":"no such hub or no client"})", 404);
        return LoopbackReply::Json("{}");
    });
    Control("push", [this](const boost::json::object& o) {
        auto* hub = HubNamed(TextOf(o, "hub").value_or(""));
        auto target = TextOf(o, "target");
        auto* arguments = o.if_contains("arguments");
        if (!hub || !target) return LoopbackReply::Json(R"({"error":"hub and target, please"})", 400);
        boost::json::array list = arguments && arguments->is_array() ? arguments->as_array() : boost::json::array{};
        if (!hub->Push(*target, list)) return LoopbackReply::Json(R"({"error":"no client"})", 404);
        return LoopbackReply::Json("{}");
    });
}

// ---------------------------------------------------------------------------

LocalWorld::LocalWorld(WorldTables tables, LocalWorldOptions options)
    : impl_(std::make_unique<Impl>(std::move(tables), std::move(options))) {}

LocalWorld::~LocalWorld() { Stop(); }

std::string LocalWorld::BaseUrl() const { return impl_->server.BaseUrl(); }
const std::string& LocalWorld::apiVersion() const { return impl_->options.apiVersion; }
LoopbackServer& LocalWorld::server() { return impl_->server; }
LoopbackHub& LocalWorld::gameHub() { return impl_->game; }
LoopbackHub& LocalWorld::groupHub() { return impl_->group; }
LoopbackHub& LocalWorld::miniGameHub() { return impl_->miniGame; }

void LocalWorld::SetFault(std::string apiPath, RouteFault fault) { impl_->SetFault(std::move(apiPath), fault); }
void LocalWorld::ClearFault(const std::string& apiPath) { impl_->ClearFaults(apiPath); }
void LocalWorld::ClearFaults() { impl_->ClearFaults(std::nullopt); }
bool LocalWorld::DropHub(std::string_view hub, int refusedStarts) { return impl_->DropHub(hub, refusedStarts); }

DateTime LocalWorld::Now() const { return impl_->Now(); }
void LocalWorld::SetServerTime(DateTime time) { impl_->SetServerTime(time); }

std::optional<PlayerState> LocalWorld::Player(std::int64_t id) const {
    std::lock_guard lock(impl_->mutex);
    if (auto* p = impl_->FindPlayer(id)) return *p;
    return std::nullopt;
}

std::optional<Game> LocalWorld::Match(std::int64_t id) const {
    std::lock_guard lock(impl_->mutex);
    if (auto* m = impl_->FindMatch(id)) return m->game;
    return std::nullopt;
}

std::int64_t LocalWorld::mainPlayerId() const { return impl_->MainPlayerId(); }

void LocalWorld::Stop() { impl_->Stop(); }

}  // namespace Palquin::Testing::LocalServer
