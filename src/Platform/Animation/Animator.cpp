#include "Platform/Animation/Animator.h"

#include "Platform/Animation/AnimationSystem.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Runtime.h"

#include <cmath>
#include <type_traits>

static_assert(std::is_same_v<Palquin::Platform::Animation::AnimationEventArg, Palquin::Platform::Engine::MessageArg>,
              "clip events pass what messages take");

namespace Palquin::Platform::Animation {

Animator::~Animator() {
    if (auto* system = system_) system->Unregister(this);
}

void Animator::Warn(std::string_view what, std::string_view name) const {
    Engine::Debug::LogWarning("Animator on " + (gameObject() ? gameObject()->path() : std::string("?")) + ": " +
                              std::string(what) + " '" + std::string(name) + "' does not exist.");
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    machine_.SetController(std::move(controller));
    pendingPlay_.reset();
}

void Animator::Play(std::string_view state, int /*layer*/, float normalizedTime) {
    if (!machine_.controller() || !machine_.controller()->FindState(state)) {
        Warn("State", state);
        return;
    }
    if (!isActiveAndEnabled()) {
        // An inactive animator plays nothing; it starts there once active.
        pendingPlay_.emplace(std::string(state), std::isinf(normalizedTime) ? 0.0f : normalizedTime);
        return;
    }
    machine_.Play(state, normalizedTime);
}

void Animator::SetTrigger(std::string_view name) {
    if (!machine_.SetTrigger(name)) Warn("Trigger", name);
}
void Animator::ResetTrigger(std::string_view name) {
    if (!machine_.ResetTrigger(name)) Warn("Trigger", name);
}
void Animator::SetBool(std::string_view name, bool value) {
    if (!machine_.SetBool(name, value)) Warn("Parameter", name);
}
bool Animator::GetBool(std::string_view name) const { return machine_.GetBool(name); }
void Animator::SetInteger(std::string_view name, std::int32_t value) {
    if (!machine_.SetInteger(name, value)) Warn("Parameter", name);
}
std::int32_t Animator::GetInteger(std::string_view name) const { return machine_.GetInteger(name); }
void Animator::SetFloat(std::string_view name, float value) {
    if (!machine_.SetFloat(name, value)) Warn("Parameter", name);
}
float Animator::GetFloat(std::string_view name) const { return machine_.GetFloat(name); }

std::string Animator::currentStateName() const { return machine_.currentStateName(); }
bool Animator::IsInState(std::string_view state) const { return machine_.IsInState(state); }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
    AnimatorStateInfo info;
    if (const auto* s = machine_.currentState()) {
        info.name = s->name;
        info.normalizedTime = machine_.normalizedTime();
        info.length = machine_.currentLength();
        const auto* clip = machine_.controller()->FindClip(s->clip);
        info.loop = clip && clip->loop;
    }
    return info;
}

float Animator::GetClipLength(std::string_view clip) const { return machine_.GetClipLength(clip); }

std::size_t Animator::FireEvent(std::string_view functionName, const Engine::MessageArg& arg) {
    Engine::GameObject* object = gameObject();
    if (!object) return 0;
    const std::size_t answered = Engine::Messages::Dispatch(*object, functionName, arg);
    if (answered == 0)
        Engine::Debug::LogError("AnimationEvent '" + std::string(functionName) + "' on " + object->path() +
                                " has no receiver.");
    return answered;
}

void Animator::Advance(float dt) {
    if (!isActiveAndEnabled()) return;
    const float step = dt * (std::isfinite(speed) && speed > 0 ? speed : 0.0f);
    machine_.Advance(step, [this](const AnimationEvent& e) {
        FireEvent(e.functionName, e.parameter);
        // A handler that switched the animator off ends its step.
        return isActiveAndEnabled();
    });
}

void Animator::OnEnable() {
    if (pendingPlay_) {
        const auto [state, time] = *pendingPlay_;
        pendingPlay_.reset();
        machine_.Play(state, time);
    } else {
        machine_.Reset();
    }
    if (!system_) {
        system_ = &AnimationSystem::Of(gameObject()->runtime());
        system_->Register(this);
    }
}

void Animator::OnDisable() {
    if (auto* system = std::exchange(system_, nullptr)) system->Unregister(this);
}

}  // namespace Palquin::Platform::Animation
