#pragma once

// The chat envelope: group and private chats send and store messages as the
// JSON text of a MessageModel.
//
//   std::string wire = messaging.Encode(model);
//   MessageModel back = messaging.Decode(wire);   // throws Core::Json::JsonError on bad text
//
// Main thread only.

#include "Services/Models/Messaging/MessageModel.h"

#include <string>
#include <string_view>

namespace Palquin::Services {

class IMessagingService {
public:
    virtual ~IMessagingService() = default;

    virtual std::string Encode(const Models::Messaging::MessageModel& message) const = 0;
    // Text that is not an envelope fails with the JSON reader's error.
    virtual Models::Messaging::MessageModel Decode(std::string_view message) const = 0;
};

}  // namespace Palquin::Services
