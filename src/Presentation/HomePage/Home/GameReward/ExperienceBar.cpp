#include "Presentation/HomePage/Home/GameReward/ExperienceBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Core/Dialogs/ProgressBar/ProgressBar.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Engine/Time.h"
#include "Platform/UI/Text.h"
#include "Services/ILevelService.h"

namespace Palquin::Presentation::HomePage::Home::GameReward {

using Platform::Engine::Routine;

void ExperienceBar::Awake() { _animator = gameObject()->GetComponent<Platform::Animation::Animator>(); }

float ExperienceBar::Fraction(double value, std::int32_t capacity) {
    if (capacity <= 0) return 1.0f;
    return static_cast<float>(std::clamp(value / capacity, 0.0, 1.0));
}

std::optional<std::int32_t> ExperienceBar::Capacity(std::int32_t level) const {
    if (!_levelService || !_levelService->levels()) return std::nullopt;
    const auto& table = *_levelService->levels();
    const bool held = std::any_of(table.begin(), table.end(), [level](const auto& d) { return d.level == level; });
    if (!held) return std::nullopt;
    return _levelService->GetExperienceCapacity(level);
}

void ExperienceBar::Show(double value, std::int32_t capacity, bool exact) {
    if (progressBar) progressBar->SetAmount(Fraction(value, capacity));
    // Halves go to the even neighbour.
    const auto shown = exact ? static_cast<long long>(value) : std::llrint(value);
    if (amountText) amountText->SetText(std::to_string(shown));
}

void ExperienceBar::Set(std::int32_t currentExperice, std::int32_t givenExperience, std::int32_t currentLevel,
                        std::function<void()> onDone) {
    _currentExperice = currentExperice;
    _givenExperience = givenExperience;
    _currentLevel = currentLevel;
    _onDone = std::move(onDone);
    newExperience_ = currentExperice;
    newLevel_ = currentLevel;
    if (levelText) levelText->SetText(std::to_string(currentLevel));
    if (amountText) amountText->SetText(std::to_string(currentExperice));
    if (progressBar) {
        if (!progressBar->initialized()) progressBar->Initialize();
        progressBar->SetAmount(Fraction(currentExperice, Capacity(currentLevel).value_or(0)));
    }
}

void ExperienceBar::StartProgress() { StartCoroutine(WaitForProgress()); }

void ExperienceBar::ReachNewLevel(std::int32_t level) {
    newLevel_ = level;
    if (levelText) levelText->SetText(std::to_string(level));
    if (_animator) _animator->SetTrigger(reachNewLevelTrigger);
}

Routine ExperienceBar::WaitForProgress() {
    std::int32_t from = _currentExperice;
    std::int32_t remaining = _givenExperience;
    std::int32_t level = _currentLevel;
    std::int32_t to = from;
    newLevel_ = level;
    for (;;) {
        if (level != _currentLevel) ReachNewLevel(level);
        const std::int32_t capacity = Capacity(level).value_or(0);
        const bool hasNext = Capacity(level + 1).has_value();
        if (capacity <= 0) {
            // A full level: the experience passes on to the next one, or stops here at the end of the table.
            Show(from, capacity, true);
            to = from;
            if (remaining > 0 && hasNext) {
                from = 0;
                ++level;
                continue;
            }
            break;
        }
        // Never below where the bar stands (a negative reward), never past the level.
        from = std::clamp(from, 0, capacity);
        to = remaining < 0 ? from
                           : static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{from} + remaining, capacity));
        auto fill = FillProgressBar(from, to, capacity);
        co_await fill;
        const std::int32_t filledFrom = from;
        remaining = static_cast<std::int32_t>(std::int64_t{from} + remaining - to);
        if (remaining > 0 && hasNext) {
            from = 0;
            ++level;
            continue;
        }
        if (remaining <= 0 && to == capacity && to > filledFrom && hasNext) {
            // The level was filled exactly: the next one starts empty.
            to = 0;
            ++level;
            ReachNewLevel(level);
            auto empty = FillProgressBar(0, 0, Capacity(level).value_or(0));
            co_await empty;
        }
        break;
    }
    newExperience_ = to;
    if (_onDone) _onDone();
}

Routine ExperienceBar::FillProgressBar(std::int32_t fromExperience, std::int32_t toExperience,
                                       std::int32_t experienceCapacity) {
    const double span = static_cast<double>(toExperience) - fromExperience;
    const double duration = experienceCapacity > 0 ? span / experienceCapacity * fillSpeed : 0.0;
    const float start = Platform::Engine::Time::time();
    do {
        const double elapsed = Platform::Engine::Time::time() - start;
        const double fraction = duration > 0 ? std::clamp(elapsed / duration, 0.0, 1.0) : 1.0;
        Show(fromExperience + span * fraction, experienceCapacity, false);
        co_await Platform::Engine::NextFrame{};
    } while (Platform::Engine::Time::time() - start < duration);
    Show(toExperience, experienceCapacity, true);
}

}  // namespace Palquin::Presentation::HomePage::Home::GameReward
