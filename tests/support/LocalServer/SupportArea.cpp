// Support in the local world: each player's reports by type with the operators'
// replies (one replied report is seeded for the player; a report sent is answered a
// staff delay later, and the player's app hears "ReportReplied" with its type on the
// game hub), sending a report (at most one a minute on the server clock while it waits
// for its answer), deleting one, reports of questions, and
// the player's rating of the app (one to five stars with an optional text). Bodies
// and replies use the world's own wire structs.
#include "support/LocalServer/WorldArea.h"

#include <boost/describe.hpp>

#include <algorithm>

namespace Palquin::Testing::LocalServer {

namespace Wire {
namespace {  // this area's own shapes, internal to this file so no other area's can meet them

struct Report {
    DateTime createdDate{};
    std::string description;
    std::int64_t id = 0;
    std::optional<std::string> reply;
};
BOOST_DESCRIBE_STRUCT(Report, (), (createdDate, description, id, reply))

struct SendReport {
    std::string description;
    std::int32_t reportType = 0;
};
BOOST_DESCRIBE_STRUCT(SendReport, (), (description, reportType))

struct QuestionReport {
    std::int32_t id = 0;
    std::string description;
};
BOOST_DESCRIBE_STRUCT(QuestionReport, (), (id, description))

struct DeleteReport {
    std::int64_t reportId = 0;
};
BOOST_DESCRIBE_STRUCT(DeleteReport, (), (reportId))

struct Rating {
    std::optional<std::string> description;
    std::int32_t stars = 0;
};
BOOST_DESCRIBE_STRUCT(Rating, (), (description, stars))

}  // namespace
}  // namespace Wire

namespace {

struct StoredReport {
    std::int64_t userId = 0;
    std::int32_t type = 0;
    Wire::Report report;
};

class SupportArea final : public Area<SupportArea> {
public:
    explicit SupportArea(WorldCore& world) : Area(world) {
        static constexpr Route kRoutes[] = {
            {"GET", "Supports/GetReports", Access::SignedIn, &SupportArea::GetReports},
            {"POST", "Supports/SendReport", Access::SignedIn, &SupportArea::SendReport},
            {"POST", "Supports/DeleteReport", Access::SignedIn, &SupportArea::DeleteReport},
            {"POST", "Supports/ReportTriviaQuestion", Access::SignedIn, &SupportArea::ReportQuestion},
            {"POST", "Supports/Rate", Access::SignedIn, &SupportArea::Rate},
        };
        Serve(kRoutes);
    }

    void Seed(DateTime started) override {
        reports_.push_back({world.MainPlayerId(), 3,
                            {started, "بازی روی گوشی من کند است", nextId_++, "سلام، نسخه تازه را نصب کن و دوباره امتحان کن."}});
    }

private:
    // Kept in memory: support conversations do not outlive the world's run.
    std::vector<StoredReport> reports_;
    std::int64_t nextId_ = 1;
    std::vector<Wire::QuestionReport> questionReports_;

    LoopbackReply GetReports(Call& call) {
        const auto type = call.QueryInt("ReportType");
        std::vector<Wire::Report> out;
        for (const auto& r : reports_)
            if (r.userId == call.player->id && type && r.type == *type) out.push_back(r.report);
        return Ok(out);
    }

    LoopbackReply SendReport(Call& call) {
        auto body = call.Body<Wire::SendReport>();
        if (!body || body->description.empty() || body->reportType < 0 || body->reportType > 4)
            return BadRequest("گزارش نامعتبر");
        for (auto it = reports_.rbegin(); it != reports_.rend(); ++it)
            if (it->userId == call.player->id && !it->report.reply && world.Now() - it->report.createdDate < std::chrono::minutes(1))
                return Refused(ApiResultCode::GeneralError, "کمی صبر کن و دوباره بفرست");
        reports_.push_back({call.player->id, body->reportType, {world.Now(), body->description, nextId_++, std::nullopt}});
        const std::int64_t id = reports_.back().report.id;
        world.Schedule(world.options.staffDelay, [this, id](auto, After& after) { return Answer(id, after); });
        return Ok();
    }

    // The operator answers the report, unless the player deleted it meanwhile. Reports
    // live in memory only, so the state file has nothing new.
    bool Answer(std::int64_t id, After& after) {
        for (auto& r : reports_) {
            if (r.report.id != id || r.report.reply) continue;
            r.report.reply = "سلام، گزارشت رسید و بررسی‌اش می‌کنیم. ممنون که نوشتی.";
            world.Push(after, HubName::Game, "ReportReplied", {r.type}, Audience::Player(r.userId));
        }
        return false;
    }

    // A question a player found wrong; kept with the player's text.
    LoopbackReply ReportQuestion(Call& call) {
        auto body = call.Body<Wire::QuestionReport>();
        if (!body || body->description.empty()) return BadRequest("گزارش نامعتبر");
        questionReports_.push_back(*body);
        return Ok();
    }

    LoopbackReply DeleteReport(Call& call) {
        auto body = call.Body<Wire::DeleteReport>();
        if (!body) return BadRequest("بدنه نامعتبر");
        const auto before = reports_.size();
        std::erase_if(reports_, [&](const auto& r) { return r.userId == call.player->id && r.report.id == body->reportId; });
        if (reports_.size() == before) return Refused(ApiResultCode::NotFound, "گزارش پیدا نشد");
        return Ok();
    }

    // The world keeps only that a rating came (the request is on the server's log for tests to read).
    LoopbackReply Rate(Call& call) {
        auto body = call.Body<Wire::Rating>();
        if (!body || body->stars < 1 || body->stars > 5) return BadRequest("امتیاز نامعتبر");
        return Ok();
    }
};

}  // namespace

std::unique_ptr<WorldArea> MakeSupportArea(WorldCore& world) { return std::make_unique<SupportArea>(world); }

}  // namespace Palquin::Testing::LocalServer
