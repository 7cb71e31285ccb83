#pragma once

// Android-style local notifications: channels with an importance, the
// permission to post (asked for with a request whose status the app polls once
// a frame), and posting a notification with title, text, fire time,
// auto-cancel and whether it shows while the app is in the foreground.
// Headless: what is registered and posted is recorded; a test plays the
// player, who answers the permission dialog and taps notifications.
//
//   notifications.RegisterNotificationChannel({"korvalen_messages", "Korvalen messages", "...", Importance::High});
//   PermissionRequest request = notifications.RequestPermission();
//   while (request.Status() == PermissionStatus::RequestPending) co_await NextFrame{};
//   notifications.SendNotification({.Title = "t", .Text = "b", .FireTime = now}, "korvalen_messages");
//
//   notifications.AnswerPermission(PermissionStatus::Allowed);   // a test: the player taps Allow
//
// The dialog's answer is seen by polls in frames after the request (never in
// the frame it was made). A request when the player already allowed, or said
// never again, resolves at once without a dialog. Posting needs the permission
// and a registered channel; otherwise nothing is shown and the id is -1.
// Registering a channel without an id or name throws std::invalid_argument.
// Main thread only.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::Platform::Notifications {

enum class Importance { None = 0, Low = 2, Default = 3, High = 4 };

enum class PermissionStatus {
    NotRequested = 0,
    Allowed = 1,
    Denied = 2,
    DeniedDontAskAgain = 3,
    RequestPending = 4,
    NotificationsBlockedForApp = 5,
};
// The enumeration's name, "NotRequested" .. "NotificationsBlockedForApp".
const char* PermissionStatusName(PermissionStatus status);

struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    Importance importance = Importance::Default;
};

struct LocalNotification {
    std::string Title;
    std::string Text;
    std::chrono::system_clock::time_point FireTime{};
    bool ShouldAutoCancel = false;
    bool ShowInForeground = true;
};

struct PostedNotification {
    int id;
    std::string channelId;
    LocalNotification notification;
};

class LocalNotifications;

// One permission request; copies share it. Status() is what a poll sees now.
class PermissionRequest {
public:
    PermissionStatus Status() const;

private:
    friend class LocalNotifications;
    struct State {
        std::optional<PermissionStatus> answer;
        long madeInFrame = 0;
    };
    std::shared_ptr<State> state_;
};

class LocalNotifications {
public:
    void RegisterNotificationChannel(const NotificationChannel& channel);
    const NotificationChannel* GetNotificationChannel(const std::string& id) const;
    const std::vector<NotificationChannel>& channels() const { return channels_; }

    PermissionRequest RequestPermission();
    // The permission in force now (RequestPending while a dialog is open).
    PermissionStatus UserPermissionToPost() const;

    // The id of the posted notification, or -1 when nothing was shown.
    int SendNotification(const LocalNotification& notification, const std::string& channelId);
    // Shown and not yet dismissed.
    const std::vector<PostedNotification>& shown() const { return shown_; }
    // Everything posted, dismissed ones included.
    const std::vector<PostedNotification>& posted() const { return posted_; }

    // Test drivers. The player answers the open dialog (or sets the permission
    // in the system settings when none is open).
    void AnswerPermission(PermissionStatus status);
    // The player taps a shown notification: an auto-cancelled one goes away.
    // False for an id not shown.
    bool Tap(int id);

private:
    std::vector<NotificationChannel> channels_;
    PermissionStatus permission_ = PermissionStatus::NotRequested;
    std::shared_ptr<PermissionRequest::State> openDialog_;
    std::vector<PostedNotification> posted_;
    std::vector<PostedNotification> shown_;
    int nextId_ = 1;
};

}  // namespace Palquin::Platform::Notifications
