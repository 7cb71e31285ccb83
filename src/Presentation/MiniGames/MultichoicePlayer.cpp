/*
 * Takes one question from display to a recorded result. StartGame opens a new generation, resets,
 * shuffles and fills the options, and starts the countdown; after that either a press leads to
 * SendAnswer or the expiry leads to TimeIsOver and AskCorrectAnswer. Both paths end in Finish,
 * which stops play, saves the result and closes the page after a pause. Reply handlers and
 * coroutines carry the generation they began with and do nothing once generation_ has moved on.
 * _canSelectAnyOption blocks further presses, while _clicked tells the expiry that a verdict is
 * still awaited.
 */
#include "Presentation/MiniGames/MultichoicePlayer.h"

#include <algorithm>

#include "Core/Extentions/StringExtensions.h"
#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Presentation/MiniGames/QuestionUI.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/FailedReply.h"

namespace Palquin::Presentation::MiniGames {

using Domain::Enums::ApiResultCode;
using Domain::Enums::MultipleChoice;
using Services::Infrastructure::ServiceResponse;
namespace Style = MiniGameStyle;

namespace {
std::string Plain(const std::optional<std::string>& text) {
    return text ? Core::Extentions::StringExtensions::RemoveTashdid(*text) : std::string();
}
}  // namespace

// Option.

void Option::Selected(bool value) {
    // Selected also means not pressable: a wrong pick that may be answered again and an option
    // ruled out by the booster are both marked this way.
    _selected = value;
    if (button) button->SetInteractable(!value);
}

void Option::Context(const std::string& value) {
    _context = value;
    if (text) text->SetText(value);
}

void Option::Set(MultipleChoice key) {
    key_ = key;
    RegisterOnClick();
}

// Options are reused from question to question, so old listeners go first; otherwise one press
// would be reported several times. The listener looks up onClick when pressed, which lets Show
// assign it after Set.
void Option::RegisterOnClick() {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    click_ = button->onClick.AddListener([this] {
        if (onClick) onClick(*this);
    });
}

void Option::ChangeSprite(const Platform::UI::SpritePtr& sprite) {
    if (image) Style::ApplySprite(*image, sprite);
}

void Option::ChangeScale(Platform::UI::Vector2 scale) {
    if (button) button->transform().localScale = {scale.x, scale.y, 0};
}

std::mt19937& ShuffleClass::random() {
    static std::mt19937 generator;
    return generator;
}

// Showing a question.

namespace QuestionShow {

void ResetOptions(const std::vector<Option*>& options, const Platform::UI::SpritePtr& defaultSprite) {
    // Entries are used unchecked here and in the functions below, so the list must hold no null
    // pointers.
    for (auto* option : options) {
        option->ChangeSprite(defaultSprite);
        option->Selected(false);
        option->ChangeScale({1, 1});
    }
}

Option* OptionOf(const std::vector<Option*>& options, MultipleChoice key) {
    for (auto* option : options) {
        if (option->key() == key) return option;
    }
    return nullptr;
}

void Show(QuestionMultichoice* panel, const std::vector<Option*>& options, const Texts& texts,
          const std::function<void(Option&)>& onClick) {
    // A text can be missing in two ways: a null pointer when there was no model, or an empty
    // optional inside the model.
    const auto present = [](const std::optional<std::string>* text) { return text && text->has_value(); };
    if (panel) {
        panel->Context(texts.question ? Plain(*texts.question) : std::string());
        panel->ToggleTV(false);
        // The last medium present decides the frame; a refused one shows nothing.
        if (present(texts.videoUrl) && panel->LoadAndPlayVideo(**texts.videoUrl)) panel->ToggleTV(true);
        // With both a video and an accepted clip the frame ends up off; if the clip is refused,
        // the frame the video switched on stays.
        if (present(texts.audioUrl) && panel->LoadAndPlayAudioClip(**texts.audioUrl)) panel->ToggleTV(false);
        if (present(texts.imageUrl) && panel->LoadAndShowImage(**texts.imageUrl)) panel->ToggleTV(true);
    }
    // Choices are dealt by position in the list, so the order of the options decides where each
    // answer appears. If the list holds the third button first, that button gets choice A. Options
    // past the fourth are left untouched.
    static constexpr MultipleChoice keys[] = {MultipleChoice::A, MultipleChoice::B, MultipleChoice::C,
                                              MultipleChoice::D};
    for (std::size_t i = 0; i < options.size() && i < 4; ++i) {
        options[i]->Context(texts.choices[i] ? Plain(*texts.choices[i]) : std::string());
        options[i]->Set(keys[i]);
        options[i]->onClick = onClick;
    }
}

Verdict MarkVerdict(const std::vector<Option*>& options, MultipleChoice choice, std::optional<MultipleChoice> correct,
                    const Platform::UI::SpritePtr& rightSprite, const Platform::UI::SpritePtr& wrongSprite) {
    // May be null when no option carries the key; the verdict is still returned and only the
    // marking is skipped. For a pick of B with D correct, B gets the wrong sprite and D the right
    // one.
    auto* option = OptionOf(options, choice);
    if (!correct) {
        if (option) {
            option->ChangeSprite(wrongSprite);
            option->Selected(true);
        }
        return Verdict::AnswerAgain;
    }
    if (*correct == choice) {
        if (option) option->ChangeSprite(rightSprite);
        return Verdict::Right;
    }
    if (option) option->ChangeSprite(wrongSprite);
    if (auto* right = OptionOf(options, *correct)) right->ChangeSprite(rightSprite);
    return Verdict::Wrong;
}

void PlayCorrectAudio(Audio::IMiniGameAudio* audio) {
    if (!audio) return;
    std::uniform_int_distribution<int> variant(1, Multichoice::correctVariants);
    audio->Play("AudioTrue");
    audio->Play("AudioTrue" + std::to_string(variant(ShuffleClass::random())));
}

}  // namespace QuestionShow

// The player.

void Multichoice::Inject(ServiceRunners::ServiceRunner& serviceRunner,
                         Services::IMultiChoiceHelper& multiChoiceHelper,
                         Applications::IApplicationService& applicationService,
                         Audio::IMiniGameAudio& audio) {
    _serviceRunner = &serviceRunner;
    _multiChoiceHelper = &multiChoiceHelper;
    _applicationService = &applicationService;
    audio_ = &audio;
}

// Null without a question page or a question; StartGame then falls back to number 1 and 0 seconds,
// and the texts are blank. The pointer owns nothing, so fetch it anew rather than storing it.
const Domain::Games::Questions::Question* Multichoice::Model() const {
    return questionUI ? questionUI->question().get() : nullptr;
}

void Multichoice::StartGame() {
    // Moved on before anything else, so late replies and a pending CloseLater of the previous
    // question no longer match and can't close the new one.
    ++generation_;
    isGameRun_ = true;
    if (useTwoWrongChoicesHint) {
        useTwoWrongChoicesHint->SetDefaultValues(IsInGroup(), GameId(), StepIndex(),
                                                 [this](const auto& choices) { UseTwoWrongChoices(choices); });
    }
    if (extraTime) extraTime->SetDefaultValues(IsInGroup(), GameId(), StepIndex());
    if (allowAnsweringMultipleTimeHint) {
        // The second chance comes from the server's answer reply.
        allowAnsweringMultipleTimeHint->SetDefaultValues(IsInGroup(), GameId(), StepIndex(), [] {});
    }
    if (page) page->SetActive(true);
    ResetValues();

    const auto* model = Model();
    // The index counts from 0, so the first question shows as 1. Group matches pass 5 as the total
    // and no earlier verdicts; turn-based ones pass 3 and the verdicts of the turn.
    const int number = model ? model->index + 1 : 1;
    if (resultGameViewer) {
        if (IsInGroup()) {
            resultGameViewer->Init(0);
            resultGameViewer->ShowQuestionNumber(number, 5);
        } else {
            resultGameViewer->Init(3);
            resultGameViewer->ShowQuestionNumber(number, 3);
            resultGameViewer->ShowPreviousAnswers(match.turnVerdicts ? match.turnVerdicts() : std::vector<bool>{});
        }
    }

    // Copied so that the action keeps the number of the question it was set for; reading
    // generation_ at expiry would match whichever question is current by then.
    const auto generation = generation_;
    if (timer) timer->SetAction([this, generation] { StartCoroutine(TimeIsOver(generation)); });
    Shuffle();
    SetValues();
    if (timer) timer->Beginning(model ? model->time : 0);
}

void Multichoice::ResetValues() {
    QuestionShow::ResetOptions(options, defaultSprite);
    _succssed = false;
    _clicked = false;
    _canSelectAnyOption = true;
}

// Reorders only the list of pointers, not the buttons on screen, so it has to run before SetValues
// deals out the choices by position.
void Multichoice::Shuffle() { options = ShuffleClass::Shuffle(options); }

void Multichoice::SetValues() {
    QuestionShow::Show(question, options, QuestionShow::TextsOf(Model()),
                       [this](Option& option) { OnClick_Select(option); });
}

Option* Multichoice::OptionOf(MultipleChoice key) const { return QuestionShow::OptionOf(options, key); }

void Multichoice::OnClick_Select(Option& option) {
    if (!isGameRun_ || option.Selected() || !_canSelectAnyOption) return;
    // Locked before the request leaves, so a quick second press can't send another answer. Only an
    // AnswerAgain verdict or the next ResetValues unlocks it.
    _canSelectAnyOption = false;
    _clicked = true;
    if (question) question->Stop();
    SendAnswer(option.key());
}

void Multichoice::SendAnswer(MultipleChoice choice) {
    if (!_serviceRunner || !_multiChoiceHelper) return;
    using Reply = std::optional<Domain::MultiChoice::MultiChoiceAnswerOutput>;
    const auto generation = generation_;
    ServiceRunners::RunScreenCall<Reply>(
        *_serviceRunner, this, false,
        [this, choice](auto callback) {
            return _multiChoiceHelper->Answer(IsInGroup(), GameId(), StepIndex(), choice, std::move(callback));
        },
        [this, generation, choice](const ServiceResponse<Reply>& r) {
            // A reply to a question that was closed or replaced meanwhile.
            if (generation != generation_ || r.isHandled) return;
            if (r.isSucceeded) {
                _clicked = false;
                _succssed = true;
                // A missing output and an output that names no right choice both become an empty
                // value here, which MarkVerdict reports as AnswerAgain.
                const auto correct = r.output ? r.output->correctAnswer : std::nullopt;
                switch (QuestionShow::MarkVerdict(options, choice, correct, currectSprite, falseSprite)) {
                    case QuestionShow::Verdict::AnswerAgain:
                        // Answer again: the others stay open.
                        _canSelectAnyOption = true;
                        break;
                    case QuestionShow::Verdict::Right:
                        PlayCorrectAudio();
                        Finish(true, choice);
                        break;
                    case QuestionShow::Verdict::Wrong:
                        if (audio_) audio_->Play("AudioFalse");
                        Finish(false, choice);
                        break;
                }
                return;
            }
            _succssed = false;
            // The server judged the answer too late: the question ends with no choice recorded,
            // and the right one isn't asked for.
            if (r.resultCode == ApiResultCode::GameTimeIsUp || r.resultCode == ApiResultCode::AnswerTimeIsUp) {
                if (messageHandler) {
                    messageHandler->Get(MessageHandler::MessageType::TimeIsOver, r.errorMessage.value_or(""));
                }
                _clicked = false;
                Finish(false, std::nullopt);
                return;
            }
            // Still waiting for a verdict: no other option meanwhile.
            auto prompt = _serviceRunner->Prompt(r, ServiceRunners::RetryMode::RetryOrQuit);
            // The prompt can stay open while the question changes or the player goes away, so the
            // weak pointer is tested first and then the generation. _clicked stays set meanwhile,
            // which keeps an expired countdown waiting through the retries.
            prompt->onRetry = [self = Platform::Engine::Weak<Multichoice>(this), generation, choice] {
                if (self && self->generation_ == generation) self->SendAnswer(choice);
            };
            prompt->onQuit = [this, self = Platform::Engine::Weak<Multichoice>(this)] {
                if (self && _applicationService) _applicationService->Quit();
            };
        });
}

// Waits frame by frame while _clicked is set. The wait also ends when play stops or the generation
// changes, so it doesn't hang on a question that was closed before its reply came.
Platform::Engine::Routine Multichoice::TimeIsOver(std::uint64_t generation) {
    // An answer on its way decides first.
    while (_clicked && isGameRun_ && generation == generation_) co_await Platform::Engine::NextFrame{};
    if (generation != generation_ || !isGameRun_ || _succssed) co_return;
    if (messageHandler) messageHandler->Get(MessageHandler::MessageType::TimeIsOver, timeIsOverText);
    // Closes the options while the right answer is being fetched, so a press can't send an answer
    // after the expiry.
    _canSelectAnyOption = false;
    AskCorrectAnswer();
    if (question) question->Stop();
}

void Multichoice::AskCorrectAnswer() {
    if (!_serviceRunner || !_multiChoiceHelper) return;
    using Reply = std::optional<Domain::MultiChoice::MultiChoiceCorrectAnswerOutput>;
    const auto generation = generation_;
    ServiceRunners::RunScreenCall<Reply>(
        *_serviceRunner, this, false,
        [this](auto callback) {
            return _multiChoiceHelper->GetCorrectAnswer(IsInGroup(), GameId(), StepIndex(), std::move(callback));
        },
        [this, generation](const ServiceResponse<Reply>& r) {
            if (generation != generation_ || r.isHandled) return;
            // A success without output has nothing to show, so it takes the same retry-or-quit
            // path as a failure.
            if (r.isSucceeded && r.output) {
                for (auto* option : options) {
                    option->ChangeSprite(option->key() == r.output->correctAnswer ? currectSprite : falseSprite);
                }
                Finish(false, std::nullopt);
                return;
            }
            auto prompt = _serviceRunner->Prompt(ServiceRunners::AsFailure(r), ServiceRunners::RetryMode::RetryOrQuit);
            prompt->onRetry = [self = Platform::Engine::Weak<Multichoice>(this), generation] {
                if (self && self->generation_ == generation) self->AskCorrectAnswer();
            };
            prompt->onQuit = [this, self = Platform::Engine::Weak<Multichoice>(this)] {
                if (self && _applicationService) _applicationService->Quit();
            };
        });
}

// The choices are keys, not positions, so the shuffle doesn't matter. The options are only
// switched off and keep their sprite; a key without an option is skipped.
void Multichoice::UseTwoWrongChoices(const std::vector<MultipleChoice>& choices) {
    for (auto choice : choices) {
        if (auto* option = OptionOf(choice)) option->Selected(true);
    }
}

void Multichoice::PlayCorrectAudio() { QuestionShow::PlayCorrectAudio(audio_); }

// Clearing isGameRun_ blocks further presses and releases a waiting TimeIsOver. The timer's action
// is emptied before the stop, so no expiry of this question can start afterwards.
void Multichoice::StopPlaying() {
    isGameRun_ = false;
    if (timer) {
        timer->SetAction({});
        timer->Stop();
    }
    // The three boosters have different types, so the list names their common base; each may be
    // null.
    for (QuestionBooster* booster : std::initializer_list<QuestionBooster*>{
             useTwoWrongChoicesHint, extraTime, allowAnsweringMultipleTimeHint}) {
        if (!booster) continue;
        booster->ChangeInteractable(false);
        booster->Retire();
    }
}

// The answer is empty when time ran out: a correct pick of B saves B and true, an expiry saves no
// choice and false. Both fields are written before SaveAnswer. The generation stays the same, so
// CloseLater can still recognise its question.
void Multichoice::Finish(bool rightAnswered, std::optional<MultipleChoice> answer) {
    StopPlaying();
    if (questionUI && questionUI->answer()) {
        questionUI->answer()->answer = answer;
        questionUI->answer()->rightAnswered = rightAnswered;
        questionUI->SaveAnswer();
    }
    if (resultGameViewer) {
        if (IsInGroup()) {
            resultGameViewer->Init(0);
        } else {
            resultGameViewer->SetAnswer(rightAnswered);
        }
    }
    StartCoroutine(CloseLater(generation_));
}

Platform::Engine::Routine Multichoice::CloseLater(std::uint64_t generation) {
    co_await Platform::Engine::WaitForSeconds(closingTime);
    // If StartGame or Abandon ran during the pause, the page now belongs to another question or
    // was closed already, so it's left alone.
    if (generation == generation_) Close();
}

void Multichoice::Close() {
    if (questionUI) questionUI->IsPlaying = false;
    if (page) page->SetActive(false);
    if (questionUI) questionUI->Close();
}

// Unlike Finish, this saves no answer and leaves hiding the page to the caller. The new generation
// also cancels a pending CloseLater.
void Multichoice::Abandon() {
    ++generation_;
    StopPlaying();
    _canSelectAnyOption = false;
    _clicked = false;
    if (question) question->Stop();
}

void CategoriesController::SetQuestion(QuestionViewMode viewMode) {
    // Only Answer starts a game; the other modes just refresh the booster prices below.
    if (viewMode == QuestionViewMode::Answer && MultiChoice) MultiChoice->StartGame();
    if (extraTime) extraTime->SetExtraTimeHelpCost();
    if (useTwoWrongChoicesHint) useTwoWrongChoicesHint->SetHintHelpCost();
    if (allowAnsweringMultipleTimeHint) allowAnsweringMultipleTimeHint->SetHintHelpCost();
}

}  // namespace Palquin::Presentation::MiniGames
