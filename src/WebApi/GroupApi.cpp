/*
 * Maps each group operation to one HTTP call: arguments are packed into an input model or query
 * pairs, and Get, Post or PostNone from ApiClient makes the Routine that the caller gets back. A
 * type in angle brackets is the model the callback receives; calls without one take ApiCallback<>
 * and report no model. Calls that change something are marked Replayed::Yes to be kept for replay,
 * while the reads and the search are marked Replayed::No.
 */
#include "WebApi/GroupApi.h"

namespace Palquin::WebApi {

using namespace Models::Groups;

namespace {

// Builds the body shared by calls that name one group event. DeleteMessage, Donate and
// ReportMessage each wrap the result in their own input type, so EventOf(7) becomes, for example,
// a DonateApiInput whose groupEventId is 7.
Models::Shared::GroupEventReference EventOf(std::int64_t groupEventId) {
    Models::Shared::GroupEventReference input;
    input.groupEventId = groupEventId;
    return input;
}

}  // namespace

Routine GroupApi::ChangeGroupRole(Domain::Enums::GroupRole role, std::int64_t userId, ApiCallback<> callback) {
    ChangeGroupRoleApiInput input;
    input.role = role;
    input.userId = userId;
    return Post("Groups/ChangeGroupRole", input, Replayed::Yes, std::move(callback));
}

Routine GroupApi::Create(CreateGroupApiInput input, ApiCallback<CreateGroupApiOutput> callback) {
    return Post<CreateGroupApiOutput>("Groups/Create", input, Replayed::Yes, std::move(callback));
}

Routine GroupApi::DeleteMessage(std::int64_t groupEventId, ApiCallback<> callback) {
    return Post("Groups/DeleteMessage", DeleteMessageApiInput(EventOf(groupEventId)), Replayed::Yes,
                std::move(callback));
}

Routine GroupApi::Donate(std::int64_t groupEventId, ApiCallback<DonateApiOutput> callback) {
    return Post<DonateApiOutput>("Groups/Donate", DonateApiInput(EventOf(groupEventId)), Replayed::Yes,
                                 std::move(callback));
}

Routine GroupApi::Edit(EditGroupApiInput input, ApiCallback<> callback) {
    return Post("Groups/Edit", input, Replayed::Yes, std::move(callback));
}

// Sends an empty query and so no group id, in contrast to GetDetails, which names the group it
// asks about.
Routine GroupApi::GetData(ApiCallback<GroupDataApiOutput> callback) {
    return Get<GroupDataApiOutput>("Groups/GetGroupData", {}, Replayed::No, std::move(callback));
}

Routine GroupApi::GetDetails(std::int64_t groupId, ApiCallback<GroupDetailsApiOutput> callback) {
    return Get<GroupDetailsApiOutput>("Groups/GetDetails", {"groupId", groupId}, Replayed::No,
                                      std::move(callback));
}

// Groups is the vector alias inherited from IGroupApi. Class scope is searched first here, so the
// name does not mean the Models::Groups namespace.
Routine GroupApi::GetRandomGroups(ApiCallback<Groups> callback) {
    return Get<Groups>("Groups/GetRandomGroups", {}, Replayed::No, std::move(callback));
}

// Reports the same GroupDataApiOutput as GetData, so both replies can be handled by the same code.
Routine GroupApi::Join(std::int64_t groupId, ApiCallback<GroupDataApiOutput> callback) {
    JoinGroupApiInput input;
    input.groupId = groupId;
    return Post<GroupDataApiOutput>("Groups/Join", input, Replayed::Yes, std::move(callback));
}

Routine GroupApi::Kick(std::int64_t userId, ApiCallback<> callback) {
    KickApiInput input;
    input.userId = userId;
    return Post("Groups/Kick", input, Replayed::Yes, std::move(callback));
}

// PostNone takes no input model, as leaving has no argument: not even the group id is sent.
Routine GroupApi::Leave(ApiCallback<> callback) { return PostNone("Groups/Leave", Replayed::Yes, std::move(callback)); }

// The route ends in ReportChat and not in the method's name, so renaming the method must leave the
// string alone.
Routine GroupApi::ReportMessage(std::int64_t groupEventId, ApiCallback<> callback) {
    return Post("Groups/ReportChat", ReportMessageApiInput(EventOf(groupEventId)), Replayed::Yes,
                std::move(callback));
}

Routine GroupApi::RequestDonation(Domain::Enums::GroupDonationType donation,
                                  ApiCallback<RequestDonationApiOutput> callback) {
    RequestDonationApiInput input;
    input.donationType = donation;
    return Post<RequestDonationApiOutput>("Groups/RequestDonation", input, Replayed::Yes, std::move(callback));
}

// The message is taken by value and moved into the model, which is then moved on to Post, so the
// text need not be copied on the way.
Routine GroupApi::RequestJoining(std::int64_t groupId, Models::Text message, ApiCallback<> callback) {
    RequestJoiningGroupApiInput input;
    input.groupId = groupId;
    input.message = std::move(message);
    return Post("Groups/RequestJoining", std::move(input), Replayed::Yes, std::move(callback));
}

// A POST, so the search model travels as the body and not as query pairs. It is still marked
// Replayed::No like the reads, since it asks for a list and not for a change.
Routine GroupApi::Search(SearchGroupApiInput input, ApiCallback<Groups> callback) {
    return Post<Groups>("Groups/Search", std::move(input), Replayed::No, std::move(callback));
}

Routine GroupApi::SendMessage(Models::Text message, ApiCallback<SendMessageApiOutput> callback) {
    SendMessageApiInput input;
    input.message = std::move(message);
    return Post<SendMessageApiOutput>("Groups/SendMessage", std::move(input), Replayed::Yes, std::move(callback));
}

// Accepting and refusing share this route and differ only in the flag. The join request is named
// by its group event id, so neither the user nor the group is sent.
Routine GroupApi::SetJoiningResult(bool accepted, std::int64_t groupEventId, ApiCallback<> callback) {
    SetJoinGroupResultApiInput input;
    input.accepted = accepted;
    input.groupEventId = groupEventId;
    return Post("Groups/SetJoiningResult", input, Replayed::Yes, std::move(callback));
}

Routine GroupApi::GetNearbyGroupsByScore(ApiCallback<GroupsByScore> callback) {
    return Get<GroupsByScore>("Leaderboards/GetNearbyGroupsOrderedByScore", {}, Replayed::No, std::move(callback));
}

// The rows have the same GroupsByScore type as the ranking by score; only the route asks for the
// order by wins.
Routine GroupApi::GetNearbyGroupsByWin(ApiCallback<GroupsByScore> callback) {
    return Get<GroupsByScore>("Leaderboards/GetNearbyGroupsOrderedByWin", {}, Replayed::No, std::move(callback));
}

// The key is Page with a capital P, unlike the lower-case groupId of GetDetails, and the enum
// value goes into the query as the caller gave it.
Routine GroupApi::GetTopGroupsByScore(Domain::Enums::PageIndex pageIndex, ApiCallback<GroupsByScore> callback) {
    return Get<GroupsByScore>("Leaderboards/GetTopGroupsOrderedByScore", {"Page", pageIndex},
                              Replayed::No, std::move(callback));
}

Routine GroupApi::GetTopGroupsByWin(Domain::Enums::PageIndex pageIndex, ApiCallback<GroupsByScore> callback) {
    return Get<GroupsByScore>("Leaderboards/GetTopGroupsOrderedByWin", {"Page", pageIndex}, Replayed::No,
                              std::move(callback));
}

}  // namespace Palquin::WebApi
