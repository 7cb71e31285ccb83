#pragma once

// The reward page of a finished ranked match, opened by the match page: a
// won, tied or lost entry animation and its popup with the coins, score and
// experience the player received. In progressive mode (the player's own turn
// ended the match) the popup's experience bar fills through every level the
// reward passes, and the cached account on the device is credited when the
// page closes; in plain mode the popup only shows the signed numbers.
//
//   rewardUI->onShow = [&] { game->showedReward = true; helper.Save(*game); };
//   rewardUI->Open(matchPage, game, /*progressiveMode=*/true);
//
// OK or the back key closes the page only once it has shown and the bar is
// done; a refused close is simply asked again later. Closing lets held-back
// game-data refreshes run. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Core/Page/Page.h"
#include "Platform/Engine/Messages.h"
#include "Services/IAccountService.h"
#include "Services/IGameHelperService.h"

namespace Palquin::Platform::Animation {
class Animator;
}

namespace Palquin::Presentation::HomePage::Home::GameReward {

class GameRewardPopup;

enum class GameRewardType : std::int32_t { Won = 0, Tied = 1, Lost = 2 };

class GameRewardUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(GameRewardUI)
    enum class AnimationStatus : std::int32_t { None = 0, Showing = 1, Showed = 2, Hiding = 3, Hid = 4 };
    static constexpr float clipLength = 0.5f;

    GameRewardPopup* lostPopup = nullptr;
    std::function<void()> onShow;
    GameRewardPopup* tiedPopup = nullptr;
    GameRewardPopup* wonPopup = nullptr;
    // Lets held-back game-data refreshes run; the home shell's by default.
    std::function<void()> releaseGameData;

    void InjectServices(Services::IAccountService& accountService) { _accountService = &accountService; }

    void Open(Core::Page::IPage* parent, Services::GamePtr game, bool progressiveMode);
    void UpdateUI();
    void PlayShowAnimation(bool show);
    std::string CreateAnimatorParameter() const;
    void OnAnimationEvent_EndShow();
    void OnAnimationEvent_EndHide();
    void OnOkButtonClick();

    bool progressiveMode() const { return _progressiveMode; }
    GameRewardType rewardType() const { return rewardType_; }
    AnimationStatus animationStatus() const { return _animationStatus; }
    GameRewardPopup* currentPopup() const { return _currentPopup; }

    void OnOpen(bool initial) override;
    static void DeclareMessages(Platform::Engine::MessageTable& t);

    // The page, hidden, filling `parent`, with its three popups and animator.
    static GameRewardUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Awake() override;
    void CloseQuery() override;
    void OnClose() override;

private:
    Services::IAccountService* _accountService = nullptr;
    AnimationStatus _animationStatus = AnimationStatus::None;
    Platform::Animation::Animator* _animator = nullptr;
    GameRewardPopup* _currentPopup = nullptr;
    Services::GamePtr _game;
    bool _progressiveMode = false;
    bool okRegistered_ = false;
    GameRewardType rewardType_ = GameRewardType::Won;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameReward
