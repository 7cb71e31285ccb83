#pragma once

// The pieces of the coin-reward animation: one flying coin (RewardView), the
// rising "+amount" text (TextRewardView) and a looping spin of coin pictures
// (CoinAnimationController). Main thread only.

#include <functional>
#include <vector>

#include "Platform/Animation/Tween.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Math.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Routine.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Sprite.h"
#include "Platform/UI/Text.h"

namespace Palquin::Core::Reward {

class RewardView : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<Platform::UI::Image> image;

    // Transparent, carrying its share of the reward.
    void Init(int reward);
    // Settles around the handler: moves to (x, y) in 0.75 s while it fades in over 0.5 s.
    void MoveToFristPosition(Platform::Engine::Vector2 firstPosition);
    // Flies to the counter's screen position in 0.5 s, reports its share, then destroys itself.
    void MoveToEndPosition(Platform::Engine::Vector2 endPosition, std::function<void(int)> onEndPosition);
    int reward() const { return _reward; }

private:
    Platform::Animation::Sequence _moveSequence;
    int _reward = 0;
};

class TextRewardView : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<Platform::UI::Text> text;

    void Init(int reward);
    void SetValue(int reward);
    void MoveUP();
    void Destroy();

private:
    Platform::Animation::Sequence _moveSequence;
};

class CoinAnimationController : public Platform::Engine::Component {
public:
    std::vector<Platform::UI::SpritePtr> Sprites;
    Platform::Engine::Weak<Platform::UI::Image> Image;

    void StopAnimation();

protected:
    void Start() override;

private:
    Platform::Engine::Routine Loop();
    Platform::Engine::Coroutine _loopTask;
};

}  // namespace Palquin::Core::Reward
