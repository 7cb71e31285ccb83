#include "Services/Infrastructure/RequestPreprocessorService.h"
#include "Services/Infrastructure/ResponsePreprocessorService.h"
#include "Services/Infrastructure/UserTokenService.h"
#include "WebApi/Infrastructure/HttpRequest.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace Palquin::Services::Infrastructure;
using Palquin::Services::Infrastructure::Testing::LogCapture;
using namespace Palquin::WebApi::Infrastructure;

namespace {

class FakeTokens : public IUserTokenService {
public:
    std::optional<std::string> token;
    int invalidations = 0;
    std::optional<std::string> accessToken() const override { return token; }
    void InvalidateAccessToken() override {
        ++invalidations;
        token.reset();
    }
    std::optional<Palquin::Domain::OAuthTokens> tokens() const override { return std::nullopt; }
    void tokens(std::optional<Palquin::Domain::OAuthTokens>) override {}
    void Set(std::string a, std::string, Palquin::Core::Utils::DateTime, std::int32_t) override { token = a; }
};

class NoTransport : public IHttpTransport {
public:
    Palquin::Platform::Engine::AsyncOperationPtr Start(const RequestPtr&) override { return nullptr; }
};

struct HookFixture : ::testing::Test {
    FakeTokens tokens;
    ServerSettings settings{"2", "http://127.0.0.1:5000"};
    RequestPreprocessorService hook = RequestPreprocessorService::WithDevice(tokens, settings, {false, "Pixel 7", "Android OS 14 / API-34"});
    NoTransport transport;
    HttpRequest builder{&hook, transport};
};

}  // namespace

TEST_F(HookFixture, GetAndPostToTheServerCarryTheThreeHeadersAndTheTimeout) {
    tokens.token = "tok-1";
    std::vector<RequestPtr> requests{builder.Get("http://127.0.0.1:5000/api/v2/Startup/GetGameData", {}),
                                     builder.Post("http://127.0.0.1:5000/api/v2/Auth/RefreshTokens",
                                                  std::string_view(" "))};
    for (const RequestPtr& r : requests) {
        SCOPED_TRACE(r->method());
        EXPECT_EQ(r->timeout, 15);
        const HeaderList expected{{"Authorization", "Bearer tok-1"},
                                  {"Content-type", "application/json; charset=UTF-8"},
                                  {"User-Agent", "Pixel 7; Android OS 14 / API-34"}};
        EXPECT_EQ(r->headers(), expected);
    }
}

// The headers are made once and shared until the token changes: each request
// carries the token of the moment it was built, and a later change leaves the
// requests already built as they were.
TEST_F(HookFixture, EachRequestCarriesTheTokenOfItsBuildAndKeepsIt) {
    const std::string url = "http://127.0.0.1:5000/api/v2/A/B";
    tokens.token = "tok-1";
    RequestPtr first = builder.Get(url, {});
    RequestPtr again = builder.Get(url, {});
    tokens.token = std::string(600, 'x');
    RequestPtr renewed = builder.Get(url, {});
    tokens.token.reset();
    RequestPtr cleared = builder.Get(url, {});
    tokens.token = "tok-1";
    RequestPtr back = builder.Get(url, {});
    struct Case {
        const char* name;
        const RequestPtr& request;
        std::string authorization;
    };
    const Case cases[] = {
        {"first", first, "Bearer tok-1"},
        {"same token", again, "Bearer tok-1"},
        {"renewed", renewed, "Bearer " + std::string(600, 'x')},
        {"cleared", cleared, "Bearer "},
        {"back to the first", back, "Bearer tok-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HeaderList expected{{"Authorization", c.authorization},
                                  {"Content-type", "application/json; charset=UTF-8"},
                                  {"User-Agent", "Pixel 7; Android OS 14 / API-34"}};
        EXPECT_EQ(c.request->headers(), expected);
    }

    // Headers set on one request after the hook stay on it alone.
    first->SetRequestHeader("authorization", "Bearer other");
    first->SetRequestHeader("RequestId", "r-1");
    EXPECT_EQ(first->headers(), (HeaderList{{"Authorization", "Bearer other"},
                                            {"Content-type", "application/json; charset=UTF-8"},
                                            {"User-Agent", "Pixel 7; Android OS 14 / API-34"},
                                            {"RequestId", "r-1"}}));
    EXPECT_EQ(again->GetRequestHeader("Authorization"), std::optional<std::string_view>("Bearer tok-1"));
    EXPECT_FALSE(again->GetRequestHeader("RequestId").has_value());
}

// Over the real token store the hook reads its version instead of the token: the
// block is shared while nothing changed and made anew after each change, always
// with the token of the moment.
TEST(RequestPreprocessorService, FollowsEveryChangeOfTheRealTokenStore) {
    class Rows : public ITokenRecordStore {
    public:
        Palquin::Core::Persistent::StoreData::StoreResult<std::vector<Palquin::Domain::OAuthTokens>> GetAll() override {
            return {};
        }
        Palquin::Core::Persistent::StoreData::StoreStatus Insert(Palquin::Domain::OAuthTokens& e) override {
            e.entityId = "row";
            return {};
        }
        Palquin::Core::Persistent::StoreData::StoreStatus Update(const Palquin::Domain::OAuthTokens&) override {
            return {};
        }
    } rows;
    UserTokenService tokens = UserTokenService::WithLegacyReader(rows, {});
    ServerSettings settings{"2", "http://127.0.0.1:5000"};
    RequestPreprocessorService hook = RequestPreprocessorService::WithDevice(tokens, settings, {false, "P", "O"});
    NoTransport transport;
    HttpRequest builder{&hook, transport};
    const std::string url = "http://127.0.0.1:5000/api/v2/A/B";
    const Palquin::Core::Utils::DateTime now = Palquin::Core::Utils::DateTime::FromParts(
        2026, 1, 2, 10, 0, 0, 0, Palquin::Core::Utils::DateTimeKind::Utc);

    struct Step {
        const char* name;
        std::function<void()> change;  // empty: nothing changes before the request
        std::string authorization;
        bool newBlock;
    };
    const Step steps[] = {
        {"fresh install", {}, "Bearer ", true},
        {"unchanged", {}, "Bearer ", false},
        {"signed in", [&] { tokens.Set("tok-1", "r", now, 10); }, "Bearer tok-1", true},
        {"unchanged again", {}, "Bearer tok-1", false},
        {"same token set again", [&] { tokens.Set("tok-1", "r", now, 10); }, "Bearer tok-1", false},
        {"refreshed", [&] { tokens.Set(std::string(600, 'x'), "r", now, 10); }, "Bearer " + std::string(600, 'x'), true},
        {"cleared", [&] { tokens.InvalidateAccessToken(); }, "Bearer ", true},
        {"record replaced", [&] {
             Palquin::Domain::OAuthTokens record;
             record.accessToken = "tok-2";
             tokens.tokens(record);
         }, "Bearer tok-2", true},
        {"record dropped", [&] { tokens.tokens(std::nullopt); }, "Bearer ", true},
    };
    Palquin::Platform::Http::SharedHeadersPtr last;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.change) s.change();
        RequestPtr r = builder.Get(url, {});
        EXPECT_EQ(r->GetRequestHeader("Authorization"), std::optional<std::string_view>(s.authorization));
        ASSERT_NE(r->headerParts().shared(), nullptr);
        EXPECT_EQ(r->headerParts().shared() != last, s.newBlock);
        last = r->headerParts().shared();
    }
}

TEST_F(HookFixture, AClearedTokenSendsBearerAlone) {
    tokens.token.reset();
    RequestPtr r = builder.Get("http://127.0.0.1:5000/api/v2/A/B", {});
    EXPECT_EQ(r->GetRequestHeader("Authorization"), std::optional<std::string_view>("Bearer "));
}

TEST_F(HookFixture, TheEditorGetsNoTimeout) {
    RequestPreprocessorService editorHook = RequestPreprocessorService::WithDevice(tokens, settings, {true, "PC", "Linux"});
    HttpRequest editorBuilder{&editorHook, transport};
    EXPECT_EQ(editorBuilder.Get("http://127.0.0.1:5000/api/v2/A/B", {})->timeout, 0);
}

TEST_F(HookFixture, OtherAddressesGetTheTimeoutButNeverTheToken) {
    tokens.token = "secret";
    RequestPtr probe = builder.Get("https://www.example.org/", {});
    EXPECT_EQ(probe->timeout, 15);
    EXPECT_FALSE(probe->GetRequestHeader("Authorization").has_value());
    EXPECT_TRUE(probe->headers().empty());

    settings.hostAddress = "https://www.example.org";  // read anew at every call
    EXPECT_TRUE(builder.Get("https://www.example.org/api/v2/A", {})->GetRequestHeader("Authorization"));
}

TEST(RequestPreprocessorService, RecognisesOnlyTheConfiguredOrigin) {
    struct Case {
        const char* url;
        const char* host;
        bool expected;
    };
    const Case cases[] = {
        {"http://127.0.0.1:5000/api/v2/A", "http://127.0.0.1:5000", true},
        {"HTTP://127.0.0.1:5000/x", "http://127.0.0.1:5000", true},
        {"https://Game.Example.com/api", "https://game.example.com", true},
        {"https://game.example.com:443/api", "https://game.example.com", true},
        {"http://game.example.com:80/api", "http://game.example.com", true},
        {"http://127.0.0.1:5001/api", "http://127.0.0.1:5000", false},
        {"https://127.0.0.1:5000/api", "http://127.0.0.1:5000", false},
        {"https://game.example.com.evil.net/api", "https://game.example.com", false},
        {"https://game.example.com@evil.net/api", "https://game.example.com", false},
        {"https://evil.net/?https://game.example.com", "https://game.example.com", false},
        {"https://game.example.com/api", "", false},
        {"https://game.example.com/api", "not a url", false},
        {"/relative/path", "https://game.example.com", false},
        {"https://game.example.com", "https://game.example.com", true},
        {"https://game.example.com?a=1", "https://game.example.com", true},
        {"https://game.example.com#top", "https://game.example.com", true},
        {"https://game.example.com:444/api", "https://game.example.com", false},
        {"https://game.example.com/api", "https://game.example.com:443", true},
        {"https://game.example.com.evil.net", "https://game.example.com", false},
        {"https://game.example.com/other", "https://game.example.com/base", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(RequestPreprocessorService::IsServerUrl(c.url, c.host), c.expected);
    }
}

TEST(ResponsePreprocessorService, ReactsToTokenGeneralAndGroupAnswersOnly) {
    struct Case {
        const char* name;
        std::int64_t status;
        ApiResultCode code;
        bool handled;
        int invalidations, generalErrors, notInGroup;
        const char* logLine;
    };
    const Case cases[] = {
        {"401 with general error", 401, ApiResultCode::GeneralError, true, 1, 0, 0, "Invalidate AccessToken"},
        {"401 with Ok", 401, ApiResultCode::Ok, true, 1, 0, 0, "Invalidate AccessToken"},
        {"200 with invalid token", 200, ApiResultCode::InvalidToken, true, 1, 0, 0, "Invalidate AccessToken"},
        {"general error", 200, ApiResultCode::GeneralError, true, 0, 1, 0, "General Error"},
        {"not in group", 400, ApiResultCode::YouAreNotInGroup, true, 0, 0, 1, "You are not in the group"},
        {"network error", 0, ApiResultCode::Error, false, 0, 0, 0, nullptr},
        {"success", 200, ApiResultCode::Ok, false, 0, 0, 0, nullptr},
        {"other code", 200, ApiResultCode::Full, false, 0, 0, 0, nullptr},
        {"503", 503, ApiResultCode::Error, false, 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        FakeTokens tokens;
        tokens.token = "t";
        ResponsePreprocessorService pre(tokens);
        int invalidated = 0, notInGroup = 0;
        std::vector<std::optional<std::string>> general;
        pre.onInvalidateAccessToken = [&] {
            EXPECT_FALSE(tokens.token.has_value()) << "cleared before the handler runs";
            ++invalidated;
        };
        pre.onGeneralError = [&](const std::optional<std::string>& m) { general.push_back(m); };
        auto sub = pre.onYouAreNotInGroup.Subscribe([&] { ++notInGroup; });

        ServiceResponse<> r;
        r.httpStatusCode = c.status;
        r.resultCode = c.code;
        r.errorMessage = "server says";
        EXPECT_EQ(pre.Handle(r), c.handled);
        EXPECT_EQ(tokens.invalidations, c.invalidations);
        EXPECT_EQ(invalidated, c.invalidations);
        EXPECT_EQ(general.size(), static_cast<std::size_t>(c.generalErrors));
        if (!general.empty()) {
            EXPECT_EQ(general[0], std::string("server says"));
        }
        EXPECT_EQ(notInGroup, c.notInGroup);
        if (c.logLine) {
            EXPECT_EQ(log.Texts(), std::vector<std::string>{c.logLine});
        } else {
            EXPECT_TRUE(log.lines.empty());
        }
    }
}

TEST(ResponsePreprocessorService, AnswersHandledWithoutHandlersAndPassesANullMessage) {
    FakeTokens tokens;
    tokens.token = "t";
    ResponsePreprocessorService pre(tokens);
    LogCapture log;
    ServiceResponse<> r;
    r.resultCode = ApiResultCode::InvalidToken;
    EXPECT_TRUE(pre.Handle(r));
    EXPECT_FALSE(tokens.token.has_value());

    std::optional<std::optional<std::string>> got;
    pre.onGeneralError = [&](const std::optional<std::string>& m) { got = m; };
    ServiceResponse<> general;
    general.resultCode = ApiResultCode::GeneralError;
    EXPECT_TRUE(pre.Handle(general));
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->has_value());
}
