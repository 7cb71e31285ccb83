#pragma once

// The result of a real-time match, over the lobby: one of three result popups
// (a win, a loss, or the player's place when neither applies) with the coins,
// score and experience the server gave, shown with an animation and a sound.
// OK hides it; the end of the hide animation closes the page, which brings the
// lobby back.
//
//   rewardUI->Open(lobby);
//   rewardUI->RewardPopup(score, experience, prizeCoins, leaderboard->AreYouWin(), leaderboard->MyRank());
//
// Main thread only.

#include <cstdint>
#include <optional>

#include "Core/Page/Page.h"
#include "Platform/Engine/Messages.h"

namespace Palquin::Platform::Animation {
class Animator;
}
namespace Palquin::Platform::UI {
class Canvas;
}
namespace Palquin::Presentation::HomePage::Home::GameReward {
class GameRewardPopup;
}

namespace Palquin::Presentation::HomePage::Home::RealtimeMiniGameChallenge {

class RealtimeMiniGameChallengeRewardUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(RealtimeMiniGameChallengeRewardUI)
    static constexpr float clipLength = 0.4f;

    GameReward::GameRewardPopup* rewardPopup = nullptr;      // a win
    GameReward::GameRewardPopup* loseRewardPopup = nullptr;  // a loss
    GameReward::GameRewardPopup* tieRewardPopup = nullptr;   // any other outcome, with the place

    void RewardPopup(std::int32_t receivedScore, std::int32_t experience, std::optional<std::int32_t> prizeCoins,
                     std::optional<bool> youWin, std::int32_t rank);
    // Sets the outcome's animator flag to `show` and plays its sound (on hiding too).
    void PlayShowAnimation(std::optional<bool> youWin, bool show);
    void OnAnimationEvent_EndHide();
    void OnAnimationEvent_EndShow() {}

    void OnOpen(bool initial) override;
    std::optional<bool> youWin() const { return _youWin; }

    static void DeclareMessages(Platform::Engine::MessageTable& t);
    // A hidden page under `parent`, drawn over what lies below it.
    static RealtimeMiniGameChallengeRewardUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Awake() override;
    void OnClose() override;

private:
    Platform::Animation::Animator* _animator = nullptr;
    Platform::UI::Canvas* _canvas = nullptr;
    std::optional<bool> _youWin;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealtimeMiniGameChallenge
