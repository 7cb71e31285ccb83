#include "Presentation/WebSocket/GroupHub.h"

#include "Presentation/WebSocket/HubModelArgument.h"

namespace Palquin::Presentation::WebSocket {

using Models::GroupEditModel;
using std::int32_t;
using std::int64_t;
using std::nullopt;

GroupHub::GroupHub(const ServerSettings& serverSettings, MainThreadDispatcher& mainThreadDispatcher,
                   IUserTokenService& userTokenService)
    : Hub(hubName, serverSettings, mainThreadDispatcher, userTokenService) {}

void GroupHub::RegisterEvents() {
    auto& c = *connection();
    c.On<GroupEventApiOutput>("Donated", [this](GroupEventApiOutput model) { Dispatch(onDonate, nullopt, model); });
    c.On<std::string>("GroupDeleted", [this](std::string message) { Dispatch(onGroupDeleted, nullopt, message); });
    c.On<GroupEditModel>("GroupEdited", [this](GroupEditModel model) { Dispatch(onGroupEdited, nullopt, model); });
    c.On<>("GroupGameUpdated", [this] { Dispatch(onGroupGameUpdated, nullopt); });
    c.On<int64_t>("MessageDeleted", [this](int64_t groupChatId) { Dispatch(onMessageDeleted, nullopt, groupChatId); });
    c.On<int32_t>("MemberCountChanged", [this](int32_t count) { Dispatch(onMemberCountChanges, nullopt, count); });
    c.On<int32_t>("OnlineMemberCountChanged",
                  [this](int32_t count) { Dispatch(onOnlineMemberCountChanges, nullopt, count); });
    c.On<GroupEventApiOutput>("MessageReceived",
                              [this](GroupEventApiOutput model) { Dispatch(onNewMessage, nullopt, model); });
}

}  // namespace Palquin::Presentation::WebSocket
