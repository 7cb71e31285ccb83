// Push messaging as the app's notification component meets it: the
// dependency check, the token asked for or pushed, auto-init and messages,
// each answered in the next frame.

#include "Platform/Push/PushMessaging.h"

#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Palquin::Platform::Push;
using Palquin::Platform::Engine::Subscription;

namespace {

class PushMessagingTest : public Palquin::Testing::RuntimeFixture {
protected:
    PushMessagingTest() {
        tokens_ = messaging.TokenReceived.Subscribe(
            [this](const TokenReceivedEventArgs& e) { Note("token " + e.Token); });
        messages_ = messaging.MessageReceived.Subscribe([this](const MessageReceivedEventArgs& e) {
            if (!e.Message) return Note("empty message");
            const auto& m = *e.Message;
            Note("message from " + m.From.value_or("?") + ": " +
                 (m.Notification ? m.Notification->Title.value_or("-") + "/" + m.Notification->Body.value_or("-")
                                 : std::string("no notification")) +
                 " data " + std::to_string(m.Data.size()));
        });
    }
    void Note(const std::string& what) { events.push_back(what + " @" + std::to_string(runtime().time().frameCount)); }

    PushMessaging messaging{runtime()};
    std::vector<std::string> events;
    Subscription tokens_, messages_;
};

}  // namespace

TEST_F(PushMessagingTest, TheDependencyCheckAnswersWithWhatTheDeviceHas) {
    struct Case {
        TaskResult<DependencyStatus> answer;
        std::string seen;
    };
    const Case cases[] = {
        {TaskResult<DependencyStatus>::Completed(DependencyStatus::Available), "Available"},
        {TaskResult<DependencyStatus>::Completed(DependencyStatus::UnavailableUpdaterequired),
         "UnavailableUpdaterequired"},
        {TaskResult<DependencyStatus>::Canceled(), "canceled"},
        {TaskResult<DependencyStatus>::Faulted("Google Play services missing"), "failed Google Play services missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seen);
        events.clear();
        messaging.dependencyAnswer = c.answer;
        messaging.CheckAndFixDependencies([this](const TaskResult<DependencyStatus>& r) {
            Note(r.IsCanceled()  ? "canceled"
                 : r.IsFaulted() ? "failed " + r.exception
                                 : std::string(DependencyStatusName(r.result)));
        });
        EXPECT_TRUE(events.empty()) << "answered on a later frame";
        RunFrame();
        EXPECT_EQ(events, std::vector<std::string>{c.seen + " @" + std::to_string(runtime().time().frameCount)});
    }
    EXPECT_EQ(messaging.dependencyChecks(), 4);
}

TEST_F(PushMessagingTest, TokensComeWhenAskedForWhenRefreshedAndOnceByAutoInit) {
    messaging.deviceToken = "tok-1";
    messaging.SetTokenRegistrationOnInitEnabled(true);
    messaging.SetTokenRegistrationOnInitEnabled(true);
    EXPECT_TRUE(messaging.TokenRegistrationOnInitEnabled());
    messaging.GetToken([this](const TaskResult<std::string>& r) { Note("got " + r.result); });
    RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"token tok-1 @1", "got tok-1 @1"}));

    messaging.ReceiveToken("tok-2");
    messaging.tokenFailure = TaskResult<std::string>::Faulted("SERVICE_NOT_AVAILABLE");
    messaging.GetToken([this](const TaskResult<std::string>& r) { Note("failed " + r.exception); });
    RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"token tok-1 @1", "got tok-1 @1", "token tok-2 @2",
                                                "failed SERVICE_NOT_AVAILABLE @2"}));
    EXPECT_EQ(messaging.deviceToken, "tok-2");
    EXPECT_EQ(messaging.tokenRequests(), 2);
}

TEST_F(PushMessagingTest, MessagesArriveWithSenderNotificationAndData) {
    auto message = std::make_shared<PushMessage>();
    message->From = "1234567890";
    message->Notification = PushNotification{std::nullopt, "body text"};
    message->Data = {{"title", "From data"}, {"kind", "event"}};
    messaging.ReceiveMessage(message);
    messaging.ReceiveMessage(nullptr);
    RunFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"message from 1234567890: -/body text data 2 @1", "empty message @1"}));
}
