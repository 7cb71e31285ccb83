#pragma once

// The player's group and every group operation: the current group kept in
// memory (never on the device), the operations on one group with their local
// effects, and the group lists and search.
//
//   runner.Start(groups.GetData([&](const ServiceResponse<GroupPtr>& r) { if (r.output) Show(*r.output); }));
//   if (const GroupPtr& group = groups.currentGroup()) sub = group->titleChanged.Subscribe(...);
//
// Every remote operation checks reachability first (unreachable: answers at
// once, sends nothing, changes nothing), applies its local effect and then
// calls back once. Main thread only.

#include "Domain/Enums/AccountEnums.h"
#include "Platform/Engine/Routine.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Models/Groups/GroupServiceModels.h"
#include "Services/Models/Messaging/MessageModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::Services {

class IGroupService {
public:
    template <typename T>
    using Callback = Infrastructure::ServiceCallback<T>;
    template <typename T>
    using Rows = std::optional<std::vector<T>>;  // none when the reply carried no model
    using GroupPtr = Models::Groups::GroupPtr;
    using GroupRole = Domain::Enums::GroupRole;
    using GroupDonationType = Domain::Enums::GroupDonationType;
    using PageIndex = Domain::Enums::PageIndex;
    using Routine = Platform::Engine::Routine;

    virtual ~IGroupService() = default;

    // The group data was answered with success or NotFound since the last reset.
    virtual bool attemptedGroupData() const = 0;
    // Null while the player has no group or it is not loaded.
    virtual const GroupPtr& currentGroup() const = 0;
    // The role of the player's member row; none without a group or row.
    virtual std::optional<GroupRole> currentGroupUserRole() const = 0;
    // Sets the player's row's role in place, raising nothing; no group, no value
    // or no row: nothing.
    virtual void currentGroupUserRole(std::optional<GroupRole> value) = 0;

    virtual Routine ChangeGroupRole(GroupRole role, std::int64_t userId, Callback<void> callback) = 0;
    virtual Routine Create(Models::Groups::CreateGroupServiceInput input,
                           Callback<std::optional<Models::Groups::CreateGroupServiceOutput>> callback) = 0;
    virtual Routine DeleteMessage(std::int64_t groupChatId, Callback<void> callback) = 0;
    virtual Routine Donate(std::int64_t groupChatId, GroupDonationType donationType,
                           Callback<std::optional<Models::Groups::DonateServiceOutput>> callback) = 0;
    virtual Routine Edit(Models::Groups::EditGroupServiceInput input, Callback<void> callback) = 0;
    // The output is the new current group itself.
    virtual Routine GetData(Callback<GroupPtr> callback) = 0;
    virtual Routine GetDetails(std::int64_t groupId,
                               Callback<std::optional<Models::Groups::GroupDetailsServiceOutput>> callback) = 0;
    virtual Routine GetNearbyGroupsByScore(Callback<Rows<Models::Groups::GroupsByScoreServiceOutput>> callback) = 0;
    virtual Routine GetNearbyGroupsByWin(Callback<Rows<Models::Groups::GroupsByScoreServiceOutput>> callback) = 0;
    virtual Routine GetRandomGroups(Callback<Rows<Models::Groups::GroupServiceOutput>> callback) = 0;
    virtual Routine GetTopGroupsByScore(PageIndex pageIndex,
                                        Callback<Rows<Models::Groups::GroupsByScoreServiceOutput>> callback) = 0;
    virtual Routine GetTopGroupsByWin(PageIndex pageIndex,
                                      Callback<Rows<Models::Groups::GroupsByScoreServiceOutput>> callback) = 0;
    // The output is the new current group when the reply carried one.
    virtual Routine Join(std::int64_t groupId, Callback<GroupPtr> callback) = 0;
    virtual Routine Kick(std::int64_t userId, Callback<void> callback) = 0;
    virtual Routine Leave(Callback<void> callback) = 0;
    virtual Routine ReportMessage(std::int64_t groupChatId, Callback<void> callback) = 0;
    virtual Routine RequestDonation(GroupDonationType donation,
                                    Callback<std::optional<Models::Groups::RequestDonationServiceOutput>> callback) = 0;
    virtual Routine RequestJoining(std::int64_t groupId, std::optional<std::string> message,
                                   Callback<void> callback) = 0;
    virtual Routine Search(Models::Groups::SearchGroupServiceInput input,
                           Callback<Rows<Models::Groups::GroupServiceOutput>> callback) = 0;
    virtual Routine SendMessage(Models::Messaging::MessageModel message,
                                Callback<std::optional<Models::Groups::SendMessageServiceOutput>> callback) = 0;
    // Immediate: drops the group; with `resetAttempt` also clears attemptedGroupData.
    virtual void SetCurrentGroupToNull(bool resetAttempt) = 0;
    virtual Routine SetJoiningResult(bool accepted, std::int64_t groupChatId, Callback<void> callback) = 0;
};

}  // namespace Palquin::Services
