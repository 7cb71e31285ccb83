#pragma once

// Enumerations of groups; numbers fixed by the server.

#include "Core/Attributes/DisplayNameAttribute.h"

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <span>

namespace Palquin::Domain::Enums {

using Core::Attributes::DisplayNameAttribute;

enum class GroupRole : std::int32_t { Leader = 0, CoLeader = 1, Member = 2 };
BOOST_DESCRIBE_ENUM(GroupRole, Leader, CoLeader, Member)
inline constexpr DisplayNameAttribute<GroupRole> GroupRoleDisplayNames[] = {
    {GroupRole::Leader, "مدیر"}, {GroupRole::CoLeader, "معاون"}, {GroupRole::Member, "عضو"}};
constexpr std::span<const DisplayNameAttribute<GroupRole>> DisplayNames(GroupRole) { return GroupRoleDisplayNames; }

enum class GroupJoiningState : std::int32_t { Open = 0, RequestOnly = 1, Close = 2 };
BOOST_DESCRIBE_ENUM(GroupJoiningState, Open, RequestOnly, Close)
inline constexpr DisplayNameAttribute<GroupJoiningState> GroupJoiningStateDisplayNames[] = {
    {GroupJoiningState::Open, "باز"},
    {GroupJoiningState::RequestOnly, "فقط با درخواست"},
    {GroupJoiningState::Close, "بسته"}};
constexpr std::span<const DisplayNameAttribute<GroupJoiningState>> DisplayNames(GroupJoiningState) {
    return GroupJoiningStateDisplayNames;
}

enum class GroupEventType : std::int32_t {
    RequestJoining = 0,
    JoiningResult = 1,
    Join = 2,
    Left = 3,
    Message = 4,
    ChangedRole = 5,
    Kicked = 6,
    RequestDonation = 7,
    GroupGameSearching = 8,
    GroupGameStopSearching = 9,
    GroupGameStarted = 10,
    Edited = 11,
};
BOOST_DESCRIBE_ENUM(GroupEventType, RequestJoining, JoiningResult, Join, Left, Message, ChangedRole, Kicked,
                    RequestDonation, GroupGameSearching, GroupGameStopSearching, GroupGameStarted, Edited)

enum class GroupDonationType : std::int32_t { Coins = 0 };
BOOST_DESCRIBE_ENUM(GroupDonationType, Coins)
inline constexpr DisplayNameAttribute<GroupDonationType> GroupDonationTypeDisplayNames[] = {
    {GroupDonationType::Coins, "سکه"}};
constexpr std::span<const DisplayNameAttribute<GroupDonationType>> DisplayNames(GroupDonationType) {
    return GroupDonationTypeDisplayNames;
}

enum class GroupGameState : std::int32_t { Idle = 0, Searching = 1, HasGame = 2 };
BOOST_DESCRIBE_ENUM(GroupGameState, Idle, Searching, HasGame)

enum class GroupDonationCapacity : std::int32_t { Empty = 0, Half = 1 };
BOOST_DESCRIBE_ENUM(GroupDonationCapacity, Empty, Half)

}  // namespace Palquin::Domain::Enums
