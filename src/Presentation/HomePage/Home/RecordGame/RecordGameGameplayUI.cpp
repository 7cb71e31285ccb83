/*
 * Runs one record game step by step: a step is shown with its countdown, the chosen answer goes to
 * the service, and the reply leads to the next step or to the end dialog. The current step is kept
 * in `_model`, and every service call captures `generation_`, so a reply that belongs to an
 * earlier step or a finished game is dropped. A step ends through `Stop`, which silences the timer
 * and the hints before the next request goes out. From the end dialog the player either pays to go
 * on with the following step or finishes the game, which closes the page. Services must be
 * injected before a game starts, since the requests return silently without them.
 */
#include "Presentation/HomePage/Home/RecordGame/RecordGameGameplayUI.h"
#include "Presentation/Texts/Strings.h"

#include <fmt/format.h>

#include <string>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/YesNoDialog.h"
#include "Presentation/Audio/AudioDatabase.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Audio/MiniGameAudioAdapter.h"
#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Presentation/MiniGames/QuestionWidgets.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/FailedReply.h"
#include "Presentation/Settings/SettingsService.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::RecordGame {

using Domain::Enums::ApiResultCode;
using Domain::Enums::MultipleChoice;
using Services::Infrastructure::ServiceResponse;
using Platform::Engine::GameObject;
namespace Record = Services::Models::RecordGame;
namespace Style = MiniGames::MiniGameStyle;

// Sounds for a page that is wired through `InjectApp`. The adapter is constructed from `sounds`,
// and members are initialised in declaration order, so `sounds` has to stay declared first.
struct RecordGameGameplayUI::OwnAudio {
    Audio::AudioDatabase sounds;
    Audio::MiniGameAudioAdapter audio;
    explicit OwnAudio(const Domain::Settings::GeneralSettings& settings)
        : sounds(Audio::AudioDatabase::AppSounds()), audio(sounds, settings) {}
};

// Both are defined here, where `OwnAudio` is a complete type; a `std::unique_ptr` to it needs that
// for its deleter.
RecordGameGameplayUI::RecordGameGameplayUI() = default;
RecordGameGameplayUI::~RecordGameGameplayUI() = default;

// Keeps plain addresses and owns nothing, so the services and the audio must outlive the page.
void RecordGameGameplayUI::InjectServices(Services::IRecordGameService& recordGameService,
                                          Services::IAccountService& accountService,
                                          Applications::IApplicationService& applicationService,
                                          ServiceRunners::ServiceRunner& serviceRunner,
                                          Audio::IMiniGameAudio& audio) {
    _recordGameService = &recordGameService;
    _accountService = &accountService;
    _applicationService = &applicationService;
    _serviceRunner = &serviceRunner;
    audio_ = &audio;
}

// Call it for each new game: it also clears the prompted flag, so the event question can come up
// once more. Passing `std::nullopt` means a game without an event threshold, and `StartGame` then
// never asks.
void RecordGameGameplayUI::SetEventTaskContext(std::optional<std::int32_t> recordMinCorrectAnswerCount) {
    _eventRecordMinCorrectAnswerCount = recordMinCorrectAnswerCount;
    _eventCompletionPrompted = false;
}

// Shows the page without touching the step; `StartGame` fills it. The back button is hidden and
// the background player paused for the length of the game.
void RecordGameGameplayUI::Open() {
    gameObject()->SetActive(true);
    // Looked up on the first opening and kept for later ones.
    if (!_canvas) _canvas = gameObject()->GetComponent<Platform::UI::Canvas>();
    if (_canvas) _canvas->SetEnabled(true);
    if (canvasGroup) canvasGroup->alpha = 1;
    if (auto* back = links_.backButtonUI.Get()) back->SetActive(false);
    if (auto* player = Audio::AudioPlayer::instance()) player->Pause();
    open_ = true;
}

// Brings the back button back but leaves the player paused; `CancelToContinue` resumes it after
// closing. The generation is not changed here either, so a caller that ends a game has to count it
// up itself.
void RecordGameGameplayUI::Close() {
    if (_canvas) _canvas->SetEnabled(false);
    if (auto* back = links_.backButtonUI.Get()) back->SetActive(true);
    open_ = false;
    // Hidden as well, so nothing of a finished game stays pressable.
    gameObject()->SetActive(false);
}

void RecordGameGameplayUI::OnDestroy() {
    // Replies still on their way find an old generation.
    ++generation_;
}

// Gate in front of `BeginStep`: steps fetched by `GetStep` pass through here, so the event
// question can be asked before the countdown of the new step starts.
void RecordGameGameplayUI::StartGame(const Step& step) {
    _model = step;
    // With a threshold of 5, step 4 begins directly, step 5 asks, and step 6 begins directly
    // because the flag is set by then. A missing, zero or negative threshold never asks.
    const bool due = !_eventCompletionPrompted && _eventRecordMinCorrectAnswerCount &&
                     *_eventRecordMinCorrectAnswerCount > 0 && step.index >= *_eventRecordMinCorrectAnswerCount;
    if (!due) {
        BeginStep(step);
        return;
    }
    // Set before the dialog opens, so continuing from it does not ask again at the next step.
    _eventCompletionPrompted = true;
    // `FillStep` has not run for this step yet, so the record is updated here to be right while
    // the dialog is up.
    if (recordText) recordText->SetText(std::to_string(step.index));
    auto* dialog = Core::Dialogs::DialogBoxManager::Get<Core::Dialogs::YesNoDialog>("YesNoDialog");
    dialog->SetTitle(eventTitle);
    dialog->SetMessage(eventMessage);
    // Replaces the caption of a dialog button; a button without a text child is left as it is.
    const auto label = [](Platform::UI::Button* button, const char* text) {
        if (!button) return;
        if (auto* caption = button->gameObject()->GetComponentInChildren<Platform::UI::Text>(true))
            caption->SetText(text);
    };
    label(dialog->yesBtn.Get(), Texts::Strings::EventRecordGameContinue);
    label(dialog->noBtn.Get(), Texts::Strings::EventRecordGameBackToEvent);
    // This is still the generation of the previous step, because only `BeginStep` counts up. Once
    // the player has chosen to go on, a second press finds a newer generation and does nothing
    // more than close the dialog.
    const auto generation = generation_;
    const auto answer = [this, dialog, generation, step](bool goOn) {
        if (audio_) audio_->Play("AudioClick");
        // Closed before the generation check, so the dialog goes away even when the game has moved
        // on.
        dialog->OnClose();
        if (!Current(generation)) return;
        if (goOn) {
            BeginStep(step);
        } else {
            // Going back to the event finishes the game with this step's index, although the step
            // was never shown for play.
            CancelToContinue(step);
        }
    };
    if (auto* yes = dialog->yesBtn.Get()) dialog->Keep(yes->onClick.AddListener([answer] { answer(true); }));
    if (auto* no = dialog->noBtn.Get()) dialog->Keep(no->onClick.AddListener([answer] { answer(false); }));
    dialog->Open();
}

// Resets everything that belongs to one step, then starts its countdown. The order matters: the
// new generation comes first and the timer last.
void RecordGameGameplayUI::BeginStep(const Step& step) {
    _model = step;
    // From here on, replies, delayed calls and prompt retries of the step before fail their
    // `Current` check.
    ++generation_;
    // The hints are bound to this game id and step index, so they must be set again for each step.
    if (useTwoWrongChoicesHint) {
        useTwoWrongChoicesHint->SetDefaultValues(false, step.gameId, step.index,
                                                 [this](const auto& choices) { UseTwoWrongChoicesHint(choices); });
    }
    if (extraTime) extraTime->SetDefaultValues(false, step.gameId, step.index);
    if (allowAnsweringMultipleTimeHint) {
        allowAnsweringMultipleTimeHint->SetDefaultValues(false, step.gameId, step.index,
                                                         [this] { AllowAnsweringMultipleTimeHint(); });
    }
    for (MiniGames::QuestionBooster* hint : std::initializer_list<MiniGames::QuestionBooster*>{
             useTwoWrongChoicesHint, allowAnsweringMultipleTimeHint, extraTime}) {
        if (hint) hint->SetHintHelpCost();
    }
    // Only the order of the option widgets changes. Answers are matched by the option's key
    // through `OptionOf`, never by position, so shuffling cannot change which answer is sent.
    options = MiniGames::ShuffleClass::Shuffle(options);
    MiniGames::QuestionShow::ResetOptions(options, defaultSprite);
    // These flags are what `TimeIsOver` and `OnClickOption` decide by, so they must be clear
    // before the countdown can run out.
    _succssed = false;
    _clicked = false;
    stepOver_ = false;
    _canSelectAnyOption = true;
    FillStep();
    // Taken after the count went up, so the timer's action carries the generation of this step.
    const auto generation = generation_;
    if (timer) {
        // The action is in place before the countdown begins. It starts a coroutine because
        // running out of time may have to wait for an answer in flight.
        timer->SetAction([this, generation] { StartCoroutine(TimeIsOver(generation)); });
        timer->Beginning(step.time);
    }
}

void RecordGameGameplayUI::FillStep() {
    if (recordText) recordText->SetText(std::to_string(_model.index));
    MiniGames::QuestionShow::Show(question, options, MiniGames::QuestionShow::TextsOf(&_model),
                                  [this](MiniGames::Option& option) { OnClickOption(option); });
}

// Finds the widget for an answer key in whatever order the last shuffle left; callers check for
// null.
MiniGames::Option* RecordGameGameplayUI::OptionOf(MultipleChoice key) const {
    return MiniGames::QuestionShow::OptionOf(options, key);
}

// Takes one answer at a time. Options ruled out by the two-wrong-choices hint count as selected
// and are ignored here.
void RecordGameGameplayUI::OnClickOption(MiniGames::Option& option) {
    if (option.Selected() || !_canSelectAnyOption) return;
    // Locked before the request goes out, so a quick second press cannot send another answer. Only
    // a reply that allows answering again unlocks it within the step.
    _canSelectAnyOption = false;
    // Holds back `TimeIsOver` until the reply to this answer has been dealt with.
    _clicked = true;
    if (question) question->Stop();
    SendAnswer(option.key());
}

// Sends the choice and acts on the verdict. `AnswerAgain` keeps the step running, `Right` leads to
// the next step, and `Wrong` or a time-up reply leads to the end dialog. Other failures prompt for
// a retry with the same choice.
void RecordGameGameplayUI::SendAnswer(MultipleChoice choice) {
    if (!_serviceRunner || !_recordGameService) return;
    using Reply = std::optional<Record::AnswerServiceOutput>;
    const auto generation = generation_;
    // A copy, so the request keeps its own game id and index whatever happens to `_model`.
    const auto step = _model;
    ServiceRunners::RunScreenCall<Reply>(
        *_serviceRunner, this, false,
        [this, step, choice](auto callback) {
            return _recordGameService->Answer(step.gameId, step.index, choice, std::move(callback));
        },
        [this, generation, choice](const ServiceResponse<Reply>& r) {
            if (!Current(generation) || r.isHandled) return;
            if (r.isSucceeded) {
                // Lets a waiting `TimeIsOver` go on; it then sees `_succssed` and ends without
                // asking for the correct answer.
                _clicked = false;
                _succssed = true;
                const auto correct = r.output ? r.output->correctAnswer : std::nullopt;
                namespace Show = MiniGames::QuestionShow;
                switch (Show::MarkVerdict(options, choice, correct, currectSprite, falseSprite)) {
                    case Show::Verdict::AnswerAgain:
                        // A second chance: the countdown goes on.
                        _canSelectAnyOption = true;
                        break;
                    case Show::Verdict::Right:
                        PlayCorrectAudio();
                        Stop();
                        // The delay leaves the marked answer on screen for a moment. `Stop` does
                        // not change the generation, so the check passes unless another step has
                        // begun or the game was closed meanwhile.
                        Invoke("CallGetSetp", nextStepDelay, [this, generation] {
                            if (Current(generation)) CallGetSetp();
                        });
                        break;
                    case Show::Verdict::Wrong:
                        if (audio_) audio_->Play("AudioFalse");
                        Stop();
                        GetLastGameState();
                        break;
                }
                return;
            }
            _succssed = false;
            // The service says the time had run out before the answer counted. The step ends as it
            // does for a wrong answer, with the right option marked if the reply names it.
            if (r.resultCode == ApiResultCode::AnswerTimeIsUp || r.resultCode == ApiResultCode::GameTimeIsUp) {
                _clicked = false;
                if (messageHandler) {
                    messageHandler->Get(MiniGames::MessageHandler::MessageType::TimeIsOver,
                                        r.errorMessage.value_or(""));
                }
                if (r.output && r.output->correctAnswer) {
                    if (auto* right = OptionOf(*r.output->correctAnswer)) right->ChangeSprite(currectSprite);
                }
                Stop();
                GetLastGameState();
                return;
            }
            // `_clicked` stays true while this prompt is up, so a countdown that ends now keeps
            // waiting for the outcome of the retry instead of ending the step.
            auto prompt = _serviceRunner->Prompt(r, ServiceRunners::RetryMode::RetryOrQuit);
            // The prompt may still be there after the page is destroyed, so its handlers hold the
            // page weakly and check it before use.
            prompt->onRetry = [self = Platform::Engine::Weak<RecordGameGameplayUI>(this), generation, choice] {
                if (self && self->Current(generation)) self->SendAnswer(choice);
            };
            prompt->onQuit = [self = Platform::Engine::Weak<RecordGameGameplayUI>(this)] {
                if (self) self->Quit();
            };
        });
}

// Runs when the countdown reaches its end. If the player answered just before that, it waits frame
// by frame for the reply; a right answer then wins, and only a step with no accepted answer goes
// on to reveal the solution.
Platform::Engine::Routine RecordGameGameplayUI::TimeIsOver(std::uint64_t generation) {
    // An answer on its way decides first.
    while (_clicked && Current(generation)) co_await Platform::Engine::NextFrame{};
    // Another step by now, an answer of this one was accepted, or the step ended
    // otherwise (a time-up reply to the answer).
    if (!Current(generation) || _succssed || stepOver_) co_return;
    if (messageHandler) messageHandler->Get(MiniGames::MessageHandler::MessageType::TimeIsOver, timeIsOverText);
    // Locked before the request, so no option can be pressed while the correct answer is being
    // fetched.
    _canSelectAnyOption = false;
    AskCorrectAnswer();
    if (question) question->Stop();
}

// Used when the time ran out with no accepted answer: it reveals the solution, then ends the step.
// Nothing is marked until the reply arrives, and a retry from the prompt simply runs it again.
void RecordGameGameplayUI::AskCorrectAnswer() {
    if (!_serviceRunner || !_recordGameService) return;
    using Reply = std::optional<Record::CorrectAnswerServiceOutput>;
    const auto generation = generation_;
    const auto step = _model;
    ServiceRunners::RunScreenCall<Reply>(
        *_serviceRunner, this, false,
        [this, step](auto callback) {
            return _recordGameService->GetCorrectAnswer(step.gameId, step.index, std::move(callback));
        },
        [this, generation](const ServiceResponse<Reply>& r) {
            if (!Current(generation) || r.isHandled) return;
            if (r.isSucceeded && r.output) {
                // No choice was accepted, so one option gets the correct sprite and the other
                // three the wrong one.
                for (auto* option : options) {
                    option->ChangeSprite(option->key() == r.output->correctAnswer ? currectSprite : falseSprite);
                }
                Stop();
                GetLastGameState();
                return;
            }
            // A succeeded reply without output also lands here, so it is passed through
            // `AsFailure` before being shown.
            auto prompt = _serviceRunner->Prompt(ServiceRunners::AsFailure(r), ServiceRunners::RetryMode::RetryOrQuit);
            prompt->onRetry = [self = Platform::Engine::Weak<RecordGameGameplayUI>(this), generation] {
                if (self && self->Current(generation)) self->AskCorrectAnswer();
            };
            prompt->onQuit = [self = Platform::Engine::Weak<RecordGameGameplayUI>(this)] {
                if (self) self->Quit();
            };
        });
}

// Called by the hint with the keys to rule out. Marking an option as selected is what makes
// `OnClickOption` ignore it; the sprite only shows it. Keys without a matching option are skipped.
void RecordGameGameplayUI::UseTwoWrongChoicesHint(const std::vector<MultipleChoice>& multipleChoices) {
    for (auto choice : multipleChoices) {
        if (auto* option = OptionOf(choice)) {
            option->Selected(true);
            option->ChangeSprite(falseSprite);
        }
    }
}

// Ends the step but keeps the generation, so the requests and the delayed call that follow it are
// still accepted as belonging to this step.
void RecordGameGameplayUI::Stop() {
    // Tells a `TimeIsOver` that is still waiting that the step has already ended another way.
    stepOver_ = true;
    if (timer) {
        // The action is removed first, so stopping the timer cannot start `TimeIsOver` again.
        timer->SetAction({});
        timer->Stop();
    }
    // The step is over for the hints too: their late replies show nothing.
    for (MiniGames::QuestionBooster* hint : std::initializer_list<MiniGames::QuestionBooster*>{
             useTwoWrongChoicesHint, allowAnsweringMultipleTimeHint, extraTime}) {
        if (!hint) continue;
        hint->ChangeInteractable(false);
        hint->Retire();
    }
}

// Fetches a step and hands it to `StartGame`. At index 7, `retry` false asks for step 8 and
// `retry` true asks for step 7 again. `_model` changes only when a step arrives, so a failed
// request can be repeated with the same result.
void RecordGameGameplayUI::GetStep(bool retry) {
    if (!_serviceRunner || !_recordGameService) return;
    using Reply = std::optional<Record::GetStepServiceOutput>;
    const auto generation = generation_;
    const auto gameId = _model.gameId;
    const auto index = retry ? _model.index : _model.index + 1;
    ServiceRunners::RunScreenCall<Reply>(
        *_serviceRunner, this, false,
        [this, gameId, index](auto callback) {
            return _recordGameService->GetStep(gameId, index, std::move(callback));
        },
        [this, generation, retry](const ServiceResponse<Reply>& r) {
            if (!Current(generation) || r.isHandled) return;
            if (r.isSucceeded && r.output) {
                StartGame(*r.output);
                return;
            }
            // Decides what a retry means: without a connection the same request is sent again,
            // while after any other failure the application restarts.
            const bool unreachable = r.isInternetNotReachable;
            auto prompt = _serviceRunner->Prompt(ServiceRunners::AsFailure(r), ServiceRunners::RetryMode::RetryOrQuit);
            prompt->onRetry = [self = Platform::Engine::Weak<RecordGameGameplayUI>(this), generation, retry,
                               unreachable] {
                if (!self || !self->Current(generation)) return;
                if (unreachable) {
                    self->GetStep(retry);  // the same step again
                } else if (self->_applicationService) {
                    self->_applicationService->Restart();
                }
            };
            prompt->onQuit = [self = Platform::Engine::Weak<RecordGameGameplayUI>(this)] {
                if (self) self->Quit();
            };
        });
}

// Ends the current step early and goes straight to the end dialog.
void RecordGameGameplayUI::ShowEndDialogbox() {
    Stop();
    GetLastGameState();
}

// Asks the service how the game stands, then fills the end dialog from the reply. The dialog's two
// callbacks lead on to `Continue` or `CancelToContinue`.
void RecordGameGameplayUI::GetLastGameState() {
    if (!_serviceRunner || !_recordGameService) return;
    using Reply = std::optional<Record::GetLastGameStateServiceOutput>;
    const auto generation = generation_;
    const auto gameId = _model.gameId;
    ServiceRunners::RunScreenCall<Reply>(
        *_serviceRunner, this, false,
        [this, gameId](auto callback) { return _recordGameService->GetLastGameState(gameId, std::move(callback)); },
        [this, generation](const ServiceResponse<Reply>& r) {
            if (!Current(generation) || r.isHandled) return;
            if (!r.isSucceeded || !r.output) {
                auto prompt = _serviceRunner->Prompt(ServiceRunners::AsFailure(r), ServiceRunners::RetryMode::RetryOrQuit);
                prompt->onRetry = [self = Platform::Engine::Weak<RecordGameGameplayUI>(this), generation] {
                    if (self && self->Current(generation)) self->GetLastGameState();
                };
                prompt->onQuit = [self = Platform::Engine::Weak<RecordGameGameplayUI>(this)] {
                    if (self) self->Quit();
                };
                return;
            }
            const auto& state = *r.output;
            auto* dialog = Core::Dialogs::DialogBoxManager::Get<RecordGameDialogbox>(RecordGameDialogbox::templateName)
                               ->Open(_model);
            // Remembered so that `Continue` and `CancelToContinue` can close it.
            _recordGameDialogBox = dialog;
            dialog->onCancell = [this](const Step& step) { CancelToContinue(step); };
            dialog->onContinue = [this](const Step& step) { Continue(step); };
            // A continue is offered only at a price the device knows: without it
            // nothing could be checked against the balance or taken off it.
            dialog->canContinue = state.canContinue && state.continueCoin.has_value();
            dialog->continueCoin = dialog->canContinue ? state.continueCoin : std::nullopt;
            // The dialog gets one less than the reply holds: a `stepCount` of 8 is shown as 7.
            dialog->stepCount = state.stepCount - 1;
            // `Continue` charges this stored value, so the price taken is the one the dialog
            // offered. It is empty when no continue was offered.
            continueCoin_ = dialog->continueCoin;
            // Called last, after the fields it is to show have been set.
            dialog->SetValues();
        });
}

// Buys another chance and moves on to the step after the current one. The balance is checked on
// the device first, so a player who cannot pay causes no request.
void RecordGameGameplayUI::Continue(const Step& step) {
    if (!_serviceRunner || !_recordGameService || !_accountService) return;
    if (!continueCoin_) return;  // nothing was offered
    const std::int32_t price = *continueCoin_;
    auto* data = _accountService->data();
    // At a price of 50, a balance of 50 is enough and 49 is refused. This check comes before the
    // dialog is closed, so after a refusal the player can still choose to finish.
    if (!data || data->coins() < price) {
        _serviceRunner->Prompt(notEnoughCoinsText, ServiceRunners::RetryMode::NoRetry, Core::Dialogs::MessageType::Error);
        return;
    }
    if (auto* dialog = _recordGameDialogBox.Get()) dialog->Close();
    _recordGameDialogBox.Reset();
    const auto generation = generation_;
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [this, step](auto callback) { return _recordGameService->Continue(step.gameId, std::move(callback)); },
        [this, generation, step, price](const ServiceResponse<void>& r) {
            if (!Current(generation) || r.isHandled) return;
            if (r.isSucceeded) {
                GetStep(false);
                // The local balance is lowered only after the service accepted the continue, so a
                // failed request costs nothing on the device.
                if (auto* account = _accountService->data()) account->coins(account->coins() - price);
                return;
            }
            if (r.resultCode == ApiResultCode::GameTimeIsUp) {
                if (messageHandler) {
                    messageHandler->Get(MiniGames::MessageHandler::MessageType::TimeIsOver,
                                        r.errorMessage.value_or(""));
                }
                return;
            }
            auto prompt = _serviceRunner->Prompt(r, ServiceRunners::RetryMode::RetryOrQuit);
            prompt->onRetry = [self = Platform::Engine::Weak<RecordGameGameplayUI>(this), generation, step] {
                // Runs the whole method again, including the balance check.
                if (self && self->Current(generation)) self->Continue(step);
            };
            prompt->onQuit = [self = Platform::Engine::Weak<RecordGameGameplayUI>(this)] {
                if (self) self->Quit();
            };
        });
}

// Finishes the game at the service and leaves the page. It is reached from the end dialog and from
// the event question; in the second case there may be no end dialog to close. The page stays open
// until the service has confirmed, so a failure can still be retried.
void RecordGameGameplayUI::CancelToContinue(const Step& step) {
    if (!_serviceRunner || !_recordGameService) return;
    if (auto* dialog = _recordGameDialogBox.Get()) dialog->Close();
    _recordGameDialogBox.Reset();
    const auto generation = generation_;
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [this, step](auto callback) {
            return _recordGameService->Finish(step.gameId, step.index, std::move(callback));
        },
        [this, generation, step](const ServiceResponse<void>& r) {
            if (!Current(generation) || r.isHandled) return;
            if (!r.isSucceeded) {
                auto prompt = _serviceRunner->Prompt(r, ServiceRunners::RetryMode::RetryOrQuit);
                prompt->onRetry = [self = Platform::Engine::Weak<RecordGameGameplayUI>(this), generation, step] {
                    if (self && self->Current(generation)) self->CancelToContinue(step);
                };
                prompt->onQuit = [self = Platform::Engine::Weak<RecordGameGameplayUI>(this)] {
                    if (self) self->Quit();
                };
                return;
            }
            // Counted up before closing, so replies and retries of the finished game are ignored
            // even though the page object lives on.
            ++generation_;
            Close();
            if (auto* player = Audio::AudioPlayer::instance()) player->UnPause();
            // A subscriber decides where to go next. Without one, the linked category page is
            // shown; the cast gives null when there is no link or the page is of another kind, and
            // then nothing more happens.
            if (onGameFinished.HasSubscribers()) {
                onGameFinished.Raise();
            } else if (auto* categories = dynamic_cast<IRecordGameCategoryPage*>(links_.recordGameUI.Get())) {
                categories->Show();
            }
        });
}

void RecordGameGameplayUI::PlayCorrectAudio() { MiniGames::QuestionShow::PlayCorrectAudio(audio_); }

void RecordGameGameplayUI::Quit() {
    if (_applicationService) _applicationService->Quit();
}

// The page.

namespace {

// The shell's header lies over the page's top.
constexpr float contentTop = Theme::Styles::header.height;
// The rows are stacked from the header down, each top derived from the one above, so a change in
// height moves everything below it.
constexpr float timerTop = contentTop + 40;
constexpr float recordWidth = 130;
constexpr float panelTop = contentTop + 160;
constexpr float optionsTop = panelTop + MiniGames::QuestionWidgets::panelHeight + Theme::Spacing::medium;
// Four options with a gap after each: the last option ends at four heights and three gaps, and the
// fourth gap separates it from the hints.
constexpr float hintsTop = optionsTop + 4 * MiniGames::QuestionWidgets::optionHeight + 4 * Theme::Spacing::medium;

}  // namespace

// Builds the widgets and links but no services; `Inject` or `InjectApp` must follow before a game
// is started.
RecordGameGameplayUI* RecordGameGameplayUI::Build(GameObject* parent, Links links) {
    using namespace Theme;
    namespace W = MiniGames::QuestionWidgets;
    auto* root = MakePanel("RecordGameGameplayUI", parent, Palette::background);
    auto* group = root->AddComponent<Platform::UI::CanvasGroup>();
    auto* page = root->AddComponent<RecordGameGameplayUI>();
    page->links_ = std::move(links);
    page->canvasGroup = group;

    // The record beside the countdown, at its left.
    auto* record = Style::PlaceFromTop(GameObject::Create("Record", root), timerTop,
                                       {recordWidth, MiniGames::QuestionWidgets::timerHeight});
    // With both boxes centred, half of the two widths together puts them edge to edge; the tiny
    // spacing is the gap between them.
    record->rectTransform().anchoredPosition.x = -(MiniGames::QuestionWidgets::timerWidth + recordWidth) / 2 - Spacing::tiny;
    auto* badge = MakePanel("Badge", record, Palette::accent, Radius::pill);
    page->recordText = MakeLabel("Text", badge, "0", FontSize::title, Palette::text,
                                 Platform::UI::TextAlignment::Center);
    page->timer = W::BuildTimer(root, timerTop);
    page->question = W::BuildQuestionPanel(root, panelTop);
    page->currectSprite = Style::Sprite("OptionCorrect", Palette::success);
    page->defaultSprite = Style::Sprite("OptionDefault", Palette::answer);
    page->falseSprite = Style::Sprite("OptionWrong", Palette::danger);
    for (int i = 0; i < 4; ++i) {
        // The options are created in order, but `BeginStep` shuffles this vector, so an index here
        // says nothing about the answer later.
        page->options.push_back(
            W::BuildOption(root, "Option" + std::to_string(i),
                           optionsTop + static_cast<float>(i) * (W::optionHeight + Spacing::medium)));
    }
    // Read from the right: remove two, answer twice, extra time.
    page->useTwoWrongChoicesHint = W::BuildBooster<RecordGameUseTwoWrongChoicesHint>(root, hintsTop, 2, "حذف دو گزینه");
    page->allowAnsweringMultipleTimeHint =
        W::BuildBooster<RecordGameAllowAnsweringMultipleTimeHint>(root, hintsTop, 1, "دو بار جواب");
    page->extraTime = W::BuildBooster<RecordGameExtraTime>(root, hintsTop, 0, "زمان اضافه");
    // Done once all three hints exist, since each is passed by reference together with the timer.
    W::LinkBoosters(*page->useTwoWrongChoicesHint, *page->allowAnsweringMultipleTimeHint, *page->extraTime,
                    page->timer);
    page->messageHandler = W::BuildMessageHandler(root);

    // Stays hidden until `Open` activates it.
    root->SetActive(false);
    return page;
}

// Expects a page made by `Build`: the timer, the question and the hints are used without null
// checks.
void RecordGameGameplayUI::Inject(RecordGameGameplayUI& target, const Dependencies& services) {
    auto* page = &target;
    page->InjectServices(services.recordGameService, services.accountService, services.applicationService,
                         services.serviceRunner, services.audio);
    // The page owns this helper and the hints get a reference to it, so it has to be created
    // before the loop below.
    page->hintActions_ = std::make_unique<Services::RecordGameMultiChoiceHelper>(services.recordGameService);
    page->timer->InjectServices(services.audio);
    page->question->Inject(services.serverSettings, services.downloads, [] {
        if (auto* player = Audio::AudioPlayer::instance()) player->Pause();
    });
    for (MiniGames::QuestionBooster* hint : std::initializer_list<MiniGames::QuestionBooster*>{
             page->useTwoWrongChoicesHint, page->allowAnsweringMultipleTimeHint, page->extraTime}) {
        hint->InjectServices(services.accountService, *page->hintActions_, services.gameHelperService,
                             services.serviceRunner, services.audio);
    }
}

// Wiring for a page that has no audio handed to it: it creates its own from the settings and
// passes the rest on to `Inject`.
void RecordGameGameplayUI::InjectApp(Services::IRecordGameService& recordGameService,
                                     Services::IAccountService& accountService,
                                     Services::IGameHelperService& gameHelperService,
                                     Applications::IApplicationService& applicationService,
                                     ServiceRunners::ServiceRunner& serviceRunner, Settings::SettingsService& settings,
                                     const WebApi::Infrastructure::ServerSettings& serverSettings,
                                     Platform::Downloads::MediaDownloader& downloads) {
    // Must come before `Inject`, which stores the address of this audio. The page owns it, so it
    // lives as long as the page uses it.
    ownAudio_ = std::make_unique<OwnAudio>(settings.generalSettings());
    Inject(*this, {recordGameService, accountService, gameHelperService, applicationService, serviceRunner,
                   ownAudio_->audio, serverSettings, downloads});
}

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
