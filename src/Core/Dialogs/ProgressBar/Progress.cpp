#include "Core/Dialogs/ProgressBar/Progress.h"

#include "Platform/Engine/GameObject.h"

namespace Palquin::Core::Dialogs::ProgressBar {

Platform::Animation::Animator* Progress::animator() {
    if (!lookedUp_) {
        lookedUp_ = true;
        animator_ = GetComponent<Platform::Animation::Animator>();
    }
    return animator_.Get();
}

bool Progress::activated() {
    if (auto* a = animator()) return a->GetBool(animParamActivate);
    return activated_;
}

void Progress::SetActivated(bool value) {
    activated_ = value;
    if (auto* a = animator()) a->SetBool(animParamActivate, value);
}

}  // namespace Palquin::Core::Dialogs::ProgressBar
