#include "Presentation/HomePage/Home/GameReward/GameRewardUI.h"

#include <stdexcept>

#include "Platform/Animation/Animator.h"
#include "Presentation/HomePage/Home/GameReward/ExperienceBar.h"
#include "Presentation/HomePage/Home/GameReward/GameRewardPopup.h"
#include "Presentation/HomePage/Home/GameReward/RewardAnimator.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::GameReward {

using Domain::Games::ResultState;

void GameRewardUI::DeclareMessages(Platform::Engine::MessageTable& t) {
    Page::DeclareMessages(t);
    t.Add("OnAnimationEvent_EndShow", &GameRewardUI::OnAnimationEvent_EndShow);
    t.Add("OnAnimationEvent_EndHide", &GameRewardUI::OnAnimationEvent_EndHide);
}

void GameRewardUI::Awake() { _animator = gameObject()->GetComponent<Platform::Animation::Animator>(); }

void GameRewardUI::Open(Core::Page::IPage* parent, Services::GamePtr game, bool progressiveMode) {
    _game = std::move(game);
    _progressiveMode = progressiveMode;
    if (!okRegistered_) {
        okRegistered_ = true;
        for (auto* popup : {wonPopup, tiedPopup, lostPopup})
            if (popup) popup->RegisterOkButtonEventHandler([this] { OnOkButtonClick(); });
    }
    UpdateUI();
    if (onShow) onShow();
    Page::Open(parent);
}

void GameRewardUI::UpdateUI() {
    if (!_game) return;
    const std::int64_t me = _accountService ? _accountService->userId() : 0;
    switch (_game->GetResult(me).state) {
        case ResultState::Tied:
            _currentPopup = tiedPopup;
            rewardType_ = GameRewardType::Tied;
            break;
        case ResultState::Lost:
            _currentPopup = lostPopup;
            rewardType_ = GameRewardType::Lost;
            break;
        default:
            _currentPopup = wonPopup;
            rewardType_ = GameRewardType::Won;
            break;
    }
    for (auto* popup : {wonPopup, tiedPopup, lostPopup})
        if (popup) popup->gameObject()->SetActive(popup == _currentPopup);
    if (!_currentPopup) return;
    const auto reward = _game->GetCurrentUserReward(me).value_or(Domain::Games::GameReward{});
    auto* data = _accountService ? _accountService->data() : nullptr;
    if (!_progressiveMode || !data)
        _currentPopup->SetAsNonProgressiveMode(reward.coinsReward, reward.receivedScore, reward.experienceReward);
    else
        _currentPopup->SetAsProgressiveMode(reward.coinsReward, reward.receivedScore, data->experience(),
                                            reward.experienceReward, data->level());
}

std::string GameRewardUI::CreateAnimatorParameter() const {
    switch (rewardType_) {
        case GameRewardType::Won: return "ShowWon";
        case GameRewardType::Tied: return "ShowTied";
        case GameRewardType::Lost: return "ShowLost";
    }
    throw std::logic_error("Invalid rewardType");
}

void GameRewardUI::PlayShowAnimation(bool show) {
    if (!_animator) _animator = gameObject()->GetComponent<Platform::Animation::Animator>();
    if (_animator) _animator->SetBool(CreateAnimatorParameter(), show);
    _animationStatus = show ? AnimationStatus::Showing : AnimationStatus::Hiding;
}

void GameRewardUI::OnAnimationEvent_EndShow() {
    _animationStatus = AnimationStatus::Showed;
    if (_currentPopup && _currentPopup->progressiveMode()) _currentPopup->StartProgress();
}

void GameRewardUI::OnAnimationEvent_EndHide() {
    _animationStatus = AnimationStatus::Hid;
    Close();
}

void GameRewardUI::OnOkButtonClick() { Close(); }

void GameRewardUI::OnOpen(bool initial) {
    if (!initial) return;
    gameObject()->SetActive(true);
    PlayShowAnimation(true);
}

void GameRewardUI::CloseQuery() {
    if (_animationStatus == AnimationStatus::Hid) {
        Page::CloseQuery();
        return;
    }
    const bool barDone = !_currentPopup || !_currentPopup->progressiveMode() ||
                         !_currentPopup->playingProgressAnimation();
    if (_animationStatus == AnimationStatus::Showed && barDone) PlayShowAnimation(false);
}

void GameRewardUI::OnClose() {
    if (_progressiveMode && _currentPopup && _accountService) {
        if (auto* data = _accountService->data()) {
            const std::int64_t me = _accountService->userId();
            const auto reward =
                _game ? _game->GetCurrentUserReward(me).value_or(Domain::Games::GameReward{}) : Domain::Games::GameReward{};
            data->coins(data->coins() + reward.coinsReward);
            if (auto* bar = _currentPopup->experienceBar) {
                data->level(bar->newLevel());
                data->experience(bar->newExperience());
            }
            data->score(data->score() + reward.receivedScore);
        }
    }
    if (releaseGameData)
        releaseGameData();
    else if (auto* home = HomePageUI::instance())
        home->IsSkippingGameData(false);
    _animationStatus = AnimationStatus::None;
    gameObject()->SetActive(false);
    Page::OnClose();
}

GameRewardUI* GameRewardUI::Build(Platform::Engine::GameObject* parent) {
    using namespace Theme;
    auto* root = MakePanel("GameRewardUI", parent, Palette::dim);
    root->AddComponent<Platform::Animation::Animator>()->SetController(
        MakeRewardAnimatorController({"ShowWon", "ShowTied", "ShowLost"}, clipLength));
    auto* page = root->AddComponent<GameRewardUI>();
    page->wonPopup = GameRewardPopup::Build(root, "WonPopup", "بردی!");
    page->tiedPopup = GameRewardPopup::Build(root, "TiedPopup", "مساوی شد");
    page->lostPopup = GameRewardPopup::Build(root, "LostPopup", "باختی");
    root->SetActive(false);
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::GameReward
