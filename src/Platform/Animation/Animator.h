#pragma once

// The animator component: plays an AnimatorController on its game object. Clip
// events call a method by name on the components of that object, through the
// engine's message registry, as the clip passes them.
//
//   auto* animator = dialog->AddComponent<Animator>();
//   animator->SetController(dialogController);   // shared, built by the scene
//   animator->SetTrigger("Close");               // the close clip's last event calls OnCloseAnimationEvent
//
// Advanced in the animation step of each frame while enabled and active (see
// AnimationSystem). Each activation starts the default state from its start,
// or the state asked for by Play while the object was inactive; parameters keep
// their values. Unknown parameters and states are reported as warnings and
// change nothing. Main thread only.

#include "Platform/Animation/AnimatorController.h"
#include "Platform/Animation/AnimatorStateMachine.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Messages.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Palquin::Platform::Animation {

class AnimationSystem;

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    bool IsName(std::string_view state) const { return name == state; }
};

class Animator : public Engine::Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    ~Animator() override;

    UpdateMode updateMode = UpdateMode::Normal;
    float speed = 1;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* runtimeAnimatorController() const { return machine_.controller().get(); }

    // `layer` is accepted for the scenes' sake; there is one layer.
    void Play(std::string_view state, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, std::int32_t value);
    std::int32_t GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    std::string currentStateName() const;
    bool IsInState(std::string_view state) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // Length of the controller's clip of that name; 0 when there is none.
    float GetClipLength(std::string_view clip) const;

    // What a clip event does, by hand (tests, or code standing in for a clip):
    // calls `functionName` on this object's components; returns how many answered.
    std::size_t FireEvent(std::string_view functionName, const Engine::MessageArg& arg = {});

    // One step of `dt` seconds (times `speed`); the animation step calls it.
    void Advance(float dt);

    const AnimatorStateMachine& stateMachine() const { return machine_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Warn(std::string_view what, std::string_view name) const;

    AnimatorStateMachine machine_;
    std::optional<std::pair<std::string, float>> pendingPlay_;  // asked for while inactive
    AnimationSystem* system_ = nullptr;  // the runtime's animation step, while registered
};

}  // namespace Palquin::Platform::Animation
