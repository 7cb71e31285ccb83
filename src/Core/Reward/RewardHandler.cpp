#include "Core/Reward/RewardHandler.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "Core/Extentions/ListExtentions.h"
#include "Core/Logs/LoggerWrapper.h"
#include "Platform/Animation/AnimationSystem.h"
#include "Platform/UI/WidgetTweens.h"
#include "Platform/Engine/Random.h"
#include "Platform/UI/Input.h"
#include "Platform/UI/RectGeometry.h"

namespace Palquin::Core::Reward {

using namespace Platform::Animation;
using Platform::UI::ColorTo;
using Platform::UI::ShakeLocalPosition;
using Platform::Engine::Color;
using Platform::Engine::GameObject;
using Platform::Engine::Random;
using Platform::Engine::Vector2;
using Platform::Engine::WaitForSeconds;
namespace Geometry = Platform::UI::RectGeometry;

int RewardHandler::GetRepeat(int reward) {
    if (reward < 5) return reward;
    if (reward < 20000) return 5;
    if (reward == 20000) return 10;
    if (reward <= 100000) return 15;
    return 25;
}

std::vector<int> RewardHandler::Shares(int reward) {
    const int repeat = GetRepeat(reward);
    if (repeat <= 0) return {};
    std::vector<int> shares(static_cast<std::size_t>(repeat), reward / repeat);
    shares.back() = reward - (repeat - 1) * (reward / repeat);
    return shares;
}

Vector2 RewardHandler::GetFirstPosition(float degree, int i) {
    const float x = Random::Range(2.0f * i, 5.0f * i + 70.0f);
    const float y = Random::Range(2.0f * i, 2.0f * i + 83.0f);
    const float r = degree * std::numbers::pi_v<float> / 180.0f;
    return {x * std::cos(r) - y * std::sin(r), x * std::sin(r) + y * std::cos(r)};
}

void RewardHandler::GetReward(GameObject* start, int reward) {
    if (!start) throw std::invalid_argument("Start Transform Cannot Be Null");
    if (reward <= 0) throw std::invalid_argument("You Can't Have Zero Or Less Zero Reward");
    StartCoroutine(Animate(Geometry::GetWorldPosition(start->rectTransform()), reward));
}

Platform::Engine::Routine RewardHandler::Animate(Vector2 startPosition, int reward) {
    const std::vector<int> shares = Shares(reward);
    const int repeat = static_cast<int>(shares.size());
    std::vector<float> angles;
    for (int k = 1; k <= repeat; ++k) angles.push_back(Random::Range((k - 1) * 360.0f / repeat, k * 360.0f / repeat));
    Extentions::ListExtentions::Shuffle(angles);

    std::vector<Platform::Engine::Weak<RewardView>> coins;
    for (int k = 1; k <= repeat; ++k) {
        co_await WaitForSeconds(0.25 / repeat);
        auto* coin = rewardTemplate.Instantiate<RewardView>(gameObject());
        if (!coin) continue;
        Geometry::SetWorldPosition(coin->rectTransform(), startPosition);
        coin->Init(shares[static_cast<std::size_t>(k - 1)]);
        coin->MoveToFristPosition(GetFirstPosition(angles[static_cast<std::size_t>(k - 1)], k));
        coins.emplace_back(coin);
    }

    co_await WaitForSeconds(0.5);
    if (auto* floating = textRewardTemplate.Instantiate<TextRewardView>(gameObject())) {
        Geometry::SetWorldPosition(floating->rectTransform(), Geometry::GetWorldPosition(rectTransform()));
        floating->Init(reward);
    }

    co_await WaitForSeconds(0.5);
    for (const auto& weak : coins) {
        co_await WaitForSeconds(0.25 / repeat);
        if (auto* coin = weak.Get()) coin->MoveToEndPosition(_endPosition, [this](int share) { OnEndPosition(share); });
    }
}

void RewardHandler::OnEndPosition(int addedValue) {
    if (auto* counter = text.Get()) {
        const std::string& shown = counter->originalText();
        long long value = 0;
        auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
        if (error != std::errc() || end != shown.data() + shown.size()) {
            // The screen set something else than a number: count from zero rather than fail.
            Logs::LoggerWrapper("RewardHandler", false).w("the coin counter does not show a number: " + shown);
            value = 0;
        }
        counter->SetText(std::to_string(value + addedValue));
    }
    if (auto* box = container.Get()) {
        Platform::Engine::Weak<GameObject> weakBox(box);
        const Vector2 home = _containerPosition;
        ShakeLocalPosition(box->rectTransform(), 0.1f, 1, 10, 90, false, true).OnComplete([weakBox, home] {
            if (auto* b = weakBox.Get()) Geometry::SetLocalPosition(b->rectTransform(), home);
        });
    }
    if (auto* i = icon.Get()) {
        auto flash = Tweens().NewSequence();
        flash.Append(ColorTo(*i, iconColor, 0.1f)).Append(ColorTo(*i, Color::white(), 0.1f));
    }
}

void RewardHandler::Start() {
    if (auto* box = container.Get()) _containerPosition = Geometry::GetLocalPosition(box->rectTransform());
}

void RewardHandler::Update() {
    if (auto* end = endTransform.Get(); end && end->activeInHierarchy())
        _endPosition = Geometry::GetWorldPosition(end->rectTransform());
}

void TestReward::Update() {
    if (!Platform::UI::Input::GetKeyDown(Platform::UI::KeyCode::A)) return;
    if (auto* handler = RewardHandler.Get()) handler->GetReward(TestTransform.Get(), InputReward);
}

}  // namespace Palquin::Core::Reward
