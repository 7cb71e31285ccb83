#pragma once

// Pieces the group match screens share: a picture with the colour it is drawn
// in, a scrolling column of rows, a row card, the members' role names and the
// click sound. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "Domain/Enums/GroupEnums.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Sprite.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Presentation::Avatars {
class UserInfoView;
}

namespace Palquin::Presentation::HomePage::Groups::Games::Widgets {

// A picture and its tint: what a mark or a star shows.
struct Look {
    Platform::UI::SpritePtr sprite;
    Platform::UI::Color color;
};
Look MakeLook(const std::string& name, Platform::UI::Color color);
void Apply(Platform::UI::Image& image, const Look& look);

// A vertical list that scrolls inside `parent` (filling it); rows go under the returned content.
Platform::Engine::GameObject* MakeRowList(Platform::Engine::GameObject* parent, const std::string& name);
// A row list in an object "Rows" under `parent`, from `top` below the parent's top edge to
// `bottom` above its bottom edge, inside the page margins; rows go under the returned content.
Platform::Engine::GameObject* MakeRowArea(Platform::Engine::GameObject* parent, float top, float bottom);
// A card `height` tall for a row list's content, pressable as a whole.
Platform::Engine::GameObject* MakeRowCard(const std::string& name, Platform::Engine::GameObject* content, float height);

// The widgets of a member's row in the search and selection panels, made by MakeMemberRow;
// the row card owns them all.
struct MemberRow {
    Platform::Engine::GameObject* row = nullptr;
    Platform::UI::Button* button = nullptr;
    Platform::UI::Image* background = nullptr;
    Platform::Engine::GameObject* currentUserTag = nullptr;  // "خودت", hidden
    Platform::UI::Text* rankText = nullptr;
    Avatars::UserInfoView* userInfoView = nullptr;
    Platform::UI::Text* groupRoleText = nullptr;
    Platform::UI::Image* isVolunteerImage = nullptr;
    Look isVolunteerSprite;
    Look isNotVolunteerSprite;
};
// A member's row card named `name` under a row list's content: the rank at the right edge,
// the avatar with name and level, then the role and the volunteer mark at `roleX` and
// `volunteerX` from the row's centre.
MemberRow MakeMemberRow(const std::string& name, Platform::Engine::GameObject* content, float roleX, float volunteerX);
// Hands a row's widgets to its view, a component with fields of these names.
template <class View>
void TakeMemberRow(View& view, const MemberRow& parts) {
    view.button = parts.button;
    view.background = parts.background;
    view.currentUserTag = parts.currentUserTag;
    view.rankText = parts.rankText;
    view.userInfoView = parts.userInfoView;
    view.groupRoleText = parts.groupRoleText;
    view.isVolunteerImage = parts.isVolunteerImage;
    view.isVolunteerSprite = parts.isVolunteerSprite;
    view.isNotVolunteerSprite = parts.isNotVolunteerSprite;
}
// Lets the row card take every press on it: no graphic inside catches touches. Call it
// once the row has all its widgets.
void TakeWholeRowPress(Platform::Engine::GameObject* row);

std::string RoleName(Domain::Enums::GroupRole role);
void PlayClick();

// The home header's help button while a group match page is shown, and its balloon.
// Nothing happens outside the home scene.
[[nodiscard]] Platform::Engine::Subscription SubscribeHelpButton(std::function<void()> onClick);
void OpenHelpBalloon(const std::string& title, const std::string& message);
// "قوانین رقابت گروهی" with the rules, their coins per star filled in.
void OpenRules(std::int32_t winning, std::int32_t tying, std::int32_t losing);

}  // namespace Palquin::Presentation::HomePage::Groups::Games::Widgets
