#pragma once

// One guided step, found by its text id: Run shows it (when QueryRun agrees),
// Complete finishes it (when QueryComplete agrees) and hides it again.
//
//   auto s = tutorial->onComplete.Subscribe([](Tutorial* t) { director.Next(t); });
//   tutorial->Run();
//
// Main thread only.

#include <string>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Core::Tutorials {

enum class TutorialStatus { None = 0, Running = 1, Completed = 2 };

class Tutorial : public Platform::Engine::Component {
public:
    std::string id;
    Platform::Engine::Event<Tutorial*> onComplete;
    Platform::Engine::Event<> onRun;

    TutorialStatus status() const { return status_; }

    virtual void Complete();
    virtual bool QueryComplete() { return true; }
    virtual bool QueryRun() { return true; }
    // The answer of QueryRun; OnRun ran when it is true.
    virtual bool Run();

protected:
    // Completed, onComplete, then the object is hidden.
    virtual void OnComplete();
    // The object is shown, Running, onRun.
    virtual void OnRun();

private:
    TutorialStatus status_ = TutorialStatus::None;
};

}  // namespace Palquin::Core::Tutorials
