#pragma once

// The trivia mini-game: one four-choice question; the first tap decides and is
// reported; the server's confirmation marks the tapped option right or wrong
// (and the right one after a wrong tap); the server's round end marks them all.
//
//   auto* trivia = RealtimeInformativeChallengeGame::Build(page);   // hidden view, options A to D
//
// Main thread only.

#include <array>
#include <optional>
#include <vector>

#include "Presentation/HomePage/Home/InformativeCompetitionUI/RealtimeInformativeChallengeModel.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MiniGameChallengeGame.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/Travia/InformativeChallengeOption.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/Travia/TriviaJudge.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class RealtimeInformativeChallengeGame : public MiniGameChallengeGame {
public:
    using Model = InformativeCompetitionUI::RealtimeInformativeChallengeModel;

    std::vector<InformativeChallengeOption*> options;  // A, B, C, D
    InformativeChallengeQuestion* question = nullptr;
    Platform::UI::SpritePtr Default;
    Platform::UI::SpritePtr False;
    Platform::UI::SpritePtr True;

    static RealtimeInformativeChallengeGame* Build(Platform::Engine::GameObject* parent);

    const Model& gameModel() const { return *gameModel_; }
    void SelectOption(InformativeChallengeOption* option);

    void AnswerResult() override;
    void MiniGameTimeFinished() override;
    void OnEndTime() override;

protected:
    void Awake() override;
    std::optional<std::string> ReadGameModel() override;
    void ResetValues() override;
    void SetValues() override;

private:
    void LockAll();
    // Right option True, the others False.
    void MarkAll();

    InformativeChallengeOption* _selectedOptionByUser = nullptr;
    std::optional<Model> gameModel_;
    TriviaJudge judge_;
    bool tapped_ = false;  // in this mini-game
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
