#include "Presentation/HomePage/Home/RealtimeMiniGameChallenge/RealtimeMiniGameChallengeRewardUI.h"

#include "Platform/Animation/Animator.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/HomePage/Home/GameReward/GameRewardPopup.h"
#include "Presentation/HomePage/Home/GameReward/RewardAnimator.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::RealtimeMiniGameChallenge {

namespace {
constexpr const char* showWon = "ShowWon";
constexpr const char* showLost = "ShowLost";
}  // namespace

void RealtimeMiniGameChallengeRewardUI::DeclareMessages(Platform::Engine::MessageTable& t) {
    Page::DeclareMessages(t);
    t.Add("OnAnimationEvent_EndShow", &RealtimeMiniGameChallengeRewardUI::OnAnimationEvent_EndShow);
    t.Add("OnAnimationEvent_EndHide", &RealtimeMiniGameChallengeRewardUI::OnAnimationEvent_EndHide);
}

void RealtimeMiniGameChallengeRewardUI::Awake() {
    _animator = gameObject()->GetComponent<Platform::Animation::Animator>();
    _canvas = gameObject()->GetComponent<Platform::UI::Canvas>();
}

void RealtimeMiniGameChallengeRewardUI::RewardPopup(std::int32_t receivedScore, std::int32_t experience,
                                                    std::optional<std::int32_t> prizeCoins,
                                                    std::optional<bool> youWin, std::int32_t rank) {
    _youWin = youWin;
    PlayShowAnimation(youWin, true);
    auto* popup = !youWin ? tieRewardPopup : *youWin ? rewardPopup : loseRewardPopup;
    for (auto* p : {rewardPopup, loseRewardPopup, tieRewardPopup})
        if (p) p->gameObject()->SetActive(p == popup);
    if (!popup) return;
    popup->RegisterOkButtonEventHandler([this] { PlayShowAnimation(_youWin, false); });
    popup->SetAsNonProgressiveMode(prizeCoins.value_or(0), receivedScore, experience);
    if (!youWin) popup->SetRank(std::nullopt, rank);
    else popup->SetRank(*youWin, *youWin ? 0 : 1);
}

void RealtimeMiniGameChallengeRewardUI::PlayShowAnimation(std::optional<bool> youWin, bool show) {
    const bool won = youWin.value_or(false);
    if (!_animator) _animator = gameObject()->GetComponent<Platform::Animation::Animator>();
    if (_animator) _animator->SetBool(won ? showWon : showLost, show);
    if (auto* player = Audio::AudioPlayer::instance()) player->Play(won ? "AudioWin" : "AudioLose");
}

void RealtimeMiniGameChallengeRewardUI::OnAnimationEvent_EndHide() { Close(); }

void RealtimeMiniGameChallengeRewardUI::OnOpen(bool) {
    gameObject()->SetActive(true);
    if (_canvas) _canvas->SetEnabled(true);
}

void RealtimeMiniGameChallengeRewardUI::OnClose() {
    // A page closed by the back key before its hide keeps no flag raised, so the
    // next result starts from the hidden state and its OK can hide it again.
    if (_animator) {
        _animator->SetBool(showWon, false);
        _animator->SetBool(showLost, false);
    }
    if (_canvas) _canvas->SetEnabled(false);
    gameObject()->SetActive(false);
    Page::OnClose();
}

RealtimeMiniGameChallengeRewardUI* RealtimeMiniGameChallengeRewardUI::Build(Platform::Engine::GameObject* parent) {
    using namespace Theme;
    auto* root = MakePanel("RealtimeMiniGameChallengeRewardUI", parent, Palette::dim);
    root->AddComponent<Platform::UI::Canvas>()->SetEnabled(false);
    root->AddComponent<Platform::UI::GraphicRaycaster>();  // its own layer takes the touches
    root->AddComponent<Platform::Animation::Animator>()->SetController(
        GameReward::MakeRewardAnimatorController({showWon, showLost}, clipLength));
    auto* page = root->AddComponent<RealtimeMiniGameChallengeRewardUI>();
    page->rewardPopup = GameReward::GameRewardPopup::Build(root, "RewardPopup", "بردی!");
    page->loseRewardPopup = GameReward::GameRewardPopup::Build(root, "LoseRewardPopup", "باختی");
    page->tieRewardPopup = GameReward::GameRewardPopup::Build(root, "TieRewardPopup", "پایان رقابت");
    root->SetActive(false);
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealtimeMiniGameChallenge
