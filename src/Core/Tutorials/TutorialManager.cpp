#include "Core/Tutorials/TutorialManager.h"

#include <stdexcept>
#include <string>

#include "Platform/UI/Template.h"

namespace Palquin::Core::Tutorials {

Platform::Engine::Weak<TutorialManager> TutorialManager::instance_;

void TutorialManager::Awake() { instance_ = this; }

void TutorialManager::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

Tutorial* TutorialManager::Get(std::string_view id) const {
    for (const auto& t : tutorials) {
        if (auto* tutorial = t.Get(); tutorial && Platform::UI::EqualsIgnoreCase(tutorial->id, id)) return tutorial;
    }
    return nullptr;
}

Tutorial* TutorialManager::Run(std::string_view id) {
    Tutorial* tutorial = Get(id);
    if (!tutorial) throw std::invalid_argument("No tutorial has the id \"" + std::string(id) + "\".");
    return Run(tutorial);
}

Tutorial* TutorialManager::Run(Tutorial* tutorial) {
    if (!tutorial) return nullptr;
    if (tutorial->Run()) {
        current_ = tutorial;
        std::erase_if(watching_, [tutorial](const Watch& w) { return w.tutorial.IsGone() || w.tutorial.Get() == tutorial; });
        watching_.push_back({tutorial, tutorial->onComplete.Subscribe([this](Tutorial* t) { Completed(t); })});
    }
    return tutorial;
}

void TutorialManager::Completed(Tutorial* tutorial) {
    // Unsubscribing inside the raise is safe: events raise on a snapshot.
    std::erase_if(watching_, [tutorial](const Watch& w) { return w.tutorial.Get() == tutorial; });
    onTutorialCompleted.Raise(tutorial);
}

}  // namespace Palquin::Core::Tutorials
