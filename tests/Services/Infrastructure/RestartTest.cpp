// The app's state that must survive a restart, kept on real device storage (the
// preference file and the data folder), with the requests on real HTTP.

#include "Core/Json/JsonService.h"
#include "Core/Persistent/StoreData/FileStoreDataService.h"
#include "Core/Persistent/StoreData/PreferenceStoreDataService.h"
#include "DataAccess/Repository.h"
#include "Services/Infrastructure/RepositoryTokenRecordStore.h"
#include "Services/Infrastructure/RequestPreprocessorService.h"
#include "Services/Infrastructure/ServerTime.h"
#include "WebApi/ApiClient.h"
#include "WebApi/Infrastructure/HttpRequest.h"
#include "WebApi/Infrastructure/RepositoryPendingRequestStore.h"

#include "WebApi/Infrastructure/WireFixture.h"

#include "support/ScratchFolder.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

using namespace Palquin;
using namespace Palquin::Services::Infrastructure;
using namespace Palquin::WebApi;
using namespace Palquin::WebApi::Infrastructure;
using Palquin::Testing::LoopbackReply;
namespace fs = std::filesystem;

namespace RestartModels {
struct BuyApiInput {
    std::int32_t shopItemId = 0;
};
BOOST_DESCRIBE_STRUCT(BuyApiInput, (), (shopItemId))
}  // namespace RestartModels

namespace {

class ShopApi : private ApiClient {
public:
    ShopApi(IHttpRequest& r, IUrlService& u, const Core::Json::IJsonService& j, IHttpResponseHandler& h,
            IPendingRequestService& p)
        : ApiClient(r, u, h, &j, &p) {}
    Routine BuyAvatar(std::int32_t shopItemId, ApiCallback<> callback) {
        return Post("Shops/BuyAvatar", RestartModels::BuyApiInput{shopItemId}, Replayed::Yes, std::move(callback));
    }
};

// One run of the app: storage opened from the folder, then every object built on it.
struct AppRun {
    Core::Json::JsonService json;
    Platform::Storage::PreferenceStore prefs;
    Platform::Storage::DataFolder data;
    Core::Persistent::StoreData::PreferenceStoreDataService preference{json, prefs};
    Core::Persistent::StoreData::FileStoreDataService file{json, data};
    DataAccess::DataAccessConfiguration config{{&preference, &file}};
    DataAccess::Repository repository{config};
    RepositoryTokenRecordStore tokenRows{repository};
    UserTokenService tokens{tokenRows, prefs};
    RequestPreprocessorService hook;
    HttpRequest apiBuilder, slotBuilder;
    HttpResponseHandler responseHandler;
    RepositoryPendingRequestStore pendingRows{repository};
    PendingRequestService slot{slotBuilder, pendingRows, responseHandler};
    UrlService urls;
    ShopApi shop{apiBuilder, urls, json, responseHandler, slot};

    AppRun(const fs::path& root, ServerSettings& settings, IHttpTransport& transport)
        : prefs(root / "prefs.db"),
          data(root / "data"),
          hook(RequestPreprocessorService::WithDevice(tokens, settings, {false, "Pixel 7", "Android 14"})),
          apiBuilder(&hook, transport),
          slotBuilder(&hook, transport),
          urls(settings) {}
};

class Restart : public Palquin::Testing::WireFixture {
protected:
    Palquin::Testing::ScratchFolder scratch{"palquin-restart"};
    fs::path root = scratch.path;
    std::unique_ptr<AppRun> app;

    Restart() {
        Start();
    }
    ~Restart() override {
        app.reset();
    }
    void Start() {
        app.reset();
        app = std::make_unique<AppRun>(root, settings, transport);
    }
    bool Send(const RequestPtr& request) {
        bool done = false;
        runner.Start([](RequestPtr r, bool& flag) -> Routine {
            co_await r->Send();
            flag = true;
        }(request, done));
        return Await([&] { return done; });
    }
};

}  // namespace

TEST_F(Restart, TokensAndAnUnansweredPurchaseSurviveARestartAndTheReplayCarriesTheNewToken) {
    app->tokens.Set("first-token", "refresh", ServerTime::now(), 3600);
    server.RouteSequence("POST", ApiPath("Shops/BuyAvatar"),
                         {LoopbackReply::Status(503), LoopbackReply::Envelope(0, "")});
    std::optional<HttpResponse<>> reply;
    runner.Start(app->shop.BuyAvatar(31, [&](HttpResponse<> r) { reply = std::move(r); }));
    ASSERT_TRUE(Await([&] { return reply.has_value(); }));
    EXPECT_TRUE(reply->isHttpError);
    const auto first = *server.LastRequest();
    const std::string id = *app->slot.pendingRequest()->id;
    EXPECT_EQ(first.Header("RequestId"), id);
    EXPECT_EQ(first.Header("IsRetry"), std::string("false"));
    EXPECT_EQ(first.body, R"({"shopItemId":31})");

    Start();  // the app is closed and started again
    EXPECT_EQ(app->tokens.accessToken(), std::string("first-token"));
    ASSERT_NE(app->slot.pendingRequest(), nullptr);
    EXPECT_EQ(app->slot.pendingRequest()->id, id);
    app->tokens.Set("second-token", "refresh", ServerTime::now(), 3600);

    RequestPtr replay = app->slot.Restore();
    ASSERT_TRUE(Send(replay));
    const auto again = *server.LastRequest();
    EXPECT_EQ(again.target, first.target);
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(again.Header("RequestId"), id);
    EXPECT_EQ(again.Header("IsRetry"), std::string("true"));
    EXPECT_EQ(again.Header("Authorization"), std::string("Bearer second-token"));
    EXPECT_TRUE(app->slot.DeleteIfRequestSucceeded(*replay));

    Start();
    EXPECT_EQ(app->slot.pendingRequest(), nullptr);
    EXPECT_EQ(app->tokens.accessToken(), std::string("second-token"));
}

TEST_F(Restart, ARequestAnsweredWithAnyOtherReplyIsGoneAfterARestart) {
    server.Route("POST", ApiPath("Shops/BuyAvatar"), LoopbackReply::Envelope(13, "not allowed", "null", 400));
    std::optional<HttpResponse<>> reply;
    runner.Start(app->shop.BuyAvatar(1, [&](HttpResponse<> r) { reply = std::move(r); }));
    ASSERT_TRUE(Await([&] { return reply.has_value(); }));
    Start();
    EXPECT_EQ(app->slot.pendingRequest(), nullptr);
    EXPECT_EQ(app->slot.Restore(), nullptr);
}

TEST_F(Restart, ANetworkFailureKeepsTheRequestStoredOnDisk) {
    server.Route("POST", ApiPath("Shops/BuyAvatar"), LoopbackReply::Close());
    std::optional<HttpResponse<>> reply;
    runner.Start(app->shop.BuyAvatar(2, [&](HttpResponse<> r) { reply = std::move(r); }));
    ASSERT_TRUE(Await([&] { return reply.has_value(); }));
    EXPECT_TRUE(reply->isNetworkError);
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(root / "data" / "Entities"))
        files += e.path().filename().string().rfind("PendingRequest-", 0) == 0;
    EXPECT_EQ(files, 1u);
    Start();
    ASSERT_NE(app->slot.pendingRequest(), nullptr);
    EXPECT_EQ(app->slot.pendingRequest()->postData, std::string(R"({"shopItemId":2})"));
}
