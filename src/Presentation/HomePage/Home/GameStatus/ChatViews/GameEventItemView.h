#pragma once

// The message views of the match chat: a text or a sticker, with the time
// since it was sent. Text from the chat is shown as written: markup is not
// read, and characters outside the basic plane (emoji) are left out.
//
//   auto* view = template.Instantiate<GameTextMessageView>(container);
//   view->Set(senderId, text, createdDate);
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Core/Utils/DateTime.h"
#include "Core/Views/ListViews/IItemView.h"
#include "Platform/Engine/Component.h"
#include "Platform/UI/Sprite.h"

namespace Palquin::Platform::UI {
class Image;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::GameStatus::ChatViews {

class GameEventItemView : public Platform::Engine::Component, public Core::Views::ListViews::IItemView {
public:
    Platform::UI::Text* dateText = nullptr;

    std::int64_t userId() const { return userId_; }
    void RegisterOnClick(std::function<void()>) override {}
    virtual void Set(std::int64_t userId) { userId_ = userId; }
    void SetCreatedDate(std::optional<Core::Utils::DateTime> createdDate, Platform::UI::Text* label);
    void SetCreatedDate(std::optional<Core::Utils::DateTime> createdDate);

private:
    std::int64_t userId_ = 0;
};

class GameTextMessageView : public GameEventItemView {
public:
    Platform::UI::Text* messageText = nullptr;
    using GameEventItemView::Set;
    GameTextMessageView* Set(std::int64_t userId, const std::optional<std::string>& text,
                             Core::Utils::DateTime createdDate);
    // A bubble on the player's side (`mine`) or the competitor's.
    static GameTextMessageView* Build(Platform::Engine::GameObject* parent, bool mine);
};

class GameStickerMessageView : public GameEventItemView {
public:
    Platform::UI::Image* stickerImage = nullptr;
    using GameEventItemView::Set;
    GameStickerMessageView* Set(std::int64_t userId, Platform::UI::SpritePtr sticker,
                                Core::Utils::DateTime createdDate);
    static GameStickerMessageView* Build(Platform::Engine::GameObject* parent, bool mine);
};

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus::ChatViews
