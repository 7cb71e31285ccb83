// The small server areas over real HTTP: videos, the inbox, support reports
// with the rating state kept on the device, and player-made questions.

#include "Services/Account/AccountFixture.h"

#include "Domain/Reviews/ReviewStatus.h"
#include "Services/ContentService.h"
#include "Services/InboxService.h"
#include "Services/SupportService.h"
#include "Services/VideoService.h"
#include "WebApi/ContentApi.h"
#include "WebApi/InboxApi.h"
#include "WebApi/Models/Contents/ContentModels.h"
#include "WebApi/SupportApi.h"
#include "WebApi/VideoApi.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace Palquin;
using namespace Palquin::Services;
using namespace Palquin::Services::Infrastructure;
using Palquin::Domain::Enums::MultipleChoice;
using Palquin::Domain::Enums::ReportType;
using Palquin::Domain::Enums::VerificationStatus;
using Palquin::Domain::Reviews::ReviewStatus;
using Palquin::Platform::Engine::Application;
using Palquin::Platform::Engine::NetworkReachability;
using Palquin::Platform::Engine::Routine;
using Palquin::Testing::LoopbackReply;

namespace {

using Done = std::function<void(const ServiceResponse<>&)>;

// Drives the video, inbox, support and content services against the loopback server. The api
// objects and the two services that take no account are plain members, built once with the
// fixture. The inbox and support services are built on the account, so they follow MakeServices
// and DropServices instead.
class AreasTest : public Palquin::Testing::AccountFixture {
protected:
    // The apis are declared before the services because members are constructed in declaration
    // order, and `videos` and `content` are built from them.
    WebApi::VideoApi videoApi{apiBuilder, urls, responseHandler, json};
    WebApi::InboxApi inboxApi{apiBuilder, urls, responseHandler, slot};
    WebApi::SupportApi supportApi{apiBuilder, urls, json, responseHandler, slot};
    WebApi::ContentApi contentApi{apiBuilder, urls, json, responseHandler, slot};
    VideoService videos{videoApi, serviceResponses, reachability, startup};
    ContentService content{contentApi, serviceResponses, reachability};
    // Held by pointer because `*account` does not exist while the members are initialised. Both
    // are empty until MakeServices has run.
    std::unique_ptr<InboxService> inbox;
    std::unique_ptr<SupportService> support;

    // The base call comes first: it makes the account that both constructors dereference.
    void MakeServices() override {
        AccountFixture::MakeServices();
        inbox = std::make_unique<InboxService>(inboxApi, serviceResponses, *account, reachability);
        support =
            std::make_unique<SupportService>(supportApi, *account, serviceResponses, storage->repository, reachability);
    }
    // Tears down in the reverse order of MakeServices, so that neither service outlives the
    // account and storage it was built on.
    void DropServices() override {
        support.reset();
        inbox.reset();
        AccountFixture::DropServices();
    }
    // Starts the player with 4 unseen messages and a next video time of 10:00. The video test
    // reads that hour before it changes anything, so the 10 here and the 10 there must stay the
    // same.
    void SetUp() override {
        AccountFixture::SetUp();
        LoadGameData(R"("inboxUnseenMessageCount":4,"nextValidAdTime":"2026-04-02T10:00:00",)");
    }

    template <typename T>
    std::optional<T> Call(const std::function<Routine(Infrastructure::ServiceCallback<typename T::Output>)>& start) {
        return Run<T>(start);
    }
    // Reads the rows straight from the repository rather than through the service, which lets a
    // test tell what was written to the device from what the service holds in memory.
    std::vector<ReviewStatus> StoredReviews() { return *storage->repository.GetAll<ReviewStatus>(); }
};

}  // namespace

// Runs 13 operations through three replies each and then once without a network. Rating is left
// out of the table because it does not stop at the reachability check; it has its own test below.
TEST_F(AreasTest, EveryOperationAnswersItsSuccessFailureAndUnreachableCases) {
    struct Case {
        const char* name;
        const char* method;
        const char* path;
        // The operations answer with different payload types. Taking a plain `Done` here erases
        // the payload type, so one table and one loop can serve them all.
        std::function<Routine(Done)> start;
        const char* model;  // the payload of a success
    };
    // Turns a plain `Done` into a callback for whichever response type an operation uses. The
    // inner lambda is generic and hands the response on as a `ServiceResponse<>`, so only the
    // status flags get through and the payload is dropped. `done` is captured by copy because the
    // answer comes after `forward` has returned.
    auto forward = [](Done done) { return [done](const auto& r) { done(r); }; };
    const Case cases[] = {
        {"videos", "GET", "Ads/GetVideos", [&](Done d) { return videos.GetVideos(3, forward(d)); }, "[]"},
        {"task videos", "GET", "Ads/GetEventTaskVideos",
         [&](Done d) { return videos.GetEventTaskVideos(9, forward(d)); }, "[]"},
        {"categories", "GET", "Ads/GetVideoAdCategories",
         [&](Done d) { return videos.GetVideoAdCategories(forward(d)); }, "[]"},
        {"sub-categories", "GET", "Ads/GetVideoAdCategories",
         [&](Done d) { return videos.GetVideoAdCategories(2, forward(d)); }, "[]"},
        {"video seen", "POST", "Ads/RewardedVideoWereSeen",
         [&](Done d) { return videos.RewardedVideoWereSeen(5, forward(d)); }, R"({"nextValidTime":"2026-04-03"})"},
        {"inbox", "GET", "Inboxes/GetMessages", [&](Done d) { return inbox->GetAll(forward(d)); }, "[]"},
        {"news", "GET", "Inboxes/GetMessages", [&](Done d) { return inbox->GetNews(forward(d)); }, "[]"},
        {"delete report", "POST", "Supports/DeleteReport",
         [&](Done d) { return support->DeleteReport(12, forward(d)); }, "null"},
        {"reports", "GET", "Supports/GetReports",
         [&](Done d) { return support->GetReports(ReportType::Bug, forward(d)); }, "[]"},
        {"send report", "POST", "Supports/SendReport",
         [&](Done d) { return support->SendReport("broken", ReportType::Bug, forward(d)); }, "null"},
        {"add question", "POST", "Contents/AddTriviaQuestion",
         [&](Done d) { return content.AddInformativeGame({}, forward(d)); }, "null"},
        {"my questions", "GET", "Contents/GetTriviaQuestions",
         [&](Done d) { return content.GetInformativeGames(forward(d)); }, "[]"},
        {"report question", "POST", "Supports/ReportTriviaQuestion",
         [&](Done d) { return content.ReportTriviaQuestion(7, "wrong", forward(d)); }, "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Outcome {
            const char* name;
            LoopbackReply reply;
            bool succeeded;
        };
        // A refusal is a well-formed envelope with a code other than 0, while the server error is
        // a bare HTTP status. Both must end as not succeeded, and both must still reach the
        // callback.
        for (const Outcome& o : {Outcome{"success", LoopbackReply::Envelope(0, "", c.model), true},
                                 Outcome{"refused", LoopbackReply::Envelope(14, "full"), false},
                                 Outcome{"server error", LoopbackReply::Status(500), false}}) {
            SCOPED_TRACE(o.name);
            // The route is set anew for each outcome because some rows share a path, and the
            // previous row left its own last reply there.
            server.Route(c.method, ApiPath(c.path), o.reply);
            // Compared as a difference, since the server keeps counting over the whole test. The
            // "categories" row sends three requests, so "sub-categories" on the same path starts
            // at 3 and expects 4 after its first run.
            const std::size_t before = server.RequestsTo(ApiPath(c.path)).size();
            auto r = Run<ServiceResponse<>>(c.start);
            ASSERT_TRUE(r.has_value());
            EXPECT_EQ(r->isSucceeded, o.succeeded);
            EXPECT_EQ(server.RequestsTo(ApiPath(c.path)).size(), before + 1);
        }
        Application::SetInternetReachability(NetworkReachability::NotReachable);
        // Counts requests to all paths this time, so a call sent to some other address would be
        // noticed too.
        const std::size_t before = server.RequestCount();
        auto r = Run<ServiceResponse<>>(c.start);
        // Put back before the assertions: a failing ASSERT_TRUE leaves the test at once and would
        // skip a later reset.
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        ASSERT_TRUE(r.has_value());
        // An unreachable network sets both flags. The second alone means that a request was tried
        // and got lost, as the rating test shows.
        EXPECT_TRUE(r->isInternetNotReachable);
        EXPECT_TRUE(r->isNetworkError);
        EXPECT_EQ(server.RequestCount(), before);
    }
}

TEST_F(AreasTest, VideosAndCategoriesAreMappedInTheServerOrder) {
    // The ids come as 4, then 3, so sorting by id would be caught. The second entry has only an id
    // and a title, which checks that an incomplete video is still mapped instead of being dropped.
    server.Route(
        "GET", ApiPath("Ads/GetVideos"),
        LoopbackReply::Envelope(0, "",
                                R"([{"id":4,"title":"B","imageUrl":"i","videoUrl":"v","coinReward":20,)"
                                R"("claimed":true,"createdDate":"2026-03-01T08:00:00"},{"id":3,"title":"A"}])"));
    auto list = Run<ServiceResponse<IVideoService::Videos>>([&](auto cb) { return videos.GetVideos(3, cb); });
    ASSERT_TRUE(list && list->output.size() == 2u);
    EXPECT_EQ(list->output[0].id, 4);
    EXPECT_TRUE(list->output[0].claimed);
    EXPECT_EQ(list->output[0].coinReward, 20);
    EXPECT_EQ(list->output[0].videoUrl, std::optional<std::string>("v"));
    EXPECT_EQ(list->output[0].createdDate.month(), 3);
    EXPECT_EQ(list->output[1].title, std::optional<std::string>("A"));
    // The argument 3 must arrive as the category filter in the query. The served list is the same
    // whatever was asked, so only the recorded request can prove this.
    EXPECT_EQ(server.LastRequest()->query, "CategoryId=3");

    // Uses 91 for the task and 8 for the returned video, so that the two ids cannot be mistaken
    // for each other in the query check.
    server.Route("GET", ApiPath("Ads/GetEventTaskVideos"), LoopbackReply::Envelope(0, "", R"([{"id":8}])"));
    auto task = Run<ServiceResponse<IVideoService::Videos>>([&](auto cb) { return videos.GetEventTaskVideos(91, cb); });
    ASSERT_TRUE(task && task->output.size() == 1u);
    EXPECT_EQ(server.LastRequest()->query, "MissionTaskId=91");

    const std::string categories = R"([{"id":1,"title":"Science","imageUrl":"s"},{"id":2,"title":"Art"}])";
    // One reply serves both overloads. Their outputs must therefore be equal, and the query is the
    // only thing that tells the calls apart: empty for the top level, `ParentId=1` for the
    // children of category 1.
    server.Route("GET", ApiPath("Ads/GetVideoAdCategories"), LoopbackReply::Envelope(0, "", categories));
    auto top =
        Run<ServiceResponse<IVideoService::Categories>>([&](auto cb) { return videos.GetVideoAdCategories(cb); });
    EXPECT_EQ(server.LastRequest()->query, "");
    auto sub =
        Run<ServiceResponse<IVideoService::Categories>>([&](auto cb) { return videos.GetVideoAdCategories(1, cb); });
    EXPECT_EQ(server.LastRequest()->query, "ParentId=1");
    ASSERT_TRUE(top && sub);
    EXPECT_EQ(top->output, sub->output);
    // The model's fields run id, image, title, unlike the JSON above. "s" is the image and
    // "Science" the title.
    EXPECT_EQ(top->output[0], (Models::Video::GetVideoAdCategoriesServiceOutput{1, "s", "Science"}));

    // An empty list is a valid answer: the call succeeds with nothing in it and is not treated as
    // a missing payload.
    server.Route("GET", ApiPath("Ads/GetVideoAdCategories"), LoopbackReply::Envelope(0, "", "[]"));
    auto empty =
        Run<ServiceResponse<IVideoService::Categories>>([&](auto cb) { return videos.GetVideoAdCategories(cb); });
    ASSERT_TRUE(empty && empty->isSucceeded);
    EXPECT_TRUE(empty->output.empty());
}

// The time held by the service follows the payload and not the result code: a refusal that carries
// a time still updates it, and a success without one does not.
TEST_F(AreasTest, AReportedVideoWritesTheNextAllowedTimeOfAnyReplyThatCarriesIt) {
    using Seen = ServiceResponse<IVideoService::Seen>;
    // The hour from SetUp. The cases below then move it to 11 and to 12, and the last two must
    // leave it at 12.
    EXPECT_EQ(videos.nextVideoAdValidTime()->hour(), 10);
    struct Case {
        const char* name;
        LoopbackReply reply;
        std::optional<int> hour;  // of the time held afterwards; none: unchanged
        // Chooses the overload that also sends a task id, here 77.
        bool task;
    };
    const Case cases[] = {
        {"success", LoopbackReply::Envelope(0, "", R"({"nextValidTime":"2026-04-02T11:00:00"})"), 11, false},
        {"refused with a time", LoopbackReply::Envelope(14, "wait", R"({"nextValidTime":"2026-04-02T12:00:00"})"), 12,
         true},
        {"success without payload", LoopbackReply::Envelope(0, ""), std::nullopt, false},
        {"server error", LoopbackReply::Status(500), std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken inside the loop because all cases run on one service, and each starts from the
        // time that the previous one left.
        const auto before = videos.nextVideoAdValidTime();
        server.Route("POST", ApiPath("Ads/RewardedVideoWereSeen"), c.reply);
        auto r = Run<Seen>([&](auto cb) {
            return c.task ? videos.RewardedVideoWereSeen(5, std::optional<std::int64_t>(77), cb)
                          : videos.RewardedVideoWereSeen(5, cb);
        });
        ASSERT_TRUE(r.has_value());
        // The output is filled whenever the reply had a payload, so it is present for the refusal
        // with code 14 as well.
        EXPECT_EQ(r->output.has_value(), c.hour.has_value());
        if (c.hour)
            EXPECT_EQ(videos.nextVideoAdValidTime()->hour(), *c.hour);
        else
            EXPECT_EQ(videos.nextVideoAdValidTime(), before);
        const std::string body = server.LastRequest()->body;
        // Searches for the task id instead of comparing the whole body. The video id is 5, so "77"
        // can only come from the task, and it must be absent when the other overload was used.
        EXPECT_EQ(body.find("77") != std::string::npos, c.task) << body;
    }
}

// What clears the counter is a list in the reply. An empty list is enough, and so is one inside a
// refusal; a reply without a list leaves the 4 in place.
TEST_F(AreasTest, TheInboxCountIsZeroedByAnyReplyThatCarriesTheList) {
    int changes = 0;
    auto sub = Account()->newInboxMessageCountChanged.Subscribe([&](std::int32_t, std::int32_t) { ++changes; });
    using Inbox = ServiceResponse<std::vector<Models::Inbox::InboxServiceOutput>>;
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool zeroed;
    };
    const Case cases[] = {
        {"refused without list", LoopbackReply::Envelope(14, "no"), false},
        {"server error", LoopbackReply::Status(500), false},
        {"refused with a list", LoopbackReply::Envelope(14, "no", "[]"), true},
        {"an empty list", LoopbackReply::Envelope(0, "", "[]"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the counter back to 4, since an earlier case may have zeroed it. That write can
        // itself announce a change, which is why `changes` is reset after it and not before.
        Account()->newInboxMessageCount(4);
        changes = 0;
        server.Route("GET", ApiPath("Inboxes/GetMessages"), c.reply);
        auto r = Run<Inbox>([&](auto cb) { return inbox->GetAll(cb); });
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(Account()->newInboxMessageCount(), c.zeroed ? 0 : 4);
        // Exactly one announcement for the step from 4 to 0, and none when the count stayed.
        EXPECT_EQ(changes, c.zeroed ? 1 : 0);
    }
    // Already 0: no change to announce.
    changes = 0;
    // The route of the last case still stands, so this fetch receives an empty list again.
    Run<Inbox>([&](auto cb) { return inbox->GetAll(cb); });
    EXPECT_EQ(changes, 0);

    const std::string messages =
        R"([{"title":"T1","description":"D1","createdDate":"2026-03-01T08:00:00","isPublic":true,"pageUrl":"p"},)"
        R"({"title":"T2","description":"D2"}])";
    // The second message has no date, page or public flag, so the mapping has to cope with a
    // message of two texts alone.
    server.Route("GET", ApiPath("Inboxes/GetMessages"), LoopbackReply::Envelope(0, "", messages));
    auto all = Run<Inbox>([&](auto cb) { return inbox->GetAll(cb); });
    ASSERT_TRUE(all && all->output.size() == 2u);
    EXPECT_EQ(all->output[0].title, std::optional<std::string>("T1"));
    EXPECT_TRUE(all->output[0].isPublic);
    EXPECT_EQ(all->output[0].pageUrl, std::optional<std::string>("p"));
    EXPECT_EQ(all->output[1].description, std::optional<std::string>("D2"));

    // The news reads the same list, takes only the texts and leaves the counter alone.
    Account()->newInboxMessageCount(3);
    // GetNews reads the route set above for GetAll. The reply carries a list, which would zero the
    // counter in GetAll; the 3 set just before must survive here.
    auto news = Run<ServiceResponse<std::vector<Models::Inbox::NewsServiceOutput>>>(
        [&](auto cb) { return inbox->GetNews(cb); });
    ASSERT_TRUE(news && news->output.size() == 2u);
    Models::Inbox::NewsServiceOutput first;
    first.description = "D1";
    // Compared with a model that has only its description set. Every other field of the news entry
    // must keep its default, although the message also had a title, a date and a page.
    EXPECT_EQ(news->output[0], first);
    EXPECT_EQ(Account()->newInboxMessageCount(), 3);
}

// Follows one row through its life: a cancel creates it, a successful rating updates it, a restart
// reads it back, and ClearCache removes it.
TEST_F(AreasTest, TheRatingStateIsOneStoredRowThatSurvivesARestart) {
    // Asking for the status before anything happened gives the default and must not create a row
    // as a side effect.
    EXPECT_EQ(support->reviewStatus(), ReviewStatus{});
    EXPECT_TRUE(StoredReviews().empty());

    // The level is set first because CancelReview records the player's level at that moment, here
    // 7.
    Account()->level(7);
    support->CancelReview();
    ASSERT_EQ(StoredReviews().size(), 1u);
    EXPECT_EQ(StoredReviews()[0].reviewCanceledAtLevel, 7);
    EXPECT_FALSE(StoredReviews()[0].reviewed);
    // Kept to prove that later writes change this row in place and do not replace it with a new
    // one.
    const auto id = StoredReviews()[0].entityId;

    server.Route("POST", ApiPath("Supports/Rate"), LoopbackReply::Envelope(14, "no"));
    Run<ServiceResponse<>>([&](auto cb) { return support->Rate("ok", 3, cb); });
    // A refused rating does not count as reviewed, so the flag turns only with the accepted one
    // below.
    EXPECT_FALSE(support->reviewStatus().reviewed);

    server.Route("POST", ApiPath("Supports/Rate"), LoopbackReply::Envelope(0, ""));
    auto rated = Run<ServiceResponse<>>([&](auto cb) { return support->Rate("great", 5, cb); });
    ASSERT_TRUE(rated && rated->isSucceeded);
    EXPECT_EQ(server.LastRequest()->body, R"({"description":"great","stars":5})");
    ASSERT_EQ(StoredReviews().size(), 1u);
    // Same id and still level 7: rating changes the reviewed flag and leaves the earlier cancel in
    // the row.
    EXPECT_EQ(StoredReviews()[0].entityId, id);
    EXPECT_TRUE(StoredReviews()[0].reviewed);
    EXPECT_EQ(StoredReviews()[0].reviewCanceledAtLevel, 7);

    Restart();
    // Both values outlive the restart, so they come back from the stored row.
    EXPECT_TRUE(support->reviewStatus().reviewed);
    EXPECT_EQ(support->reviewStatus().reviewCanceledAtLevel, 7);

    support->ClearCache();
    EXPECT_TRUE(StoredReviews().empty());
    // ClearCache resets the status in memory along with the row. The shop's ClearCache differs: it
    // keeps its catalogue in memory.
    EXPECT_EQ(support->reviewStatus(), ReviewStatus{});
    support->CancelReview();
    ASSERT_EQ(StoredReviews().size(), 1u);
    // A cancel after clearing must insert a fresh row. Still holding the old entity would show up
    // here as the old id.
    EXPECT_NE(StoredReviews()[0].entityId, id);
}

// Rate skips the reachability check that the other operations make. The network stays marked as
// unreachable for both calls, and only the server's behaviour decides between them.
TEST_F(AreasTest, ARatingIsSentEvenWithoutANetwork) {
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    // A request that finds no server fails as a request and changes nothing.
    server.Route("POST", ApiPath("Supports/Rate"), LoopbackReply::Close());
    auto lost = Run<ServiceResponse<>>([&](auto cb) { return support->Rate("x", 4, cb); });
    ASSERT_TRUE(lost.has_value());
    EXPECT_TRUE(lost->isNetworkError);
    // This flag would mean that the call was turned away before sending. Here the request went out
    // and was dropped, so only isNetworkError is set.
    EXPECT_FALSE(lost->isInternetNotReachable);
    EXPECT_FALSE(support->reviewStatus().reviewed);
    EXPECT_FALSE(server.RequestsTo(ApiPath("Supports/Rate")).empty());
    FreeSlot();

    server.Route("POST", ApiPath("Supports/Rate"), LoopbackReply::Envelope(0, ""));
    // Still marked as unreachable, yet the server answers, so the rating succeeds and is
    // remembered.
    auto r = Run<ServiceResponse<>>([&](auto cb) { return support->Rate("x", 4, cb); });
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->isSucceeded);
    EXPECT_TRUE(support->reviewStatus().reviewed);
}

TEST_F(AreasTest, ReportsAreSentAndListedPerCategory) {
    server.Route("POST", ApiPath("Supports/SendReport"), LoopbackReply::Envelope(0, ""));
    Run<ServiceResponse<>>([&](auto cb) { return support->SendReport("crash", ReportType::Payment, cb); });
    // The report type travels as its number: Payment is 4 here, and SuggestionCriticism is 2 in
    // the query below.
    EXPECT_EQ(server.LastRequest()->body, R"({"description":"crash","reportType":4})");

    // The id 9000000000 does not fit into 32 bits. It has to come through the mapping unchanged
    // here and go back out whole in the delete request at the end.
    server.Route("GET", ApiPath("Supports/GetReports"),
                 LoopbackReply::Envelope(0, "",
                                         R"([{"id":9000000000,"description":"a","reply":"fixed",)"
                                         R"("createdDate":"2026-03-01T08:00:00"},{"id":2,"description":"b"}])"));
    auto r = Run<ServiceResponse<std::vector<Models::Support::ReportServiceOutput>>>(
        [&](auto cb) { return support->GetReports(ReportType::SuggestionCriticism, cb); });
    ASSERT_TRUE(r && r->output.size() == 2u);
    EXPECT_EQ(server.LastRequest()->query, "ReportType=2");
    EXPECT_EQ(r->output[0].id, 9000000000);
    EXPECT_EQ(r->output[0].reply, std::optional<std::string>("fixed"));
    // A report without a reply keeps an empty optional, which differs from an empty text.
    EXPECT_FALSE(r->output[1].reply);

    server.Route("POST", ApiPath("Supports/DeleteReport"), LoopbackReply::Envelope(0, ""));
    Run<ServiceResponse<>>([&](auto cb) { return support->DeleteReport(9000000000, cb); });
    EXPECT_EQ(server.LastRequest()->body, R"({"reportId":9000000000})");
}

// Sets all eleven fields of the input and expects ten in the request: the insert date is the one
// that is not sent.
TEST_F(AreasTest, SubmittedQuestionsKeepTheirInsertDateOnTheDevice) {
    Models::Contents::AddInformativeGameServiceInput input;
    input.answerKey = MultipleChoice::C;
    input.categoryId = 12;
    input.choiceA = "a";
    input.choiceB = "b";
    input.choiceC = "c";
    input.choiceD = "d";
    input.insertDate = DateTime::FromParts(2026, 4, 1, 9, 30, 0);
    input.question = "q?";
    input.descriptiveAnswer = "because";
    input.source = "book";
    input.time = 20;
    server.Route("POST", ApiPath("Contents/AddTriviaQuestion"), LoopbackReply::Envelope(0, ""));
    auto r = Run<ServiceResponse<>>([&](auto cb) { return content.AddInformativeGame(input, cb); });
    ASSERT_TRUE(r && r->isSucceeded);
    // Compares the whole body, so an added `insertDate` would fail the test, and so would a
    // changed key order. The answer key counts from 0, which makes C a 2.
    EXPECT_EQ(server.LastRequest()->body,
              R"({"answerKey":2,"categoryId":12,"choiceA":"a","choiceB":"b","choiceC":"c","choiceD":"d",)"
              R"("question":"q?","descriptiveAnswer":"because","source":"book","time":20})");

    // Reporting a question belongs to the content service but is posted under Supports, unlike its
    // other two operations.
    server.Route("POST", ApiPath("Supports/ReportTriviaQuestion"), LoopbackReply::Envelope(0, ""));
    Run<ServiceResponse<>>([&](auto cb) { return content.ReportTriviaQuestion(31, "typo", cb); });
    EXPECT_EQ(server.LastRequest()->body, R"({"id":31,"description":"typo"})");
}

TEST_F(AreasTest, ThePlayersQuestionsComeWithTheirReviewOutcome) {
    // Three questions with less and less detail: a rejected one with a reason and a full category,
    // a pending one whose category lacks its unique name, and one without a category.
    server.Route("GET", ApiPath("Contents/GetTriviaQuestions"),
                 LoopbackReply::Envelope(
                     0, "",
                     R"([{"id":5,"question":"q1","choiceA":"a","answerKey":1,"state":2,"rejectReason":"duplicate",)"
                     R"("category":{"id":3,"title":"History","uniqueName":"history"}},)"
                     R"({"id":6,"question":"q2","state":0,"category":{"id":4,"title":"Art"}},)"
                     R"({"id":7,"question":"q3","state":1}])"));
    auto r = Run<ServiceResponse<std::vector<Models::Contents::InformativeGameServiceOutput>>>(
        [&](auto cb) { return content.GetInformativeGames(cb); });
    ASSERT_TRUE(r && r->output.size() == 3u);
    const auto& rejected = r->output[0];
    EXPECT_EQ(rejected.state, VerificationStatus::Rejected);
    EXPECT_EQ(rejected.rejectReason, std::optional<std::string>("duplicate"));
    // The key 1 in the JSON is B, by the same count from 0 that sends C as 2.
    EXPECT_EQ(rejected.answerKey, MultipleChoice::B);
    EXPECT_EQ(rejected.category, (Models::GroupGames::CategoryModel{3, "History", "history"}));
    const auto& pending = r->output[1];
    EXPECT_EQ(pending.state, VerificationStatus::Pending);
    EXPECT_FALSE(pending.rejectReason);
    EXPECT_EQ(pending.category->title, std::optional<std::string>("Art"));
    // A category missing from the reply stays empty and is not filled with a default one.
    EXPECT_FALSE(r->output[2].category);
}
