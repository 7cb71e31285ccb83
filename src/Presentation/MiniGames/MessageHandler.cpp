/*
 * Shows a short banner for the end of a mini-game and lets it remove itself. Get builds the panel
 * and label, then SetMessage fills in the text and starts the countdown to destruction.
 */
#include "Presentation/MiniGames/MessageHandler.h"

#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::MiniGames {

using Platform::Engine::GameObject;

void Message::SetMessage(const std::string& message) {
    if (Text) Text->SetText(message);
    // The delayed destruction means a pointer returned by Get must not be used once lifetime has
    // passed.
    Object::Destroy(gameObject(), lifetime);
}

void Message::Destroy() { Object::Destroy(gameObject()); }

Message* MessageHandler::Get(MessageType type, const std::string& message) {
    using namespace Theme;
    Color background;
    switch (type) {
        case MessageType::TimeIsOver: background = Palette::banner; break;
        case MessageType::Win: background = Palette::success; break;
        case MessageType::Lose: background = Palette::danger; break;
        // Other types return null before any object is made, so callers must check the result.
        default: return nullptr;
    }
    GameObject* parent = Canvas ? Canvas : gameObject();
    auto* root = GameObject::Create("Message", parent);
    PlaceAt(*root, {0, 0}, {Size::dialogWidth, Size::bannerHeight});
    MakePanel("Background", root, background, Radius::medium);
    auto* shown = root->AddComponent<Message>();
    shown->Text = MakeLabel("Text", root, "", FontSize::title, Palette::onBanner, Platform::UI::TextAlignment::Center);
    shown->Text->raycastTarget = false;
    // Text has to be assigned by now, or the null check in SetMessage would silently skip the
    // wording.
    shown->SetMessage(message);
    return shown;
}

}  // namespace Palquin::Presentation::MiniGames
