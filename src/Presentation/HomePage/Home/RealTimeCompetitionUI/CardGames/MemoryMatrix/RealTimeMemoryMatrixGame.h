#pragma once

// The memory matrix mini-game: a board of x by y cards turns face up for a
// moment, the target cards all showing one picture; then all turn face down
// and the player taps the targets. A tap on any other card sends false; the
// tap that finds the last target sends true.
//
//   auto* matrix = RealTimeMemoryMatrixGame::Build(page);   // hidden view
//
// Main thread only.

#include <optional>
#include <vector>

#include "Platform/UI/LayoutGroup.h"
#include "Platform/UI/Template.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatrix/Card.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatrix/MemoryMatrixJudge.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatrix/MemoryMatrixQuestion.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MiniGameChallengeGame.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class RealTimeMemoryMatrixGame : public MiniGameChallengeGame {
public:
    Platform::Engine::GameObject* page = nullptr;
    Platform::Engine::GameObject* cardsParent = nullptr;
    Platform::UI::GridLayoutGroup* grid = nullptr;
    Platform::UI::Template cardObject;
    std::vector<Card*> cards;
    Platform::UI::SpritePtr defaultSprite;
    float timeToDelay = 0.5f;

    static RealTimeMemoryMatrixGame* Build(Platform::Engine::GameObject* parent);

    const MemoryMatrixQuestion& gameModel() const { return *gameModel_; }
    int numberSelected() const { return judge_.found(); }
    bool canSelectCard() const { return canSelectCard_; }

    // A card was tapped and turned up; judges it.
    void CardTapped(Card& card);
    void Finish(bool rightAnswered);
    void ActiveCards() { canSelectCard_ = true; }
    void Win();
    void Lose();
    void RotateAllCards();

    void AnswerResult() override;
    void MiniGameTimeFinished() override;

protected:
    std::optional<std::string> ReadGameModel() override;
    void ResetValues() override;
    void SetValues() override;

private:
    std::optional<MemoryMatrixQuestion> gameModel_;
    MemoryMatrixJudge judge_;
    bool _rightAnswered = false;
    bool canSelectCard_ = false;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
