#pragma once

// Draws, on a question screen, one mark per question of the player's turn
// (right, wrong or still open) and the counter of which question is shown.
//
//   viewer->Init(3);
//   viewer->ShowQuestionNumber(1, 3);             // "3/1": the maximum first
//   viewer->ShowPreviousAnswers({true, false});   // the last one is the question asked now
//   viewer->SetAnswer(true);                       // the first empty mark
//
// Main thread only.

#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"

namespace Palquin::Presentation::MiniGames {

class ResultGameViewer : public Platform::Engine::Component {
public:
    static constexpr float markSize = 56;

    Platform::UI::Text* questionNumber = nullptr;
    Platform::Engine::GameObject* previousAnswersContainer = nullptr;
    std::vector<Platform::UI::Image*> previousAnswers;
    Platform::UI::SpritePtr correct;
    Platform::UI::SpritePtr wrong;
    Platform::UI::SpritePtr empty;

    // Removes the marks shown and makes `numberOfPreviousAnswer` empty ones.
    void Init(int numberOfPreviousAnswer);
    void ShowQuestionNumber(int number, int maxNumber);
    // Every mark but the last verdict's: that question is the one being asked.
    void ShowPreviousAnswers(const std::vector<bool>& answers);
    // The first empty mark takes the verdict; nothing without one.
    void SetAnswer(bool answer);
};

}  // namespace Palquin::Presentation::MiniGames
