// Push messaging against the local world: the token kept in step with the server
// through failures and retries, the notification permission, and pushed messages
// shown while the app has the focus.

#include "Presentation/Notifications/NotificationPermission.h"

#include "Platform/Engine/Time.h"
#include "Platform/Notifications/LocalNotifications.h"
#include "Platform/Push/PushMessaging.h"
#include "Presentation/HomePage/HomeSceneFixture.h"
#include "Services/IAccountService.h"

#include <gtest/gtest.h>

#include <algorithm>

using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Engine::LogType;
using Palquin::Platform::Notifications::LocalNotifications;
using Palquin::Platform::Notifications::PermissionStatus;
using Palquin::Platform::Push::PushMessage;
using Palquin::Platform::Push::PushMessaging;
using Palquin::Platform::Push::PushNotification;
using Palquin::Presentation::Notifications::NotificationPermission;

namespace {

// The full path as the server records requests; SetFault takes the shorter form without the
// leading part.
constexpr const char* tokenPath = "/api/v2/Startup/SetNotificationToken";

// Drives the push and notification services directly and looks at both ends: what the component
// believes it has uploaded and what the local server holds.
class NotificationPermissionTest : public Palquin::Testing::HomeSceneFixture {
protected:
    PushMessaging& push() { return Resolve<PushMessaging>(); }
    LocalNotifications& notifications() { return Resolve<LocalNotifications>(); }
    Palquin::Services::IAccountService& account() { return Resolve<Palquin::Services::IAccountService>(); }

    // The services are injected after the component is added and before any frame runs. Tests
    // therefore set the device token or dependency answer before calling this, so the component
    // finds them when it starts.
    NotificationPermission* Make() {
        auto* component = GameObject::Create("Push")->AddComponent<NotificationPermission>();
        root->container().Inject(*component);
        return component;
    }
    // Reads the token from the server's own record of the player, not from the client's account
    // data. A player the server does not know gives an empty string.
    std::string ServerToken() {
        auto player = world->Player(account().data()->id);
        return player ? player->notificationToken : "";
    }
    std::size_t Uploads() { return world->server().RequestsTo(tokenPath).size(); }
    // Compares whole lines, so any change to a message's wording breaks the count. Counts add up
    // over the test unless the logs are cleared.
    int Count(LogType type, const std::string& line) {
        auto logs = Logs(type);
        return static_cast<int>(std::count(logs.begin(), logs.end(), line));
    }
};

}  // namespace

TEST_F(NotificationPermissionTest, TheTokenIsUploadedRetriedAfterAFailureAndNotSentAgainWhenInStep) {
    SignInAndLoad();
    push().deviceToken = "  tok-A \n";
    auto* component = Make();
    EXPECT_EQ(NotificationPermission::instance(), component);
    ASSERT_TRUE(RunUntilDelivered([&] { return component->lastUploadedToken() == "tok-A"; })) << "trimmed";
    EXPECT_EQ(ServerToken(), "tok-A");
    EXPECT_EQ(account().data()->notificationToken, "tok-A") << "the account data now carries it";
    EXPECT_EQ(Count(LogType::Log, "[FCM] Registration token synchronized with the backend."), 1);
    // Taken as a baseline, so the next check does not depend on how many uploads the start needed.
    const auto sent = Uploads();

    // In step: regaining the focus or the same token again uploads nothing.
    runtime().SetApplicationFocus(false);
    runtime().SetApplicationFocus(true);
    push().ReceiveToken("tok-A");
    RunFrames(5);
    EXPECT_EQ(Uploads(), sent);

    // A failed upload waits 30 seconds of real time, whatever the time scale.
    Palquin::Testing::LocalServer::RouteFault fault;
    fault.resultCode = 1;
    fault.message = "خطا";
    // One failure only, so the retry goes through without the fault being removed.
    fault.times = 1;
    world->SetFault("Startup/SetNotificationToken", fault);
    push().ReceiveToken("tok-B");
    ASSERT_TRUE(RunUntilDelivered([&] { return component->tokenUploadRetryPending(); }));
    EXPECT_EQ(Count(LogType::Warning, "[FCM] Registration-token synchronization failed; scheduling a retry."), 1);
    // The failed upload leaves the older token on the server until the retry.
    EXPECT_EQ(ServerToken(), "tok-A");
    // With the scale at zero, scaled time stands still; a retry counted in it would never come.
    // Frames of one second then cover the 30 s in about thirty steps.
    Palquin::Platform::Engine::Time::SetTimeScale(0.0f);
    SetFrameDelta(1.0);
    const double failedAt = Palquin::Platform::Engine::Time::unscaledTimeAsDouble();
    ASSERT_TRUE(RunUntilDelivered([&] { return ServerToken() == "tok-B"; }));
    // Frames run behind the fence, so the upload's round trip takes no virtual time: the
    // retry leaves in the first frame at or past its 30 s.
    EXPECT_GE(Palquin::Platform::Engine::Time::unscaledTimeAsDouble() - failedAt, 29.0);
    // Time moves in steps of a whole second here, so the window allows one step on either side of
    // 30.
    EXPECT_LE(Palquin::Platform::Engine::Time::unscaledTimeAsDouble() - failedAt, 31.0);
    EXPECT_FALSE(component->tokenUploadRetryPending());
    // Put back for the rest of the test, which expects time to run as usual.
    Palquin::Platform::Engine::Time::SetTimeScale(1.0f);
    SetFrameDelta(1.0 / 60.0);

    // A newer token during a failing upload is uploaded at once, without a retry.
    fault.delay = std::chrono::milliseconds(300);
    // The fault still carries result code 1 and times 1, now with a delay: the upload of tok-C
    // stays open long enough for tok-D to arrive, and then fails.
    world->SetFault("Startup/SetNotificationToken", fault);
    push().ReceiveToken("tok-C");
    // Without this wait tok-D could replace tok-C before any upload began, and the case of a newer
    // token during an upload would not be reached.
    ASSERT_TRUE(RunUntilDelivered([&] { return component->tokenUploadInProgress(); }));
    push().ReceiveToken("tok-D");
    ASSERT_TRUE(RunUntilDelivered([&] { return ServerToken() == "tok-D"; }));
    EXPECT_FALSE(component->tokenUploadRetryPending());
    // Checked before and after the blank token, so the one error is known to come from it.
    EXPECT_EQ(Count(LogType::Error, "[FCM] Firebase returned an empty registration token."), 0);
    push().ReceiveToken("   ");
    RunFrames(2);
    EXPECT_EQ(Count(LogType::Error, "[FCM] Firebase returned an empty registration token."), 1);
    // A blank token is reported but does not push out the last good one.
    EXPECT_EQ(component->currentToken(), "tok-D");
}

TEST_F(NotificationPermissionTest, AnAccountAlreadyCarryingTheTokenOrAnotherPlayerDecideTheUpload) {
    SignInAndLoad();
    auto* data = account().data();
    // Set before the component exists, so at its start the account data and the device agree.
    data->notificationToken = "tok-A";
    push().deviceToken = "tok-A";
    auto* component = Make();
    RunFrames(10);
    EXPECT_EQ(Uploads(), 0u) << "the server has it already";
    // Recorded as in step for this player although nothing was sent, which is what the next step
    // relies on.
    EXPECT_EQ(component->lastUploadedUserId(), data->id);

    // The same token for another player (a sign-in as someone else): uploaded again.
    data->notificationToken.reset();
    // The account data no longer carries the token, yet the component remembers which token and
    // player it last matched, so the change alone causes no upload.
    account().dataChanged.Raise(nullptr, nullptr);
    RunFrames(3);
    EXPECT_EQ(Uploads(), 0u) << "this pair is known to be in step";
    const auto id = data->id;
    // Changing the id in the local data stands for another sign-in: the token is the same, but the
    // remembered pair no longer fits.
    data->id = id + 1000;
    account().dataChanged.Raise(nullptr, nullptr);
    // Also waits for the upload to finish, so that putting the id back below does not happen in
    // the middle of it.
    ASSERT_TRUE(RunUntilDelivered([&] { return Uploads() == 1u && !component->tokenUploadInProgress(); }));
    EXPECT_EQ(component->lastUploadedUserId(), id + 1000);
    data->id = id;
}

TEST_F(NotificationPermissionTest, DependencyFailuresStopMessagingButNotTheNotificationSetUp) {
    struct Case {
        Palquin::Platform::Push::TaskResult<Palquin::Platform::Push::DependencyStatus> answer;
        const char* error;
    };
    using Answer = Palquin::Platform::Push::TaskResult<Palquin::Platform::Push::DependencyStatus>;
    // A canceled check, a failed one and one that completes with a bad status each have their own
    // message, and all three stop before a token is asked for.
    for (const Case& c : {Case{Answer::Canceled(), "[FCM] Firebase dependency check was canceled."},
                          Case{Answer::Faulted("no services"), "[FCM] Firebase dependency check failed: no services"},
                          Case{Answer::Completed(Palquin::Platform::Push::DependencyStatus::UnavailableMissing),
                               "[FCM] Firebase dependencies are unavailable: UnavailableMissing."}}) {
        SCOPED_TRACE(c.error);
        // Count adds up over the log, so each case starts with an empty one.
        engine.logs.clear();
        push().dependencyAnswer = c.answer;
        auto* component = Make();
        RunFrames(3);
        EXPECT_EQ(Count(LogType::Error, c.error), 1);
        EXPECT_EQ(push().tokenRequests(), 0);
        // The channel belongs to local notifications, so it must be there even when messaging
        // cannot start.
        EXPECT_NE(notifications().GetNotificationChannel(NotificationPermission::NotificationChannelId), nullptr);
        // The component must be gone before the next pass, since a later copy destroys itself
        // while an instance lives. The frame after it lets the removal take effect.
        GameObject::Destroy(component->gameObject());
        RunFrame();
    }
}

TEST_F(NotificationPermissionTest, PermissionFlowAndForegroundMessages) {
    push().deviceToken = "tok-A";
    auto* component = Make();
    auto* second = GameObject::Create("Push2")->AddComponent<NotificationPermission>();
    RunFrame();
    EXPECT_EQ(NotificationPermission::instance(), component) << "a later copy destroys itself";
    (void)second;
    const auto* channel = notifications().GetNotificationChannel("korvalen_messages");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->Name, "Korvalen messages");
    EXPECT_EQ(channel->Description, "Campaigns, events, and account notifications");
    EXPECT_EQ(channel->importance, Palquin::Platform::Notifications::Importance::High);

    RunFrames(5);
    // Messaging is ready without waiting for the answer to the permission question.
    EXPECT_EQ(Count(LogType::Log, "[FCM] Firebase Messaging initialized."), 1);
    EXPECT_EQ(Count(LogType::Log, "[FCM] Notification permission is enabled."), 0) << "still asking";
    notifications().AnswerPermission(PermissionStatus::Denied);
    RunFrames(3);
    EXPECT_EQ(Count(LogType::Warning, "[FCM] Notifications cannot be displayed. Permission status: Denied."), 1);

    auto message = [](std::optional<std::string> title, std::optional<std::string> body,
                      std::map<std::string, std::string> data) {
        auto m = std::make_shared<PushMessage>();
        m->From = "sender-1";
        // The notification part is left out when neither title nor body is given, which makes a
        // message that carries data alone.
        if (title || body) m->Notification = PushNotification{std::move(title), std::move(body)};
        m->Data = std::move(data);
        return m;
    };
    // With permission denied the message is still received and logged; only the posting is held
    // back, with a warning.
    push().ReceiveMessage(message("سلام", "متن", {}));
    RunFrame();
    EXPECT_EQ(Count(LogType::Log, "[FCM] Message received from sender-1."), 1);
    EXPECT_EQ(Count(LogType::Warning, "[FCM] Foreground message cannot be displayed without permission."), 1);
    EXPECT_TRUE(notifications().posted().empty());

    notifications().AnswerPermission(PermissionStatus::Allowed);  // allowed later in the system settings
    // The title is blank and the data has none, so the product name takes its place; the body
    // comes from the data.
    push().ReceiveMessage(message(" ", std::nullopt, {{"body", "جایزه‌ات آماده است"}}));
    // Data without a title or body leaves nothing to show. It gets its own warning, separate from
    // the one for the null message that follows.
    push().ReceiveMessage(message(std::nullopt, std::nullopt, {{"other", "x"}}));
    push().ReceiveMessage(nullptr);
    RunFrame();
    // Of the three messages just received, one had something to show.
    ASSERT_EQ(notifications().posted().size(), 1u);
    const auto& posted = notifications().posted()[0];
    EXPECT_EQ(posted.channelId, "korvalen_messages");
    EXPECT_EQ(posted.notification.Title, Palquin::Platform::Engine::Application::productName());
    EXPECT_EQ(posted.notification.Text, "جایزه‌ات آماده است");
    EXPECT_TRUE(posted.notification.ShouldAutoCancel);
    EXPECT_TRUE(posted.notification.ShowInForeground);
    EXPECT_EQ(Count(LogType::Warning, "[FCM] Foreground message had no title or body to display."), 1);
    EXPECT_EQ(Count(LogType::Warning, "[FCM] Received an empty Firebase message."), 1);

    runtime().SetApplicationFocus(false);
    push().ReceiveMessage(message("t", "b", {}));
    RunFrame();
    // The count stays at 1 from before, even though this message has both a title and a body.
    EXPECT_EQ(notifications().posted().size(), 1u) << "in the background nothing is posted here";
    runtime().SetApplicationFocus(true);
}

TEST(NotificationContentTest, DataFillsBlankTitleAndBody) {
    struct Case {
        std::optional<PushNotification> notification;
        std::map<std::string, std::string> data;
        std::optional<std::string> title, body;
    };
    // The notification's own text wins, and data fills what is blank or missing. In the second row
    // " " gives way to "T" and the missing body to "B"; in the third the title stays empty, as
    // neither side has one. The last row keeps "" and does not turn it into nullopt, so a caller
    // has to check for blank text as well as for a missing value.
    const Case cases[] = {
        {PushNotification{"t", "b"}, {{"title", "T"}, {"body", "B"}}, "t", "b"},
        {PushNotification{" ", std::nullopt}, {{"title", "T"}, {"body", "B"}}, "T", "B"},
        {std::nullopt, {{"body", "B"}}, std::nullopt, "B"},
        {PushNotification{"", ""}, {}, "", ""},
    };
    for (const auto& c : cases) {
        PushMessage m;
        m.Notification = c.notification;
        m.Data = c.data;
        auto [title, body] = NotificationPermission::GetNotificationContent(m);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(body, c.body);
    }
}
