#include "Core/Views/RapidButton.h"

#include <limits>

#include "Platform/Engine/Time.h"

namespace Palquin::Core::Views {

using Platform::Engine::Time;
using Platform::UI::PointerButton;
using Platform::UI::PointerEventData;

Platform::Animation::AnimationCurve RapidButton::DefaultSpeedCurve() {
    return Platform::Animation::AnimationCurve::EaseInOut(0, 1, 5, 5);
}

void RapidButton::OnPointerDown(PointerEventData& e) {
    Button::OnPointerDown(e);
    if (e.button != PointerButton::Left) return;
    _elpasedTime = 0;
    _nextClickTime = 0;
    _pointerDownTime = Time::time();
    isHoldDown_ = true;
    RapidClick();
}

void RapidButton::OnPointerUp(PointerEventData& e) {
    Button::OnPointerUp(e);
    Release();
}

void RapidButton::OnPointerExit(PointerEventData& e) {
    Button::OnPointerExit(e);
    Release();
}

void RapidButton::OnDisable() {
    // A hidden button gets no pointer up; it must not resume repeating when shown again.
    Release();
    Button::OnDisable();
}

void RapidButton::OnDestroy() {
    onRapidClick.RemoveAllListeners();
    Button::OnDestroy();
}

void RapidButton::Release() {
    _pointerDownTime = 0;
    isHoldDown_ = false;
}

void RapidButton::RapidClick() {
    onRapidClick.Invoke();
    const float rate = speedCurve.Evaluate(_elpasedTime);
    // A curve at or below zero means no further repeats rather than a repeat every frame.
    _nextClickTime = rate > 0 ? _nextClickTime + 1.0f / rate : std::numeric_limits<float>::infinity();
}

void RapidButton::Update() {
    if (!isHoldDown_) return;
    _elpasedTime = Time::time() - _pointerDownTime;
    if (_nextClickTime <= _elpasedTime + 1e-5f) RapidClick();  // frame times add up with rounding
}

}  // namespace Palquin::Core::Views
