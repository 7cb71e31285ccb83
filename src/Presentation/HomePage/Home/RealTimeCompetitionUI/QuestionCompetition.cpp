/*
 * Paints a row of pips as match progress and keeps the next one blinking. Set repaints every pip
 * and records which one blinks; a coroutine then swaps that pip's two sprites until Set stops it.
 * If the strip is hidden at that moment, the recorded index stays in blinking_ and OnEnable starts
 * the blink later. Build creates the pips and hands them over in mini-game order.
 */
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/QuestionCompetition.h"

#include <string>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Image.h"
#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

void QuestionCompetition::Set(std::optional<std::int32_t> nextQuestionIndex, std::int32_t totalQuestionCount) {
    // The old task must end before the repaint, or it would go on painting the previous pip.
    StopBlink();
    blinking_.reset();
    for (std::size_t i = 0; i < questions.size(); ++i) {
        auto* pip = questions[i];
        if (!pip) continue;
        const auto index = static_cast<std::int32_t>(i);
        pip->gameObject()->SetActive(index < totalQuestionCount);
        // With Set(3, 7), pips 0 to 2 keep this sprite, pip 3 gets currentSprite1 and pips 4 to 6
        // get answeredSprite. Without a next index all of them keep it.
        const Platform::UI::SpritePtr* sprite = &emptySprite;
        if (nextQuestionIndex && index > *nextQuestionIndex) sprite = &answeredSprite;
        else if (nextQuestionIndex && index == *nextQuestionIndex) sprite = &currentSprite1;
        MiniGames::MiniGameStyle::ApplySprite(*pip, *sprite);
    }
    // SetCurrentSprite indexes the vector unchecked, so an index that is negative or past the last
    // pip must not get through; nothing blinks then.
    if (nextQuestionIndex && *nextQuestionIndex >= 0 &&
        static_cast<std::size_t>(*nextQuestionIndex) < questions.size()) {
        blinking_ = *nextQuestionIndex;
        StartBlink();
    }
}

Platform::Engine::Routine QuestionCompetition::SetCurrentSprite(std::int32_t questionIndex) {
    auto* pip = questions[static_cast<std::size_t>(questionIndex)];
    // The loop has no end of its own and runs until StopBlink. It starts with currentSprite1, the
    // look Set has just painted, and swaps every 0.5 s.
    for (bool first = true;; first = !first) {
        if (pip) MiniGames::MiniGameStyle::ApplySprite(*pip, first ? currentSprite1 : currentSpriet2);
        co_await Platform::Engine::WaitForSeconds(blinkSeconds);
    }
}

void QuestionCompetition::OnEnable() {
    // Testing the handle keeps a second task from running beside one that Set already started.
    if (blinking_ && !blink_) StartBlink();
}

// Reads blinking_ without a check, so a caller must make sure it holds an index.
void QuestionCompetition::StartBlink() {
    // A hidden strip cannot run the task; it starts when shown.
    if (gameObject()->activeInHierarchy() && enabled()) blink_ = StartCoroutine(SetCurrentSprite(*blinking_));
}

void QuestionCompetition::StopBlink() {
    if (blink_) StopCoroutine(blink_);
    // Emptying the handle is what lets OnEnable start a blink again.
    blink_ = {};
}

QuestionCompetition* QuestionCompetition::Build(Platform::Engine::GameObject* object, int count) {
    using namespace Theme;
    constexpr float size = 44;
    constexpr float gap = Spacing::small;
    // The full width, used to centre the row on its parent: three pips have their centres at 44 +
    // gap, 0 and -(44 + gap).
    const float span = static_cast<float>(count) * size + static_cast<float>(count - 1) * gap;
    std::vector<Platform::UI::Image*> pips;
    for (int i = 0; i < count; ++i) {
        auto* pip = MakePanel("Pip" + std::to_string(i), object, Palette::divider, Radius::pill);
        // The first mini-game on the right, as the strip is read.
        PlaceAt(*pip, {span / 2 - size / 2 - static_cast<float>(i) * (size + gap), 0}, {size, size});
        pips.push_back(pip->GetComponent<Platform::UI::Image>());
    }
    auto* strip = object->AddComponent<QuestionCompetition>();
    strip->questions = std::move(pips);
    strip->currentSprite1 = MiniGames::MiniGameStyle::Sprite("PipCurrent1", Palette::accent);
    strip->currentSpriet2 = MiniGames::MiniGameStyle::Sprite("PipCurrent2", Palette::secondary);
    // The pips before the next mini-game are the played ones, and with no next one
    // every pip is played: `emptySprite` is drawn full, `answeredSprite` (the ones to come) faint.
    strip->answeredSprite = MiniGames::MiniGameStyle::Sprite("PipAnswered", Palette::divider);
    strip->emptySprite = MiniGames::MiniGameStyle::Sprite("PipEmpty", Palette::primary);
    return strip;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
