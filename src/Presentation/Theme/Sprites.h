#pragma once

// The app's named pictures: one art of flat shapes and symbol glyphs per
// sprite name the screens use (coins, dialog icons, the answer and light
// marks, the avatars and their shop frames, online dots, medals, tab symbols,
// group badges and stickers), in the theme's
// colours, drawn by the renderer wherever an image shows a sprite of that
// name. Pictures a screen tints (a light that turns green, a dot that goes
// grey) are white shapes with marks in their own colour, so the screen's
// colour shows through.
//
//   Theme::Sprites::Register();                        // once; scene set-up does it
//   icon->sprite = Theme::Sprites::Get("Coin", {96, 96});
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Sprite.h"

namespace Palquin::Presentation::Theme::Sprites {

// Registers every art of the table; later calls do nothing.
void Register();
// The sprite of that name (the table registered first).
Platform::UI::SpritePtr Get(const std::string& name, Platform::UI::Vector2 size = {0, 0});
// A sticker's picture under `name`: the `index`-th of the packaged stickers, counted across the packs.
Platform::UI::SpritePtr Sticker(const std::string& name, std::size_t index, Platform::UI::Vector2 size);
// An image filling `parent` that shows the named picture.
Platform::UI::Image* MakePicture(const std::string& objectName, Platform::Engine::GameObject* parent,
                                 const std::string& sprite);

// The avatar pictures' names: "Avatars/<id>" for the ids the app ships.
inline constexpr std::int32_t firstAvatarId = 1000;
inline constexpr std::int32_t avatarCount = 50;

}  // namespace Palquin::Presentation::Theme::Sprites
