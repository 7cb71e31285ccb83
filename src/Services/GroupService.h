#pragma once

// The one group service: holds the current group and runs the group API's
// operations, applying each reply's local effect on the current group or the
// account data before calling back. One shared instance; the references are
// owned by the composition root. Main thread only.

#include "Services/IAccountService.h"
#include "Services/IGroupEventsService.h"
#include "Services/IGroupService.h"
#include "Services/IMessagingService.h"
#include "Services/IStartupService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "WebApi/IGroupApi.h"

namespace Palquin::Services {

class GroupService final : public IGroupService {
public:
    GroupService(WebApi::IGroupApi& groupApi, IAccountService& accountService,
                 const IGroupEventsService& groupEventsService, const IMessagingService& messagingService,
                 Infrastructure::IServiceResponseHandler& serviceResponseHandler,
                 const Infrastructure::InternetReachabilityChecker& internetReachabilityChecker,
                 IStartupService& startupService)
        : groupApi_(groupApi),
          _accountService(accountService),
          _groupEventsService(groupEventsService),
          _messagingService(messagingService),
          _serviceResponseHandler(serviceResponseHandler),
          _internetReachabilityChecker(internetReachabilityChecker),
          _startupService(startupService) {}

    bool attemptedGroupData() const override { return attemptedGroupData_; }
    const GroupPtr& currentGroup() const override { return currentGroup_; }
    std::optional<GroupRole> currentGroupUserRole() const override;
    void currentGroupUserRole(std::optional<GroupRole> value) override;

    Routine ChangeGroupRole(GroupRole role, std::int64_t userId, Callback<void> callback) override;
    Routine Create(Models::Groups::CreateGroupServiceInput input,
                   Callback<std::optional<Models::Groups::CreateGroupServiceOutput>> callback) override;
    Routine DeleteMessage(std::int64_t groupChatId, Callback<void> callback) override;
    Routine Donate(std::int64_t groupChatId, GroupDonationType donationType,
                   Callback<std::optional<Models::Groups::DonateServiceOutput>> callback) override;
    Routine Edit(Models::Groups::EditGroupServiceInput input, Callback<void> callback) override;
    Routine GetData(Callback<GroupPtr> callback) override;
    Routine GetDetails(std::int64_t groupId,
                       Callback<std::optional<Models::Groups::GroupDetailsServiceOutput>> callback) override;
    Routine GetNearbyGroupsByScore(Callback<Rows<Models::Groups::GroupsByScoreServiceOutput>> callback) override;
    Routine GetNearbyGroupsByWin(Callback<Rows<Models::Groups::GroupsByScoreServiceOutput>> callback) override;
    Routine GetRandomGroups(Callback<Rows<Models::Groups::GroupServiceOutput>> callback) override;
    Routine GetTopGroupsByScore(PageIndex pageIndex,
                                Callback<Rows<Models::Groups::GroupsByScoreServiceOutput>> callback) override;
    Routine GetTopGroupsByWin(PageIndex pageIndex,
                              Callback<Rows<Models::Groups::GroupsByScoreServiceOutput>> callback) override;
    Routine Join(std::int64_t groupId, Callback<GroupPtr> callback) override;
    Routine Kick(std::int64_t userId, Callback<void> callback) override;
    Routine Leave(Callback<void> callback) override;
    Routine ReportMessage(std::int64_t groupChatId, Callback<void> callback) override;
    Routine RequestDonation(GroupDonationType donation,
                            Callback<std::optional<Models::Groups::RequestDonationServiceOutput>> callback) override;
    Routine RequestJoining(std::int64_t groupId, std::optional<std::string> message,
                           Callback<void> callback) override;
    Routine Search(Models::Groups::SearchGroupServiceInput input,
                   Callback<Rows<Models::Groups::GroupServiceOutput>> callback) override;
    Routine SendMessage(Models::Messaging::MessageModel message,
                        Callback<std::optional<Models::Groups::SendMessageServiceOutput>> callback) override;
    void SetCurrentGroupToNull(bool resetAttempt) override;
    Routine SetJoiningResult(bool accepted, std::int64_t groupChatId, Callback<void> callback) override;

private:
    // A new current group from a group-data or join reply; nothing subscribes yet.
    GroupPtr BuildGroup(const WebApi::Models::Groups::GroupDataApiOutput& reply) const;
    void RemoveEvent(std::int64_t eventId);
    void RemoveMember(std::int64_t userId);
    Models::Startup::AccountDetailsServiceModel* Account() const { return _accountService.data(); }
    const Models::Startup::SettingsServiceModel* Settings() const;

    WebApi::IGroupApi& groupApi_;
    IAccountService& _accountService;
    const IGroupEventsService& _groupEventsService;
    const IMessagingService& _messagingService;
    Infrastructure::IServiceResponseHandler& _serviceResponseHandler;
    const Infrastructure::InternetReachabilityChecker& _internetReachabilityChecker;
    IStartupService& _startupService;

    GroupPtr currentGroup_;
    bool attemptedGroupData_ = false;
};

}  // namespace Palquin::Services
