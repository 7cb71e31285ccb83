#pragma once

// The decoded payload of one group event, chosen by the event's type. Screens
// also build these for events they show before the server confirms them.
//
//   if (auto* message = dynamic_cast<MessageGroupEvent*>(event.data.get())) Show(message->user()->level);
//
// `MessageGroupEvent::user` and `RequestDonationGroupEvent::user` are typed views
// of the base `user`: setting one also sets the base to the same object, so code
// that knows only GroupEvent sees the same member. Plain values; main thread.

#include "Domain/Enums/GroupEnums.h"
#include "Services/Models/Messaging/MessageModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::Services::Models::Groups::Events {

using Domain::Enums::GroupDonationType;
using Domain::Enums::GroupRole;

enum class GroupJoiningStatus : std::int32_t { Accepted = 0, Rejected = 1, UserIsInGroup = 2, UserIsInAnotherGroup = 3 };
BOOST_DESCRIBE_ENUM(GroupJoiningStatus, Accepted, Rejected, UserIsInGroup, UserIsInAnotherGroup)

struct GroupUser {
    virtual ~GroupUser() = default;
    std::optional<std::string> displayName;
    std::int64_t id = 0;
};

struct MessageGroupUser : GroupUser {
    std::optional<std::string> avatarPartIds;
    std::int32_t level = 0;
    GroupRole role = GroupRole::Leader;
};

struct RequestDonationGroupUser : GroupUser {
    GroupRole role = GroupRole::Leader;
};

struct GroupDonor {
    std::int32_t donate = 0;
    std::shared_ptr<GroupUser> user;  // null when the payload's donor had none
};

class GroupEvent {
public:
    virtual ~GroupEvent() = default;
    // The member the event is about; null for a kick (see KickGroupEvent).
    const std::shared_ptr<GroupUser>& user() const { return user_; }
    void user(std::shared_ptr<GroupUser> value) { user_ = std::move(value); }

private:
    std::shared_ptr<GroupUser> user_;
};

struct RequestJoiningGroupEvent : GroupEvent {
    std::optional<std::string> message;  // the applicant's note
};

struct JoiningResultGroupEvent : GroupEvent {
    GroupJoiningStatus status = GroupJoiningStatus::Accepted;
};

struct ChangeRoleGroupEvent : GroupEvent {
    GroupRole newGroupRole = GroupRole::Leader;
    GroupRole oldGroupRole = GroupRole::Leader;
};

struct KickGroupEvent : GroupEvent {
    std::shared_ptr<GroupUser> kickedUser;
    std::shared_ptr<GroupUser> kickerUser;
};

class MessageGroupEvent : public GroupEvent {
public:
    const std::shared_ptr<MessageGroupUser>& user() const { return typedUser_; }
    void user(std::shared_ptr<MessageGroupUser> value) {
        typedUser_ = value;
        GroupEvent::user(std::move(value));
    }
    Messaging::MessageModel message;

private:
    std::shared_ptr<MessageGroupUser> typedUser_;
};

class RequestDonationGroupEvent : public GroupEvent {
public:
    const std::shared_ptr<RequestDonationGroupUser>& user() const { return typedUser_; }
    void user(std::shared_ptr<RequestDonationGroupUser> value) {
        typedUser_ = value;
        GroupEvent::user(std::move(value));
    }
    // Donations received so far.
    std::int32_t donationCapacity = 0;
    GroupDonationType donationType = GroupDonationType::Coins;
    std::optional<std::vector<GroupDonor>> donors;  // absent when the payload had none
    // Two donations fill a request.
    bool capacityReached() const { return donationCapacity > 1; }

private:
    std::shared_ptr<RequestDonationGroupUser> typedUser_;
};

}  // namespace Palquin::Services::Models::Groups::Events
