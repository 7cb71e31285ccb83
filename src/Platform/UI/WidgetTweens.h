#pragma once

// Tweens of positions through the layout geometry and of the UI widgets'
// values, made on the current runtime's manager (Tweens()). Each is targeted at what it
// moves (the rectangle or the widget), owned by the game object, and linked
// to it: a destroyed widget or object is never written again and its tween dies
// without completing.
//
//   FadeTo(*pressedImage, 0.0f, d).OnComplete([=] { pressedImage->gameObject()->SetActive(false); });
//   HorizontalNormalizedPosTo(*scroll, 0.75f, 0.9f).SetEase(Ease::InOutSine).OnUpdate(updateScales);
//   Tweens().Kill(scroll);   // kills the running snap, leaving the view where it is
//
// Kill by the same pointer the tween was made with (a ScrollRect*, an Image*...).
// Main thread only.

#include "Platform/Animation/AnimationSystem.h"
#include "Platform/Animation/Tween.h"
#include "Platform/Animation/TweenManager.h"
#include "Platform/Engine/Math.h"
#include "Platform/Engine/RectTransform.h"

namespace Palquin::Platform::UI {

class Graphic;
class CanvasGroup;
class ScrollRect;
class LayoutElement;

using Animation::Tween;

// The pivot's place in the parent's space (z is the local position's own), moved
// through the anchored position as the layout keeps them.
Tween LocalMoveTo(Engine::RectTransform& rt, Engine::Vector3 to, float duration);
// The pivot's place on the screen.
Tween MoveTo(Engine::RectTransform& rt, Engine::Vector3 world, float duration);
Tween ShakeLocalPosition(Engine::RectTransform& rt, float duration, Animation::ShakeStrength strength = 1,
                         int vibrato = 10, float randomness = 90, bool snapping = false, bool fadeOut = true);

// Images, texts and other graphics: the colour, or only its alpha.
Tween ColorTo(Graphic& graphic, Engine::Color to, float duration);
Tween FadeTo(Graphic& graphic, float alpha, float duration);
Tween FadeTo(CanvasGroup& group, float alpha, float duration);

// 0 = left or bottom, 1 = right or top.
Tween NormalizedPosTo(ScrollRect& scroll, Engine::Vector2 to, float duration);
Tween HorizontalNormalizedPosTo(ScrollRect& scroll, float to, float duration);
Tween VerticalNormalizedPosTo(ScrollRect& scroll, float to, float duration);

// Width and height; an unset (-1) side stays unset when tweened to -1.
Tween PreferredSizeTo(LayoutElement& element, Engine::Vector2 to, float duration);

}  // namespace Palquin::Platform::UI
