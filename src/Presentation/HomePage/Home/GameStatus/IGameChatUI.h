#pragma once

// What the match page and the home list need of the match chat page.

#include <cstdint>
#include <string>

namespace Palquin::Presentation::HomePage::Home::GameStatus {

class IGameChatUI {
public:
    virtual ~IGameChatUI() = default;
    virtual bool isChatOpen() const = 0;
    virtual void OnNewMessage(std::int64_t messageId, const std::string& message) = 0;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus
