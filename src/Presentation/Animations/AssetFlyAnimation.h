#pragma once

// Coins (or other assets) that spring out around a start point and then fly,
// one a frame, into a target; the caller's completion runs when the last one
// has arrived. The coin images are copies of one template, pooled under this
// component: made when too few are free, hidden and reused after each flight.
//
//   GainCoinAnimation           hooks the account's coin changes: a gain plays the
//                               burst into the header's coin icon and the new
//                               balance is stored when it ends (with its sounds);
//   AssetAnimationController    the same burst started by a caller, from a point
//                               to a target, silent.
//
// The number of copies grows from `minObjectCount` (at `minAssetValue` or less)
// to `maxObjectCount` (at `maxAssetValue` or more) in proportion to the amount,
// rounded half to even. A completion still waiting when the component is
// destroyed runs then, so a balance is never left unstored. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Animation/Ease.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Math.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Routine.h"
#include "Platform/UI/Template.h"

namespace Palquin::Services {
class IAccountService;
}

namespace Palquin::Presentation::Animations {

class AssetFlyAnimation : public Platform::Engine::Component {
public:
    float spawnAnimationDuration = 0.16f;
    float moveAnimationDuration = 1.0f;
    Platform::Animation::Easing spawnEase = Platform::Animation::Ease::OutBack;
    Platform::Animation::Easing moveEase = Platform::Animation::Ease::InOutSine;
    // Builds one coin image; unset: no copies can be made.
    Platform::UI::Template objectToSpawn;
    std::int32_t minObjectCount = 5;
    std::int32_t minAssetValue = 100;
    std::int32_t maxObjectCount = 25;
    std::int32_t maxAssetValue = 5000;
    float radiusMultiplier = 30;
    float minimumDistanceFromEachOther = 10;
    float moveStartDelay = 0.3f;
    // The pool: every copy made so far (children of this object), and those in flight.
    std::vector<Platform::Engine::GameObject*> allObjects;
    std::vector<Platform::Engine::GameObject*> busyObjects;

    // Where the sounds go; unset: the app's audio player.
    std::function<void(const std::string&)> playSound;

    std::int32_t CalculateObjectCount(std::int32_t amount) const;

protected:
    struct Style {
        bool landingSquareGrowsWithCount;
        bool horizontalSpacingOnly;
        bool logWhenNoPlaceFound;
        bool sounds;
    };
    explicit AssetFlyAnimation(Style style) : style_(style) {}

    // Screen points; the target's rectangle is followed to its place and scale.
    Platform::Engine::Routine Fly(Platform::Engine::Vector2 start, Platform::Engine::Weak<Platform::Engine::GameObject> target,
                                  std::int32_t amount, std::function<void()> onComplete);
    void OnDestroy() override;

private:
    std::vector<Platform::Engine::GameObject*> TakeFreeCopies(std::int32_t count);
    std::vector<Platform::Engine::Vector2> LandingPoints(Platform::Engine::Vector2 start, std::size_t count) const;
    void Play(const std::string& name) const;
    void Release(Platform::Engine::GameObject* coin);

    Style style_;
    bool templateScaleKnown_ = false;
    Platform::Engine::Vector3 templateScale_{1, 1, 1};
    // Completions of animations still playing, run at once if this component goes.
    std::vector<std::shared_ptr<std::function<void()>>> pending_;
};

class GainCoinAnimation : public AssetFlyAnimation {
public:
    // Where coins fly: the header's coin icon, set by the scene.
    Platform::Engine::Weak<Platform::Engine::GameObject> destination;

    GainCoinAnimation();
    // Hooks the coin changes of the account data present now.
    void Initialize(Services::IAccountService& accountService);
    void InjectServices(Services::IAccountService& accountService) { Initialize(accountService); }
    void CoinsChanged(std::int32_t oldValue, std::int32_t newValue, std::function<void()> onComplete);

private:
    Platform::Engine::Subscription coinChanges_;
};

class AssetAnimationController : public AssetFlyAnimation {
public:
    AssetAnimationController();
    Platform::Engine::Routine AddAssetsAnimation(Platform::Engine::Vector2 animationStartPosition,
                                                 Platform::Engine::Weak<Platform::Engine::GameObject> target,
                                                 std::int32_t amount, std::function<void()> onComplete);
};

// The home scene's coin fly: a component on `canvas` whose coins spring out in
// the middle of the screen and fly into `destination` (the header's coin icon).
GainCoinAnimation* BuildCoinFly(Platform::Engine::GameObject* canvas, Platform::Engine::GameObject* destination);

}  // namespace Palquin::Presentation::Animations
