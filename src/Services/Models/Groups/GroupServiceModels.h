#pragma once

// The records of the group operations, lists and search: plain values made
// afresh for each reply and owned by the caller.

#include "Domain/Enums/GroupEnums.h"
#include "Domain/Enums/Province.h"
#include "Services/Models/Groups/GroupDataServiceOutput.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::Services::Models::Groups {

using Domain::Enums::GroupJoiningState;
using Domain::Enums::Province;

// The server gives title and description; a new group admits from level 1.
struct CreateGroupServiceInput {
    std::int32_t badge = 0;
    GroupJoiningState joiningState = GroupJoiningState::Open;
    std::int32_t minLevelToJoin = 1;
    std::int32_t minScoreToJoin = 0;
};
using EditGroupServiceInput = CreateGroupServiceInput;

struct CreateGroupServiceOutput {
    std::int64_t id = 0;
    OptionalText uniqueId;
    OptionalText title;
    OptionalText description;
};

struct DonateServiceOutput {
    std::int32_t donateAmount = 0;
    std::int32_t experience = 0;
    std::int32_t level = 0;
};

struct GroupDetailsServiceOutput {
    std::int32_t badge = 0;
    OptionalText description;
    std::int64_t id = 0;
    GroupJoiningState joiningState = GroupJoiningState::Open;
    std::vector<GroupDetailsMemberServiceOutput> members;  // empty when the reply had none
    std::optional<std::int32_t> minLevelToJoin;
    std::optional<std::int32_t> minScoreToJoin;
    std::optional<Province> province;
    OptionalText title;
    std::int32_t totalScore = 0;
    OptionalText uniqueId;
    std::int32_t wins = 0;

    std::int32_t memberCount() const { return static_cast<std::int32_t>(members.size()); }
};

// The event id of the posted donation request.
struct RequestDonationServiceOutput {
    std::int64_t id = 0;
};

// The event id of the posted chat message.
struct SendMessageServiceOutput {
    std::int64_t id = 0;
};

// Bounds left none are not sent, so the server applies none for them.
struct SearchGroupServiceInput {
    bool canJoin = false;
    std::optional<std::int32_t> maxMemberCount;
    std::optional<std::int32_t> maxScore;
    std::optional<std::int32_t> minMemberCount;
    std::optional<std::int32_t> minScore;
    std::optional<Province> province;
    OptionalText title;
};

// A row of the random list and of search results.
struct GroupServiceOutput {
    std::int32_t badge = 0;
    std::int64_t id = 0;
    GroupJoiningState joiningState = GroupJoiningState::Open;
    std::int32_t memberCount = 0;
    OptionalText title;
    std::int32_t totalScore = 0;
    bool operator==(const GroupServiceOutput&) const = default;
};

// A row of the group leaderboards.
struct GroupsByScoreServiceOutput {
    std::int32_t badge = 0;
    std::int32_t memberCount = 0;
    std::int32_t rank = 0;
    OptionalText title;
    std::int32_t totalScore = 0;
    std::int64_t id = 0;
    std::int32_t wins = 0;
    bool operator==(const GroupsByScoreServiceOutput&) const = default;
};

}  // namespace Palquin::Services::Models::Groups
