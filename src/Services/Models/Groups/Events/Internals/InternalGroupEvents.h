#pragma once

// Reading twins of the group event payloads; never handed out. A member may
// come nested ("user": {...}) or flat ("userId", "userDisplayName"): the nested
// keys are write-only properties that copy into the flat fields, and the reader
// walks the JSON text in order, so whichever of the two comes later wins.

#include "Core/Json/JsonModel.h"
#include "Domain/Enums/GroupEnums.h"
#include "Services/Models/Groups/Events/GroupEvents.h"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace Palquin::Services::Models::Groups::Events::Internals {

using Core::Json::Property;
using OptionalText = std::optional<std::string>;

struct InternalGroupUser {
    OptionalText displayName;
    std::int64_t id = 0;
};
BOOST_DESCRIBE_STRUCT(InternalGroupUser, (), (displayName, id))

struct InternalChangeRoleGroupUser : InternalGroupUser {
    GroupRole groupRole = GroupRole::Leader;
};
BOOST_DESCRIBE_STRUCT(InternalChangeRoleGroupUser, (InternalGroupUser), (groupRole))

struct InternalMessageGroupUser : InternalGroupUser {
    OptionalText avatarPartIds;
    GroupRole groupRole = GroupRole::Leader;
    std::int32_t level = 0;
};
BOOST_DESCRIBE_STRUCT(InternalMessageGroupUser, (InternalGroupUser), (avatarPartIds, groupRole, level))

struct InternalRequestDonationGroupUser : InternalGroupUser {
    GroupRole groupRole = GroupRole::Leader;
};
BOOST_DESCRIBE_STRUCT(InternalRequestDonationGroupUser, (InternalGroupUser), (groupRole))

struct InternalGroupDonor {
    std::int32_t donate = 0;
    std::optional<InternalGroupUser> user;
};
BOOST_DESCRIBE_STRUCT(InternalGroupDonor, (), (donate, user))

// Write-only: the getter always answers none, so nothing is ever written back.
template <typename User>
using WriteOnly = std::optional<User>;

struct InternalGroupEvent {
    OptionalText userDisplayName;
    std::int64_t userId = 0;

    WriteOnly<InternalGroupUser> user() const { return std::nullopt; }
    void set_user(WriteOnly<InternalGroupUser> value) {
        if (!value) return;
        userId = value->id;
        userDisplayName = value->displayName;
    }
    static constexpr auto JsonProperties() {
        return std::make_tuple(Property("user", &InternalGroupEvent::user, &InternalGroupEvent::set_user));
    }
};
BOOST_DESCRIBE_STRUCT(InternalGroupEvent, (), (userDisplayName, userId))

struct InternalRequestJoiningGroupEvent : InternalGroupEvent {
    OptionalText message;
};
BOOST_DESCRIBE_STRUCT(InternalRequestJoiningGroupEvent, (InternalGroupEvent), (message))

struct InternalJoiningResultGroupEvent : InternalGroupEvent {
    GroupJoiningStatus status = GroupJoiningStatus::Accepted;

    std::optional<bool> acceptedJoining() const { return std::nullopt; }
    void set_acceptedJoining(std::optional<bool> value) {
        if (value) status = *value ? GroupJoiningStatus::Accepted : GroupJoiningStatus::Rejected;
    }
    static constexpr auto JsonProperties() {
        return std::make_tuple(
            Property("user", &InternalGroupEvent::user, &InternalGroupEvent::set_user),
            Property("acceptedJoining", &InternalJoiningResultGroupEvent::acceptedJoining,
                     &InternalJoiningResultGroupEvent::set_acceptedJoining));
    }
};
BOOST_DESCRIBE_STRUCT(InternalJoiningResultGroupEvent, (InternalGroupEvent), (status))

struct InternalMessageGroupEvent {
    OptionalText message;
    OptionalText userAvatarPartIds;
    OptionalText userDisplayName;
    std::int64_t userId = 0;
    std::int32_t userLevel = 0;
    GroupRole userRole = GroupRole::Leader;

    WriteOnly<InternalMessageGroupUser> user() const { return std::nullopt; }
    void set_user(WriteOnly<InternalMessageGroupUser> value) {
        if (!value) return;
        userId = value->id;
        userDisplayName = value->displayName;
        userAvatarPartIds = value->avatarPartIds;
        userLevel = value->level;
        userRole = value->groupRole;
    }
    static constexpr auto JsonProperties() {
        return std::make_tuple(
            Property("user", &InternalMessageGroupEvent::user, &InternalMessageGroupEvent::set_user));
    }
};
BOOST_DESCRIBE_STRUCT(InternalMessageGroupEvent, (),
                      (message, userAvatarPartIds, userDisplayName, userId, userLevel, userRole))

struct InternalChangeRoleGroupEvent {
    GroupRole newGroupRole = GroupRole::Leader;
    GroupRole oldGroupRole = GroupRole::Leader;
    OptionalText userDisplayName;
    std::int64_t userId = 0;

    // The nested member's role is the role it had before.
    WriteOnly<InternalChangeRoleGroupUser> user() const { return std::nullopt; }
    void set_user(WriteOnly<InternalChangeRoleGroupUser> value) {
        if (!value) return;
        userId = value->id;
        userDisplayName = value->displayName;
        oldGroupRole = value->groupRole;
    }
    static constexpr auto JsonProperties() {
        return std::make_tuple(
            Property("user", &InternalChangeRoleGroupEvent::user, &InternalChangeRoleGroupEvent::set_user));
    }
};
BOOST_DESCRIBE_STRUCT(InternalChangeRoleGroupEvent, (), (newGroupRole, oldGroupRole, userDisplayName, userId))

struct InternalKickGroupEvent {
    OptionalText kickedUserDisplayName;
    std::int64_t kickedUserId = 0;
    OptionalText kickerUserDisplayName;
    std::int64_t kickerUserId = 0;

    WriteOnly<InternalGroupUser> kickedUser() const { return std::nullopt; }
    void set_kickedUser(WriteOnly<InternalGroupUser> value) {
        if (!value) return;
        kickedUserId = value->id;
        kickedUserDisplayName = value->displayName;
    }
    WriteOnly<InternalGroupUser> kickerUser() const { return std::nullopt; }
    void set_kickerUser(WriteOnly<InternalGroupUser> value) {
        if (!value) return;
        kickerUserId = value->id;
        kickerUserDisplayName = value->displayName;
    }
    static constexpr auto JsonProperties() {
        return std::make_tuple(
            Property("kickedUser", &InternalKickGroupEvent::kickedUser, &InternalKickGroupEvent::set_kickedUser),
            Property("kickerUser", &InternalKickGroupEvent::kickerUser, &InternalKickGroupEvent::set_kickerUser));
    }
};
BOOST_DESCRIBE_STRUCT(InternalKickGroupEvent, (),
                      (kickedUserDisplayName, kickedUserId, kickerUserDisplayName, kickerUserId))

struct InternalRequestDonationGroupEvent {
    std::int32_t donationCapacity = 0;
    GroupDonationType donationType = GroupDonationType::Coins;
    std::optional<std::vector<InternalGroupDonor>> donors;
    OptionalText userDisplayName;
    std::int64_t userId = 0;
    GroupRole userRole = GroupRole::Leader;

    WriteOnly<InternalRequestDonationGroupUser> user() const { return std::nullopt; }
    void set_user(WriteOnly<InternalRequestDonationGroupUser> value) {
        if (!value) return;
        userId = value->id;
        userDisplayName = value->displayName;
        userRole = value->groupRole;
    }
    static constexpr auto JsonProperties() {
        return std::make_tuple(Property("user", &InternalRequestDonationGroupEvent::user,
                                        &InternalRequestDonationGroupEvent::set_user));
    }
};
BOOST_DESCRIBE_STRUCT(InternalRequestDonationGroupEvent, (),
                      (donationCapacity, donationType, donors, userDisplayName, userId, userRole))

}  // namespace Palquin::Services::Models::Groups::Events::Internals
