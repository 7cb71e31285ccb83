// Start-ups that find a request held in the pending slot, end to end against the
// local world: a held request whose path keeps failing never keeps the player
// from the home screen and is settled by a later start; a token refresh killed at
// any point of its way never loses the account, although the world's refresh
// tokens are good for one use.

#include "StartupWorld.h"

#include "Platform/Render/DesktopWindow.h"
#include "support/OffscreenShot.h"

#include "Core/Json/JsonCodec.h"
#include "Domain/PendingRequests/PendingRequest.h"
#include "Services/IAccountService.h"
#include "Services/Infrastructure/AppSettings.h"
#include "Services/Infrastructure/IUserTokenService.h"
#include "Services/Infrastructure/RefreshedTokens.h"
#include "WebApi/Infrastructure/HttpResponseHandler.h"
#include "WebApi/Infrastructure/IHttpRequest.h"
#include "WebApi/Infrastructure/IPendingRequestService.h"

using namespace Palquin;
using Testing::LocalServer::DefaultTables;
using Testing::LocalServer::RouteFault;
namespace Scenes = Presentation::Scenes;
using WebApi::Infrastructure::IPendingRequestService;

namespace {

class HeldRequestStartTest : public Testing::StartupWorld {
protected:
    IPendingRequestService& Slot() { return Resolve<IPendingRequestService>(); }
    std::string StoredRefreshToken() {
        auto tokens = Resolve<Services::Infrastructure::IUserTokenService>().tokens();
        return tokens ? tokens->refreshToken.value_or("") : "";
    }
    std::int64_t Me() { return Resolve<Services::IAccountService>().userId(); }
    std::size_t Retries(const std::string& apiPath) {
        std::size_t n = 0;
        for (const auto& r : world->server().RequestsTo("/api/v2/" + apiPath))
            if (r.Header("IsRetry").value_or("") == "true") ++n;
        return n;
    }

    // The app's own refresh request, taken into the slot as the refresh operation
    // does just before it sends.
    WebApi::Infrastructure::RequestPtr HoldRefresh() {
        WebApi::Models::Client::RefreshTokensApiInput input;
        input.platform = Resolve<Services::Infrastructure::AppSettings>().marketModule.GetId();
        input.platformVersion = Services::Infrastructure::AppSettings::version();
        input.refreshToken = StoredRefreshToken();
        auto request = Resolve<WebApi::Infrastructure::IHttpRequest>().Post(
            world->BaseUrl() + "/api/v2/Auth/RefreshTokens", Core::Json::Write(input));
        Slot().Store(*request);
        return request;
    }
};

}  // namespace

// The held request's path answers 503 at every try: the start still reaches home
// (its refresh waits for a later start, the tokens still being good), the held
// request stays held, and the start after the path mends settles it.
TEST_F(HeldRequestStartTest, AHeldRequestWhosePathFailsNeverKeepsThePlayerOutAndALaterStartSettlesIt) {
    StartWorld();
    ASSERT_TRUE(SignInToHome());
    const std::int64_t me = Me();
    auto request = Resolve<WebApi::Infrastructure::IHttpRequest>().Post(
        world->BaseUrl() + "/api/v2/Accounts/CompleteTutorial", std::string_view(" "));
    Slot().Store(*request);
    const std::string held = *Slot().pendingRequest()->id;
    world->SetFault("Accounts/CompleteTutorial", {.status = 503});
    const auto refreshes = Calls("Auth/RefreshTokens");

    Kill();
    StartApp();
    ASSERT_TRUE(RunToScene(Scenes::home));
    EXPECT_EQ(Prompt(), nullptr) << PromptText();
    ASSERT_NE(Slot().pendingRequest(), nullptr);
    EXPECT_EQ(*Slot().pendingRequest()->id, held) << "the same request, never a second one";
    // Replayed by the start and once more by the refresh, which then waited.
    EXPECT_EQ(Retries("Accounts/CompleteTutorial"), 2u);
    EXPECT_EQ(Calls("Auth/RefreshTokens"), refreshes);
    EXPECT_EQ(Count("Token refresh postponed: a held request could not be settled"), 1);
    EXPECT_EQ(Me(), me);

    world->ClearFaults();
    Restart();
    ASSERT_TRUE(RunToScene(Scenes::home));
    EXPECT_EQ(Slot().pendingRequest(), nullptr);
    EXPECT_EQ(Retries("Accounts/CompleteTutorial"), 3u);
    for (const auto& r : world->server().RequestsTo("/api/v2/Accounts/CompleteTutorial"))
        EXPECT_EQ(r.Header("RequestId").value_or(""), held);
    EXPECT_EQ(Calls("Auth/RefreshTokens"), refreshes + 1) << "the postponed refresh is made now";
    EXPECT_EQ(Me(), me);
}

// The token refresh is killed at each point of its way; the next start goes on
// with the same account.
TEST_F(HeldRequestStartTest, ARefreshKilledAtAnyPointNeverLosesTheAccount) {
    enum class KillPoint {
        BeforeTheSend,
        AfterTheServerAnswered,
        AfterTheTokensWereStored,
        BeforeTheSendAndTheReplayFailsOnce
    };
    struct Case {
        const char* name;
        KillPoint point;
    };
    const Case cases[] = {
        {"killed before the send", KillPoint::BeforeTheSend},
        // The world retired the old pair and kept its reply; the app never read it.
        {"killed after the server answered", KillPoint::AfterTheServerAnswered},
        {"killed after the tokens were stored", KillPoint::AfterTheTokensWereStored},
        // The start's replay meets 503; the start's own refresh replays it first,
        // which renews the pair its own request was made with.
        {"killed before the send, the first replay answered 503", KillPoint::BeforeTheSendAndTheReplayFailsOnce},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        StartWorld();
        ASSERT_TRUE(SignInToHome());
        const std::int64_t me = Me();
        const std::string before = StoredRefreshToken();
        auto request = HoldRefresh();
        if (c.point == KillPoint::AfterTheServerAnswered || c.point == KillPoint::AfterTheTokensWereStored) {
            auto sending = request->Send();
            ASSERT_TRUE(RunUntil([&] { return request->isDone(); }, 600));
            ASSERT_EQ(request->responseCode(), 200);
        }
        if (c.point == KillPoint::AfterTheTokensWereStored) {
            // The world has retired the old pair; the reply's pair is stored, the slot not yet emptied.
            auto reply = Resolve<WebApi::Infrastructure::IHttpResponseHandler>()
                             .Handle<WebApi::Models::Client::RefreshTokensApiOutput>(*request);
            ASSERT_TRUE(reply.isSucceeded);
            ASSERT_TRUE(Services::Infrastructure::StoreTokenPair(
                Resolve<Services::Infrastructure::IUserTokenService>(), *reply.payload));
        }
        if (c.point == KillPoint::BeforeTheSendAndTheReplayFailsOnce)
            world->SetFault("Auth/RefreshTokens", {.status = 503, .times = 1});
        ASSERT_NE(Slot().pendingRequest(), nullptr);

        Kill();
        StartApp();
        ASSERT_TRUE(RunToScene(Scenes::home));
        EXPECT_EQ(Me(), me) << "the same account";
        EXPECT_NE(StoredRefreshToken(), before);
        EXPECT_EQ(Slot().pendingRequest(), nullptr);
        EXPECT_GE(Retries("Auth/RefreshTokens"), 1u);
        // And the start after that still finds a good pair.
        Restart();
        ASSERT_TRUE(RunToScene(Scenes::home));
        EXPECT_EQ(Me(), me);
    }
}

// What the player reads when the server fails without a message of its own: the
// prompt's text is Persian for every such reply, never the classification's
// English, end to end from the local world's faults.
TEST_F(HeldRequestStartTest, AFailureWithoutAServerMessageIsToldInPersian) {
    struct Case {
        const char* name;
        RouteFault fault;
        const char* text;
    };
    const Case cases[] = {
        {"500, empty body", {.status = 500, .times = 1}, "متاسفانه خطایی رخ داده\nتلاش مجدد؟"},
        {"502, empty body", {.status = 502, .times = 1}, "متاسفانه خطایی رخ داده\nتلاش مجدد؟"},
        {"500 whose envelope says success", {.status = 500, .resultCode = 0, .times = 1},
         "متاسفانه خطایی رخ داده\nتلاش مجدد؟"},
        {"503", {.status = 503, .times = 1}, "سرور قادر به پاسخگویی نیست\nتلاش مجدد؟"},
    };
    std::string error;
    auto window = Testing::OpenOffscreenWindow(&error);  // for the screenshot, where this machine draws
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.reset();
        StartWorld();
        world->SetFault("Startup/GetStartupData", c.fault);
        Kill();
        StartApp();
        ASSERT_TRUE(WaitForPrompt());
        EXPECT_EQ(PromptTitle(), "خطا");
        EXPECT_EQ(PromptText(), c.text);
        if (window && std::string(c.name) == "500, empty body") {
            RunFrames(30);  // the box has finished opening
            window->Frame();
            Testing::Shoot(*window, "failure_prompt_500");
        }
        Kill();
    }
}
