#pragma once

// Makes tweens and advances them, once a frame, by a single Update call (the
// runtime's animation step calls it for the runtime's own manager, Tweens()).
// Main thread only.
//
//   Tweens().To<float>(*image, [](Image& i) { return i.color.a; },
//                      [](Image& i, const float& a) { i.color.a = a; }, 0.0f, 0.5f);
//
// Tweens of an engine object's values take the object first: the getter and
// setter get it as their first argument instead of capturing it, and the tween
// is tied to it: targeted at it, owned by its game object (Kill(gameObject)
// finds it) and linked, so once the object is destroyed the tween writes
// nothing more and dies without completing. That is the form for everything a
// screen animates. The forms without an object are for plain values whose
// owner outlives the tween (a test's local, a manager's own state):
//
//   TweenManager tweens;
//   float alpha = 1;
//   tweens.To<float>([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.5f);
//   tweens.Update(dt, unscaledDt);    // every frame
//
// Time: a tween made outside Update starts in the next Update and gets its
// first time in the one after, so its clock starts in the frame that made it;
// one made inside Update (by a callback) gets its first time in the next one.
// Tweens the manager makes are owned by it until they are killed; handles only
// observe and control them. Callbacks may make, kill and control tweens freely.

#include "Platform/Animation/Tween.h"
#include "Platform/Engine/Object.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

namespace Palquin::Platform::Animation {

enum class RotateMode {
    Fast,           // the short way round, never more than 180 degrees per axis
    FastBeyond360,  // exactly from the start angles to the given ones, whole turns included
};

struct ShakeStrength {
    float x = 0;
    float y = 0;
    ShakeStrength(float both) : x(both), y(both) {}  // NOLINT(google-explicit-constructor)
    ShakeStrength(float x_, float y_) : x(x_), y(y_) {}
};

class TweenManager {
public:
    TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    template <class T>
    using Getter = std::function<T()>;
    template <class T>
    using Setter = std::function<void(const T&)>;

    // Getter and setter of a value of the engine object O, handed the object.
    template <class T, class O>
    using ObjectGetter = std::type_identity_t<std::function<T(O&)>>;
    template <class T, class O>
    using ObjectSetter = std::type_identity_t<std::function<void(O&, const T&)>>;

    // From the value `getter` gives when the tween starts to `end`.
    template <class T>
    Tween To(Getter<T> getter, Setter<T> setter, T end, float duration);
    template <class T, std::derived_from<Engine::Object> O>
    Tween To(O& object, ObjectGetter<T, O> getter, ObjectSetter<T, O> setter, T end, float duration) {
        return TieTo(object, To<T>(Read<T>(object, std::move(getter)), Write<T>(object, std::move(setter)), end, duration));
    }
    // From a fixed value to `end` (values with nothing to read, as a scroll position).
    template <class T>
    Tween FromTo(Setter<T> setter, T from, T end, float duration);
    template <class T, std::derived_from<Engine::Object> O>
    Tween FromTo(O& object, ObjectSetter<T, O> setter, T from, T end, float duration) {
        return TieTo(object, FromTo<T>(Write<T>(object, std::move(setter)), from, end, duration));
    }
    // Euler angles in degrees; T has x, y and z.
    template <class T>
    Tween Rotate(Getter<T> getter, Setter<T> setter, T endAngles, float duration, RotateMode mode = RotateMode::Fast);
    // Swings the value towards start + punch and back, `vibrato` swings, ending at the
    // start. Elasticity 0..1: how far past the start it swings back (0: never). Linear unless eased.
    template <class T>
    Tween Punch(Getter<T> getter, Setter<T> setter, T punch, float duration, int vibrato = 10, float elasticity = 1);
    template <class T, std::derived_from<Engine::Object> O>
    Tween Punch(O& object, ObjectGetter<T, O> getter, ObjectSetter<T, O> setter, T punch, float duration,
                int vibrato = 10, float elasticity = 1) {
        return TieTo(object, Punch<T>(Read<T>(object, std::move(getter)), Write<T>(object, std::move(setter)), punch,
                                      duration, vibrato, elasticity));
    }
    // Shakes x and y about the start and ends there. `vibrato` shakes a second,
    // `randomness` 0..180 degrees of spread between two shakes' directions,
    // `snapping` rounds to whole units, `fadeOut` calms the shake towards the end.
    // The shakes keep their pace; the easing (linear unless set) shapes the fade-out.
    template <class T>
    Tween Shake(Getter<T> getter, Setter<T> setter, float duration, ShakeStrength strength, int vibrato = 10,
                float randomness = 90, bool snapping = false, bool fadeOut = true);

    // Sequences lay out tweens made above; one made for an object dies with it.
    Sequence NewSequence();
    template <std::derived_from<Engine::Object> O>
    Sequence NewSequence(const O& owner) {
        Sequence s = NewSequence();
        Tie(s, owner);
        return s;
    }
    // Calls `fn` after `delay` seconds; a tween, so it can be killed, paused or awaited.
    Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false);

    // Advances every playing tween by `deltaTime`, or by `unscaledDeltaTime` when it ignores the time scale.
    void Update(float deltaTime, float unscaledDeltaTime);
    // True when an update would do nothing: no tween, none waiting, none to free.
    bool idle() const { return tweens_.empty() && pending_.empty() && graveyard_.empty(); }

    // Each returns how many tweens it reached. Kills leave values where they are
    // unless `complete`. Tweens inside sequences are reached through their sequence only.
    int Kill(const void* targetOrOwner, bool complete = false);
    int KillById(std::string_view id, bool complete = false);
    int KillAll(bool complete = false);
    // Targets `tween` at `object`, owned by its game object and linked to it:
    // what the object forms above do, for tweens built another way.
    template <std::derived_from<Engine::Object> O>
    static Tween& Tie(Tween& tween, const O& object) {
        // Kill(widget) passes the widget's own address, which need not be its base's.
        return TieAt(tween, object, static_cast<const void*>(&object));
    }
    // Drops every tween without a callback: for a world that is gone (a runtime
    // torn down), whose objects the callbacks may point into.
    void Clear();
    int Complete(const void* targetOrOwner);
    int Pause(const void* targetOrOwner);
    int Play(const void* targetOrOwner);
    bool IsTweening(const void* targetOrOwner) const;
    // Tweens alive and not nested: playing, paused or waiting for their first update.
    int ActiveCount() const;

    // The shakes' random source; tests fix it.
    void Seed(std::uint32_t seed) { random_.seed(seed); }

    // Called by tweens when one is killed or nested.
    void MarkDirty() { dirty_ = true; }

private:
    template <class Core>
    std::shared_ptr<Core> Add(std::shared_ptr<Core> core);
    template <class O>
    static Tween TieTo(const O& object, Tween tween) { return Tie(tween, object); }
    static Tween& TieAt(Tween& tween, const Engine::Object& object, const void* target);
    // The object is reached through a weak handle, so a tween outliving it reads
    // a default value and writes nothing (the link then kills it).
    template <class T, class O>
    static Getter<T> Read(O& object, std::function<T(O&)> getter) {
        return [weak = Engine::Weak<O>(&object), getter = std::move(getter)] {
            O* o = weak.Get();
            return o && getter ? getter(*o) : T{};
        };
    }
    template <class T, class O>
    static Setter<T> Write(O& object, std::function<void(O&, const T&)> setter) {
        return [weak = Engine::Weak<O>(&object), setter = std::move(setter)](const T& value) {
            if (O* o = weak.Get(); o && setter) setter(*o, value);
        };
    }
    void AddCore(const std::shared_ptr<Detail::TweenCore>& core);
    template <class F>
    int ForEachTop(const void* key, F&& f);

    struct Point {
        float x, y;
    };
    std::vector<Point> ShakePoints(float duration, ShakeStrength strength, int vibrato, float randomness);
    static float PunchWave(float t, int vibrato, float elasticity);
    static Point ShakeAt(const std::vector<Point>& points, float t);

    std::vector<std::shared_ptr<Detail::TweenCore>> tweens_;
    std::vector<std::shared_ptr<Detail::TweenCore>> pending_;
    std::vector<std::shared_ptr<Detail::TweenCore>> graveyard_;
    bool updating_ = false;
    bool dirty_ = false;
    std::mt19937 random_;
};

// ---- templates

template <class Core>
std::shared_ptr<Core> TweenManager::Add(std::shared_ptr<Core> core) {
    AddCore(core);
    return core;
}

template <class T>
Tween TweenManager::To(Getter<T> getter, Setter<T> setter, T end, float duration) {
    auto core = std::make_shared<Detail::Tweener<T>>(std::move(getter), std::move(setter), end);
    core->duration = std::max(0.0f, duration);
    return Tween(Add(std::move(core)));
}

template <class T>
Tween TweenManager::FromTo(Setter<T> setter, T from, T end, float duration) {
    auto core = std::make_shared<Detail::Tweener<T>>(Getter<T>{}, std::move(setter), end);
    core->SetFrom(from);
    core->duration = std::max(0.0f, duration);
    return Tween(Add(std::move(core)));
}

template <class T>
Tween TweenManager::Rotate(Getter<T> getter, Setter<T> setter, T endAngles, float duration, RotateMode mode) {
    auto core = std::make_shared<Detail::Tweener<T>>(std::move(getter), std::move(setter), endAngles);
    core->duration = std::max(0.0f, duration);
    if (mode == RotateMode::Fast) {
        core->SetAdjust([](const T& start, T& end) {
            auto shortest = [](float from, float to) {
                float delta = std::fmod(to - from, 360.0f);
                if (delta > 180.0f) delta -= 360.0f;
                if (delta <= -180.0f) delta += 360.0f;
                return from + delta;
            };
            end.x = shortest(start.x, end.x);
            end.y = shortest(start.y, end.y);
            end.z = shortest(start.z, end.z);
        });
    }
    return Tween(Add(std::move(core)));
}

template <class T>
Tween TweenManager::Punch(Getter<T> getter, Setter<T> setter, T punch, float duration, int vibrato, float elasticity) {
    auto wave = [punch, vibrato, elasticity](const T& start, float, float eased) {
        return start + punch * PunchWave(eased, vibrato, elasticity);
    };
    auto core = std::make_shared<Detail::FunctionTweener<T>>(std::move(getter), std::move(setter), std::move(wave));
    core->duration = std::max(0.0f, duration);
    core->easing = Easing(Ease::Linear);
    return Tween(Add(std::move(core)));
}

template <class T>
Tween TweenManager::Shake(Getter<T> getter, Setter<T> setter, float duration, ShakeStrength strength, int vibrato,
                          float randomness, bool snapping, bool fadeOut) {
    auto points = ShakePoints(duration, strength, vibrato, randomness);
    auto at = [points = std::move(points), snapping, fadeOut](const T& start, float t, float eased) {
        const Point offset = ShakeAt(points, t);
        const float size = fadeOut ? 1.0f - eased : 1.0f;
        T value = start;
        value.x += offset.x * size;
        value.y += offset.y * size;
        if (snapping) {
            value.x = std::round(value.x);
            value.y = std::round(value.y);
        }
        return value;
    };
    auto core = std::make_shared<Detail::FunctionTweener<T>>(std::move(getter), std::move(setter), std::move(at));
    core->duration = std::max(0.0f, duration);
    core->easing = Easing(Ease::Linear);
    return Tween(Add(std::move(core)));
}

}  // namespace Palquin::Platform::Animation
