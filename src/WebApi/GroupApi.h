/*
 * Declares the client that sends group, chat, donation and group leaderboard calls to the server.
 * Each override takes plain values or an input model, then a callback, and returns a Routine;
 * GroupApi.cpp supplies the route, the body or query, and the replay mark. The class adds no
 * fields, so whatever its calls share is held by ApiClient.
 */
#pragma once

// The Web API client behind IGroupApi.

#include "WebApi/ApiClient.h"
#include "WebApi/IGroupApi.h"

namespace Palquin::WebApi {

// Private inheritance lets the methods use Get, Post and PostNone, while code outside cannot treat
// a GroupApi as an ApiClient.
class GroupApi final : public IGroupApi, private ApiClient {
public:
    // The pending request service is needed because calls such as Join and SendMessage are marked
    // for replay. ApiClient takes the response handler before the JSON service, the reverse of
    // this parameter list. The JSON and pending request services go in as addresses and are not
    // passed again with each call, so both must outlive the client.
    GroupApi(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
             const Core::Json::IJsonService& jsonService, Infrastructure::IHttpResponseHandler& httpResponseHandler,
             Infrastructure::IPendingRequestService& pendingRequestService)
        : ApiClient(httpRequest, urlService, httpResponseHandler, &jsonService, &pendingRequestService) {}

    Routine ChangeGroupRole(Domain::Enums::GroupRole role, std::int64_t userId, ApiCallback<> callback) override;
    Routine Create(Models::Groups::CreateGroupApiInput input,
                   ApiCallback<Models::Groups::CreateGroupApiOutput> callback) override;
    Routine DeleteMessage(std::int64_t groupEventId, ApiCallback<> callback) override;
    Routine Donate(std::int64_t groupEventId, ApiCallback<Models::Groups::DonateApiOutput> callback) override;
    Routine Edit(Models::Groups::EditGroupApiInput input, ApiCallback<> callback) override;
    Routine GetData(ApiCallback<Models::Groups::GroupDataApiOutput> callback) override;
    Routine GetDetails(std::int64_t groupId, ApiCallback<Models::Groups::GroupDetailsApiOutput> callback) override;
    Routine GetRandomGroups(ApiCallback<Groups> callback) override;
    Routine Join(std::int64_t groupId, ApiCallback<Models::Groups::GroupDataApiOutput> callback) override;
    Routine Kick(std::int64_t userId, ApiCallback<> callback) override;
    Routine Leave(ApiCallback<> callback) override;
    Routine ReportMessage(std::int64_t groupEventId, ApiCallback<> callback) override;
    Routine RequestDonation(Domain::Enums::GroupDonationType donation,
                            ApiCallback<Models::Groups::RequestDonationApiOutput> callback) override;
    Routine RequestJoining(std::int64_t groupId, Models::Text message, ApiCallback<> callback) override;
    Routine Search(Models::Groups::SearchGroupApiInput input, ApiCallback<Groups> callback) override;
    Routine SendMessage(Models::Text message, ApiCallback<Models::Groups::SendMessageApiOutput> callback) override;
    Routine SetJoiningResult(bool accepted, std::int64_t groupEventId, ApiCallback<> callback) override;
    Routine GetNearbyGroupsByScore(ApiCallback<GroupsByScore> callback) override;
    Routine GetNearbyGroupsByWin(ApiCallback<GroupsByScore> callback) override;
    Routine GetTopGroupsByScore(Domain::Enums::PageIndex pageIndex, ApiCallback<GroupsByScore> callback) override;
    Routine GetTopGroupsByWin(Domain::Enums::PageIndex pageIndex, ApiCallback<GroupsByScore> callback) override;
};

}  // namespace Palquin::WebApi
