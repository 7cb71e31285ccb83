#include "Platform/Animation/Tween.h"

#include "Platform/Engine/AsyncOperation.h"

#include <algorithm>
#include <limits>

namespace Palquin::Platform::Animation {

Detail::TweenCore* Tween::Controllable() const {
    if (!core_ || core_->parent) return nullptr;
    return core_.get();
}

Tween& Tween::SetDelay(float seconds) {
    if (core_ && !core_->started) core_->delay = seconds > 0 ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetEase(Easing easing) {
    if (core_) core_->easing = std::move(easing);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_ && !core_->started) {
        core_->loops = loops < 0 ? -1 : std::max(1, loops);
        core_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (core_) core_->extras().id = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(const void* target, const void* owner) {
    if (core_) {
        core_->extras().target = target;
        core_->extras().owner = owner;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (core_) core_->unscaledTime = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (core_) core_->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (core_ && !core_->started) core_->relative = relative;
    return *this;
}

Tween& Tween::SetLink(std::weak_ptr<const void> alive) {
    if (core_) {
        core_->extras().link = std::move(alive);
        core_->linked = true;
    }
    return *this;
}

Tween& Tween::SetLink(const Engine::Object* object) {
    if (core_) {
        core_->linkObject = Engine::Weak<const Engine::Object>(object);
        core_->objectLinked = object != nullptr;
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (core_) core_->extras().onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (core_) core_->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (core_) core_->extras().onStepComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (core_) core_->extras().onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
    if (core_) core_->extras().onKill = std::move(fn);
    return *this;
}

void Tween::Play() {
    if (auto* c = Controllable(); c && c->active) c->playing = !(c->complete && !c->backwards);
}

void Tween::Pause() {
    if (auto* c = Controllable()) c->playing = false;
}

void Tween::TogglePause() {
    if (auto* c = Controllable()) {
        if (c->playing) Pause();
        else Play();
    }
}

void Tween::PlayForward() {
    if (auto* c = Controllable(); c && c->active) {
        c->backwards = false;
        c->playing = !c->complete;
    }
}

void Tween::PlayBackwards() {
    if (auto* c = Controllable(); c && c->active) {
        c->backwards = true;
        c->complete = false;
        c->playing = true;
    }
}

void Tween::Rewind(bool includeDelay) {
    if (auto* c = Controllable()) c->Rewind(includeDelay);
}

void Tween::Restart(bool includeDelay) {
    if (auto* c = Controllable()) c->Restart(includeDelay);
}

void Tween::Complete() {
    if (auto* c = Controllable()) c->Complete();
}

void Tween::Kill(bool complete) {
    if (auto* c = Controllable()) c->Kill(complete);
}

void Tween::Goto(float position, bool andPlay) {
    if (auto* c = Controllable()) c->Goto(position, andPlay);
}

bool Tween::IsActive() const { return core_ && core_->active; }
bool Tween::IsPlaying() const { return core_ && core_->active && !core_->parent && core_->playing; }
bool Tween::IsComplete() const { return core_ && core_->complete; }
bool Tween::IsBackwards() const { return core_ && core_->backwards; }
bool Tween::IsNested() const { return core_ && core_->parent; }

float Tween::Duration(bool includeLoops) const {
    if (!core_) return 0;
    if (!includeLoops) return core_->duration;
    if (core_->Infinite()) return std::numeric_limits<float>::infinity();
    return core_->duration * static_cast<float>(core_->loops);
}

float Tween::Elapsed(bool includeLoops) const {
    if (!core_) return 0;
    const float played = std::max(0.0f, core_->fullPosition - core_->delay);
    if (includeLoops) return played;
    return std::max(0.0f, played - core_->duration * static_cast<float>(core_->loopIndex));
}

int Tween::CompletedLoops() const {
    if (!core_) return 0;
    return core_->complete ? core_->loopIndex + 1 : core_->loopIndex;
}

float Tween::Delay() const { return core_ ? core_->delay : 0.0f; }
std::string Tween::Id() const { return core_ ? core_->Id() : std::string(); }

std::shared_ptr<Engine::AsyncOperation> Tween::WaitForCompletion() const {
    if (core_) return core_->WaitForCompletion();
    auto done = std::make_shared<Engine::AsyncOperation>();
    done->Complete();
    return done;
}

// ---- Sequence

Detail::SequenceCore* Sequence::Seq() const { return static_cast<Detail::SequenceCore*>(core_.get()); }

Sequence& Sequence::Append(const Tween& tween) {
    if (auto* s = Seq()) s->Append(tween.shared());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (auto* s = Seq()) s->Join(tween.shared());
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
    if (auto* s = Seq()) s->Insert(at, tween.shared());
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    if (auto* s = Seq()) s->Prepend(tween.shared());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = Seq()) s->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = Seq()) s->PrependInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* s = Seq()) s->AppendCallback(std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (auto* s = Seq()) s->InsertCallback(at, std::move(callback));
    return *this;
}

}  // namespace Palquin::Platform::Animation
