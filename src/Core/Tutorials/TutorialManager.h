#pragma once

// The scene's tutorial steps: finds them by id (letter case ignored), runs them
// and reports each completion of a step it ran, once.
//
//   auto s = TutorialManager::instance()->onTutorialCompleted.Subscribe([](Tutorial* t) { ... });
//   TutorialManager::instance()->Run("FirstAnswer");
//
// Run with an id no step has throws std::invalid_argument. `instance` is the
// manager made last, cleared when that one is destroyed. Main thread only.

#include <string_view>
#include <vector>

#include "Core/Tutorials/Tutorial.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Core::Tutorials {

class TutorialManager : public Platform::Engine::Component {
public:
    Platform::Engine::Event<Tutorial*> onTutorialCompleted;
    std::vector<Platform::Engine::Weak<Tutorial>> tutorials;

    static TutorialManager* instance() { return instance_.Get(); }
    Tutorial* currentTutorial() const { return current_.Get(); }

    Tutorial* Get(std::string_view id) const;
    template <typename T>
    T* Get(std::string_view id) const {
        return dynamic_cast<T*>(Get(id));
    }
    Tutorial* Run(std::string_view id);
    Tutorial* Run(Tutorial* tutorial);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Watch {
        Platform::Engine::Weak<Tutorial> tutorial;
        Platform::Engine::Subscription subscription;
    };
    void Completed(Tutorial* tutorial);
    std::vector<Watch> watching_;
    Platform::Engine::Weak<Tutorial> current_;
    static Platform::Engine::Weak<TutorialManager> instance_;
};

}  // namespace Palquin::Core::Tutorials
