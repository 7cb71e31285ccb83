#pragma once

// The rows of the friends page's two lists, each a recycled cell showing one
// player (avatar, name, level, score) with a mark for whether they are online:
// `MyFriendItemView` with a press and a remove button, and
// `FriendlyGameRequestsItemView` with a press, accept and reject. Every `Set`
// replaces the buttons' listeners, so a recycled cell reports only its new row.
//
//   cell->Set(row.avatar, row.displayName, row.id, row.isUserOnline, row.level, row.score, row.group);
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Sprite.h"
#include "Platform/UI/Template.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Services/Models/Startup/UserServiceModel.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters {

// What both cells share: the player shown and the online mark.
class OnlineUserCell : public Platform::UI::ScrollerCellView {
public:
    Avatars::UserInfoView* userInfoView = nullptr;
    Platform::UI::Image* isUserOnlineImage = nullptr;
    Platform::UI::SpritePtr onlineSprite, offlineSprite;

    // The injector of the parts the cell injects once, on its first call.
    using Parts = Platform::DI::PartInjector<Avatars::UserInfoView>;
    void Inject(const Parts& container);

protected:
    void ShowUser(const std::optional<std::string>& avatar, const std::optional<std::string>& displayName,
                  std::int64_t id, bool isUserOnline, std::int32_t level, std::int32_t score);
    // One press of `button` raises `handler` with this cell; earlier listeners are removed.
    void Rebind(Platform::UI::Button* button, Platform::Engine::Subscription& slot,
                std::function<void(OnlineUserCell*)>* handler);

private:
    bool _injected = false;
};

class MyFriendItemView : public OnlineUserCell {
public:
    Platform::UI::Button* select = nullptr;
    Platform::UI::Button* delete_ = nullptr;  // the remove button ("delete" is a keyword)
    std::function<void(OnlineUserCell*)> onClick, onDelete;

    void Set(const std::optional<std::string>& avatar, const std::optional<std::string>& displayName, std::int64_t id,
             bool isUserOnline, std::int32_t level, std::int32_t score,
             const std::optional<Services::Models::Startup::GroupModel>& group);

    static Platform::UI::Template MakeTemplate();

private:
    Platform::Engine::Subscription selectClick_, deleteClick_;
};

class FriendlyGameRequestsItemView : public OnlineUserCell {
public:
    Platform::UI::Button* selectButton = nullptr;
    Platform::UI::Button* acceptButton = nullptr;
    Platform::UI::Button* rejectButton = nullptr;
    std::function<void(OnlineUserCell*)> onClick, onAccept, onReject;

    void Set(const std::optional<std::string>& avatar, const std::optional<std::string>& displayName, std::int64_t id,
             bool isUserOnline, std::int32_t level, std::int32_t score,
             const std::optional<Services::Models::Startup::GroupModel>& group);

    static Platform::UI::Template MakeTemplate();

private:
    Platform::Engine::Subscription selectClick_, acceptClick_, rejectClick_;
};

}  // namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters
