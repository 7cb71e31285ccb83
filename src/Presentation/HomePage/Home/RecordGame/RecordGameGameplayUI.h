#pragma once

// The play page of a record game: one timed question (a step) after another.
// It shows a step with its options in a random order and three paid hints,
// reports the answer and, 2.5 s after a correct one, goes on to the next step;
// after a wrong answer or when time runs out it reveals the correct option and
// opens the end dialog,
// which offers the server's paid continue or ends the game. A game started for
// an event task asks once, when the task's threshold of right answers is
// reached, whether to go on or return to the event.
//
//   auto* play = RecordGameGameplayUI::Build(canvas, {.recordGameUI = categories, .backButtonUI = back});
//   RecordGameGameplayUI::Inject(*play, services);
//   play->SetEventTaskContext(std::nullopt);
//   play->Open();
//   play->StartGame(firstStep);        // the start page does this
//
// Not a page: it covers the category page while a game runs and hands back
// to it (or to the subscribers of `onGameFinished`) when the game ends. Every step is a
// generation: replies and time-outs of an earlier step are dropped. A
// continue is offered only when the server said its price. Main thread only.

#include <cstdint>
#include "Presentation/Texts/Strings.h"
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Core/Page/Page.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Downloads/MediaDownloader.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/HomePage/Home/RecordGame/IRecordGameCategoryPage.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGameHints.h"
#include "Presentation/HomePage/RecordGameDialogbox.h"
#include "Presentation/MiniGames/MessageHandler.h"
#include "Presentation/MiniGames/MultichoicePlayer.h"
#include "Presentation/MiniGames/QuestionMultichoice.h"
#include "Presentation/MiniGames/QuestionTimer.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Settings/SettingsService.h"
#include "Services/IAccountService.h"
#include "Services/IGameHelperService.h"
#include "Services/IRecordGameService.h"
#include "Services/MultiChoiceHelper.h"
#include "WebApi/Infrastructure/ServerSettings.h"

namespace Palquin::Presentation::HomePage::Home::RecordGame {

class RecordGameGameplayUI : public Platform::Engine::Component {
public:
    using Step = Services::Models::RecordGame::GetStepServiceOutput;
    static constexpr double nextStepDelay = 2.5;
    static constexpr int correctVariants = 43;
    static constexpr const char* timeIsOverText = "زمانت تموم شد";
    static constexpr const char* notEnoughCoinsText = "سکه کافی نداری";
    static constexpr const char* eventTitle = Texts::Strings::EventRecordGameCompletedTitle;
    static constexpr const char* eventMessage = Texts::Strings::EventRecordGameCompletedMessage;

    MiniGames::QuestionTimer* timer = nullptr;
    Platform::UI::SpritePtr currectSprite;
    Platform::UI::SpritePtr defaultSprite;
    Platform::UI::SpritePtr falseSprite;
    std::vector<MiniGames::Option*> options;
    MiniGames::QuestionMultichoice* question = nullptr;
    MiniGames::MessageHandler* messageHandler = nullptr;
    Core::Page::Page* gameMenuUI = nullptr;  // held, not used here
    // Raised once as a finished game closes, for an outside starter of the game (the events
    // page) that subscribed when it started it; with no subscriber the category page shows.
    Platform::Engine::Event<> onGameFinished;
    Platform::UI::Text* recordText = nullptr;
    Platform::UI::CanvasGroup* canvasGroup = nullptr;
    RecordGameUseTwoWrongChoicesHint* useTwoWrongChoicesHint = nullptr;
    RecordGameAllowAnsweringMultipleTimeHint* allowAnsweringMultipleTimeHint = nullptr;
    RecordGameExtraTime* extraTime = nullptr;

    void InjectServices(Services::IRecordGameService& recordGameService, Services::IAccountService& accountService,
                        Applications::IApplicationService& applicationService,
                        ServiceRunners::ServiceRunner& serviceRunner, Audio::IMiniGameAudio& audio);

    void SetEventTaskContext(std::optional<std::int32_t> recordMinCorrectAnswerCount);
    void Open();
    void Close();
    bool isOpen() const { return open_; }
    void StartGame(const Step& step);
    void GetStep(bool retry);
    void CallGetSetp() { GetStep(false); }
    void OnClickOption(MiniGames::Option& option);
    void UseTwoWrongChoicesHint(const std::vector<Domain::Enums::MultipleChoice>& multipleChoices);
    void AllowAnsweringMultipleTimeHint() {}
    void Stop();
    void GetLastGameState();
    void ShowEndDialogbox();
    void Continue(const Step& step);
    void CancelToContinue(const Step& step);
    void PlayCorrectAudio();

    const Step& model() const { return _model; }
    RecordGameDialogbox* recordGameDialogBox() const { return _recordGameDialogBox.Get(); }

    struct Dependencies {
        Services::IRecordGameService& recordGameService;
        Services::IAccountService& accountService;
        Services::IGameHelperService& gameHelperService;
        Applications::IApplicationService& applicationService;
        ServiceRunners::ServiceRunner& serviceRunner;
        Audio::IMiniGameAudio& audio;
        const WebApi::Infrastructure::ServerSettings& serverSettings;
        Platform::Downloads::MediaDownloader& downloads;
    };
    // What the page hands back to and hides: the category page it covers (an
    // IRecordGameCategoryPage, shown again when a game ends without an outside
    // starter), and the shell's back button, no way out while a game is played.
    struct Links {
        Platform::Engine::Weak<Core::Page::Page> recordGameUI{};
        Platform::Engine::Weak<Platform::Engine::GameObject> backButtonUI{};
    };
    const Links& links() const { return links_; }
    // The page under `parent`, hidden, with its links; `Inject` gives it and its parts their services.
    static RecordGameGameplayUI* Build(Platform::Engine::GameObject* parent, Links links);
    static void Inject(RecordGameGameplayUI& page, const Dependencies& services);
    // The app's way, called by the container (`container.Inject(page, &RecordGameGameplayUI::InjectApp)`):
    // the same services, the sound through the app's audio player at the player's settings.
    void InjectApp(Services::IRecordGameService& recordGameService, Services::IAccountService& accountService,
                   Services::IGameHelperService& gameHelperService, Applications::IApplicationService& applicationService,
                   ServiceRunners::ServiceRunner& serviceRunner, Presentation::Settings::SettingsService& settings,
                   const WebApi::Infrastructure::ServerSettings& serverSettings,
                   Platform::Downloads::MediaDownloader& downloads);

    RecordGameGameplayUI();
    ~RecordGameGameplayUI() override;

protected:
    void OnDestroy() override;

private:
    Links links_;
    void BeginStep(const Step& step);
    void ResetOptions();
    void FillStep();
    void SendAnswer(Domain::Enums::MultipleChoice choice);
    Platform::Engine::Routine TimeIsOver(std::uint64_t generation);
    void AskCorrectAnswer();
    MiniGames::Option* OptionOf(Domain::Enums::MultipleChoice key) const;
    void Quit();
    bool Current(std::uint64_t generation) const { return generation == generation_; }

    Services::IRecordGameService* _recordGameService = nullptr;
    Services::IAccountService* _accountService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Audio::IMiniGameAudio* audio_ = nullptr;
    // The question actions the hints ask through.
    std::unique_ptr<Services::RecordGameMultiChoiceHelper> hintActions_;
    // The sound the page plays when the container has none to give.
    struct OwnAudio;
    std::unique_ptr<OwnAudio> ownAudio_;
    bool _canSelectAnyOption = false;
    bool _clicked = false;
    bool _succssed = false;
    bool stepOver_ = false;  // the step was stopped: its time-out has nothing left to do
    bool open_ = false;
    Platform::UI::Canvas* _canvas = nullptr;
    Platform::Engine::Weak<RecordGameDialogbox> _recordGameDialogBox;
    std::optional<std::int32_t> _eventRecordMinCorrectAnswerCount;
    bool _eventCompletionPrompted = false;
    // The price of the continue the end dialog offers; none when it offers none.
    std::optional<std::int32_t> continueCoin_;
    Step _model;
    std::uint64_t generation_ = 0;
};

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
