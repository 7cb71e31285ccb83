#include "Services/GroupService.h"

#include "Services/Infrastructure/RemoteCall.h"
#include "Services/Infrastructure/ServerTime.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace Palquin::Services {

using namespace Infrastructure;
using namespace Models::Groups;
using Domain::Enums::ApiResultCode;
using WebApi::ApiCallback;
namespace Api = WebApi::Models::Groups;

namespace {

template <typename Reply>
bool Is(const Reply& reply, ApiResultCode code) {
    return reply.resultCode == code;
}

// Success with a model: the only replies whose model changes coins or installs a group.
template <typename M>
bool SucceededWithPayload(const HttpResponse<M>& reply) {
    return reply.isSucceeded && reply.payload.has_value();
}

GroupDetailsMemberServiceOutput MemberOf(const Api::GroupDetailsMemberApiOutput& row) {
    GroupDetailsMemberServiceOutput member;
    member.avatarPartIds = row.avatar;
    member.displayName = row.displayName;
    member.donate = row.donate;
    member.id = row.id;
    member.level = row.level;
    member.rank = row.rank;
    member.role = row.role;
    member.score = row.score;
    return member;
}

std::vector<GroupDetailsMemberServiceOutput> MembersOf(const WebApi::Models::List<Api::GroupDetailsMemberApiOutput>& rows) {
    std::vector<GroupDetailsMemberServiceOutput> members;
    if (!rows) return members;
    members.reserve(rows->size());
    for (const auto& row : *rows) members.push_back(MemberOf(row));
    return members;
}

GroupServiceOutput GroupRowOf(const Api::GroupApiOutput& row) {
    return GroupServiceOutput{row.badge, row.id, row.joiningStatus, row.memberCount, row.title, row.totalScore};
}

GroupsByScoreServiceOutput ScoreRowOf(const Api::GroupsByScoreApiOutput& row) {
    return GroupsByScoreServiceOutput{row.badge, row.memberCount, row.rank, row.title,
                                      row.totalScore, row.id, row.wins};
}

template <typename Out, typename In, typename F>
std::optional<std::vector<Out>> RowsOf(const std::vector<In>& rows, F map) {
    std::vector<Out> out;
    out.reserve(rows.size());
    for (const auto& row : rows) out.push_back(map(row));
    return out;
}

}  // namespace

// ---- state ---------------------------------------------------------------------------

std::optional<GroupRole> GroupService::currentGroupUserRole() const {
    if (!currentGroup_) return std::nullopt;
    const auto* me = currentGroup_->GetMember(_accountService.userId());
    if (!me) return std::nullopt;
    return me->role;
}

void GroupService::currentGroupUserRole(std::optional<GroupRole> value) {
    if (!currentGroup_ || !value) return;
    if (auto* me = currentGroup_->GetMember(_accountService.userId())) me->role = *value;
}

void GroupService::SetCurrentGroupToNull(bool resetAttempt) {
    currentGroup_.reset();
    if (resetAttempt) attemptedGroupData_ = false;
}

const Models::Startup::SettingsServiceModel* GroupService::Settings() const {
    const auto& gameData = _startupService.gameData();
    return gameData ? &gameData->settings : nullptr;
}

GroupPtr GroupService::BuildGroup(const Api::GroupDataApiOutput& reply) const {
    auto group = std::make_shared<GroupDataServiceOutput>();
    group->badge(reply.badge);
    group->events = _groupEventsService.DeserializeGroupEvents(reply.events);
    group->id = reply.id;
    group->onlineMemberCount(reply.onlineMemberCount);
    group->members(std::make_shared<std::vector<GroupDetailsMemberServiceOutput>>(MembersOf(reply.members)));
    group->score = reply.score;
    group->title(reply.title);
    return group;
}

void GroupService::RemoveEvent(std::int64_t eventId) {
    if (!currentGroup_) return;
    auto& events = currentGroup_->events;
    auto it = std::find_if(events.begin(), events.end(), [&](const auto& e) { return e.id == eventId; });
    if (it != events.end()) events.erase(it);
}

void GroupService::RemoveMember(std::int64_t userId) {
    if (!currentGroup_ || !currentGroup_->members()) return;
    auto& members = *currentGroup_->members();
    auto it = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.id == userId; });
    if (it != members.end()) members.erase(it);
}

// ---- the current group ---------------------------------------------------------------

Routine GroupService::GetData(Callback<GroupPtr> callback) {
    return RemoteCall<GroupPtr, Api::GroupDataApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<Api::GroupDataApiOutput> done) { return groupApi_.GetData(std::move(done)); },
        [this](const Api::GroupDataApiOutput& reply) { return BuildGroup(reply); },
        [this](const HttpResponse<Api::GroupDataApiOutput>& reply, const GroupPtr& output) {
            // Any other answer, a network error included, leaves the player without a group.
            currentGroup_ = reply.isSucceeded ? output : nullptr;
            if (!attemptedGroupData_ && (reply.isSucceeded || Is(reply, ApiResultCode::NotFound)))
                attemptedGroupData_ = true;
        },
        std::move(callback));
}

Routine GroupService::GetDetails(std::int64_t groupId, Callback<std::optional<GroupDetailsServiceOutput>> callback) {
    return RemoteCall<std::optional<GroupDetailsServiceOutput>, Api::GroupDetailsApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, groupId](ApiCallback<Api::GroupDetailsApiOutput> done) {
            return groupApi_.GetDetails(groupId, std::move(done));
        },
        [](const Api::GroupDetailsApiOutput& reply) {
            GroupDetailsServiceOutput details;
            details.badge = reply.badge;
            details.description = reply.description;
            details.id = reply.id;
            details.joiningState = reply.joiningStatus;
            details.members = MembersOf(reply.members);
            details.minLevelToJoin = reply.minLevelToJoin;
            details.minScoreToJoin = reply.minScoreToJoin;
            details.province = reply.province;
            details.title = reply.title;
            details.totalScore = reply.totalScore;
            details.uniqueId = reply.uniqueId;
            details.wins = reply.wins;
            return std::optional(std::move(details));
        },
        [this, groupId](const HttpResponse<Api::GroupDetailsApiOutput>& reply,
                        const std::optional<GroupDetailsServiceOutput>& details) {
            const bool ownGroup = currentGroup_ && currentGroup_->id == groupId;
            if (ownGroup && reply.isSucceeded && details) {
                const std::int64_t me = _accountService.userId();
                const bool stillMember = std::any_of(details->members.begin(), details->members.end(),
                                                     [me](const auto& m) { return m.id == me; });
                if (stillMember) {
                    currentGroup_->badge(details->badge);
                    // Copies: the details and the current group never share a row.
                    currentGroup_->members(std::make_shared<std::vector<GroupDetailsMemberServiceOutput>>(details->members));
                    currentGroup_->score = details->totalScore;
                    currentGroup_->title(details->title);
                } else {
                    currentGroup_.reset();
                }
            }
            if (Is(reply, ApiResultCode::NotFound) && currentGroup_ && currentGroup_->id == groupId)
                currentGroup_.reset();
        },
        std::move(callback));
}

Routine GroupService::Create(CreateGroupServiceInput input, Callback<std::optional<CreateGroupServiceOutput>> callback) {
    Api::CreateGroupApiInput body;
    body.badge = input.badge;
    body.joiningStatus = input.joiningState;
    body.minLevelToJoin = input.minLevelToJoin;
    body.minScoreToJoin = input.minScoreToJoin;
    return RemoteCall<std::optional<CreateGroupServiceOutput>, Api::CreateGroupApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, body](ApiCallback<Api::CreateGroupApiOutput> done) { return groupApi_.Create(body, std::move(done)); },
        [](const Api::CreateGroupApiOutput& reply) {
            return std::optional(CreateGroupServiceOutput{reply.id, reply.uniqueId, reply.title, reply.description});
        },
        [this, badge = input.badge](const HttpResponse<Api::CreateGroupApiOutput>& reply,
                                    const std::optional<CreateGroupServiceOutput>& created) {
            // A failed reply that still carries a model neither charges nor installs.
            if (!SucceededWithPayload(reply)) return;
            auto* account = Account();
            if (account) {
                if (const auto* settings = Settings()) account->coins(account->coins() - settings->creatingGroupCoins);
            }
            auto group = std::make_shared<GroupDataServiceOutput>();
            group->badge(badge);
            group->id = created->id;
            GroupDetailsMemberServiceOutput me;
            if (account) {
                me.avatarPartIds = account->avatarPartIds();
                me.displayName = account->displayName();
                me.level = account->level();
                me.score = account->score();
            }
            me.id = _accountService.userId();
            me.role = GroupRole::Leader;
            group->members(std::make_shared<std::vector<GroupDetailsMemberServiceOutput>>(1, me));
            group->onlineMemberCount(1);
            group->score = account ? account->score() : 0;
            group->title(created->title);
            currentGroup_ = std::move(group);
            currentGroupUserRole(GroupRole::Leader);
        },
        std::move(callback));
}

Routine GroupService::Edit(EditGroupServiceInput input, Callback<void> callback) {
    Api::EditGroupApiInput body;
    body.badge = input.badge;
    body.joiningStatus = input.joiningState;
    body.minLevelToJoin = input.minLevelToJoin;
    body.minScoreToJoin = input.minScoreToJoin;
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, body](ApiCallback<> done) { return groupApi_.Edit(body, std::move(done)); },
        [this, badge = input.badge](const HttpResponse<>& reply) {
            if (reply.isSucceeded && currentGroup_) currentGroup_->badge(badge);
        },
        std::move(callback));
}

Routine GroupService::Join(std::int64_t groupId, Callback<GroupPtr> callback) {
    return RemoteCall<GroupPtr, Api::GroupDataApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, groupId](ApiCallback<Api::GroupDataApiOutput> done) { return groupApi_.Join(groupId, std::move(done)); },
        [this](const Api::GroupDataApiOutput& reply) { return BuildGroup(reply); },
        [this](const HttpResponse<Api::GroupDataApiOutput>& reply, const GroupPtr& group) {
            if (SucceededWithPayload(reply)) currentGroup_ = group;
        },
        std::move(callback));
}

Routine GroupService::RequestJoining(std::int64_t groupId, std::optional<std::string> message,
                                     Callback<void> callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, groupId, message = std::move(message)](ApiCallback<> done) {
            return groupApi_.RequestJoining(groupId, message, std::move(done));
        },
        std::move(callback));
}

Routine GroupService::SetJoiningResult(bool accepted, std::int64_t groupChatId, Callback<void> callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, accepted, groupChatId](ApiCallback<> done) {
            return groupApi_.SetJoiningResult(accepted, groupChatId, std::move(done));
        },
        [this, groupChatId](const HttpResponse<>& reply) {
            if (reply.isSucceeded || Is(reply, ApiResultCode::NotFound)) RemoveEvent(groupChatId);
        },
        std::move(callback));
}

Routine GroupService::Leave(Callback<void> callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<> done) { return groupApi_.Leave(std::move(done)); },
        [this](const HttpResponse<>& reply) {
            if (reply.isSucceeded) currentGroup_.reset();
        },
        std::move(callback));
}

Routine GroupService::Kick(std::int64_t userId, Callback<void> callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, userId](ApiCallback<> done) { return groupApi_.Kick(userId, std::move(done)); },
        [this, userId](const HttpResponse<>& reply) {
            // The count stays: the group hub's member-count message sets it.
            if (reply.isSucceeded || Is(reply, ApiResultCode::UserNotFoundInGroup)) RemoveMember(userId);
        },
        std::move(callback));
}

Routine GroupService::ChangeGroupRole(GroupRole role, std::int64_t userId, Callback<void> callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, role, userId](ApiCallback<> done) { return groupApi_.ChangeGroupRole(role, userId, std::move(done)); },
        [this, role, userId](const HttpResponse<>& reply) {
            if (reply.isSucceeded && currentGroup_) {
                // Handing over the lead makes the old leader a co-leader.
                if (role == GroupRole::Leader && currentGroupUserRole() == GroupRole::Leader)
                    currentGroupUserRole(GroupRole::CoLeader);
                if (auto* member = currentGroup_->GetMember(userId)) member->role = role;
            }
            if (Is(reply, ApiResultCode::UserNotFoundInGroup)) RemoveMember(userId);
        },
        std::move(callback));
}

// ---- chat and donations --------------------------------------------------------------

Routine GroupService::SendMessage(Models::Messaging::MessageModel message,
                                  Callback<std::optional<SendMessageServiceOutput>> callback) {
    return RemoteCall<std::optional<SendMessageServiceOutput>, Api::SendMessageApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, text = _messagingService.Encode(message)](ApiCallback<Api::SendMessageApiOutput> done) {
            return groupApi_.SendMessage(text, std::move(done));
        },
        [](const Api::SendMessageApiOutput& reply) { return std::optional(SendMessageServiceOutput{reply.groupEventId}); },
        std::move(callback));
}

Routine GroupService::DeleteMessage(std::int64_t groupChatId, Callback<void> callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, groupChatId](ApiCallback<> done) { return groupApi_.DeleteMessage(groupChatId, std::move(done)); },
        [this, groupChatId](const HttpResponse<>& reply) {
            if (reply.isSucceeded || Is(reply, ApiResultCode::NotFound)) RemoveEvent(groupChatId);
        },
        std::move(callback));
}

Routine GroupService::ReportMessage(std::int64_t groupChatId, Callback<void> callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, groupChatId](ApiCallback<> done) { return groupApi_.ReportMessage(groupChatId, std::move(done)); },
        [this, groupChatId](const HttpResponse<>& reply) {
            // A reported message stays; one the server no longer has goes.
            if (Is(reply, ApiResultCode::NotFound)) RemoveEvent(groupChatId);
        },
        std::move(callback));
}

Routine GroupService::RequestDonation(GroupDonationType donation,
                                      Callback<std::optional<RequestDonationServiceOutput>> callback) {
    return RemoteCall<std::optional<RequestDonationServiceOutput>, Api::RequestDonationApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, donation](ApiCallback<Api::RequestDonationApiOutput> done) {
            return groupApi_.RequestDonation(donation, std::move(done));
        },
        [](const Api::RequestDonationApiOutput& reply) {
            return std::optional(RequestDonationServiceOutput{reply.groupEventId});
        },
        [this](const HttpResponse<Api::RequestDonationApiOutput>& reply,
               std::optional<RequestDonationServiceOutput>& output) {
            if (!reply.isSucceeded) {
                output.reset();  // built only for a success
                return;
            }
            if (auto* account = Account()) account->lastRequestDonationDate(ServerTime::now());
        },
        std::move(callback));
}

Routine GroupService::Donate(std::int64_t groupChatId, GroupDonationType donationType,
                             Callback<std::optional<DonateServiceOutput>> callback) {
    return RemoteCall<std::optional<DonateServiceOutput>, Api::DonateApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, groupChatId](ApiCallback<Api::DonateApiOutput> done) {
            return groupApi_.Donate(groupChatId, std::move(done));
        },
        [](const Api::DonateApiOutput& reply) {
            return std::optional(DonateServiceOutput{reply.donateAmount, reply.experience, reply.level});
        },
        [this, donationType](const HttpResponse<Api::DonateApiOutput>& reply,
                             const std::optional<DonateServiceOutput>& output) {
            if (!SucceededWithPayload(reply)) return;
            auto* account = Account();
            if (!account) return;
            // The server's donateAmount is what the receiver got, not the giver's price.
            if (donationType == GroupDonationType::Coins) {
                if (const auto* settings = Settings()) account->coins(account->coins() - settings->donatingCoinAmount);
            }
            account->experience(output->experience);
            account->level(output->level);
        },
        std::move(callback));
}

// ---- lists and search ----------------------------------------------------------------

Routine GroupService::GetRandomGroups(Callback<Rows<GroupServiceOutput>> callback) {
    return RemoteCall<Rows<GroupServiceOutput>, WebApi::IGroupApi::Groups>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<WebApi::IGroupApi::Groups> done) { return groupApi_.GetRandomGroups(std::move(done)); },
        [](const WebApi::IGroupApi::Groups& rows) { return RowsOf<GroupServiceOutput>(rows, GroupRowOf); },
        std::move(callback));
}

Routine GroupService::Search(SearchGroupServiceInput input, Callback<Rows<GroupServiceOutput>> callback) {
    Api::SearchGroupApiInput body;
    body.canJoin = input.canJoin;
    body.maxMemberCount = input.maxMemberCount;
    body.maxScore = input.maxScore;
    body.minMemberCount = input.minMemberCount;
    body.minScore = input.minScore;
    body.province = input.province;
    body.title = input.title;
    return RemoteCall<Rows<GroupServiceOutput>, WebApi::IGroupApi::Groups>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, body](ApiCallback<WebApi::IGroupApi::Groups> done) { return groupApi_.Search(body, std::move(done)); },
        [](const WebApi::IGroupApi::Groups& rows) { return RowsOf<GroupServiceOutput>(rows, GroupRowOf); },
        std::move(callback));
}

namespace {

template <typename StartApi>
Routine ScoreRows(const InternetReachabilityChecker& reachability, IServiceResponseHandler& handler, StartApi start,
                  IGroupService::Callback<IGroupService::Rows<GroupsByScoreServiceOutput>> callback) {
    return RemoteCall<IGroupService::Rows<GroupsByScoreServiceOutput>, WebApi::IGroupApi::GroupsByScore>(
        reachability, handler, std::move(start),
        [](const WebApi::IGroupApi::GroupsByScore& rows) { return RowsOf<GroupsByScoreServiceOutput>(rows, ScoreRowOf); },
        std::move(callback));
}

}  // namespace

Routine GroupService::GetTopGroupsByScore(PageIndex pageIndex, Callback<Rows<GroupsByScoreServiceOutput>> callback) {
    return ScoreRows(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, pageIndex](auto done) { return groupApi_.GetTopGroupsByScore(pageIndex, std::move(done)); },
        std::move(callback));
}

Routine GroupService::GetTopGroupsByWin(PageIndex pageIndex, Callback<Rows<GroupsByScoreServiceOutput>> callback) {
    return ScoreRows(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, pageIndex](auto done) { return groupApi_.GetTopGroupsByWin(pageIndex, std::move(done)); },
        std::move(callback));
}

Routine GroupService::GetNearbyGroupsByScore(Callback<Rows<GroupsByScoreServiceOutput>> callback) {
    return ScoreRows(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](auto done) { return groupApi_.GetNearbyGroupsByScore(std::move(done)); }, std::move(callback));
}

Routine GroupService::GetNearbyGroupsByWin(Callback<Rows<GroupsByScoreServiceOutput>> callback) {
    return ScoreRows(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](auto done) { return groupApi_.GetNearbyGroupsByWin(std::move(done)); }, std::move(callback));
}

}  // namespace Palquin::Services
