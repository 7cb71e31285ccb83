#pragma once

// The strip of pips under the standings, one per mini-game of the match:
// before the next one `emptySprite`, the next one blinking between its two
// looks every 0.5 s, after it `answeredSprite`; pips past the match's count
// are hidden.
//
//   strip->Set(3, 7);          // pips 0..6 shown, pip 3 blinks
//   strip->Set(std::nullopt, 7);
//
// The blink runs while the strip is shown (it starts again when shown).
// Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Routine.h"
#include "Platform/UI/Sprite.h"

namespace Palquin::Platform::UI {
class Image;
}

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class QuestionCompetition : public Platform::Engine::Component {
public:
    static constexpr double blinkSeconds = 0.5;

    std::vector<Platform::UI::Image*> questions;
    Platform::UI::SpritePtr currentSprite1, currentSpriet2, answeredSprite, emptySprite;

    void Set(std::optional<std::int32_t> nextQuestionIndex, std::int32_t totalQuestionCount);
    // Blinks pip `questionIndex` until the next Set.
    Platform::Engine::Routine SetCurrentSprite(std::int32_t questionIndex);

    // Adds a strip of `count` pips to `object`.
    static QuestionCompetition* Build(Platform::Engine::GameObject* object, int count);

protected:
    void OnEnable() override;

private:
    void StartBlink();
    void StopBlink();

    std::optional<std::int32_t> blinking_;  // the pip that blinks, shown or not
    Platform::Engine::Coroutine blink_;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
