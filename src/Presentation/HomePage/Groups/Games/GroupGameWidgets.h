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
class Image;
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
// A card `height` tall for a row list's content, pressable as a whole.
Platform::Engine::GameObject* MakeRowCard(const std::string& name, Platform::Engine::GameObject* content, float height);

std::string RoleName(Domain::Enums::GroupRole role);
void PlayClick();

// The home header's help button while a group match page is shown, and its balloon.
// Nothing happens outside the home scene.
[[nodiscard]] Platform::Engine::Subscription SubscribeHelpButton(std::function<void()> onClick);
void OpenHelpBalloon(const std::string& title, const std::string& message);
// "قوانین رقابت گروهی" with the rules, their coins per star filled in.
void OpenRules(std::int32_t winning, std::int32_t tying, std::int32_t losing);

}  // namespace Palquin::Presentation::HomePage::Groups::Games::Widgets
