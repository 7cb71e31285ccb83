/*
 * Keeps channels, the posting permission and posted notifications in memory, with the player's
 * part played through AnswerPermission and Tap. RequestPermission either settles at once or opens
 * a dialog, whose state is shared between openDialog_ and the handles given out; AnswerPermission
 * writes the answer there, and the handles' Status() picks it up. SendNotification goes by the
 * permission and the channels, then records the notification in both posted_ and shown_, of which
 * Tap shortens only shown_.
 */
#include "Platform/Notifications/LocalNotifications.h"

#include <algorithm>
#include <stdexcept>

#include "Platform/Engine/Time.h"

namespace Palquin::Platform::Notifications {

const char* PermissionStatusName(PermissionStatus status) {
    switch (status) {
        case PermissionStatus::NotRequested: return "NotRequested";
        case PermissionStatus::Allowed: return "Allowed";
        case PermissionStatus::Denied: return "Denied";
        case PermissionStatus::DeniedDontAskAgain: return "DeniedDontAskAgain";
        case PermissionStatus::RequestPending: return "RequestPending";
        case PermissionStatus::NotificationsBlockedForApp: return "NotificationsBlockedForApp";
    }
    return "NotRequested";
}

PermissionStatus PermissionRequest::Status() const {
    if (!state_ || !state_->answer) return PermissionStatus::RequestPending;
    // Asked and answered in frame 10, the request still reads as pending in frame 10 and gives its
    // answer from frame 11 on.
    if (Engine::Time::frameCount() <= state_->madeInFrame) return PermissionStatus::RequestPending;
    return *state_->answer;
}

void LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    if (channel.Id.empty()) throw std::invalid_argument("A notification channel needs an id");
    if (channel.Name.empty()) throw std::invalid_argument("A notification channel needs a name");
    auto it = std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.Id == channel.Id; });
    if (it != channels_.end()) *it = channel;
    else channels_.push_back(channel);
}

const NotificationChannel* LocalNotifications::GetNotificationChannel(const std::string& id) const {
    auto it = std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.Id == id; });
    // Points into channels_, so registering another channel can leave it dangling.
    return it == channels_.end() ? nullptr : &*it;
}

PermissionRequest LocalNotifications::RequestPermission() {
    PermissionRequest request;
    // A dialog is already open: the new handle shares its state, and with it the frame of the
    // first request.
    if (openDialog_) {
        request.state_ = openDialog_;
        return request;
    }
    request.state_ = std::make_shared<PermissionRequest::State>();
    request.state_->madeInFrame = Engine::Time::frameCount();
    if (permission_ == PermissionStatus::Allowed || permission_ == PermissionStatus::DeniedDontAskAgain ||
        permission_ == PermissionStatus::NotificationsBlockedForApp) {
        request.state_->answer = permission_;
        request.state_->madeInFrame = -1;  // no dialog: the first poll sees it
        return request;
    }
    // Reached for NotRequested and for Denied, so a plain refusal can be asked about again.
    openDialog_ = request.state_;
    return request;
}

PermissionStatus LocalNotifications::UserPermissionToPost() const {
    return openDialog_ ? PermissionStatus::RequestPending : permission_;
}

void LocalNotifications::AnswerPermission(PermissionStatus status) {
    if (status == PermissionStatus::RequestPending || status == PermissionStatus::NotRequested) return;
    permission_ = status;
    if (openDialog_) {
        openDialog_->answer = status;
        // The handles keep the state with its answer alive; letting go here ends the pending
        // status and lets a later request open a new dialog.
        openDialog_.reset();
    }
}

int LocalNotifications::SendNotification(const LocalNotification& notification, const std::string& channelId) {
    if (UserPermissionToPost() != PermissionStatus::Allowed || !GetNotificationChannel(channelId)) return -1;
    PostedNotification posted{nextId_++, channelId, notification};
    posted_.push_back(posted);
    shown_.push_back(std::move(posted));
    return posted_.back().id;
}

bool LocalNotifications::Tap(int id) {
    auto it = std::find_if(shown_.begin(), shown_.end(), [&](const auto& n) { return n.id == id; });
    if (it == shown_.end()) return false;
    if (it->notification.ShouldAutoCancel) shown_.erase(it);
    return true;
}

}  // namespace Palquin::Platform::Notifications
