#pragma once

// Groups: creation and settings, joining, roles, chat, donations, profiles,
// search and the group leaderboards.

#include "WebApi/Models/Shared/SharedShapes.h"
#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::Groups {

using Core::Json::DateTime;
using Domain::Enums::GroupEventType;
using Domain::Enums::GroupJoiningState;
using Domain::Enums::GroupRole;

// Request bodies.

struct ChangeGroupRoleApiInput {
    GroupRole role{};
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(ChangeGroupRoleApiInput, (), (role, userId))

// The server chooses title and description. A new group admits from level 1.
struct CreateGroupApiInput {
    std::int32_t badge = 0;
    GroupJoiningState joiningStatus{};
    std::int32_t minLevelToJoin = 1;
    std::int32_t minScoreToJoin = 0;
};
BOOST_DESCRIBE_STRUCT(CreateGroupApiInput, (), (badge, joiningStatus, minLevelToJoin, minScoreToJoin))
// Replaces the settings of the player's own group; the same four settings.
using EditGroupApiInput = CreateGroupApiInput;

using DeleteMessageApiInput = Shared::GroupEventReference;
using DonateApiInput = Shared::GroupEventReference;
using ReportMessageApiInput = Shared::GroupEventReference;

struct JoinGroupApiInput {
    std::int64_t groupId = 0;
};
BOOST_DESCRIBE_STRUCT(JoinGroupApiInput, (), (groupId))

using KickApiInput = Shared::UserReference;

struct RequestDonationApiInput {
    Domain::Enums::GroupDonationType donationType{};
};
BOOST_DESCRIBE_STRUCT(RequestDonationApiInput, (), (donationType))

struct RequestJoiningGroupApiInput {
    std::int64_t groupId = 0;
    Text message;
};
BOOST_DESCRIBE_STRUCT(RequestJoiningGroupApiInput, (), (groupId, message))

// Filters left null are left out, so the server sees only those set.
struct SearchGroupApiInput {
    bool canJoin = false;
    std::optional<std::int32_t> maxMemberCount;
    std::optional<std::int32_t> maxScore;
    std::optional<std::int32_t> minMemberCount;
    std::optional<std::int32_t> minScore;
    std::optional<Domain::Enums::Province> province;
    Text title;
};
BOOST_DESCRIBE_STRUCT(SearchGroupApiInput, (),
                      (canJoin, maxMemberCount, maxScore, minMemberCount, minScore, province, title))

struct SendMessageApiInput {
    Text message;
};
BOOST_DESCRIBE_STRUCT(SendMessageApiInput, (), (message))

struct SetJoinGroupResultApiInput {
    bool accepted = false;
    std::int64_t groupEventId = 0;
};
BOOST_DESCRIBE_STRUCT(SetJoinGroupResultApiInput, (), (accepted, groupEventId))

// Replies.

struct CreateGroupApiOutput {
    std::int64_t id = 0;
    Text uniqueId;
    Text title;
    Text description;
};
BOOST_DESCRIBE_STRUCT(CreateGroupApiOutput, (), (id, uniqueId, title, description))

struct DonateApiOutput {
    std::int32_t donateAmount = 0;
    std::int32_t experience = 0;
    std::int32_t level = 0;
};
BOOST_DESCRIBE_STRUCT(DonateApiOutput, (), (donateAmount, experience, level))

struct GroupApiOutput {
    std::int32_t badge = 0;
    std::int64_t id = 0;
    GroupJoiningState joiningStatus{};
    std::int32_t memberCount = 0;
    Text title;
    std::int32_t totalScore = 0;
};
BOOST_DESCRIBE_STRUCT(GroupApiOutput, (), (badge, id, joiningStatus, memberCount, title, totalScore))

struct GroupDetailsMemberApiOutput {
    Text avatar;
    Text displayName;
    std::int32_t donate = 0;
    std::int64_t id = 0;
    std::int32_t level = 0;
    std::int32_t rank = 0;
    GroupRole role{};
    std::int32_t score = 0;
};
BOOST_DESCRIBE_STRUCT(GroupDetailsMemberApiOutput, (),
                      (avatar, displayName, donate, id, level, rank, role, score))

// The group hub pushes the same record; `event` is JSON text whose shape depends on `eventType`.
struct GroupEventApiOutput {
    Text event;
    DateTime createdDate{};
    GroupEventType eventType{};
    std::int64_t id = 0;
};
BOOST_DESCRIBE_STRUCT(GroupEventApiOutput, (), (event, createdDate, eventType, id))

struct GroupDataApiOutput {
    std::int32_t badge = 0;
    List<GroupEventApiOutput> events;
    std::int64_t id = 0;
    List<GroupDetailsMemberApiOutput> members;
    std::int32_t onlineMemberCount = 0;
    std::int32_t score = 0;
    Text title;
};
BOOST_DESCRIBE_STRUCT(GroupDataApiOutput, (), (badge, events, id, members, onlineMemberCount, score, title))

struct GroupDetailsApiOutput {
    std::int32_t badge = 0;
    Text description;
    std::int32_t draws = 0;
    std::int64_t id = 0;
    GroupJoiningState joiningStatus{};
    std::int32_t losses = 0;
    List<GroupDetailsMemberApiOutput> members;
    std::optional<std::int32_t> minLevelToJoin;
    std::optional<std::int32_t> minScoreToJoin;
    std::optional<Domain::Enums::Province> province;
    Text title;
    std::int32_t totalScore = 0;
    Text uniqueId;
    std::int32_t wins = 0;
};
BOOST_DESCRIBE_STRUCT(GroupDetailsApiOutput, (),
                      (badge, description, draws, id, joiningStatus, losses, members, minLevelToJoin,
                       minScoreToJoin, province, title, totalScore, uniqueId, wins))

struct GroupsByScoreApiOutput {
    std::int32_t badge = 0;
    std::int32_t memberCount = 0;
    std::int32_t rank = 0;
    Text title;
    std::int32_t totalScore = 0;
    std::int64_t id = 0;
    std::int32_t wins = 0;
};
BOOST_DESCRIBE_STRUCT(GroupsByScoreApiOutput, (), (badge, memberCount, rank, title, totalScore, id, wins))

using RequestDonationApiOutput = Shared::GroupEventReference;
using SendMessageApiOutput = Shared::GroupEventReference;

// Declared for the server's contract; no operation sends or reads it.
struct JoinGroupChatApiOutput {
    Text chat;
    GroupEventType chatType{};
    DateTime createdDate{};
    std::int64_t id = 0;
};
BOOST_DESCRIBE_STRUCT(JoinGroupChatApiOutput, (), (chat, chatType, createdDate, id))

}  // namespace Palquin::WebApi::Models::Groups
