#include "Platform/Animation/TweenManager.h"

#include "Platform/Engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Palquin::Platform::Animation {

namespace {
// A virtual tween that only waits: delayed calls and the like.
class Wait final : public Detail::TweenCore {
protected:
    void Render(int, float, bool) override {}
};
}  // namespace

TweenManager::TweenManager() : random_(0x7a11u) {}

TweenManager::~TweenManager() {
    // Handles may outlive the manager: leave them pointing at dead tweens only.
    Clear();
}

void TweenManager::Clear() {
    auto retire = [](std::vector<std::shared_ptr<Detail::TweenCore>>& list) {
        for (auto& t : list) {
            t->manager = nullptr;
            if (!t->parent && t->active) {
                t->active = false;
                t->playing = false;
                if (auto* s = dynamic_cast<Detail::SequenceCore*>(t.get())) s->KillChildren();
                t->FinishAsync();
            }
        }
    };
    retire(tweens_);
    retire(pending_);
    if (updating_) {
        dirty_ = true;  // the running loop still indexes tweens_; the sweep after it empties it
    } else {
        // Freed at the next update: Clear may come from a callback of one of them.
        for (auto& t : tweens_) graveyard_.push_back(std::move(t));
        tweens_.clear();
        dirty_ = false;
    }
    for (auto& t : pending_) graveyard_.push_back(std::move(t));
    pending_.clear();
}

void TweenManager::AddCore(const std::shared_ptr<Detail::TweenCore>& core) {
    core->manager = this;
    core->skipFirstAdvance = !updating_;
    pending_.push_back(core);
}

Sequence TweenManager::NewSequence() { return Sequence(Add(std::make_shared<Detail::SequenceCore>())); }

Tween& TweenManager::TieAt(Tween& tween, const Engine::Object& object, const void* target) {
    const void* owner = target;
    if (auto* c = dynamic_cast<const Engine::Component*>(&object)) owner = c->gameObject();
    return tween.SetTarget(target, owner).SetLink(&object);
}

Tween TweenManager::DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    auto core = std::make_shared<Wait>();
    core->delay = delay > 0 ? delay : 0.0f;
    core->unscaledTime = ignoreTimeScale;
    core->extras().onComplete = std::move(fn);
    return Tween(Add(std::move(core)));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    if (updating_) return;  // a callback advancing the manager again would replay this frame
    auto sane = [](float dt) { return std::isfinite(dt) && dt > 0 ? dt : 0.0f; };
    deltaTime = sane(deltaTime);
    unscaledDeltaTime = sane(unscaledDeltaTime);
    graveyard_.clear();
    updating_ = true;
    if (!pending_.empty()) {
        for (auto& t : pending_)
            if (t->active && !t->parent) tweens_.push_back(std::move(t));
        pending_.clear();
    }
    // Tweens made during the loop wait in pending_; kills only mark. So the
    // vector neither grows nor shrinks under the loop.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Detail::TweenCore& t = *tweens_[i];
        if (!t.active || t.parent) continue;
        if (t.complete && t.autoKill && !t.backwards) {
            t.Kill(false);
            continue;
        }
        if (!t.playing) continue;
        float step = t.unscaledTime ? unscaledDeltaTime : deltaTime;
        if (t.fresh) {
            t.fresh = false;
            if (t.skipFirstAdvance) step = 0;
        }
        t.Advance(step);
        if (t.active && t.complete && t.autoKill && !t.backwards && !t.parent) t.Kill(false);
    }
    updating_ = false;
    if (dirty_) {
        dirty_ = false;
        std::erase_if(tweens_, [](const auto& t) { return !t->active || t->parent; });
    }
}

template <class F>
int TweenManager::ForEachTop(const void* key, F&& f) {
    int count = 0;
    // Indexes: what `f` fires may add tweens to pending_.
    for (auto* list : {&tweens_, &pending_}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            Detail::TweenCore* t = (*list)[i].get();
            if (!t->active || t->parent) continue;
            if (key && !t->Matches(key)) continue;
            ++count;
            f(*t);
        }
    }
    return count;
}

int TweenManager::Kill(const void* targetOrOwner, bool complete) {
    if (!targetOrOwner) return 0;
    return ForEachTop(targetOrOwner, [complete](Detail::TweenCore& t) { t.Kill(complete); });
}

int TweenManager::KillById(std::string_view id, bool complete) {
    int count = 0;
    for (auto* list : {&tweens_, &pending_}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            Detail::TweenCore* t = (*list)[i].get();
            if (!t->active || t->parent || t->Id() != id) continue;
            ++count;
            t->Kill(complete);
        }
    }
    return count;
}

int TweenManager::KillAll(bool complete) {
    return ForEachTop(nullptr, [complete](Detail::TweenCore& t) { t.Kill(complete); });
}

int TweenManager::Complete(const void* targetOrOwner) {
    if (!targetOrOwner) return 0;
    return ForEachTop(targetOrOwner, [](Detail::TweenCore& t) { t.Complete(); });
}

int TweenManager::Pause(const void* targetOrOwner) {
    if (!targetOrOwner) return 0;
    return ForEachTop(targetOrOwner, [](Detail::TweenCore& t) { t.playing = false; });
}

int TweenManager::Play(const void* targetOrOwner) {
    if (!targetOrOwner) return 0;
    return ForEachTop(targetOrOwner, [](Detail::TweenCore& t) { t.playing = !(t.complete && !t.backwards); });
}

bool TweenManager::IsTweening(const void* targetOrOwner) const {
    if (!targetOrOwner) return false;
    for (const auto* list : {&tweens_, &pending_})
        for (const auto& t : *list)
            if (t->active && !t->parent && t->Matches(targetOrOwner) && t->playing)
                return true;
    return false;
}

int TweenManager::ActiveCount() const {
    int count = 0;
    for (const auto* list : {&tweens_, &pending_})
        for (const auto& t : *list)
            if (t->active && !t->parent) ++count;
    return count;
}

float TweenManager::PunchWave(float t, int vibrato, float elasticity) {
    const float swings = static_cast<float>(std::max(1, vibrato));
    const float e = std::clamp(elasticity, 0.0f, 1.0f);
    float w = std::sin(std::numbers::pi_v<float> * swings * t);
    if (w < 0) w *= e;
    return w * (1.0f - std::clamp(t, 0.0f, 1.0f));
}

std::vector<TweenManager::Point> TweenManager::ShakePoints(float duration, ShakeStrength strength, int vibrato,
                                                           float randomness) {
    const float perSecond = static_cast<float>(std::max(1, vibrato));
    const int shakes = std::clamp(static_cast<int>(std::lround(perSecond * std::max(0.0f, duration))), 2, 2000);
    const float spread = std::clamp(randomness, 0.0f, 180.0f);
    std::uniform_real_distribution<float> full(0.0f, 360.0f);
    std::uniform_real_distribution<float> jitter(-spread, spread);
    constexpr float toRadians = std::numbers::pi_v<float> / 180.0f;
    std::vector<Point> points;
    points.reserve(static_cast<std::size_t>(shakes) + 1);
    points.push_back({0, 0});
    float angle = full(random_);
    for (int k = 1; k < shakes; ++k) {
        points.push_back({std::cos(angle * toRadians) * strength.x, std::sin(angle * toRadians) * strength.y});
        // Each shake heads roughly the other way from the last one.
        angle += 180.0f + jitter(random_);
    }
    points.push_back({0, 0});
    return points;
}

TweenManager::Point TweenManager::ShakeAt(const std::vector<Point>& points, float t) {
    const int segments = static_cast<int>(points.size()) - 1;
    if (segments <= 0) return {0, 0};
    const float s = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(segments);
    const int k = std::min(static_cast<int>(s), segments - 1);
    const float u = s - static_cast<float>(k);
    const Point& a = points[static_cast<std::size_t>(k)];
    const Point& b = points[static_cast<std::size_t>(k) + 1];
    return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u};
}

}  // namespace Palquin::Platform::Animation
