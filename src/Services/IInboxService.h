#pragma once

// The operator's messages: the inbox (full messages) and the news dialog (their
// texts), both from one server list. A list read for the inbox marks every
// message read on the device: the account's unread counter goes to 0 whenever a
// list came, whatever the reply's flags.
//
//   runner.Start(inbox.GetAll([](const ServiceResponse<std::vector<InboxServiceOutput>>& r) { Show(r.output); }));
//
// A reply without a list answers an empty one. Main thread only.

#include "Platform/Engine/Routine.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Models/Inbox/InboxServiceModels.h"

#include <vector>

namespace Palquin::Services {

class IInboxService {
public:
    virtual ~IInboxService() = default;
    virtual Platform::Engine::Routine GetAll(
        Infrastructure::ServiceCallback<std::vector<Models::Inbox::InboxServiceOutput>> callback) = 0;
    // Leaves the unread counter alone: the news dialog zeroes it itself.
    virtual Platform::Engine::Routine GetNews(
        Infrastructure::ServiceCallback<std::vector<Models::Inbox::NewsServiceOutput>> callback) = 0;
};

}  // namespace Palquin::Services
