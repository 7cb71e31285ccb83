/*
 * Shows how a match is going as a row of round marks and a "number/maxNumber" counter. Init builds
 * the row and has to run first, because ShowPreviousAnswers and SetAnswer only recolour marks that
 * exist and do nothing on an empty row.
 */
#include "Presentation/MiniGames/ResultGameViewer.h"

#include <string>

#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Presentation/Texts/Digits.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::MiniGames {

using MiniGames::MiniGameStyle::ApplySprite;
using Platform::Engine::GameObject;

void ResultGameViewer::Init(int numberOfPreviousAnswer) {
    // The old marks are destroyed before the list forgets them, so repeated calls don't pile up
    // rows.
    for (auto* mark : previousAnswers) Object::Destroy(mark->gameObject());
    previousAnswers.clear();
    GameObject* parent = previousAnswersContainer ? previousAnswersContainer : gameObject();
    for (int i = 0; i < numberOfPreviousAnswer; ++i) {
        auto* mark = GameObject::Create("Mark" + std::to_string(i), parent);
        // Marks read from the right, like the text.
        const float step = markSize + Theme::Spacing::small;
        // Centres the row around 0. For three marks the offsets are +1, 0 and -1 steps, so mark 0
        // is the rightmost.
        const float x = (static_cast<float>(numberOfPreviousAnswer - 1) / 2 - static_cast<float>(i)) * step;
        Theme::PlaceAt(*mark, {x, 0}, {markSize, markSize});
        auto* image = mark->AddComponent<Platform::UI::Image>();
        image->cornerRadius = Theme::Radius::pill;
        image->raycastTarget = false;
        ApplySprite(*image, empty);
        previousAnswers.push_back(image);
    }
}

void ResultGameViewer::ShowQuestionNumber(int number, int maxNumber) {
    // "number/maxNumber" in Persian digits, which the right-to-left label keeps in
    // that order: "۱/۳" on the first of three (the digits the other way round read
    // backwards as drawn: "3/1").
    if (questionNumber) questionNumber->SetText(Texts::PersianNumber(number) + "/" + Texts::PersianNumber(maxNumber));
}

void ResultGameViewer::ShowPreviousAnswers(const std::vector<bool>& answers) {
    // Clears the row first, so colours from an earlier call can't remain.
    for (auto* mark : previousAnswers) ApplySprite(*mark, empty);
    for (std::size_t i = 0; i < previousAnswers.size(); ++i) {
        if (i + 1 < answers.size()) ApplySprite(*previousAnswers[i], answers[i] ? correct : wrong);
    }
}

// Colours the first mark still carrying the empty sprite, which makes the sprite itself the record
// of what is taken. With no empty mark left, the answer is not drawn.
void ResultGameViewer::SetAnswer(bool answer) {
    for (auto* mark : previousAnswers) {
        if (mark->sprite == empty) {
            ApplySprite(*mark, answer ? correct : wrong);
            return;
        }
    }
}

}  // namespace Palquin::Presentation::MiniGames
