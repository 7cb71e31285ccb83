#include "Platform/Animation/TransformTweens.h"

#include "Platform/Engine/GameObject.h"

namespace Palquin::Platform::Animation {

using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;

Tween& Bind(Tween& tween, const void* target, Engine::GameObject* object) {
    tween.SetTarget(target, object).SetLink(object);
    return tween;
}

namespace {
// Reaches the rectangle through its object, so nothing is written once the object is gone.
template <class T, class Field>
Tween FieldTo(RectTransform& rt, Field field, T to, float duration) {
    Engine::GameObject* object = rt.gameObject();
    RectTransform* p = &rt;
    Tween t = Tweens().To<T>([p, field] { return p->*field; }, [p, field](const T& v) { p->*field = v; }, to, duration);
    return Bind(t, p, object);
}
}  // namespace

Tween AnchorPosTo(RectTransform& rt, Vector2 to, float duration) {
    return FieldTo<Vector2>(rt, &RectTransform::anchoredPosition, to, duration);
}

Tween AnchorPosXTo(RectTransform& rt, float x, float duration) {
    RectTransform* p = &rt;
    Tween t = Tweens().To<float>([p] { return p->anchoredPosition.x; }, [p](const float& v) { p->anchoredPosition.x = v; },
                                 x, duration);
    return Bind(t, p, rt.gameObject());
}

Tween AnchorPosYTo(RectTransform& rt, float y, float duration) {
    RectTransform* p = &rt;
    Tween t = Tweens().To<float>([p] { return p->anchoredPosition.y; }, [p](const float& v) { p->anchoredPosition.y = v; },
                                 y, duration);
    return Bind(t, p, rt.gameObject());
}

Tween SizeDeltaTo(RectTransform& rt, Vector2 to, float duration) {
    return FieldTo<Vector2>(rt, &RectTransform::sizeDelta, to, duration);
}

Tween ScaleTo(RectTransform& rt, float uniform, float duration) {
    return ScaleTo(rt, Vector3(uniform, uniform, uniform), duration);
}

Tween ScaleTo(RectTransform& rt, Vector3 to, float duration) {
    return FieldTo<Vector3>(rt, &RectTransform::localScale, to, duration);
}

Tween RotateTo(RectTransform& rt, float degrees, float duration, RotateMode mode) {
    RectTransform* p = &rt;
    // Through a vector so both modes share the manager's angle rules.
    Tween t = Tweens().Rotate<Vector3>([p] { return Vector3(0, 0, p->localRotation); },
                                       [p](const Vector3& v) { p->localRotation = v.z; }, Vector3(0, 0, degrees),
                                       duration, mode);
    return Bind(t, p, rt.gameObject());
}

Tween RotateTo(RectTransform& rt, Vector3 euler, float duration, RotateMode mode) {
    return RotateTo(rt, euler.z, duration, mode);
}

Tween PunchScale(RectTransform& rt, Vector3 punch, float duration, int vibrato, float elasticity) {
    RectTransform* p = &rt;
    Tween t = Tweens().Punch<Vector3>([p] { return p->localScale; }, [p](const Vector3& v) { p->localScale = v; },
                                      punch, duration, vibrato, elasticity);
    return Bind(t, p, rt.gameObject());
}

Tween ShakeAnchorPos(RectTransform& rt, float duration, ShakeStrength strength, int vibrato, float randomness,
                     bool snapping, bool fadeOut) {
    RectTransform* p = &rt;
    Tween t = Tweens().Shake<Vector2>([p] { return p->anchoredPosition; },
                                      [p](const Vector2& v) { p->anchoredPosition = v; }, duration, strength, vibrato,
                                      randomness, snapping, fadeOut);
    return Bind(t, p, rt.gameObject());
}

int KillTweens(Engine::GameObject& object, bool complete) { return Tweens().Kill(&object, complete); }

int KillTweens(RectTransform& rt, bool complete) { return Tweens().Kill(&rt, complete); }

}  // namespace Palquin::Platform::Animation
