// Sign-in and token refresh over real HTTP: what is sent, what is stored in the
// token store, and the login code held across restarts.

#include "Services/Account/AccountFixture.h"

#include "Domain/Client/TempLoginCredential.h"
#include "Services/Infrastructure/FailureText.h"
#include "WebApi/Models/Client/ClientModels.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace Palquin;
using namespace Palquin::Services;
using namespace Palquin::Services::Infrastructure;
using namespace Palquin::Services::Models::Client;
using Palquin::Domain::OAuthTokens;
using Palquin::Domain::Client::TempLoginCredential;
using Palquin::Platform::Engine::Application;
using Palquin::Platform::Engine::LogType;
using Palquin::Platform::Engine::NetworkReachability;
using Palquin::Platform::Engine::Routine;
using Palquin::Testing::LoopbackReply;
namespace ApiModels = Palquin::WebApi::Models::Client;

namespace {

using TokensResponse = ServiceResponse<std::optional<OAuthTokens>>;

// Runs the account client against a local HTTP server and compares three views of one call: the
// request body that went out, the response handed to the callback, and the token store afterwards.
// The login and refresh helpers turn a callback-style call into an optional result through Run, so
// a test checks that a result arrived before it reads one. Tokens are seeded straight into the
// store, so a test knows which pair was held before the call. Decipher opens values that were
// enciphered with the fixture's cipher settings.
class ClientServiceTest : public Palquin::Testing::AccountFixture {
protected:
    std::optional<TokensResponse> LoginByUserId(std::int64_t id) {
        return Run<TokensResponse>([&](auto cb) { return client->LoginByUserId(id, cb); });
    }
    // The login id 31 and the code "5678" are fixed here; the first test looks for exactly these
    // values in the last request body.
    std::optional<TokensResponse> LoginByCode() {
        return Run<TokensResponse>([&](auto cb) { return client->LoginByVerificationCode(31, "5678", cb); });
    }
    std::optional<TokensResponse> Refresh() {
        return Run<TokensResponse>([&](auto cb) { return client->RefreshTokens(cb); });
    }
    // Both tokens are pasted in as raw JSON, so the caller brings the quotes: R"("acc-n")" becomes
    // a string, while "null" becomes a JSON null. This lets a row carry escapes such as \r\n or a
    // missing token, which a helper that quoted its arguments could not express.
    static std::string TokensJson(const char* access, const char* refresh, int expire) {
        return std::string(R"({"accessToken":)") + access + R"(,"refreshToken":)" + refresh + R"(,"expire":)" +
               std::to_string(expire) + "}";
    }
    // An absent value deciphers to an empty string, so a missing field shows up as a failed
    // comparison with the expected plain text instead of a read from an empty optional.
    std::string Decipher(const std::optional<std::string>& text) {
        return text ? Core::Security::CryptographyService(CipherSettings()).Decrypt(*text, CipherSettings().password)
                    : std::string();
    }
};

}  // namespace

TEST_F(ClientServiceTest, BothLoginsSendTheEncipheredDeviceIdAndStoreTheTokensOfAnyReplyThatCarriesThem) {
    struct Login {
        const char* name;
        const char* path;
        std::function<std::optional<TokensResponse>()> run;
    };
    // The std::function gives both logins one signature, so one loop can drive them. The code
    // login has to stay last: the checks after the loops take the last request of the test to be a
    // code login.
    const Login logins[] = {
        {"guest", "Auth/LoginAsGuest", [&] { return LoginByUserId(91); }},
        {"code", "Auth/LoginByMobile", [&] { return LoginByCode(); }},
    };
    // stored tells whether the reply's tokens must replace the seeded pair. It selects the whole
    // set of expectations, for the store as well as for the response.
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool stored;
    };
    // 200 * 1024 is 204,800 letters. The quotes are part of the value because TokensJson adds
    // none.
    const std::string huge = "\"" + std::string(200 * 1024, 'a') + "\"";
    // The outcome follows the tokens and not the result code: code 0 with empty tokens stores
    // nothing, while code 14 with a usable pair is stored.
    const Case cases[] = {
        {"success", LoopbackReply::Envelope(0, "", TokensJson(R"("acc-n")", R"("ref-n")", 3600)), true},
        // A success that signs nobody in fails (the general error), rather than passing as a sign-in.
        {"success with empty tokens", LoopbackReply::Envelope(0, "", TokensJson(R"("")", R"("")", 0)), false},
        {"success without payload", LoopbackReply::Envelope(0, ""), false},
        // A token no request could carry is no token: kept, every later request would fail unsent.
        {"success with a 200 KB token", LoopbackReply::Envelope(0, "", TokensJson(huge.c_str(), R"("ref-n")", 3600)),
         false},
        {"success with a line break in a token",
         LoopbackReply::Envelope(0, "", TokensJson(R"("acc\r\nX-Evil: 1")", R"("ref-n")", 3600)), false},
        {"refused with tokens", LoopbackReply::Envelope(14, "no", TokensJson(R"("acc-n")", R"("ref-n")", 3600)), true},
        {"refused without payload", LoopbackReply::Envelope(14, "no"), false},
        // A payload without tokens must not throw away the refresh token held.
        {"refused with empty tokens", LoopbackReply::Envelope(14, "no", TokensJson(R"("")", R"("")", 0)), false},
        {"refused with null tokens", LoopbackReply::Envelope(14, "no", TokensJson("null", "null", 0)), false},
        {"HTTP error", LoopbackReply::Status(500), false},
    };
    // Runs each login against each reply, 2 x 10 exchanges, so the two sign-in paths cannot drift
    // apart in how they treat a reply.
    for (const Login& login : logins) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(login.name) + ": " + c.name);
            // Seeding again in each round matters: without it, a pair stored by an earlier row
            // could be mistaken for one that was kept.
            tokens.Set("tok-1", "ref-1", ServerTime::now(), 60);
            // Taken before the request, as the base of the expected expiry. The exact comparison
            // below needs ServerTime to stand still until the tokens are stored.
            const DateTime handled = ServerTime::now();
            server.Route("POST", ApiPath(login.path), c.reply);
            auto r = login.run();
            ASSERT_TRUE(r.has_value());
            auto held = tokens.tokens();
            ASSERT_TRUE(held);
            if (c.stored) {
                EXPECT_EQ(held->accessToken, std::optional<std::string>("acc-n"));
                EXPECT_EQ(held->refreshToken, std::optional<std::string>("ref-n"));
                // The reply's expire counts seconds from the moment of handling: 3600 gives
                // handled plus one hour, replacing the 60 seconds of the seeded pair.
                EXPECT_EQ(held->expireTime, handled + std::chrono::hours(1));
                ASSERT_TRUE(r->output);
                // The caller receives the same tokens that the store holds, also in the row where
                // the server answered with code 14.
                EXPECT_EQ(*r->output, *held);
            } else {
                EXPECT_EQ(held->accessToken, std::optional<std::string>("tok-1"));
                EXPECT_EQ(held->refreshToken, std::optional<std::string>("ref-1"));
                EXPECT_FALSE(r->output);
                EXPECT_FALSE(r->isSucceeded) << "no tokens: no sign-in";
                // The rows without usable tokens share one general text, whether the server said
                // "no", answered 500, or reported success with nothing usable in it.
                EXPECT_EQ(FailureText(*r), "متاسفانه خطایی رخ داده");
            }

            // The guest body is read through the code login's model as well. That works for the
            // members checked here, device id and platform, which both requests carry; the members
            // that differ are checked after the loops.
            auto body = json.Deserialize<ApiModels::LoginByVerificationCodeApiInput>(server.LastRequest()->body);
            ASSERT_TRUE(body);
            EXPECT_EQ(Decipher(body->encryptedDeviceId), DeviceId);
            // Searches the whole raw body, so the plain identifier may not appear under some other
            // member either.
            EXPECT_EQ(server.LastRequest()->body.find(DeviceId), std::string::npos);
            EXPECT_EQ(body->platform, 7);
            EXPECT_EQ(body->platformVersion, std::optional(AppSettings::version()));
        }
    }
    // Index 0 is the guest request of the first row. The rows differ in the reply and not in the
    // request, so one of them is enough to check the user id.
    auto guest =
        json.Deserialize<ApiModels::LoginByUserIdApiInput>(server.RequestsTo(ApiPath("Auth/LoginAsGuest"))[0].body);
    EXPECT_EQ(guest->userId, 91);
    auto code = json.Deserialize<ApiModels::LoginByVerificationCodeApiInput>(server.LastRequest()->body);
    EXPECT_EQ(code->loginId, 31);
    EXPECT_EQ(code->code, std::optional<std::string>("5678"));
}

// Unlike a login, a refresh answers with tokens even when it brought no new ones: the output is
// whatever the store holds once the call is over. The first half replaces the pair, the second
// half shows that replies without tokens leave it alone.
TEST_F(ClientServiceTest, ARefreshSendsTheStoredRefreshTokenAndAnswersWithTheTokensHeldAfterwards) {
    tokens.Set("tok-1", "ref-1", ServerTime::now(), 60);
    server.Route("POST", ApiPath("Auth/RefreshTokens"),
                 LoopbackReply::Envelope(0, "", TokensJson(R"("acc-2")", R"("ref-2")", 7200)));
    auto r = Refresh();
    ASSERT_TRUE(r && r->isSucceeded && r->output);
    EXPECT_EQ(r->output->accessToken, std::optional<std::string>("acc-2"));
    EXPECT_EQ(tokens.tokens()->refreshToken, std::optional<std::string>("ref-2"));
    auto sent = json.Deserialize<ApiModels::RefreshTokensApiInput>(server.LastRequest()->body);
    ASSERT_TRUE(sent);
    // The request carried ref-1, the token held when the call began, although the store has moved
    // on to ref-2 by now.
    EXPECT_EQ(sent->refreshToken, std::optional<std::string>("ref-1"));
    EXPECT_EQ(sent->platform, 7);

    struct Case {
        const char* name;
        LoopbackReply reply;
        ApiResultCode code;
    };
    // The result code passes through unchanged next to the held tokens: 6 arrives as
    // InvalidRefreshToken, and 0 without a payload stays Ok.
    const Case cases[] = {
        {"invalid refresh token", LoopbackReply::Envelope(6, "login"), ApiResultCode::InvalidRefreshToken},
        {"refused with empty tokens", LoopbackReply::Envelope(6, "login", TokensJson(R"("")", R"("")", 0)),
         ApiResultCode::InvalidRefreshToken},
        {"success without payload", LoopbackReply::Envelope(0, ""), ApiResultCode::Ok},
    };
    // The store is not seeded again here. The acc-2 and ref-2 pair from the refresh above has to
    // survive all three replies in turn.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Route("POST", ApiPath("Auth/RefreshTokens"), c.reply);
        auto refused = Refresh();
        ASSERT_TRUE(refused && refused->output);
        EXPECT_EQ(refused->resultCode, c.code);
        EXPECT_EQ(refused->output->accessToken, std::optional<std::string>("acc-2"));
        EXPECT_EQ(refused->output->refreshToken, std::optional<std::string>("ref-2"));
        EXPECT_EQ(*tokens.tokens(), *refused->output);
    }
}

// Here the device id goes out as it is, in the query string; the logins send it enciphered in the
// body.
TEST_F(ClientServiceTest, TheAccountsOfThisDeviceAreAskedWithThePlainIdentifier) {
    // The second account leaves out avatar, level and score, so the list must still be read when
    // those members are absent.
    server.Route("GET", ApiPath("Accounts/GetGuestAccounts"),
                 LoopbackReply::Envelope(0, "",
                                         R"([{"avatar":"1001-2002","displayName":"A","level":3,"score":30,"userId":5},)"
                                         R"({"displayName":"B","userId":6}])"));
    auto r = Run<ServiceResponse<std::vector<AccountsByDeviceIdServiceOutput>>>(
        [&](auto cb) { return client->GetAccountsByDeviceId(cb); });
    ASSERT_TRUE(r && r->isSucceeded);
    ASSERT_EQ(r->output.size(), 2u);
    EXPECT_EQ(r->output[0], (AccountsByDeviceIdServiceOutput{"1001-2002", "A", 3, 30, 5}));
    EXPECT_EQ(r->output[1].userId, 6);
    EXPECT_EQ(server.LastRequest()->query, std::string("deviceId=") + DeviceId);
}

// Bodies are compared as complete strings, which pins member names, their order and the absence of
// extra members. A change to the serialised models shows up here first.
TEST_F(ClientServiceTest, TheSmallOperationsSendTheirValues) {
    server.Route("POST", ApiPath("Clients/Log"), LoopbackReply::Envelope(0, ""));
    auto log =
        Run<ServiceResponse<>>([&](auto cb) { return client->LogError("boom", "at main", LogType::Exception, cb); });
    ASSERT_TRUE(log && log->isSucceeded);
    // The log type travels as its name, "Exception", and not as a number.
    EXPECT_EQ(server.LastRequest()->body, R"({"message":"boom","stackTrace":"at main","type":"Exception"})");

    server.Route("POST", ApiPath("Settings/SetGameTurnNotificationStatus"), LoopbackReply::Envelope(0, ""));
    Run<ServiceResponse<>>([&](auto cb) { return client->SetNotificationState(false, cb); });
    EXPECT_EQ(server.LastRequest()->body, R"({"enabled":false})");

    // A refusal is routed on purpose: the value must have been sent, and the failure must reach
    // the caller.
    server.Route("POST", ApiPath("Startup/SetNotificationToken"), LoopbackReply::Envelope(14, "no"));
    auto token = Run<ServiceResponse<>>([&](auto cb) { return client->SetNotificationToken("push-1", cb); });
    ASSERT_TRUE(token.has_value());
    EXPECT_FALSE(token->isSucceeded);
    EXPECT_EQ(server.LastRequest()->body, R"({"token":"push-1"})");

    using CodeResponse = ServiceResponse<std::optional<RequestLoginVerificationCodeServiceOutput>>;
    server.Route("POST", ApiPath("Auth/GetMobileLoginCode"), LoopbackReply::Envelope(0, "", R"({"loginId":31})"));
    auto code = Run<CodeResponse>([&](auto cb) { return client->RequestLoginVerificationCodeByEmail("0912", cb); });
    ASSERT_TRUE(code && code->output);
    EXPECT_EQ(code->output->loginId, 31);
    // The argument goes out under the member name mobile.
    EXPECT_EQ(server.LastRequest()->body, R"({"mobile":"0912"})");
    server.Route("POST", ApiPath("Auth/GetMobileLoginCode"), LoopbackReply::Envelope(2, "unknown"));
    auto unknown = Run<CodeResponse>([&](auto cb) { return client->RequestLoginVerificationCodeByEmail("0", cb); });
    ASSERT_TRUE(unknown.has_value());
    EXPECT_FALSE(unknown->output);
    // Result code 2 arrives as NotFound, with an empty output in place of a default login id.
    EXPECT_EQ(unknown->resultCode, ApiResultCode::NotFound);
}

TEST_F(ClientServiceTest, AnUnreachableDeviceSendsNothingAndKeepsTheTokens) {
    tokens.Set("tok-1", "ref-1", ServerTime::now(), 60);
    const auto before = tokens.tokens();
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    auto login = LoginByUserId(1);
    auto refresh = Refresh();
    auto log = Run<ServiceResponse<>>([&](auto cb) { return client->LogError("m", "s", LogType::Exception, cb); });
    // Reachability is restored before the assertions, because a failing ASSERT leaves the test at
    // once and would skip this line.
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(login && refresh && log);
    EXPECT_TRUE(login->isInternetNotReachable);
    EXPECT_TRUE(refresh->isInternetNotReachable);
    EXPECT_TRUE(log->isInternetNotReachable);
    EXPECT_FALSE(login->output);
    EXPECT_EQ(tokens.tokens(), before);
    // Seeding the tokens sends nothing, so a count of zero covers all three calls made while
    // offline.
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(ClientServiceTest, ALoginCodeIsHeldAcrossARestartForTenMinutes) {
    client->SaveTempLoginCredentail("0911", 30);
    // The second save replaces the first: one row remains, with login id 31.
    client->SaveTempLoginCredentail("09123456789", 31);
    ASSERT_TRUE(client->tempLoginCredential());
    EXPECT_EQ(client->tempLoginCredential()->email, std::optional<std::string>("09123456789"));
    auto stored = *storage->repository.GetAll<TempLoginCredential>();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].loginId, 31);
    ASSERT_TRUE(stored[0].email);
    EXPECT_EQ(stored[0].email->find("0912"), std::string::npos) << "the number is never stored in the clear";
    // The stored text is reversible: the full number comes back from it, which a restart depends
    // on.
    EXPECT_EQ(Decipher(stored[0].email), "09123456789");

    struct Case {
        const char* name;
        std::int64_t ageSeconds;
        bool kept;
    };
    // The limit itself counts as expired: 594 seconds (9.9 x 60) is kept, 600 (10 x 60) is not.
    const Case cases[] = {{"9.9 minutes", 594, true}, {"exactly 10 minutes", 600, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempLoginCredential row = stored[0];
        // The row is aged by moving its time back, so the clock of the other services stays put.
        row.modifiedTime = ServerTime::now() - std::chrono::seconds(c.ageSeconds);
        ASSERT_TRUE(storage->repository.Update(row).ok());
        Restart();
        // A restart leaves memory empty; the credential comes back through the explicit load on
        // the next line and not by itself.
        EXPECT_FALSE(client->tempLoginCredential());
        client->LoadTempLoginCredential();
        EXPECT_EQ(client->tempLoginCredential().has_value(), c.kept);
        if (c.kept) { EXPECT_EQ(client->tempLoginCredential()->email, std::optional<std::string>("09123456789")); }
        // Loading an expired row also deletes it from storage, so it does not turn up again at the
        // next start.
        EXPECT_EQ(storage->repository.GetAll<TempLoginCredential>()->size(), c.kept ? 1u : 0u);
    }

    // A row that does not decipher (kept in the clear by an older build, or damaged) is dropped.
    for (const char* email : {"09123456789", "bm90IGEgY2lwaGVy"}) {
        SCOPED_TRACE(email);
        TempLoginCredential row = stored[0];
        row.email = email;
        // A fresh time rules out age as the reason for the drop, leaving the unreadable email as
        // the cause.
        row.modifiedTime = ServerTime::now();
        ASSERT_TRUE(storage->repository.Update(row).ok());
        Restart();
        client->LoadTempLoginCredential();
        EXPECT_FALSE(client->tempLoginCredential());
        EXPECT_TRUE(storage->repository.GetAll<TempLoginCredential>()->empty());
    }

    // Saves first, because the loops above leave storage empty. Deleting must then clear both the
    // copy in memory and the stored row.
    client->SaveTempLoginCredentail("0913", 32);
    client->DeleteTempLoginCredential();
    EXPECT_FALSE(client->tempLoginCredential());
    EXPECT_TRUE(storage->repository.GetAll<TempLoginCredential>()->empty());
}
