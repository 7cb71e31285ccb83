#pragma once

// The experience bar of a reward: the level and the experience within it, and
// the animation that fills the bar with a reward's experience through every
// level it passes ("ReachNewLevel" fires at each new level).
//
//   bar->Set(account.experience(), reward.experienceReward, account.level(), [&] { done = true; });
//   bar->StartProgress();                 // later: bar->newLevel(), bar->newExperience()
//
// The bar never goes past the last level of the level table: there it stays
// full and the rest of the experience is not shown. A level whose capacity is
// zero or less (or that the table lacks) counts as full. The bar never asks
// the level service for a level the table does not hold. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Routine.h"

namespace Palquin::Core::Dialogs::ProgressBar {
class ProgressBar;
}
namespace Palquin::Platform::Animation {
class Animator;
}
namespace Palquin::Platform::UI {
class Text;
}
namespace Palquin::Services {
class ILevelService;
}

namespace Palquin::Presentation::HomePage::Home::GameReward {

class ExperienceBar : public Platform::Engine::Component {
public:
    static constexpr const char* reachNewLevelTrigger = "ReachNewLevel";

    Platform::UI::Text* amountText = nullptr;
    // Seconds to fill one whole level.
    float fillSpeed = 1;
    Platform::UI::Text* levelText = nullptr;
    Core::Dialogs::ProgressBar::ProgressBar* progressBar = nullptr;

    void InjectServices(Services::ILevelService& levelService) { _levelService = &levelService; }

    void Set(std::int32_t currentExperice, std::int32_t givenExperience, std::int32_t currentLevel,
             std::function<void()> onDone);
    void StartProgress();
    void ReachNewLevel(std::int32_t level);
    Platform::Engine::Routine WaitForProgress();
    Platform::Engine::Routine FillProgressBar(std::int32_t fromExperience, std::int32_t toExperience,
                                              std::int32_t experienceCapacity);

    std::int32_t newExperience() const { return newExperience_; }
    std::int32_t newLevel() const { return newLevel_; }

    // The share of `capacity` that `value` fills, 0..1; a capacity of zero or less is full.
    static float Fraction(double value, std::int32_t capacity);

protected:
    void Awake() override;

private:
    // The level's capacity when the table holds the level.
    std::optional<std::int32_t> Capacity(std::int32_t level) const;
    void Show(double value, std::int32_t capacity, bool exact);

    Platform::Animation::Animator* _animator = nullptr;
    std::int32_t _currentExperice = 0;
    std::int32_t _currentLevel = 0;
    std::int32_t _givenExperience = 0;
    Services::ILevelService* _levelService = nullptr;
    std::function<void()> _onDone;
    std::int32_t newExperience_ = 0;
    std::int32_t newLevel_ = 0;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameReward
