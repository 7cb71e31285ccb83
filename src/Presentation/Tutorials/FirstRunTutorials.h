#pragma once

// The home scene's first-run tutorial: the twelve steps of the chain as dimmed
// steps of the tutorial kit, their manager and the director that runs them.
//
//   FirstRunTargets targets{.statusButton = play, .backButton = header->backButton, ...};
//   auto* director = BuildFirstRunTutorials(canvas, targets);
//   container.Inject(*director);   // it plays once the game list shows its main panel
//
// The steps the director points at live buttons itself (the main panel's, the
// table selection's and the shop's) get their targets when they run; the others
// point at the buttons given here. A step whose button is missing shows its text
// with an OK button that completes it, so the chain never hangs on it.
// The objects go under `canvas`, drawn above its other children; the scene owns
// them. Main thread only.

#include <vector>

namespace Palquin::Platform::Engine {
class GameObject;
}
namespace Palquin::Platform::UI {
class Button;
}

namespace Palquin::Presentation::Tutorials {

class TutorialDirector;

struct FirstRunTargets {
    Platform::UI::Button* statusButton = nullptr;            // the match page's play button
    std::vector<Platform::UI::Button*> categoryButtons;      // the category choice's cards
    Platform::UI::Button* backButton = nullptr;              // the header's back button
    Platform::UI::Button* shopTabButton = nullptr;
    Platform::UI::Button* homeTabButton = nullptr;
    Platform::UI::Button* settingsTabButton = nullptr;
};

// The director starts the chain (`Play`) on the first frame the home list's
// main panel exists.
TutorialDirector* BuildFirstRunTutorials(Platform::Engine::GameObject* canvas, const FirstRunTargets& targets);

}  // namespace Palquin::Presentation::Tutorials
