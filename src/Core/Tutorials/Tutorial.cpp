#include "Core/Tutorials/Tutorial.h"

#include "Platform/Engine/GameObject.h"

namespace Palquin::Core::Tutorials {

bool Tutorial::Run() {
    const bool agreed = QueryRun();
    if (agreed) OnRun();
    return agreed;
}

void Tutorial::Complete() {
    if (QueryComplete()) OnComplete();
}

void Tutorial::OnRun() {
    gameObject()->SetActive(true);
    status_ = TutorialStatus::Running;
    onRun.Raise();
}

void Tutorial::OnComplete() {
    status_ = TutorialStatus::Completed;
    onComplete.Raise(this);
    gameObject()->SetActive(false);
}

}  // namespace Palquin::Core::Tutorials
