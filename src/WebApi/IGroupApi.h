/*
 * Abstract interface for what players do in and around groups, so that services can use it without
 * depending on how requests are sent. Groups are named by groupId, members by userId, and entries
 * such as messages, donations and join requests by groupEventId. Each operation returns a Routine
 * and reports through the callback it takes last.
 */
#pragma once

// Groups: creating and editing, joining and join requests, leaving, members and
// roles, the group chat, donations, profiles, search and the group leaderboards.
//
// Services hold this interface; GroupApi.h has the client (and the JSON codec).

#include "WebApi/ApiCallback.h"
#include "WebApi/Models/Groups/GroupModels.h"

namespace Palquin::WebApi {

// The two list aliases are public, so clients and callers can name the result types. GroupsByScore
// serves all four ranking calls, those by win included.
class IGroupApi {
public:
    using Groups = std::vector<Models::Groups::GroupApiOutput>;
    using GroupsByScore = std::vector<Models::Groups::GroupsByScoreApiOutput>;
    virtual ~IGroupApi() = default;

    // The role comes before the user id here, so the id is not the first argument as it is in
    // Kick.
    virtual Routine ChangeGroupRole(Domain::Enums::GroupRole role, std::int64_t userId, ApiCallback<> callback) = 0;
    virtual Routine Create(Models::Groups::CreateGroupApiInput input,
                           ApiCallback<Models::Groups::CreateGroupApiOutput> callback) = 0;
    virtual Routine DeleteMessage(std::int64_t groupEventId, ApiCallback<> callback) = 0;
    // Takes the id of a group event, not of a user or group; passing another 64-bit id would
    // compile just as well.
    virtual Routine Donate(std::int64_t groupEventId, ApiCallback<Models::Groups::DonateApiOutput> callback) = 0;
    virtual Routine Edit(Models::Groups::EditGroupApiInput input, ApiCallback<> callback) = 0;
    virtual Routine GetData(ApiCallback<Models::Groups::GroupDataApiOutput> callback) = 0;
    virtual Routine GetDetails(std::int64_t groupId, ApiCallback<Models::Groups::GroupDetailsApiOutput> callback) = 0;
    virtual Routine GetRandomGroups(ApiCallback<Groups> callback) = 0;
    virtual Routine Join(std::int64_t groupId, ApiCallback<Models::Groups::GroupDataApiOutput> callback) = 0;
    virtual Routine Kick(std::int64_t userId, ApiCallback<> callback) = 0;
    virtual Routine Leave(ApiCallback<> callback) = 0;
    virtual Routine ReportMessage(std::int64_t groupEventId, ApiCallback<> callback) = 0;
    virtual Routine RequestDonation(Domain::Enums::GroupDonationType donation,
                                    ApiCallback<Models::Groups::RequestDonationApiOutput> callback) = 0;
    // Unlike Join, this reports no group data, so its completion does not tell the caller that the
    // player is now a member. SetJoiningResult is the call that accepts or refuses.
    virtual Routine RequestJoining(std::int64_t groupId, Models::Text message, ApiCallback<> callback) = 0;
    virtual Routine Search(Models::Groups::SearchGroupApiInput input, ApiCallback<Groups> callback) = 0;
    virtual Routine SendMessage(Models::Text message, ApiCallback<Models::Groups::SendMessageApiOutput> callback) = 0;
    virtual Routine SetJoiningResult(bool accepted, std::int64_t groupEventId, ApiCallback<> callback) = 0;
    virtual Routine GetNearbyGroupsByScore(ApiCallback<GroupsByScore> callback) = 0;
    virtual Routine GetNearbyGroupsByWin(ApiCallback<GroupsByScore> callback) = 0;
    // The two top lists are read one page per call, while the two nearby lists take no page at
    // all.
    virtual Routine GetTopGroupsByScore(Domain::Enums::PageIndex pageIndex, ApiCallback<GroupsByScore> callback) = 0;
    virtual Routine GetTopGroupsByWin(Domain::Enums::PageIndex pageIndex, ApiCallback<GroupsByScore> callback) = 0;
};

}  // namespace Palquin::WebApi
