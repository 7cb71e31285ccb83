// Local notifications: channels, the permission dialog polled per frame, and
// what posting shows.

#include "Platform/Notifications/LocalNotifications.h"

#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Palquin::Platform::Notifications;

namespace {

class LocalNotificationsTest : public Palquin::Testing::RuntimeFixture {
protected:
    LocalNotificationsTest() {
        center.RegisterNotificationChannel(
            {"korvalen_messages", "Korvalen messages", "Campaigns, events, and account notifications",
             Importance::High});
    }
    LocalNotification Message() {
        return {"Title", "Body", std::chrono::system_clock::now(), true, true};
    }
    LocalNotifications center;
};

}  // namespace

TEST_F(LocalNotificationsTest, ChannelsAreKeptByIdAndNeedAnIdAndName) {
    ASSERT_NE(center.GetNotificationChannel("korvalen_messages"), nullptr);
    EXPECT_EQ(center.GetNotificationChannel("korvalen_messages")->importance, Importance::High);
    EXPECT_EQ(static_cast<int>(Importance::High), 4);
    center.RegisterNotificationChannel({"korvalen_messages", "Renamed", "", Importance::Low});
    EXPECT_EQ(center.channels().size(), 1u) << "registering again updates it";
    EXPECT_EQ(center.GetNotificationChannel("korvalen_messages")->Name, "Renamed");
    EXPECT_THROW(center.RegisterNotificationChannel({"", "No id", "", Importance::High}), std::invalid_argument);
    EXPECT_THROW(center.RegisterNotificationChannel({"no_name", "", "", Importance::High}), std::invalid_argument);
}

TEST_F(LocalNotificationsTest, ThePermissionDialogIsPendingUntilThePlayerAnswersAndAFrameHasPassed) {
    EXPECT_EQ(center.UserPermissionToPost(), PermissionStatus::NotRequested);
    PermissionRequest request = center.RequestPermission();
    EXPECT_EQ(request.Status(), PermissionStatus::RequestPending);
    EXPECT_EQ(center.UserPermissionToPost(), PermissionStatus::RequestPending);
    RunFrames(5);
    EXPECT_EQ(request.Status(), PermissionStatus::RequestPending) << "the player has not answered";
    center.AnswerPermission(PermissionStatus::Allowed);
    EXPECT_EQ(center.UserPermissionToPost(), PermissionStatus::Allowed);
    EXPECT_EQ(request.Status(), PermissionStatus::Allowed);

    // Answered within the frame of the request: the app's poll sees it the frame after.
    LocalNotifications other;
    PermissionRequest quick = other.RequestPermission();
    other.AnswerPermission(PermissionStatus::Denied);
    EXPECT_EQ(quick.Status(), PermissionStatus::RequestPending);
    RunFrame();
    EXPECT_EQ(quick.Status(), PermissionStatus::Denied);
    EXPECT_STREQ(PermissionStatusName(quick.Status()), "Denied");

    // Once allowed, asking again opens no dialog.
    EXPECT_EQ(center.RequestPermission().Status(), PermissionStatus::Allowed);
}

TEST_F(LocalNotificationsTest, PostingNeedsThePermissionAndAChannel) {
    EXPECT_EQ(center.SendNotification(Message(), "korvalen_messages"), -1) << "not allowed yet";
    center.AnswerPermission(PermissionStatus::Allowed);
    EXPECT_EQ(center.SendNotification(Message(), "unknown_channel"), -1);
    const int id = center.SendNotification(Message(), "korvalen_messages");
    ASSERT_GT(id, 0);
    LocalNotification sticky = Message();
    sticky.ShouldAutoCancel = false;
    const int stickyId = center.SendNotification(sticky, "korvalen_messages");
    ASSERT_EQ(center.shown().size(), 2u);
    EXPECT_EQ(center.shown()[0].notification.Title, "Title");
    EXPECT_EQ(center.shown()[0].channelId, "korvalen_messages");
    EXPECT_TRUE(center.Tap(id));
    EXPECT_TRUE(center.Tap(stickyId));
    ASSERT_EQ(center.shown().size(), 1u) << "only the auto-cancelled one goes away";
    EXPECT_EQ(center.shown()[0].id, stickyId);
    EXPECT_FALSE(center.Tap(id));
    EXPECT_EQ(center.posted().size(), 2u);
    center.AnswerPermission(PermissionStatus::Denied);  // turned off in the system settings
    EXPECT_EQ(center.SendNotification(Message(), "korvalen_messages"), -1);
}
