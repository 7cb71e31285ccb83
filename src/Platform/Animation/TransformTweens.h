#pragma once

// Tweens of an object's rectangle, made on the current runtime's manager (Tweens()).
// Each is targeted at the RectTransform, owned by its game object (so
// Tweens().Kill(gameObject) or KillTweens(gameObject) stops them) and linked to
// the object: once it is destroyed the tween writes nothing more and dies
// without completing.
//
//   ScaleTo(pressed->rectTransform(), 1.05f, d / 15).SetEase(Ease::OutBack);
//   Sequence s = Tweens().NewSequence();
//   s.Append(AnchorPosTo(icon, {0, 0}, d)).Join(SizeDeltaTo(bar, {0, 146}, d));
//
// Main thread only.

#include "Platform/Animation/AnimationSystem.h"
#include "Platform/Animation/Tween.h"
#include "Platform/Engine/Math.h"
#include "Platform/Engine/RectTransform.h"

namespace Palquin::Platform::Engine {
class GameObject;
}

namespace Palquin::Platform::Animation {

// The plain fields.
Tween AnchorPosTo(Engine::RectTransform& rt, Engine::Vector2 to, float duration);
Tween AnchorPosXTo(Engine::RectTransform& rt, float x, float duration);
Tween AnchorPosYTo(Engine::RectTransform& rt, float y, float duration);
Tween SizeDeltaTo(Engine::RectTransform& rt, Engine::Vector2 to, float duration);
Tween ScaleTo(Engine::RectTransform& rt, float uniform, float duration);
Tween ScaleTo(Engine::RectTransform& rt, Engine::Vector3 to, float duration);
// Degrees about the axis facing the viewer; Fast turns the short way round.
Tween RotateTo(Engine::RectTransform& rt, float degrees, float duration, RotateMode mode = RotateMode::Fast);
// As the scenes write rotations: only z turns a flat rectangle.
Tween RotateTo(Engine::RectTransform& rt, Engine::Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);

Tween PunchScale(Engine::RectTransform& rt, Engine::Vector3 punch, float duration, int vibrato = 10,
                 float elasticity = 1);
Tween ShakeAnchorPos(Engine::RectTransform& rt, float duration, ShakeStrength strength = 100, int vibrato = 10,
                     float randomness = 90, bool snapping = false, bool fadeOut = true);

// Kills the tweens targeted at the object's rectangle or owned by it (not those
// inside sequences: kill the sequence). Returns how many.
int KillTweens(Engine::GameObject& object, bool complete = false);
int KillTweens(Engine::RectTransform& rt, bool complete = false);

// Targets `tween` at `target`, owned and linked to `object`: what the functions
// above do, for tweens made on other values of an object (the UI widgets').
Tween& Bind(Tween& tween, const void* target, Engine::GameObject* object);

}  // namespace Palquin::Platform::Animation
