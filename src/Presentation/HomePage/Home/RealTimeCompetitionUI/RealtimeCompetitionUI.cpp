/*
 * Routes the mini-game hub's messages to one of seven views and runs the page's state through one
 * match. Init arms the match with its id and end callback, NewMiniGame picks and starts a view,
 * and AnswerResult and MiniGameTimeFinished reach that view only if it accepted its record. Each
 * of these two also starts a one-second timer that hides the views. The standings' callback and
 * HubClosed both lead to EndMatch, which clears the playing flag that blocks closing.
 * InjectServices has to run before the first round, and Init before each match, because
 * NewMiniGame passes the stored game id on.
 */
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/RealtimeCompetitionUI.h"

#include <array>
#include <utility>

#include "Platform/Engine/GameObject.h"
#include "Platform/SignalR/HubConnection.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatch/RealtimeMemoryMatchGame.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatrix/RealTimeMemoryMatrixGame.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardPicture.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/LeaderboardRealtimeMiniGameChallengeUI.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MakingWords/RealtimeMakingWordGame.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MemoryWheel/MemoryWheel.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MiniGameChallengeGame.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/Symmetry/RealtimeSymmetryGame.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/ThreeAddends/RealtimeThreeAddendsGame.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/Travia/RealtimeInformativeChallengeGame.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/UsersRealtimeMiniGameChallenge.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

using Domain::Enums::MiniGameType;

namespace {

// The mini-games' sound while the scene gave none.
class SilentAudio final : public Audio::IMiniGameAudio {
public:
    void Play(const std::string&) override {}
    Platform::Audio::AudioClipPtr Clip(const std::string&) const override { return nullptr; }
    std::int32_t soundEffectVolume() const override { return 0; }
};

// The views keep the address of the audio they are given, so the silent one is a function-local
// static that lasts as long as the program.
Audio::IMiniGameAudio& Silent() {
    static SilentAudio silent;
    return silent;
}

}  // namespace

void RealtimeCompetitionUI::InjectServices(Platform::DI::DiContainer& diContainer,
                                           WebSocket::IRealtimeMiniGameHub& realtimeMiniGameHub,
                                           Core::Json::IJsonService& jsonService,
                                           Services::IAccountService& accountService) {
    // Held as a plain pointer and read again in Update, so the hub must outlive the page's use of
    // it.
    _realtimeMiniGameHub = &realtimeMiniGameHub;
    // Chosen once per injection: setting `audio` later does not reach the views until
    // InjectServices runs again.
    Audio::IMiniGameAudio& sound = audio ? *audio : Silent();
    for (auto* view : {travia, threeAddends, makingWord, symmetry, memoryMatch, memoryMatrix, memoryWheel})
        if (view) view->Injection(realtimeMiniGameHub, jsonService, sound);
    if (leaderboard) {
        leaderboard->InjectServices(accountService);
        if (leaderboard->usersInformativeChallenge) leaderboard->usersInformativeChallenge->Inject(diContainer);
    }
}

MiniGameChallengeGame* RealtimeCompetitionUI::ViewOf(MiniGameType type) const {
    switch (type) {
        case MiniGameType::Trivia: return travia;
        case MiniGameType::MemoryMatrix: return memoryMatrix;
        case MiniGameType::MemoryMatch: return memoryMatch;
        case MiniGameType::ThreeAddends: return threeAddends;
        case MiniGameType::Symmetry: return symmetry;
        case MiniGameType::MakingWords: return makingWord;
        case MiniGameType::MemoryWheel: return memoryWheel;
    }
    // Reached when the message carries a number outside the enumerators; callers take the null as
    // no view.
    return nullptr;
}

void RealtimeCompetitionUI::Init(std::int64_t gameId, std::function<void()> onFinished) {
    _gameId = gameId;
    _onFinished = std::move(onFinished);
    _isPlaying = true;
    // With no stored mini-game, an answer or round-end message that comes before this match's
    // first round reaches no view.
    _miniGameModel.reset();
    miniGameStarted_ = false;
    if (finishButton) finishButton->gameObject()->SetActive(false);
    // The last match's final standings are not this match's.
    if (leaderboard) leaderboard->gameObject()->SetActive(false);
}

void RealtimeCompetitionUI::RegisterOnClickFinishButton(std::function<void()> onClick) {
    if (!finishButton) return;
    // Keeps a single listener, so registering again replaces the old callback; otherwise one click
    // would run both.
    finishButton->onClick.RemoveAllListeners();
    finishClick_ = finishButton->onClick.AddListener([this, onClick = std::move(onClick)] {
        Close();
        if (onClick) onClick();
    });
}

void RealtimeCompetitionUI::NewMiniGame(const RealTimeMiniGameModel& miniGame) {
    _miniGameModel = miniGame;
    miniGameStarted_ = false;
    auto* view = ViewOf(miniGame.miniGameType);
    // An unknown type leaves the views and a pending hide as they were, but the message is already
    // stored and marked not started, so its later messages are dropped.
    if (!view) return;
    // A hide from the round before may still be pending. If that round ended at 0 s and this one
    // starts at 0.4 s, the timer would hide the new view at 1.0 s, 0.6 s into play.
    CancelInvoke(deactiveGameName);
    // Runs before StartGame because a refusing view deactivates itself there; in the other order
    // it would be shown again.
    for (auto* other : {travia, threeAddends, makingWord, symmetry, memoryMatch, memoryMatrix, memoryWheel})
        if (other) other->gameObject()->SetActive(other == view);
    // A refused record is a skipped round: the view has hidden itself and sends nothing.
    miniGameStarted_ = view->StartGame(miniGame, _gameId);
}

void RealtimeCompetitionUI::AnswerResult() {
    if (auto* view = _miniGameModel && miniGameStarted_ ? ViewOf(_miniGameModel->miniGameType) : nullptr)
        view->AnswerResult();
    StartTimeToDeactive();
}

void RealtimeCompetitionUI::MiniGameTimeFinished() {
    if (auto* view = _miniGameModel && miniGameStarted_ ? ViewOf(_miniGameModel->miniGameType) : nullptr)
        view->MiniGameTimeFinished();
    StartTimeToDeactive();
}

void RealtimeCompetitionUI::LeaderboardUpdated(const LeaderboardModel& data) {
    if (!leaderboard) return;
    leaderboard->gameObject()->SetActive(true);
    // The match does not end here: EndMatch is only handed over, to be run for the final
    // standings, so standings between rounds leave the match playing.
    leaderboard->SetData(data, [this] { EndMatch(); });
}

void RealtimeCompetitionUI::HubClosed() {
    // After EndMatch the flag is down, so the close that follows the match's own disconnect does
    // nothing.
    if (isOpen() && _isPlaying) EndMatch();
}

void RealtimeCompetitionUI::EndMatch() {
    // Cleared before the callback, which may disconnect the hub: a HubClosed raised from inside it
    // then finds the match over and does not enter here again.
    _isPlaying = false;
    // Run once: a second final message finds nothing to let go.
    if (auto onFinished = std::exchange(_onFinished, nullptr)) onFinished();
    if (finishButton) finishButton->gameObject()->SetActive(true);
    if (auto* player = Audio::AudioPlayer::instance()) player->PlayAudioBackgroundMusic();
}

void RealtimeCompetitionUI::PlayGameBackgroundMusic() {
    auto* player = Audio::AudioPlayer::instance();
    if (player && !player->IsPlay(gameBackgroundMusic)) player->PlayAudioBackgroundMusic();
}

void RealtimeCompetitionUI::StartTimeToDeactive() {
    // Restarts the delay instead of adding a second timer: an answer at 0 s and a round end at 0.6
    // s hide the views once, at 1.6 s.
    CancelInvoke(deactiveGameName);
    Invoke(deactiveGameName, deactiveDelay, [this] { DeactiveGame(); });
}

void RealtimeCompetitionUI::DeactiveGame() {
    // The memory wheel hides itself; the standings stay.
    for (auto* view : {travia, memoryMatrix, memoryMatch, threeAddends, symmetry, makingWord})
        if (view) view->gameObject()->SetActive(false);
}

void RealtimeCompetitionUI::Update() {
    if (!reconnecting) return;
    auto* connection = _realtimeMiniGameHub ? _realtimeMiniGameHub->connection() : nullptr;
    // Every state but Connected counts as down, while a missing hub or connection does not. Once
    // the match is over the notice goes away even though the hub is disconnected.
    const bool down = _isPlaying && connection && connection->state() != Platform::SignalR::HubConnectionState::Connected;
    if (reconnecting->activeSelf() != down) reconnecting->SetActive(down);
}

void RealtimeCompetitionUI::OnOpen(bool) {
    gameObject()->SetActive(true);
    if (_canvas) _canvas->SetEnabled(true);
}

void RealtimeCompetitionUI::CloseQuery() {
    // Returning without the base call drops the request. The finish button gets through because
    // EndMatch clears the flag before showing it.
    if (_isPlaying) return;
    Page::CloseQuery();
}

void RealtimeCompetitionUI::OnClose() {
    if (_canvas) _canvas->SetEnabled(false);
    Page::OnClose();
}

// Creation order is drawing order here, so moving a Build call changes what covers what. The views
// still have no hub, JSON service or audio afterwards; InjectServices supplies them.
RealtimeCompetitionUI* RealtimeCompetitionUI::Build(Platform::Engine::GameObject* parent) {
    using namespace Theme;
    auto* root = MakePanel("RealtimeCompetitionUI", parent, Palette::background);
    auto* canvas = AddPageCanvas(*root);
    CardPicture::Build(root);
    // The standings lie under the views: a new mini-game covers them without hiding them.
    auto* board = LeaderboardRealtimeMiniGameChallengeUI::Build(root);
    auto* page = root->AddComponent<RealtimeCompetitionUI>();
    page->leaderboard = board;
    page->travia = RealtimeInformativeChallengeGame::Build(root);
    page->memoryMatrix = RealTimeMemoryMatrixGame::Build(root);
    page->memoryMatch = RealtimeMemoryMatchGame::Build(root);
    page->threeAddends = RealtimeThreeAddendsGame::Build(root);
    page->symmetry = RealtimeSymmetryGame::Build(root);
    page->makingWord = RealtimeMakingWordGame::Build(root);
    page->memoryWheel = MemoryWheel::Build(root);

    // Last, so it lies over the views: a strip below the board (the shell's header
    // covers the page's top), the board above it still played (its answer waits
    // for the connection).
    auto* reconnecting = MakePanel("Reconnecting", root, Color{0, 0, 0, 0});
    auto* notice = MakePanel("Notice", reconnecting, Palette::banner, Radius::medium);
    auto& nrt = notice->rectTransform();
    // With a zero sizeDelta the anchors alone set the size: in a parent 1000 wide and 2000 high
    // the notice spans 40 to 960 across and 120 to 320 from the bottom.
    nrt.anchorMin = {0.04f, 0.06f};
    nrt.anchorMax = {0.96f, 0.16f};
    nrt.sizeDelta = {0, 0};
    nrt.anchoredPosition = {0, 0};
    MakeLabel("Text", notice, reconnectingText, FontSize::title, Palette::onBanner, Platform::UI::TextAlignment::Center);
    reconnecting->SetActive(false);
    page->reconnecting = reconnecting;

    auto* finish = MakeButton("FinishButton", root, "پایان", Styles::primaryButton);
    auto& rt = finish->gameObject()->rectTransform();
    // Both anchors and the pivot sit at the bottom centre, so the offset below is the gap between
    // the page's bottom edge and the button's.
    rt.anchorMin = rt.anchorMax = {0.5f, 0};
    rt.pivot = {0.5f, 0};
    rt.anchoredPosition = {0, Spacing::large + 60 + Spacing::medium};
    finish->gameObject()->SetActive(false);
    page->finishButton = finish;
    page->_canvas = canvas;
    // The page starts undrawn although its object stays active; OnOpen turns the canvas on.
    canvas->SetEnabled(false);
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
