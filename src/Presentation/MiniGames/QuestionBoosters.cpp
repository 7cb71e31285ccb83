/*
 * Carries a paid booster from press to reply: the press marks it used and sends the request, the
 * reply gives it back or debits the cached coins and shows the effect. Send notes a generation
 * counter at the press and tells the reply handler whether the question has changed or ended
 * since. The two hints share Press and Settle, while ExtraTime does both steps in its own Select.
 * InjectServices must come before SetDefaultValues, or no balance is found and the button stays
 * off.
 */
#include "Presentation/MiniGames/QuestionBoosters.h"

#include <string>

#include "Presentation/MiniGames/QuestionTimer.h"
#include "Presentation/ServiceRunners/ScreenCall.h"

namespace Palquin::Presentation::MiniGames {

using Domain::Enums::MultipleChoice;
using Services::Infrastructure::ServiceResponse;

// Keeps addresses only, so the services must outlive the booster. They are set together: Send
// stops without a runner and helper, which is why the reply code uses _gameHelperService without a
// null check.
void QuestionBooster::InjectServices(Services::IAccountService& accountService,
                                     Services::IMultiChoiceHelper& multiChoiceHelper,
                                     Services::IGameHelperService& gameHelperService,
                                     ServiceRunners::ServiceRunner& serviceRunner,
                                     Audio::IMiniGameAudio& audio) {
    _accountService = &accountService;
    _multiChoiceHelper = &multiChoiceHelper;
    _gameHelperService = &gameHelperService;
    _serviceRunner = &serviceRunner;
    audio_ = &audio;
}

void QuestionBooster::Awake() { RegisterClick(); }

void QuestionBooster::RegisterClick() {
    if (!Button) return;
    Button->onClick.RemoveAllListeners();
    click_ = Button->onClick.AddListener([this] { Select(); });
}

void QuestionBooster::Begin(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex) {
    // A request sent in generation 4 finds 5 here once the next question begins, so its reply
    // counts as not current and leaves the state set below alone.
    ++generation_;
    used_ = false;
    isInGroup_ = isInGroup;
    gameId_ = gameId;
    stepIndex_ = stepIndex;
}

void QuestionBooster::SetHintHelpCost() {
    const auto price = std::to_string(HintValue());
    for (auto* text : Texts) {
        if (text) text->SetText(price);
    }
}

// False while there is no account data; a balance equal to the price is enough, so 50 coins buy a
// booster that costs 50.
bool QuestionBooster::Affordable() const {
    const auto* data = _accountService ? _accountService->data() : nullptr;
    return data && data->coins() >= HintValue();
}

void QuestionBooster::ChangeInteractable(bool value) {
    if (Button) Button->SetInteractable(value);
    if (DisableObject) DisableObject->SetActive(!value);
    // The colour follows the balance, not `value`: a booster switched off because it was used can
    // still show its price as affordable.
    if (TextColor) TextColor->color = Affordable() ? affordableColor : unaffordableColor;
}

template <class T, class StartFn, class DoneFn>
void QuestionBooster::Send(StartFn&& start, DoneFn&& done) {
    if (!_serviceRunner || !_multiChoiceHelper) return;
    const auto generation = generation_;
    ServiceRunners::RunScreenCall<T>(*_serviceRunner, this, false, std::forward<StartFn>(start),
                                     [this, generation, done = std::forward<DoneFn>(done)](const ServiceResponse<T>& r) {
                                         done(r, generation == generation_);
                                     });
}

// The hints.

void HintBooster::Reset(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex) {
    Begin(isInGroup, gameId, stepIndex);
    CanUse = true;
}

// Leaves a used or blocked hint as it is instead of switching it off, so a refresh after extra
// time was bought can't light it up again.
void HintBooster::SetButtonInteractable() {
    if (CanUse && !used_) ChangeInteractable(Affordable());
}

bool HintBooster::Press(bool offFirst) {
    if (used_ || !CanUse) return false;
    // Set before the request goes out, so a second press while waiting for the reply is ignored.
    used_ = true;
    if (offFirst) ChangeInteractable(false);
    if (audio_) audio_->Play("AudioClick");
    return true;
}

template <class T>
bool HintBooster::Settle(const ServiceResponse<T>& r, bool current, bool (Services::IGameHelperService::*consume)()) {
    // A failure, also one handled centrally (which showed its own message), gives
    // the hint back for this question; the other hint stays blocked.
    if (r.isHandled || !r.isSucceeded) {
        // On a late failure used_ and CanUse already belong to the next question and must stay
        // untouched.
        if (current) {
            used_ = false;
            CanUse = true;
            SetButtonInteractable();
        }
        return true;
    }
    // The server charged: the cached balance follows even for a question already over.
    (_gameHelperService->*consume)();
    if (!current) return true;
    // Comes after the debit, so prices are coloured by the lowered balance: with 100 coins, a hint
    // of 60 leaves 40, and an extra time of 50 goes off. The other hint is switched off directly
    // because its SetButtonInteractable does nothing while CanUse is false.
    ChangeInteractable(false);
    if (otherHint) otherHint->ChangeInteractable(false);
    if (extraTime) extraTime->SetButtonInteractable();
    return false;
}

void UseTwoWrongChoicesHint::SetDefaultValues(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex,
                                              Done onDone) {
    Reset(isInGroup, gameId, stepIndex);
    _onDone = std::move(onDone);
    SetButtonInteractable();
}

std::int32_t UseTwoWrongChoicesHint::HintValue() const {
    return _accountService ? _accountService->GetUseTwoWrongChoicesHintCost() : 0;
}

void UseTwoWrongChoicesHint::Select() {
    // The button keeps its look until the reply.
    if (!Press(false)) return;
    using Choices = std::optional<std::vector<MultipleChoice>>;
    Send<Choices>(
        [this](auto callback) {
            return _multiChoiceHelper->UseToWrongChoicesHint(IsInGroup(), GameId(), StepIndex(), std::move(callback));
        },
        [this](const ServiceResponse<Choices>& r, bool current) {
            if (Settle(r, current, &Services::IGameHelperService::ConsumeUseTwoWrongChoicesHint)) return;
            // A success without a list still calls back, with no choices to remove.
            if (_onDone) _onDone(r.output.value_or(std::vector<MultipleChoice>{}));
        });
    // Blocks the other hint from the press on, not from the reply; after a failure it stays
    // blocked until its own next Reset.
    if (otherHint) otherHint->CanUse = false;
}

void AllowAnsweringMultipleTimeHint::SetDefaultValues(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex,
                                                      std::function<void()> onDone) {
    Reset(isInGroup, gameId, stepIndex);
    _onDone = std::move(onDone);
    SetButtonInteractable();
}

std::int32_t AllowAnsweringMultipleTimeHint::HintValue() const {
    return _accountService ? _accountService->GetAllowAnsweringMultipleTimeCost() : 0;
}

void AllowAnsweringMultipleTimeHint::Select() {
    // Unlike the other hint, this one switches off at once; a failure for the current question
    // restores it through Settle if the coins suffice.
    if (!Press(true)) return;
    Send<void>(
        [this](auto callback) {
            return _multiChoiceHelper->AllowAnsweringMultipleTime(IsInGroup(), GameId(), StepIndex(),
                                                                  std::move(callback));
        },
        [this](const ServiceResponse<void>& r, bool current) {
            if (Settle(r, current, &Services::IGameHelperService::ConsumeAllowAnsweringMultipleTime)) return;
            if (_onDone) _onDone();
        });
    if (otherHint) otherHint->CanUse = false;
}

// Extra time.

void ExtraTime::SetDefaultValues(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex) {
    Begin(isInGroup, gameId, stepIndex);
    SetButtonInteractable();
}

std::int32_t ExtraTime::HintValue() const { return _accountService ? _accountService->GetExtraTimeHelpCost() : 0; }

void ExtraTime::SetButtonInteractable() { ChangeInteractable(Affordable() && !used_); }

void ExtraTime::Select() {
    if (used_) return;
    used_ = true;
    ChangeInteractable(false);
    using Seconds = std::optional<Domain::MultiChoice::MultiChoiceUseExtraTimeOutput>;
    Send<Seconds>(
        [this](auto callback) {
            return _multiChoiceHelper->UseExtraTime(IsInGroup(), GameId(), StepIndex(), std::move(callback));
        },
        [this](const ServiceResponse<Seconds>& r, bool current) {
            // A failure, also one handled centrally (which showed its own message), gives
            // the booster back for this question.
            if (r.isHandled || !r.isSucceeded) {
                if (!current) return;
                used_ = false;
                SetButtonInteractable();
                return;
            }
            // The timer changes only for the current question, but the debit happens for a late
            // success too. It must precede the hints' refresh, which compares their prices with
            // the new balance.
            if (current && Timer && r.output) Timer->Extra(r.output->remainingSeconds);
            _gameHelperService->ConsumeExtraTimeHelp();
            if (!current) return;
            if (useTwoWrongChoicesHint) useTwoWrongChoicesHint->SetButtonInteractable();
            if (allowAnsweringMultipleTimeHint) allowAnsweringMultipleTimeHint->SetButtonInteractable();
        });
    if (audio_) audio_->Play("AudioClick");
}

}  // namespace Palquin::Presentation::MiniGames
