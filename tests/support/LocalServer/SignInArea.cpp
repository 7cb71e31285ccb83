// The sign-in area of the local world: guest accounts bound to the device they were
// made on, code sign-in by mail address or mobile number (the code is the options'
// `loginCode`; a few wrong codes end the attempt), and token refresh (a refresh token
// is good once). Tokens are kept only as digests.
#include "support/LocalServer/WorldArea.h"

#include "Core/Json/JsonModel.h"

#include <boost/describe.hpp>
#include <boost/url/pct_string_view.hpp>

#include <algorithm>

namespace Palquin::Testing::LocalServer {

namespace {

// ---- the wire of "Auth/..." and of the device's accounts

struct CreateApiInput {
    std::optional<std::string> encryptedDeviceId;
};
BOOST_DESCRIBE_STRUCT(CreateApiInput, (), (encryptedDeviceId))

struct CreateApiOutput {
    // The client passes this id to LoginAsGuest, since creating an account opens no session.
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(CreateApiOutput, (), (userId))

struct LoginByUserIdApiInput {
    std::optional<std::string> encryptedDeviceId;
    std::int32_t platform = 0;
    std::optional<std::string> platformVersion;
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(LoginByUserIdApiInput, (), (encryptedDeviceId, platform, platformVersion, userId))

struct LoginByVerificationCodeApiInput {
    std::optional<std::string> code;
    std::optional<std::string> encryptedDeviceId;
    std::int64_t loginId = 0;
    std::int32_t platform = 0;
    std::optional<std::string> platformVersion;
};
BOOST_DESCRIBE_STRUCT(LoginByVerificationCodeApiInput, (), (code, encryptedDeviceId, loginId, platform, platformVersion))

struct RefreshTokensApiInput {
    std::int32_t platform = 0;
    std::optional<std::string> platformVersion;
    std::optional<std::string> refreshToken;
};
BOOST_DESCRIBE_STRUCT(RefreshTokensApiInput, (), (platform, platformVersion, refreshToken))

struct RequestLoginCodeByEmailApiInput {
    // Holds a mail address or a mobile number, whatever the field's name says; RequestCode tells
    // them apart.
    std::optional<std::string> mobile;
};
BOOST_DESCRIBE_STRUCT(RequestLoginCodeByEmailApiInput, (), (mobile))

struct RequestLoginVerificationCodeApiOutput {
    std::int64_t loginId = 0;
};
BOOST_DESCRIBE_STRUCT(RequestLoginVerificationCodeApiOutput, (), (loginId))

// The reply of both sign-ins and of the refresh.
struct LoginApiOutput {
    std::string accessToken;
    // The token lifetime as a plain count in the unit of the option's duration, not a point in
    // time.
    std::int32_t expire = 0;
    std::string refreshToken;
};
BOOST_DESCRIBE_STRUCT(LoginApiOutput, (), (accessToken, expire, refreshToken))

struct AccountsByDeviceIdApiOutput {
    std::string avatar;
    std::string displayName;
    std::int32_t level = 0;
    std::int32_t score = 0;
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(AccountsByDeviceIdApiOutput, (), (avatar, displayName, level, score, userId))

// A wrong code this many times ends the login attempt, so a short code cannot be guessed.
constexpr std::int32_t kWrongCodesAllowed = 5;

// Three ways lead to OpenSession: a guest's user id with the device id, a login attempt with its
// code, and a refresh token. OpenSession and NewPlayer alter the state but do not set
// call.changed, so the handlers that call them have to. Every route is open to anyone, because the
// caller has no session yet or one that may have run out; the handlers therefore work from the
// body or query and leave call.player alone.
class SignInArea final : public Area<SignInArea> {
public:
    explicit SignInArea(WorldCore& world) : Area(world) {
        static constexpr Route kRoutes[] = {
            {"POST", "Accounts/Create", Access::Anyone, &SignInArea::CreateGuest},
            {"POST", "Auth/LoginAsGuest", Access::Anyone, &SignInArea::LoginAsGuest},
            {"GET", "Accounts/GetGuestAccounts", Access::Anyone, &SignInArea::GuestAccounts},
            {"POST", "Auth/GetMobileLoginCode", Access::Anyone, &SignInArea::RequestCode},
            {"POST", "Auth/LoginByMobile", Access::Anyone, &SignInArea::LoginByCode},
            {"POST", "Auth/RefreshTokens", Access::Anyone, &SignInArea::RefreshTokens},
        };
        Serve(kRoutes);
    }

private:
    LoopbackReply CreateGuest(Call& call) {
        auto body = call.Body<CreateApiInput>();
        // The body is tested first, so the optional is read only when there is one. An empty id is
        // refused because LoginAsGuest reads a missing id as empty, and the two would then match.
        if (!body || !body->encryptedDeviceId || body->encryptedDeviceId->empty())
            return Refused(ApiResultCode::InvalidEncryptedDeviceId, "شناسه دستگاه نامعتبر");
        auto& p = NewPlayer("مهمان ");
        p.isGuest = true;
        // Stored as the client sent it, already enciphered. GuestAccounts has to encipher a plain
        // id before it can compare.
        p.deviceId = *body->encryptedDeviceId;
        call.changed = true;
        CreateApiOutput out;
        out.userId = p.id;
        return Ok(out);
    }

    // A guest account is signed in to only from the device it was made on.
    LoopbackReply LoginAsGuest(Call& call) {
        auto body = call.Body<LoginByUserIdApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto* p = world.FindPlayer(body->userId);
        // An unknown id, a bot, a full account and a wrong device get one and the same refusal, so
        // the reply does not tell which it was. The null test has to stay first, as the others
        // read through the pointer.
        if (!p || p->isBot || !p->isGuest || p->deviceId != body->encryptedDeviceId.value_or(""))
            return Refused(ApiResultCode::InvalidUser, "کاربر نامعتبر");
        call.changed = true;
        return Ok(OpenSession(p->id));
    }

    // The guest accounts made on the device that asks, oldest first.
    LoopbackReply GuestAccounts(Call& call) {
        const std::string raw = call.Query("deviceId").value_or("");
        // A malformed escape makes the result an error, and the text is then used as it came:
        // "a%2Fb" becomes "a/b", while "a%2" stays "a%2".
        const auto pct = boost::urls::make_pct_string_view(raw);
        const std::string plain = pct ? pct->decode() : raw;
        const auto& encipher = world.options.encipherDeviceId;
        // The comparison is between enciphered ids, so the cipher must give the same text for the
        // same id every time. Without a cipher in the options, or without an id in the query, this
        // stays empty and the loop below lists nobody.
        const std::string deviceId = encipher && !plain.empty() ? encipher(plain) : std::string();
        std::vector<AccountsByDeviceIdApiOutput> out;
        for (const auto& p : world.state.players)
            if (!p.isBot && p.isGuest && !deviceId.empty() && p.deviceId == deviceId)
                out.push_back({p.avatar, p.displayName, p.level, p.score, p.id});
        return Ok(out);
    }

    LoopbackReply RequestCode(Call& call) {
        auto body = call.Body<RequestLoginCodeByEmailApiInput>();
        // A body that cannot be read counts as an empty address, which fails both tests below and
        // gets the format refusal.
        const std::string address = body ? body->mobile.value_or("") : "";
        // An e-mail address, or a mobile number: "09" and nine more digits.
        const auto at = address.find('@');
        // One character on each side of the first "@" is enough; nothing more of the address is
        // checked.
        const bool email = at != std::string::npos && at != 0 && at + 1 != address.size();
        const bool mobile = address.size() == 11 && address.rfind("09", 0) == 0 &&
                            address.find_first_not_of("0123456789") == std::string::npos;
        if (!email && !mobile) return Refused(ApiResultCode::InvalidEmailFormat, "نشانی ایمیل نادرست است");
        // Starts with no wrong codes. Each request adds an attempt of its own, and earlier ones
        // for the same address stay open.
        LoginAttempt attempt{world.state.nextLoginId++, address, 0};
        world.state.logins.push_back(attempt);
        call.changed = true;
        RequestLoginVerificationCodeApiOutput out;
        out.loginId = attempt.loginId;
        return Ok(out);
    }

    LoopbackReply LoginByCode(Call& call) {
        auto body = call.Body<LoginByVerificationCodeApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto& logins = world.state.logins;
        auto attempt =
            std::find_if(logins.begin(), logins.end(), [&](const auto& a) { return a.loginId == body->loginId; });
        if (attempt == logins.end()) return Refused(ApiResultCode::InvalidUser, "درخواست ورود پیدا نشد");
        // Set before the code is looked at, because a wrong code alters the state too: it is
        // counted, or it ends the attempt.
        call.changed = true;
        if (body->code.value_or("") != world.options.loginCode) {
            // The first four wrong codes are counted and leave the attempt open. The fifth still
            // gets the wrong-code reply but removes the attempt, so a sixth try finds no login
            // request, even with the right code.
            if (++attempt->wrongCodes >= kWrongCodesAllowed) logins.erase(attempt);
            return Refused(ApiResultCode::InvalidUser, "کد نادرست است");
        }
        // Copied out before the erase, which destroys the attempt and ends the use of its
        // iterator. With the attempt gone, a code signs in once.
        const std::string address = attempt->mobile;
        logins.erase(attempt);
        // An account that already carries the address comes first. Failing that, the number the
        // tables give the main player leads to that player, even when the player's row does not
        // hold it. Null means a new account is due.
        auto* p = [&]() -> PlayerState* {
            for (auto& candidate : world.state.players)
                if (!candidate.isBot && candidate.mobile == address) return &candidate;
            if (!address.empty() && address == world.tables.mainPlayerMobileNumber)
                return world.FindPlayer(world.MainPlayerId());
            return nullptr;
        }();
        if (!p) {
            p = &NewPlayer("بازیکن ");
            // Ties the address to the new account, so the next sign-in with it finds this one.
            p->mobile = address;
        }
        return Ok(OpenSession(p->id));
    }

    // A refresh token is good for one refresh; the pair it belonged to ends with it.
    LoopbackReply RefreshTokens(Call& call) {
        auto body = call.Body<RefreshTokensApiInput>();
        const std::string token = body ? body->refreshToken.value_or("") : "";
        auto& sessions = world.state.sessions;
        // The presented token is digested and compared with the stored digests. An empty token is
        // ruled out first and matches no session.
        auto it = std::find_if(sessions.begin(), sessions.end(),
                               [&](const auto& s) { return !token.empty() && s.refreshTokenHash == Digest(token); });
        if (it == sessions.end()) return Refused(ApiResultCode::InvalidRefreshToken, "توکن بازیابی معتبر نیست");
        // Taken before the erase, since the iterator is not usable after it. The access token's
        // expiry is not looked at: a refresh works after the access token has run out.
        const std::int64_t userId = it->userId;
        sessions.erase(it);
        call.changed = true;
        return Ok(OpenSession(userId));
    }

    // The tokens themselves go out in the reply, while the session keeps their digests; a lost
    // token therefore cannot be read back from the state. Other sessions of the player are left
    // open, so several devices can be signed in together.
    LoginApiOutput OpenSession(std::int64_t userId) {
        SessionState s;
        s.userId = userId;
        const std::string access = NewToken();
        const std::string refresh = NewToken();
        s.accessTokenHash = Digest(access);
        s.refreshTokenHash = Digest(refresh);
        s.accessExpires = world.Now() + world.options.tokenLifetime;
        world.state.sessions.push_back(s);
        LoginApiOutput out;
        out.accessToken = access;
        out.refreshToken = refresh;
        out.expire = static_cast<std::int32_t>(world.options.tokenLifetime.count());
        return out;
    }

    // A new account with the starting figures of the tables.
    PlayerState& NewPlayer(const std::string& namePrefix) {
        PlayerState p;
        p.id = world.state.nextUserId++;
        // The id makes the name distinct: the prefix followed by 42 for user 42.
        p.displayName = namePrefix + std::to_string(p.id);
        p.avatar = "1000";  // the ids of its parts joined by "-", as every user row carries them
        p.coins = world.tables.newPlayerCoins;
        world.state.players.push_back(std::move(p));
        // Taken from the list, because p was moved from above. Callers finish the account through
        // this reference, as CreateGuest does with the guest flag and the device id.
        return world.state.players.back();
    }
};

}  // namespace

std::unique_ptr<WorldArea> MakeSignInArea(WorldCore& world) { return std::make_unique<SignInArea>(world); }

}  // namespace Palquin::Testing::LocalServer
