#pragma once

// The current group's push channel ("group"): chat events, donations, deleted
// messages, edits, member counts, group-match updates and the group's deletion.
// It has no client calls.

#include "Presentation/WebSocket/Hub.h"
#include "Presentation/WebSocket/Models/HubModels.h"
#include "WebApi/Models/Groups/GroupModels.h"

#include <cstdint>
#include <string>

namespace Palquin::Presentation::WebSocket {

class IGroupHub : public virtual IHub {
public:
    template <typename... Args>
    using Event = Platform::Engine::Event<Args...>;
    using GroupEventApiOutput = WebApi::Models::Groups::GroupEventApiOutput;

    Event<GroupEventApiOutput> onDonate;
    Event<std::string> onGroupDeleted;
    Event<Models::GroupEditModel> onGroupEdited;
    Event<> onGroupGameUpdated;
    Event<std::int32_t> onMemberCountChanges;
    Event<std::int64_t> onMessageDeleted;
    Event<GroupEventApiOutput> onNewMessage;
    Event<std::int32_t> onOnlineMemberCountChanges;
};

class GroupHub final : public Hub, public IGroupHub {
public:
    static constexpr const char* hubName = "group";

    GroupHub(const ServerSettings& serverSettings, MainThreadDispatcher& mainThreadDispatcher,
             IUserTokenService& userTokenService);

protected:
    void RegisterEvents() override;
};

}  // namespace Palquin::Presentation::WebSocket
