/*
 * Sends a handful of pooled coins from a start point to a target and calls back once the last one
 * has landed. Fly is the coroutine at the centre: it takes copies from the pool, scatters them
 * over random landing points, launches them one frame apart and waits. allObjects and busyObjects
 * form the pool, while pending_ holds completion callbacks that are still owed, so that OnDestroy
 * can run them if a flight is cut short. GainCoinAnimation starts flights from changes in the
 * account's coins, and AssetAnimationController offers the flight to callers directly.
 */
#include "Presentation/Animations/AssetFlyAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/Animation/AnimationSystem.h"
#include "Platform/Animation/TransformTweens.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Random.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/WidgetTweens.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"

namespace Palquin::Presentation::Animations {

using Platform::Engine::GameObject;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using Platform::Engine::Weak;
namespace RectGeometry = Platform::UI::RectGeometry;

namespace {
Vector3 Scaled(Vector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
}  // namespace

// Maps the amount linearly onto the range of object counts, holding it at the ends. With values 0
// to 100 and counts 2 to 10, an amount of 25 is a share of 0.25 and gives 2 + 0.25 * 8 = 4 coins.
std::int32_t AssetFlyAnimation::CalculateObjectCount(std::int32_t amount) const {
    // An empty or reversed value range would divide by zero below and break the precondition of
    // std::clamp, so it acts as a simple threshold.
    if (maxAssetValue <= minAssetValue) return amount >= maxAssetValue ? maxObjectCount : minObjectCount;
    const std::int32_t clamped = std::clamp(amount, minAssetValue, maxAssetValue);
    const float share = static_cast<float>(clamped - minAssetValue) / static_cast<float>(maxAssetValue - minAssetValue);
    const float count = static_cast<float>(minObjectCount) + share * static_cast<float>(maxObjectCount - minObjectCount);
    return static_cast<std::int32_t>(std::nearbyint(count));  // the default rounding: half to even
}

// An assigned playSound replaces the audio player entirely. With neither available the call is
// silent.
void AssetFlyAnimation::Play(const std::string& name) const {
    if (!style_.sounds) return;
    if (playSound) {
        playSound(name);
    } else if (auto* player = Audio::AudioPlayer::instance()) {
        player->Play(name);
    }
}

// Marks free copies as busy and returns them, growing the pool first when too few are free. Fewer
// than count come back if a copy cannot be made, so callers must go by the size of the result.
std::vector<GameObject*> AssetFlyAnimation::TakeFreeCopies(std::int32_t count) {
    auto isFree = [this](GameObject* o) { return std::find(busyObjects.begin(), busyObjects.end(), o) == busyObjects.end(); };
    auto freeCount = [&] { return static_cast<std::int32_t>(std::count_if(allObjects.begin(), allObjects.end(), isFree)); };
    while (freeCount() < count) {
        GameObject* copy = objectToSpawn ? objectToSpawn.Instantiate(gameObject()) : nullptr;
        if (!copy) {
            Platform::Engine::Debug::LogError("object is not assigned");
            break;
        }
        // Remembered from the first copy while it is untouched. Flights change localScale and
        // copies are reused, so the scale of a pooled coin no longer tells the original size.
        if (!templateScaleKnown_) {
            templateScale_ = copy->rectTransform().localScale;
            templateScaleKnown_ = true;
        }
        copy->SetActive(false);
        allObjects.push_back(copy);
    }
    std::vector<GameObject*> taken;
    for (GameObject* o : allObjects) {
        if (static_cast<std::int32_t>(taken.size()) >= count) break;
        if (!isFree(o)) continue;
        // One sound for every fourth coin, beginning with the first: six coins play it at indices
        // 0 and 4.
        if (taken.size() % 4 == 0) Play("AudioAddCoin");
        busyObjects.push_back(o);
        taken.push_back(o);
    }
    return taken;
}

std::vector<Vector2> AssetFlyAnimation::LandingPoints(Vector2 start, std::size_t count) const {
    // Half the side of the square around the start. When it grows with the count, nine coins and a
    // multiplier of 2 give 2 * 3 = 6, which keeps the area per coin constant.
    const float half = radiusMultiplier * (style_.landingSquareGrowsWithCount ? std::sqrt(static_cast<float>(count)) : 1.0f);
    auto tooClose = [this](const std::vector<Vector2>& chosen, Vector2 p) {
        for (const Vector2& q : chosen) {
            const float dx = p.x - q.x, dy = p.y - q.y;
            const float distance = style_.horizontalSpacingOnly ? std::fabs(dx) : std::sqrt(dx * dx + dy * dy);
            if (distance < minimumDistanceFromEachOther) return true;
        }
        return false;
    };
    auto draw = [&] {
        return Vector2{start.x + Platform::Engine::Random::Range(-half, half),
                       start.y + Platform::Engine::Random::Range(-half, half)};
    };
    std::vector<Vector2> points;
    for (std::size_t i = 0; i < count; ++i) {
        Vector2 p = draw();
        int redraws = 0;
        // The limit keeps a crowded square from looping forever. After 101 redraws the last point
        // is used even if it is too close, so the result always has count points.
        while (tooClose(points, p) && redraws < 101) {
            p = draw();
            ++redraws;
        }
        if (style_.logWhenNoPlaceFound && tooClose(points, p))
            Platform::Engine::Debug::LogError("couldn't find a suitable location to spawn");
        points.push_back(p);
    }
    return points;
}

// Hides the coin and makes it free again; it stays in allObjects for the next flight.
void AssetFlyAnimation::Release(GameObject* coin) {
    coin->SetActive(false);
    busyObjects.erase(std::remove(busyObjects.begin(), busyObjects.end(), coin), busyObjects.end());
}

Platform::Engine::Routine AssetFlyAnimation::Fly(Vector2 start, Weak<GameObject> target, std::int32_t amount,
                                                 std::function<void()> onComplete) {
    // Shared between this coroutine and pending_, so whichever comes first, the landing or
    // OnDestroy, can run the callback and empty it for the other.
    auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
    pending_.push_back(done);
    auto finish = [this, done] {
        pending_.erase(std::remove(pending_.begin(), pending_.end(), done), pending_.end());
        // Emptied before it is called, so the callback cannot run twice even if it causes this
        // object to be destroyed.
        if (auto f = std::exchange(*done, nullptr)) f();
    };

    const std::vector<GameObject*> coins = TakeFreeCopies(CalculateObjectCount(amount));
    const std::vector<Vector2> points = LandingPoints(start, coins.size());

    // Coins spring out in pairs, with a pause of half the spawn time after every second one. They
    // grow from a quarter to three quarters of the template's scale.
    for (std::size_t i = 0; i < coins.size(); ++i) {
        auto& rt = coins[i]->rectTransform();
        RectGeometry::SetWorldPosition(rt, start);
        rt.localPosition.z = 0;
        coins[i]->SetActive(true);
        rt.localScale = Scaled(templateScale_, 0.25f);
        Platform::Animation::ScaleTo(rt, Scaled(templateScale_, 0.75f), spawnAnimationDuration).SetEase(spawnEase);
        Platform::UI::MoveTo(rt, Vector3(points[i]), spawnAnimationDuration).SetEase(spawnEase);
        if (i % 2 == 1) co_await Platform::Engine::WaitForSeconds(spawnAnimationDuration * 0.5);
    }
    co_await Platform::Engine::WaitForSeconds(moveStartDelay);

    // Turns true once a second coin is launched. A coin flying alone therefore lands without the
    // arrival sound.
    auto firstArrivalSounds = std::make_shared<bool>(false);
    // Already true when there are no coins, so the callback still comes, right after the start
    // delay.
    auto lastArrived = std::make_shared<bool>(coins.empty());
    for (std::size_t i = 0; i < coins.size(); ++i) {
        if (i == 1) *firstArrivalSounds = true;  // one frame after the first coin set off
        GameObject* coin = coins[i];
        auto& rt = coin->rectTransform();
        // Used when the target no longer exists: the coin then stays where it is for the length of
        // the move, and the flight still completes.
        Vector3 to{RectGeometry::GetWorldPosition(rt).x, RectGeometry::GetWorldPosition(rt).y, 0};
        Vector3 scale = rt.localScale;
        // Looked up again for each coin, so later coins head for where a moving target is at their
        // launch.
        if (GameObject* t = target.Get()) {
            const Vector2 at = RectGeometry::GetWorldPosition(t->rectTransform());
            to = {at.x, at.y, t->rectTransform().localPosition.z};
            scale = t->rectTransform().localScale;
        }
        Platform::Animation::Tweens().Kill(coin);  // a spring-out still under way
        Platform::Animation::ScaleTo(rt, scale, moveAnimationDuration).SetEase(moveEase);
        // Moves share one duration, so the coin launched last also lands last and can stand for
        // the whole group.
        const bool first = i == 0, last = i + 1 == coins.size();
        Platform::UI::MoveTo(rt, to, moveAnimationDuration)
            .SetEase(moveEase)
            .OnComplete([this, coin, first, last, firstArrivalSounds, lastArrived] {
                Release(coin);
                if (first && *firstArrivalSounds) Play("AudioGetCoin");
                if (last) *lastArrived = true;
            });
        if (!last) co_await Platform::Engine::NextFrame{};
    }
    if (!*lastArrived) {
        // The raw pointer stays valid during the wait, because lastArrived lives in this
        // coroutine's frame.
        const bool* arrived = lastArrived.get();
        Platform::Engine::WaitUntil lastCoin([arrived] { return *arrived; });
        co_await lastCoin;
    }
    finish();
}

void AssetFlyAnimation::OnDestroy() {
    // The balance waits for these: store it even though the coins never arrive.
    auto pending = std::move(pending_);
    // Iterates over a local list, so a callback that changes pending_ cannot disturb the loop.
    // Callbacks already used are empty and are skipped.
    for (auto& done : pending)
        if (auto f = std::exchange(*done, nullptr)) f();
}

// Each style flag here is the opposite of the one AssetAnimationController passes.
GainCoinAnimation::GainCoinAnimation() : AssetFlyAnimation(Style{false, false, false, true}) {}

// Without account data nothing is subscribed, and coin changes start no flight.
void GainCoinAnimation::Initialize(Services::IAccountService& accountService) {
    auto* data = accountService.data();
    if (!data) return;
    coinChanges_ = data->coinChangedAnimation.Subscribe(
        [this](std::int32_t oldValue, std::int32_t newValue, std::function<void()> onComplete) {
            CoinsChanged(oldValue, newValue, std::move(onComplete));
        });
}

void GainCoinAnimation::CoinsChanged(std::int32_t oldValue, std::int32_t newValue, std::function<void()> onComplete) {
    // Computed in 64 bits because the difference can exceed 32: from -1 to 2147483647 is a gain of
    // 2147483648, which is cut to 2147483647 below.
    const std::int64_t gain = std::int64_t(newValue) - oldValue;
    // A loss, no change or a disabled object has nothing to animate. The callback must still run,
    // or whoever waits for it would be stuck.
    if (gain <= 0 || !isActiveAndEnabled()) {
        if (onComplete) onComplete();
        return;
    }
    Weak<GameObject> target = destination;
    const auto amount = static_cast<std::int32_t>(std::min<std::int64_t>(gain, std::numeric_limits<std::int32_t>::max()));
    StartCoroutine(Fly(RectGeometry::GetWorldPosition(rectTransform()), target, amount, std::move(onComplete)));
}

// With this spawn time the pause between pairs in Fly is 0.08 s, so five coins, pausing after the
// second and fourth, spend 0.16 s setting out.
AssetAnimationController::AssetAnimationController() : AssetFlyAnimation(Style{true, true, true, false}) {
    moveAnimationDuration = 1.0f;
    moveEase = Platform::Animation::Ease::InOutSine;
    spawnAnimationDuration = 0.16f;
    spawnEase = Platform::Animation::Ease::OutBack;
}

// Returns the coroutine without starting it through StartCoroutine, as CoinsChanged does; running
// it is up to the caller.
Platform::Engine::Routine AssetAnimationController::AddAssetsAnimation(Vector2 animationStartPosition,
                                                                      Weak<GameObject> target, std::int32_t amount,
                                                                      std::function<void()> onComplete) {
    return Fly(animationStartPosition, std::move(target), amount, std::move(onComplete));
}

// The panel itself is transparent: it marks where the coins start and is the parent of the copies.
GainCoinAnimation* BuildCoinFly(GameObject* canvas, GameObject* destination) {
    using namespace Theme;
    auto* object = MakePanel("CoinFly", canvas, Color::clear());
    auto& rt = object->rectTransform();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.sizeDelta = {Size::icon, Size::icon};
    auto* fly = object->AddComponent<GainCoinAnimation>();
    // Builds the coin that the pool copies, at half the icon size.
    fly->objectToSpawn = Platform::UI::Template("Coin", [](GameObject* parent) {
        auto* coin = MakePanel("Coin", parent, Palette::accent, Radius::pill);
        auto& c = coin->rectTransform();
        c.anchorMin = c.anchorMax = {0.5f, 0.5f};
        c.sizeDelta = {Size::icon / 2, Size::icon / 2};
        // Keeps flying coins from catching presses meant for the widgets beneath them.
        coin->GetComponent<Platform::UI::Image>()->raycastTarget = false;
        return coin;
    });
    fly->destination = destination;
    return fly;
}

}  // namespace Palquin::Presentation::Animations
