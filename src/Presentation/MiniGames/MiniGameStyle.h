#pragma once

// The look shared by the mini-game views, on top of the app's theme: the view
// root, the countdown bar, and the pictures the games show. Pictures are
// named sprites, each registered with an art of the colour it is drawn in
// (Platform/UI/SpriteArt.h), so an image showing one stays white
// (`ApplySprite`). Main thread only.

#include <string>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Image.h"
#include "Presentation/MiniGames/MiniGameChallengeTimer.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::MiniGames::MiniGameStyle {

using Platform::Engine::GameObject;
using Platform::UI::Color;
using Platform::UI::Vector2;

inline constexpr float timerHeight = 120;
inline constexpr float timerTop = 40;
// Where a view's board starts below the top of the view.
inline constexpr float boardTop = timerTop + timerHeight + Theme::Spacing::large;
inline constexpr Vector2 cardSize{201, 252};
inline constexpr Vector2 cardSpacing{24, 24};
// Over an option or a card that takes no taps.
inline constexpr Color lockedTint{0, 0, 0, 0.06f};

// The sprite of that name, made once with the colour it is drawn in.
Platform::UI::SpritePtr Sprite(const std::string& name, Color color);
// Shows `sprite` on `image`, untinted: drawn in the colour it was made with.
void ApplySprite(Platform::UI::Image& image, const Platform::UI::SpritePtr& sprite);
// The colour picture `number` is drawn in: distinct hues around the wheel.
Color PictureColor(int number);

// A hidden full-screen view root on the page background.
GameObject* BuildViewRoot(const std::string& name, GameObject* parent);
// An object of a fixed size, placed from the top centre of its parent.
GameObject* PlaceFromTop(GameObject* object, float top, Vector2 size);
// The countdown strip at the top of a view: a ring, the bar and the seconds.
MiniGameChallengeTimer* BuildTimer(GameObject* view);

}  // namespace Palquin::Presentation::MiniGames::MiniGameStyle
