#pragma once

// Shows a coin reward being collected: coins burst from a start point into a
// ring around the handler, a "+amount" text rises, then one by one the coins
// travel to the coin counter; each arrival raises the counter's number by that
// coin's part, shakes the counter and flashes its icon. The parts sum to the
// reward; the number of coins follows GetRepeat.
//
//   handler->GetReward(claimButton->gameObject(), 250);
//
// GetReward throws std::invalid_argument for a null start ("Start Transform
// Cannot Be Null") and then for a reward of 0 or less ("You Can't Have Zero Or
// Less Zero Reward"). Calls may overlap. Main thread only.

#include <vector>

#include "Core/Reward/RewardView.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Math.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Routine.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Template.h"
#include "Platform/UI/Text.h"

namespace Palquin::Core::Reward {

class RewardHandler : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<Platform::Engine::GameObject> endTransform;
    Platform::Engine::Weak<Platform::UI::Image> icon;
    Platform::Engine::Color iconColor{1.0f, 0.85f, 0.2f, 1.0f};
    Platform::Engine::Weak<Platform::Engine::GameObject> container;
    Platform::Engine::Weak<Platform::UI::Text> text;
    // Copies carry a RewardView / TextRewardView.
    Platform::UI::Template rewardTemplate;
    Platform::UI::Template textRewardTemplate;

    void GetReward(Platform::Engine::GameObject* start, int reward);
    static int GetRepeat(int reward);
    // Where coin `i` (from 1) settles, local to the handler, turned by `degree`.
    static Platform::Engine::Vector2 GetFirstPosition(float degree, int i);
    void OnEndPosition(int addedValue);
    Platform::UI::Text* rtlText() const { return text.Get(); }

    // The shares of the coins, in order.
    static std::vector<int> Shares(int reward);

protected:
    void Start() override;
    void Update() override;

private:
    Platform::Engine::Routine Animate(Platform::Engine::Vector2 startPosition, int reward);

    Platform::Engine::Vector2 _endPosition;
    Platform::Engine::Vector2 _containerPosition;
};

// Test component: the A key gives the configured reward from the configured point.
class TestReward : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<Platform::Engine::GameObject> TestTransform;
    int InputReward = 100;
    Platform::Engine::Weak<Reward::RewardHandler> RewardHandler;

protected:
    void Update() override;
};

}  // namespace Palquin::Core::Reward
