#pragma once

// The memory match mini-game: every card shows its picture for a moment and
// turns face down; the player turns two at a time. A pair of one picture stays
// up; two different pictures send false; finding all pairs sends true.
//
//   auto* match = RealtimeMemoryMatchGame::Build(page);   // hidden view
//
// Card views are kept and reused by position from one mini-game to the next.
// Main thread only.

#include <optional>
#include <vector>

#include "Platform/UI/LayoutGroup.h"
#include "Platform/UI/Template.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatch/MemoryMatchItemView.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatch/MemoryMatchJudge.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatch/MemoryMatchQuestion.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MiniGameChallengeGame.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class RealtimeMemoryMatchGame : public MiniGameChallengeGame {
public:
    static constexpr float defaultTimeToShow = 2;

    Platform::UI::GridLayoutGroup* grid = nullptr;
    Platform::Engine::GameObject* page = nullptr;
    Platform::UI::Template itemView;
    std::vector<MemoryMatchItemView*> itemsView;
    std::vector<MemoryMatchItemView*> activeItems;

    static RealtimeMemoryMatchGame* Build(Platform::Engine::GameObject* parent);

    const MemoryMatchQuestion& gameModel() const { return *gameModel_; }
    const std::vector<std::int32_t>& rightUserAnswers() const { return judge_.rightUserAnswers(); }
    bool canSelect() const { return _canSelect; }
    float timeToShow() const { return timeToShow_; }

    void OnClickItemView(MemoryMatchItemView* itemView);
    bool IsGameOver() const { return judge_.IsGameOver(); }
    void Finish(bool rightAnswered) { SendAnswer(rightAnswered); }

    void AnswerResult() override;
    void MiniGameTimeFinished() override;

protected:
    std::optional<std::string> ReadGameModel() override;
    void ResetValues() override;
    void SetValues() override;

private:
    void SetSize();
    Platform::Engine::Routine Rotate(MemoryMatchItemView* view);
    Platform::Engine::Routine RotetateBackWard(MemoryMatchItemView* view);

    std::optional<MemoryMatchQuestion> gameModel_;
    MemoryMatchJudge judge_;
    MemoryMatchItemView* _lastSelectedItemView = nullptr;
    bool _canSelect = true;
    float timeToShow_ = defaultTimeToShow;
    std::vector<Platform::Engine::Subscription> clicks_;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
