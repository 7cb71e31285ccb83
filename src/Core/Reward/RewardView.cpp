#include "Core/Reward/RewardView.h"

#include <string>

#include "Platform/Animation/AnimationSystem.h"
#include "Platform/Animation/TransformTweens.h"
#include "Platform/UI/WidgetTweens.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/RectGeometry.h"

namespace Palquin::Core::Reward {

using namespace Platform::Animation;
using Platform::UI::ColorTo;
using Platform::UI::LocalMoveTo;
using Platform::UI::MoveTo;
using Platform::Engine::Color;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

void RewardView::Init(int reward) {
    if (auto* i = image.Get()) i->color = i->color.WithAlpha(0);
    _reward = reward;
}

void RewardView::MoveToFristPosition(Vector2 firstPosition) {
    _moveSequence = Tweens().NewSequence();
    _moveSequence.Insert(0, LocalMoveTo(rectTransform(), Vector3(firstPosition.x, firstPosition.y, 0), 0.75f)
                                .SetEase(Ease::InSine));
    if (auto* i = image.Get()) _moveSequence.Insert(0, ColorTo(*i, Color::white(), 0.5f).SetEase(Ease::InSine));
    _moveSequence.SetEase(Ease::Linear).SetLink(gameObject());
}

void RewardView::MoveToEndPosition(Vector2 endPosition, std::function<void(int)> onEndPosition) {
    _moveSequence.Kill();
    Platform::Engine::Weak<RewardView> self(this);
    MoveTo(rectTransform(), Vector3(endPosition.x, endPosition.y, 0), 0.5f)
        .SetEase(Ease::InSine)
        .OnComplete([self, onEndPosition = std::move(onEndPosition)] {
            auto* view = self.Get();
            if (!view) return;
            if (onEndPosition) onEndPosition(view->_reward);
            Platform::Engine::Object::Destroy(view->gameObject());
        });
}

void TextRewardView::Init(int reward) {
    if (auto* t = text.Get()) t->color = Color(0, 0, 0, 0);
    SetValue(reward);
    MoveUP();
}

void TextRewardView::SetValue(int reward) {
    if (auto* t = text.Get()) t->SetText("+" + std::to_string(reward));
}

void TextRewardView::MoveUP() {
    auto* t = text.Get();
    const Vector2 at = Platform::UI::RectGeometry::GetWorldPosition(rectTransform());
    _moveSequence = Tweens().NewSequence();
    if (t) _moveSequence.Insert(0, ColorTo(*t, Color::white(), 0.1f).SetEase(Ease::InSine));
    _moveSequence.Insert(0, ScaleTo(rectTransform(), 1.5f, 1.0f));
    _moveSequence.Insert(0, MoveTo(rectTransform(), Vector3(at.x, at.y + 50, 0), 1.1f));
    if (t) _moveSequence.Insert(0.6f, ColorTo(*t, Color(0, 0, 0, 0), 0.6f).SetEase(Ease::InSine));
    _moveSequence.SetEase(Ease::Linear).SetLink(gameObject());
}

void TextRewardView::Destroy() { Platform::Engine::Object::Destroy(gameObject()); }

void CoinAnimationController::Start() {
    if (!Sprites.empty()) _loopTask = StartCoroutine(Loop());
}

Platform::Engine::Routine CoinAnimationController::Loop() {
    for (;;) {
        for (const auto& sprite : Sprites) {
            if (auto* i = Image.Get()) i->sprite = sprite;
            co_await Platform::Engine::WaitForSeconds(0.1);
        }
    }
}

void CoinAnimationController::StopAnimation() {
    if (_loopTask.IsRunning()) StopCoroutine(_loopTask);
    if (auto* i = Image.Get(); i && !Sprites.empty()) i->sprite = Sprites[0];
}

}  // namespace Palquin::Core::Reward
