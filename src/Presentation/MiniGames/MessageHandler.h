#pragma once

// Short pop-up texts of the question screens ("زمانت تموم شد"): each shown
// message is a fresh copy under `Canvas` that removes itself 1.5 s later, so
// two messages in a row both show, each for its own time.
//
//   handler->Get(MessageHandler::MessageType::TimeIsOver, "زمانت تموم شد");
//
// Main thread only.

#include <string>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Text.h"

namespace Palquin::Presentation::MiniGames {

class Message : public Platform::Engine::Component {
public:
    static constexpr double lifetime = 1.5;

    Platform::UI::Text* Text = nullptr;

    // Writes the text and removes the message `lifetime` seconds later.
    void SetMessage(const std::string& message);
    void Destroy();
};

class MessageHandler : public Platform::Engine::Component {
public:
    enum class MessageType { TimeIsOver = 0, Win = 1, Lose = 2 };

    Platform::Engine::GameObject* Canvas = nullptr;

    // A type outside the three shows nothing; returns the message shown.
    Message* Get(MessageType type, const std::string& message);
};

}  // namespace Palquin::Presentation::MiniGames
