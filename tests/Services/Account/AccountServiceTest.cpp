// The account service over real HTTP against the loopback server, with the
// account data of real game data and the real device storage.

#include "Services/Account/AccountFixture.h"

#include "Domain/Account/TempMobileRegistrationCredential.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace Palquin;
using namespace Palquin::Services;
using namespace Palquin::Services::Infrastructure;
using namespace Palquin::Services::Models::Account;
using Palquin::Domain::Account::TempMobileRegistrationCredential;
using Palquin::Domain::Enums::FriendlyGameRequest;
using Palquin::Domain::Enums::Gender;
using Palquin::Domain::Enums::OAuthTokensValidationResult;
using Palquin::Platform::Engine::Application;
using Palquin::Platform::Engine::NetworkReachability;
using Palquin::Platform::Engine::Routine;
using Palquin::Testing::LoopbackReply;
using Palquin::Testing::LoopbackRequest;

namespace {

// Goes to LoadGameData as the start of the account object, so it has to keep its trailing comma.
// The values are picked so that a change shows: chat starts off, the mobile differs from the
// numbers the tests register, and the avatar wears parts from three different thousands.
constexpr const char* AccountJson =
    R"("avatar":"1003-2005-3001","friendIds":[8,9],"chatEnabled":false,"mobile":"0900",)";
// LoadGameData puts these members between braces itself, so there is no trailing comma here. The
// four help prices differ from one another, so a getter that reads the wrong setting returns a
// visibly wrong number.
constexpr const char* SettingsJson =
    R"("inviteCoinsReward":50,"renameCoins":200,"allowAnsweringMultipleTimeCoins":11,"extraTimeCoins":12,)"
    R"("twoWrongChoicesHintCoins":13,"hintHelpCost":14)";

// What the operations may change on the account data.
struct View {
    // Of() fills these members by position, so a new or moved member needs the same change in its
    // return list. A member added here is also compared in the tests that check for unwanted
    // changes.
    std::int32_t coins = 0;
    std::optional<std::string> displayName;
    std::int32_t renameAbilityCount = 0;
    std::optional<std::string> avatarPartIds;
    std::vector<std::int64_t> friendIds;
    bool isTutorialCompleted = false;
    std::optional<std::string> mobile;
    bool chatEnabled = false;
    bool operator==(const View&) const = default;

    // Copies the values out of the live account, so a snapshot taken before an operation stays as
    // it was while the account changes underneath it.
    static View Of(const Models::Startup::AccountDetailsServiceModel& a) {
        return {a.coins(),         a.displayName(), a.renameAbilityCount(),
                a.avatarPartIds(), a.friendIds,     a.isTutorialCompleted,
                a.mobile,          a.chatEnabled};
    }
};

class AccountServiceTest : public Palquin::Testing::AccountFixture {
protected:
    // The base SetUp must run first: its Restart() builds the storage and the services. Loading
    // game data afterwards gives the tests an account to act on.
    void SetUp() override {
        AccountFixture::SetUp();
        LoadGameData(AccountJson, SettingsJson);
    }

    // Fixes the response type for operations that answer without an output. The std::function
    // parameter also gives the tests' generic `auto cb` lambdas a concrete callback type. The
    // result is an optional, so tests check that there was an answer before reading it.
    std::optional<ServiceResponse<>> RunPlain(const std::function<Routine(ServiceCallback<>)>& start) {
        return Run<ServiceResponse<>>(start);
    }
};

}  // namespace

// Runs one script for each operation: load fresh game data, take a snapshot, fail twice, then
// succeed. Comparing whole snapshots catches a missing effect as well as a change to some field
// the operation has no business touching.
TEST_F(AccountServiceTest, EachOperationChangesTheAccountOnlyAfterASuccessfulReply) {
    struct Case {
        const char* name;
        const char* path;
        // Takes the service as a parameter, so the table entries capture nothing and the loop
        // decides which instance they run on.
        std::function<Routine(AccountService&, ServiceCallback<>)> start;
        const char* sent;  // a part of the body
        // Edits a copy of the snapshot into the state expected after success. An empty body
        // therefore states that the operation leaves the compared fields alone.
        std::function<void(View&)> effect;
    };
    // Effects are worked out from AccountJson and SettingsJson. Removing friend 8 from {8,9}
    // leaves {9}, while removing 5 changes nothing. The inviter reward is the configured 50. Part
    // 2010 pushes out 2005 and goes to the end, so "1003-2005-3001" becomes "1003-3001-2010".
    const Case cases[] = {
        {"add friend", "Users/AddFriend",
         [](AccountService& s, auto cb) { return s.AddFriend(55, "Sara", 4, 90, "1001", cb); }, R"({"userId":55})",
         [](View& v) { v.friendIds.push_back(55); }},
        {"block", "Users/Block", [](AccountService& s, auto cb) { return s.Block(55, cb); }, R"({"userId":55})",
         [](View&) {}},
        {"unblock", "Users/Unblock", [](AccountService& s, auto cb) { return s.Unblock(55, cb); }, R"({"userId":55})",
         [](View&) {}},
        {"remove friend", "Users/RemoveFriend", [](AccountService& s, auto cb) { return s.RemoveFriend(8, cb); },
         R"({"userId":8})", [](View& v) { v.friendIds = {9}; }},
        {"remove a stranger", "Users/RemoveFriend", [](AccountService& s, auto cb) { return s.RemoveFriend(5, cb); },
         R"({"userId":5})", [](View&) {}},
        {"change name", "Accounts/ChangeDisplayName",
         [](AccountService& s, auto cb) { return s.ChangeDisplayName("Sara", cb); }, R"({"displayName":"Sara"})",
         [](View& v) {
             v.displayName = "Sara";
             v.renameAbilityCount -= 1;  // a changed name uses up one rename
         }},
        {"complete tutorial", "Accounts/CompleteTutorial",
         [](AccountService& s, auto cb) { return s.CompleteTutorial(cb); }, " ",
         [](View& v) { v.isTutorialCompleted = true; }},
        {"enable chat", "Settings/SetChatStatus", [](AccountService& s, auto cb) { return s.EnableChat(true, cb); },
         R"({"enabled":true})", [](View& v) { v.chatEnabled = true; }},
        {"redeem inviter code", "Accounts/RedeemInviterCode",
         [](AccountService& s, auto cb) { return s.RedeemInviterCode("K7", cb); }, R"({"code":"K7"})",
         [](View& v) { v.coins += 50; }},
        {"send message", "Users/SendMessage",
         [](AccountService& s, auto cb) { return s.SendMessage(55, R"({"type":0})", cb); }, R"("userId":55)",
         [](View&) {}},
        {"set avatar", "Accounts/SetAvatar", [](AccountService& s, auto cb) { return s.SetAvatar(2010, cb); },
         R"({"avatar":2010})", [](View& v) { v.avatarPartIds = "1003-3001-2010"; }},
        {"friendly game state", "Settings/SetFriendlyGameRequestStatus",
         [](AccountService& s, auto cb) { return s.SetFriendlyGameState(FriendlyGameRequest::Close, cb); },
         R"({"friendlyGameRequestStatus":2})", [](View&) {}},
        {"set profile", "Accounts/SetProfile",
         [](AccountService& s, auto cb) { return s.SetProfile("Ali R", Gender::Female, "1370/01/02", 11, cb); },
         R"("displayName":"324324","gender":1,"birthdate":"1370/01/02","cityId":11)", [](View&) {}},
        // Without a held mobile registration there is nothing to copy.
        {"confirm mobile", "Accounts/ConfirmMobileRegistration",
         [](AccountService& s, auto cb) { return s.ConfirmMobile("4321", cb); }, R"({"code":"4321"})", [](View&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loads the account again so that the previous case's success, such as an added friend or
        // extra coins, doesn't leak into this one. The snapshot has to come after this line.
        LoadGameData(AccountJson, SettingsJson);
        const View before = View::Of(*Account());

        // Covers a refusal inside a reply envelope and a plain HTTP error; neither may touch the
        // account. The loop variable is a copy because the elements of an initializer list are
        // const and could not be moved into the route.
        for (LoopbackReply failure : {LoopbackReply::Envelope(14, "full"), LoopbackReply::Status(500)}) {
            server.Route("POST", ApiPath(c.path), std::move(failure));
            auto r = RunPlain([&](auto cb) { return c.start(*account, cb); });
            ASSERT_TRUE(r.has_value());
            EXPECT_FALSE(r->isSucceeded);
            EXPECT_EQ(View::Of(*Account()), before);
        }

        // Replaces the failing route for the same path. Both failures left the account equal to
        // `before`, so that snapshot is still the right base for the expected state.
        server.Route("POST", ApiPath(c.path), LoopbackReply::Envelope(0, ""));
        auto r = RunPlain([&](auto cb) { return c.start(*account, cb); });
        ASSERT_TRUE(r.has_value());
        EXPECT_TRUE(r->isSucceeded);
        ASSERT_TRUE(server.LastRequest());
        EXPECT_EQ(server.LastRequest()->path, ApiPath(c.path));
        // Looks for a fragment, not the whole body, so a case can name just the members it cares
        // about. On a mismatch the full body is printed.
        EXPECT_NE(server.LastRequest()->body.find(c.sent), std::string::npos) << server.LastRequest()->body;
        View expected = before;
        c.effect(expected);
        EXPECT_EQ(View::Of(*Account()), expected);
    }
}

// Fixes the order that callers may rely on: when their callback runs, the account already holds
// the new values, and the preprocessor has already seen the reply.
TEST_F(AccountServiceTest, TheLocalEffectIsAppliedBeforeThePreprocessorAndTheCallback) {
    auto sub = Account()->coinsChanged.Subscribe([&](std::int32_t, std::int32_t) { order.push_back("coins"); });
    server.Route("POST", ApiPath("Accounts/RedeemInviterCode"), LoopbackReply::Envelope(0, ""));
    // Drops whatever was recorded before this point, so the comparison below covers this one
    // operation.
    order.clear();
    std::optional<ServiceResponse<>> r;
    // Started on the runner directly because the callback itself must leave a mark in `order`. It
    // writes to locals by reference, so the test has to wait for the answer before it leaves this
    // scope.
    runner.Start(account->RedeemInviterCode("K7", [&](const ServiceResponse<>& x) {
        order.push_back("callback");
        r = x;
    }));
    ASSERT_TRUE(Await([&] { return r.has_value(); }));
    EXPECT_EQ(order, (std::vector<std::string>{"coins", "preprocessor", "callback"}));
    // The account starts with 100 coins and inviteCoinsReward adds 50.
    EXPECT_EQ(Account()->coins(), 150);
}

// Tries four operations with different kinds of output while the device is offline. Each must
// still answer its callback, with the flags set and no local effect.
TEST_F(AccountServiceTest, AnUnreachableDeviceSendsNothingAndChangesNothing) {
    const View before = View::Of(*Account());
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    auto plain = RunPlain([&](auto cb) { return account->AddFriend(55, {}, 0, 0, {}, cb); });
    auto created =
        Run<ServiceResponse<std::optional<CreateServiceOutput>>>([&](auto cb) { return account->Create(cb); });
    auto friends = Run<ServiceResponse<IAccountService::Users>>([&](auto cb) { return account->GetFriends(cb); });
    auto mobile = RunPlain([&](auto cb) { return account->SetMobile("0912", cb); });
    // Reachability is static state, so it is restored before the first ASSERT. A failed ASSERT
    // returns from the test at once and would otherwise leave the device offline.
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(plain && created && friends && mobile);
    // The responses carry different outputs but share ServiceResponse<> as their base, so casting
    // to it lets one loop check the common flags. The pointers refer into the optionals above,
    // which outlive the loop.
    for (const ServiceResponse<>* r :
         {static_cast<const ServiceResponse<>*>(&*plain), static_cast<const ServiceResponse<>*>(&*created),
          static_cast<const ServiceResponse<>*>(&*friends), static_cast<const ServiceResponse<>*>(&*mobile)}) {
        EXPECT_TRUE(r->isInternetNotReachable);
        EXPECT_TRUE(r->isNetworkError);
        EXPECT_FALSE(r->isSucceeded);
    }
    // An offline Create must not look like a new account, and an offline SetMobile must not leave
    // a registration waiting for a code.
    EXPECT_FALSE(created->output);
    EXPECT_FALSE(account->isFirstRun());
    EXPECT_FALSE(account->tempMobileRegistrationCredential());
    EXPECT_EQ(View::Of(*Account()), before);
    EXPECT_EQ(server.RequestsTo(ApiPath("Users/AddFriend")).size(), 0u);
    EXPECT_EQ(server.RequestsTo(ApiPath("Accounts/Create")).size(), 0u);
}

// What marks the first run is the payload, not the success flag: a refusal that carries a user id
// sets it, and a success without one does not.
TEST_F(AccountServiceTest, CreateSendsTheEncipheredDeviceIdAndAnyPayloadMarksTheFirstRun) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool succeeded;
        // Empty means the reply carries no payload, so the response must have no output either.
        std::optional<std::int64_t> userId;
    };
    // The order matters. The flag stays set on the service once a payload arrives, so both cases
    // without a payload must come first, or they could not show it unset.
    const Case cases[] = {
        {"no payload", LoopbackReply::Envelope(0, ""), true, std::nullopt},
        {"refused without payload", LoopbackReply::Envelope(14, "full"), false, std::nullopt},
        {"refused with a payload", LoopbackReply::Envelope(14, "full", R"({"userId":900})"), false, 900},
        {"created", LoopbackReply::Envelope(0, "", R"({"userId":901})"), true, 901},
    };
    // Grows at the end of each pass, so its size inside the loop equals the index of the current
    // case. From the third case on (size 2) the first-run flag is expected to be set.
    std::vector<std::string> sentIds;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Route("POST", ApiPath("Accounts/Create"), c.reply);
        auto r = Run<ServiceResponse<std::optional<CreateServiceOutput>>>([&](auto cb) { return account->Create(cb); });
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->isSucceeded, c.succeeded);
        EXPECT_EQ(r->output ? std::optional(r->output->userId) : std::nullopt, c.userId);
        // Once set by a payload it stays set.
        EXPECT_EQ(account->isFirstRun(), c.userId.has_value() || sentIds.size() >= 2);

        // The server deciphers the identifier with the cipher and password it shares with the app.
        auto body = json.Deserialize<WebApi::Models::Account::CreateApiInput>(server.LastRequest()->body);
        ASSERT_TRUE(body && body->encryptedDeviceId);
        // The plain identifier must not appear anywhere in the value that is sent.
        EXPECT_EQ(body->encryptedDeviceId->find(DeviceId), std::string::npos);
        // A separate instance built from the same settings shows that the settings and the
        // password are enough to read the value; nothing held by the app's own instance is needed.
        Core::Security::CryptographyService serverSide{CipherSettings()};
        EXPECT_EQ(serverSide.Decrypt(*body->encryptedDeviceId, CipherSettings().password), DeviceId);
        sentIds.push_back(*body->encryptedDeviceId);
    }
}

TEST_F(AccountServiceTest, ListsAreMappedInTheServerOrderAndTheChatNewestFirst) {
    // The second user leaves out the avatar, the group and the online flag, to show that a sparse
    // entry is still mapped.
    const std::string users =
        R"([{"avatar":"1001","displayName":"A","group":{"title":"G","badge":3},"id":1,"isUserOnline":true,)"
        R"("level":4,"score":40},{"displayName":"B","id":2,"level":1,"score":-1}])";
    using UsersResponse = ServiceResponse<IAccountService::Users>;
    // The three lists share one output type and one payload, so a single body checks them all and
    // only the path and the method differ.
    const std::pair<const char*, std::function<Routine(ServiceCallback<IAccountService::Users>)>> lists[] = {
        {"Users/GetBlockedUsers", [&](auto cb) { return account->GetBlockedUsers(cb); }},
        {"Users/GetFriends", [&](auto cb) { return account->GetFriends(cb); }},
        {"Users/GetGameRequesters", [&](auto cb) { return account->GetGameRequesters(cb); }},
    };
    for (const auto& [path, start] : lists) {
        SCOPED_TRACE(path);
        server.Route("GET", ApiPath(path), LoopbackReply::Envelope(0, "", users));
        auto r = Run<UsersResponse>(start);
        ASSERT_TRUE(r && r->isSucceeded);
        ASSERT_EQ(r->output.size(), 2u);
        // The initialisers follow the member order of the models, not that of the JSON: in the
        // group the badge comes before the title.
        EXPECT_EQ(r->output[0], (Models::Startup::UserServiceModel{"1001", "A", Models::Startup::GroupModel{3, "G"}, 1,
                                                                   true, 4, 40}));
        EXPECT_EQ(r->output[1].displayName, std::string("B"));
        EXPECT_FALSE(r->output[1].group);

        // A refusal without a list answers an empty one.
        server.Route("GET", ApiPath(path), LoopbackReply::Envelope(14, "no"));
        auto refused = Run<UsersResponse>(start);
        ASSERT_TRUE(refused.has_value());
        EXPECT_FALSE(refused->isSucceeded);
        EXPECT_TRUE(refused->output.empty());
    }

    // The server sends A, B, C and the service must answer C, B, A. Only C carries a date, so the
    // expected order is the reverse of the received one and can't be worked out from the dates
    // alone.
    server.Route("GET", ApiPath("Users/GetChat"),
                 LoopbackReply::Envelope(0, "",
                                         R"([{"message":"A","senderUserId":1,"receiverUserId":77,"seen":true},)"
                                         R"({"message":"B","senderUserId":77,"receiverUserId":1},)"
                                         R"({"message":"C","senderUserId":1,"receiverUserId":77,)"
                                         R"("createdDate":"2026-04-02T10:00:00"}])"));
    auto chat = Run<ServiceResponse<std::vector<ChatServiceOutput>>>([&](auto cb) { return account->GetChat(1, cb); });
    ASSERT_TRUE(chat && chat->isSucceeded);
    ASSERT_EQ(chat->output.size(), 3u);
    EXPECT_EQ(chat->output[0].message, std::string("C"));
    EXPECT_EQ(chat->output[0].createdDate.hour(), 10);
    EXPECT_EQ(chat->output[1].message, std::string("B"));
    // `seen` is an optional, so this checks that the value is absent, not that it is false. The
    // check on A below compares with optional(true) to cover the value too.
    EXPECT_FALSE(chat->output[1].seen);
    EXPECT_EQ(chat->output[2].message, std::string("A"));
    EXPECT_EQ(chat->output[2].seen, std::optional(true));
    EXPECT_EQ(server.LastRequest()->query, "UserId=1");

    server.Route("GET", ApiPath("Accounts/GetReferralLinks"),
                 LoopbackReply::Envelope(0, "", R"({"myketLink":"m","cafebazaarLink":"c","directLink":"d"})"));
    auto links = Run<ServiceResponse<std::optional<InviteCodeServiceOutput>>>(
        [&](auto cb) { return account->GetReferralLinks(cb); });
    ASSERT_TRUE(links && links->output);
    EXPECT_EQ(*links->output, (InviteCodeServiceOutput{"m", "c", "d"}));
}

// Pins the order of the decision: with neither token there is nothing to refresh, so a login is
// needed; otherwise a missing access token or too little remaining life asks for a refresh.
TEST_F(AccountServiceTest, TheTokenCheckJudgesTheStoredTokensAgainstTheServerClock) {
    const DateTime now = ServerTime::now();
    struct Case {
        const char* name;
        std::optional<Domain::OAuthTokens> tokens;
        // Seconds of life the access token must have left beyond which it counts as valid. Having
        // exactly this many left is not enough.
        std::int32_t threshold;
        OAuthTokensValidationResult expected;
    };
    // Expiry times are set relative to the one `now` read above, so the boundary cases differ by
    // exactly one second. A negative value makes a token that has already expired.
    auto tokensOf = [&](std::optional<std::string> access, std::optional<std::string> refresh, std::int64_t expiresIn) {
        Domain::OAuthTokens t;
        t.accessToken = std::move(access);
        t.refreshToken = std::move(refresh);
        t.expireTime = now + std::chrono::seconds(expiresIn);
        return std::optional(t);
    };
    // With a threshold of 172800 seconds, a token with 172800 left needs a refresh and one with
    // 172801 left is valid. The 9999 seconds in the empty-token cases show that a long remaining
    // life does not make up for a missing token.
    const Case cases[] = {
        {"none stored", std::nullopt, 0, OAuthTokensValidationResult::LogingNeeded},
        {"both empty", tokensOf("", "", 9999), 0, OAuthTokensValidationResult::LogingNeeded},
        {"both absent", tokensOf(std::nullopt, std::nullopt, 9999), 0, OAuthTokensValidationResult::LogingNeeded},
        {"access cleared", tokensOf("", "r", 9999), 0, OAuthTokensValidationResult::RefreshTokensNeeded},
        {"expiring exactly at the threshold", tokensOf("a", "r", 172800), 172800,
         OAuthTokensValidationResult::RefreshTokensNeeded},
        {"one second beyond", tokensOf("a", "r", 172801), 172800, OAuthTokensValidationResult::Valid},
        {"already expired", tokensOf("a", "r", -5), 0, OAuthTokensValidationResult::RefreshTokensNeeded},
        {"valid for the replay check", tokensOf("a", "r", 121), 120, OAuthTokensValidationResult::Valid},
        // A refresh token is never judged here: an expired pair still asks for a refresh.
        {"expired with a blank refresh token", tokensOf("a", "", -5), 0,
         OAuthTokensValidationResult::RefreshTokensNeeded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes straight to the token store that the service was built with, so no login call is
        // needed. An empty optional stands for nothing stored.
        tokens.tokens(c.tokens);
        EXPECT_EQ(account->ValidateTokens(c.threshold), c.expected);
    }
}

// Parts are grouped by their thousands digit. The new part removes those of its own group and is
// added at the end, which is why the order of the text can change.
TEST_F(AccountServiceTest, WearingAnAvatarPartReplacesThePartOfItsKind) {
    struct Case {
        std::optional<std::string> current;
        std::int32_t part;
        const char* expected;
    };
    // 0 counts as part of the 1000 group: wearing 0 drops 1003, and wearing 1500 drops a worn 0.
    // Several parts of one group all go, so "1003-1004-2005" with 1500 gives "2005-1500". An entry
    // that is not a number is dropped as well, and absent or empty text yields just the new part.
    const Case cases[] = {
        {"1003-2005-3001", 2010, "1003-3001-2010"},
        {"1003-2005-3001", 0, "2005-3001-0"},
        {"0-2005", 1500, "2005-1500"},
        {"1003-2005-3001", 1999, "2005-3001-1999"},
        {"1003-2005-3001", 8999, "1003-2005-3001-8999"},
        {"1003-2005-3001", 3001, "1003-2005-3001"},
        {"2005-0-1003", 0, "2005-0"},
        {"1003-1004-2005", 1500, "2005-1500"},
        {std::nullopt, 4001, "4001"},
        {"", 4001, "4001"},
        {"1003-x-2005", 2010, "1003-2010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current.value_or("(none)") + " + " + std::to_string(c.part));
        EXPECT_EQ(AccountService::WearAvatarPart(c.current, c.part), c.expected);
    }
    // Accepted ids are 0 and 1000 to 8999. These values sit just outside both ends of the range or
    // between 0 and 1000.
    for (std::int32_t invalid : {999, 9000, -1, 1}) {
        SCOPED_TRACE(invalid);
        try {
            AccountService::WearAvatarPart("1003", invalid);
            // Reached only when nothing was thrown. The message is compared too, so an
            // invalid_argument raised for some other reason doesn't pass.
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "invalid AvatarPartId");
        }
    }
}

// Part 3001 is already worn and already last, so removing and adding it gives the same text and no
// event. Part 5002 belongs to a group not worn yet, so it is appended and raises one.
TEST_F(AccountServiceTest, AnAvatarChangeRaisesItsEventOnlyWhenTheTextChanges) {
    int changes = 0;
    auto sub = Account()->avatarPartIdsChanged.Subscribe([&](auto, auto) { ++changes; });
    server.Route("POST", ApiPath("Accounts/SetAvatar"), LoopbackReply::Envelope(0, ""));
    RunPlain([&](auto cb) { return account->SetAvatar(3001, cb); });
    EXPECT_EQ(Account()->avatarPartIds(), std::optional<std::string>("1003-2005-3001"));
    EXPECT_EQ(changes, 0);
    RunPlain([&](auto cb) { return account->SetAvatar(5002, cb); });
    EXPECT_EQ(Account()->avatarPartIds(), std::optional<std::string>("1003-2005-3001-5002"));
    EXPECT_EQ(changes, 1);
}

// Covers both places where a registration lives: the service's memory, which Restart() discards,
// and the device storage, from which it must be loaded explicitly.
TEST_F(AccountServiceTest, AMobileRegistrationIsHeldAcrossARestartForTenMinutes) {
    server.Route("POST", ApiPath("Accounts/RegisterMobile"), LoopbackReply::Envelope(0, ""));
    RunPlain([&](auto cb) { return account->SetMobile("0911", cb); });
    // The second registration replaces the first: one row remains in storage, and it holds the
    // newer number.
    RunPlain([&](auto cb) { return account->SetMobile("0912", cb); });
    ASSERT_TRUE(account->tempMobileRegistrationCredential());
    EXPECT_EQ(account->tempMobileRegistrationCredential()->mobile, std::optional<std::string>("0912"));
    auto stored = *storage->repository.GetAll<TempMobileRegistrationCredential>();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].mobile, std::optional<std::string>("0912"));

    struct Case {
        const char* name;
        std::int64_t ageSeconds;
        bool kept;
    };
    // 9.9 minutes are 594 seconds and the row is kept; at 600 it is already too old. The expiring
    // case must come last, because it deletes the row that the other one still has to update.
    const Case cases[] = {{"9.9 minutes", 594, true}, {"exactly 10 minutes", 600, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the stored row so that the update addresses that same row. Only its time is
        // moved back, which saves waiting for real minutes.
        TempMobileRegistrationCredential row = stored[0];
        row.modifiedTime = ServerTime::now() - std::chrono::seconds(c.ageSeconds);
        ASSERT_TRUE(storage->repository.Update(row).ok());
        Restart();
        LoadGameData(AccountJson, SettingsJson);
        // A new service holds nothing until it is told to load, even though the row is still in
        // storage.
        EXPECT_FALSE(account->tempMobileRegistrationCredential());
        account->LoadTempMobileRegistrationCredential();
        EXPECT_EQ(account->tempMobileRegistrationCredential().has_value(), c.kept);
        // Loading an expired row also removes it from storage, so it can't come back at the next
        // start.
        EXPECT_EQ(storage->repository.GetAll<TempMobileRegistrationCredential>()->size(), c.kept ? 1u : 0u);
    }
}

// A wrong code must keep both the old number and the held registration, so the user can try
// another code without registering again. Success moves the number to the account and clears
// memory and storage.
TEST_F(AccountServiceTest, ConfirmingTheMobileCopiesTheHeldNumberAndDropsTheRegistration) {
    server.Route("POST", ApiPath("Accounts/RegisterMobile"), LoopbackReply::Envelope(0, ""));
    RunPlain([&](auto cb) { return account->SetMobile("0912", cb); });

    server.Route("POST", ApiPath("Accounts/ConfirmMobileRegistration"), LoopbackReply::Envelope(3, "wrong code"));
    RunPlain([&](auto cb) { return account->ConfirmMobile("1111", cb); });
    EXPECT_EQ(Account()->mobile, std::optional<std::string>("0900"));
    EXPECT_TRUE(account->tempMobileRegistrationCredential());

    server.Route("POST", ApiPath("Accounts/ConfirmMobileRegistration"), LoopbackReply::Envelope(0, ""));
    auto r = RunPlain([&](auto cb) { return account->ConfirmMobile("4321", cb); });
    ASSERT_TRUE(r && r->isSucceeded);
    EXPECT_EQ(Account()->mobile, std::optional<std::string>("0912"));
    EXPECT_FALSE(account->tempMobileRegistrationCredential());
    EXPECT_TRUE(storage->repository.GetAll<TempMobileRegistrationCredential>()->empty());
}

TEST_F(AccountServiceTest, EveryGameDataReplacementIsAnnouncedWithTheOldAccount) {
    // Keeps the pointers themselves, so the assertions compare which account object was announced
    // and not merely equal contents.
    std::vector<std::pair<AccountPtr, AccountPtr>> seen;
    auto sub = account->dataChanged.Subscribe([&](AccountPtr old, AccountPtr now) { seen.emplace_back(old, now); });
    const AccountPtr first = Account();
    LoadGameData(AccountJson, SettingsJson);
    const AccountPtr second = Account();
    LoadGameData(AccountJson, SettingsJson);
    // The load done in SetUp happened before the subscription, so just the two loads above are
    // counted. The new account of the first notice must be the old account of the second.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, first);
    EXPECT_EQ(seen[0].second, second);
    EXPECT_EQ(seen[1].first, second);
    EXPECT_EQ(seen[1].second.get(), account->data());
    EXPECT_EQ(account->userId(), 77);
}

TEST_F(AccountServiceTest, HelpPricesAndFriendLookupsReadTheCurrentGameData) {
    EXPECT_EQ(account->GetAllowAnsweringMultipleTimeCost(), 11);
    EXPECT_EQ(account->GetExtraTimeHelpCost(), 12);
    EXPECT_EQ(account->GetUseTwoWrongChoicesHintCost(), 13);
    EXPECT_EQ(account->GetHintHelpCost(), 14);
    // Reloading with other prices shows that the getters look up the settings at each call and
    // don't keep those from when the service was built.
    LoadGameData(AccountJson, R"("extraTimeCoins":40,"hintHelpCost":3)");
    EXPECT_EQ(account->GetExtraTimeHelpCost(), 40);
    EXPECT_EQ(account->GetHintHelpCost(), 3);

    // Built on the startup service alone, yet it must see the changes that the account service
    // makes, since both work on the same loaded game data.
    FriendHelperService friends{startup};
    EXPECT_EQ(friends.friendCount(), 2);
    EXPECT_TRUE(friends.IsFriend(8));
    EXPECT_FALSE(friends.IsFriend(55));
    server.Route("POST", ApiPath("Users/AddFriend"), LoopbackReply::Envelope(0, ""));
    RunPlain([&](auto cb) { return account->AddFriend(55, {}, 0, 0, {}, cb); });
    // Adding the same friend again is not filtered out, so 55 ends up in the list twice.
    RunPlain([&](auto cb) { return account->AddFriend(55, {}, 0, 0, {}, cb); });
    EXPECT_EQ(friends.GetAll(), (std::vector<std::int64_t>{8, 9, 55, 55}));
    std::vector<std::int64_t> copy = friends.GetAll();
    copy.clear();
    EXPECT_EQ(friends.friendCount(), 4);
    server.Route("POST", ApiPath("Users/RemoveFriend"), LoopbackReply::Envelope(0, ""));
    // Removes a single occurrence: {8,9,55,55} becomes {8,9,55}, and 55 still counts as a friend.
    RunPlain([&](auto cb) { return account->RemoveFriend(55, cb); });
    EXPECT_EQ(friends.GetAll(), (std::vector<std::int64_t>{8, 9, 55}));
    EXPECT_TRUE(friends.IsFriend(55));
}

TEST_F(AccountServiceTest, WithoutGameDataTheAccountIsNoneAndLookupsAreEmpty) {
    Restart();
    // A startup service that has not loaded anything, in place of the fixture's, which already
    // holds game data. The two services below are built on it, so it is declared first and
    // destroyed last.
    StartupService fresh{appSettings, reachability, serviceResponses, startupApi};
    AccountService noData{accountApi, crypto, serviceResponses, fresh, reachability, tokens, storage->repository};
    FriendHelperService friends{fresh};
    // Before any game data arrives, lookups give neutral values (no account, id 0, price 0, no
    // friends) and do not fail.
    EXPECT_FALSE(noData.data());
    EXPECT_EQ(noData.userId(), 0);
    EXPECT_EQ(noData.GetExtraTimeHelpCost(), 0);
    EXPECT_EQ(friends.friendCount(), 0);
    EXPECT_FALSE(friends.IsFriend(8));
    // A success without account data to change still answers.
    server.Route("POST", ApiPath("Accounts/RedeemInviterCode"), LoopbackReply::Envelope(0, ""));
    // There is no account to add the reward to, so that step must be skipped without losing the
    // answer to the caller.
    auto r = RunPlain([&](auto cb) { return noData.RedeemInviterCode("K7", cb); });
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->isSucceeded);
}
