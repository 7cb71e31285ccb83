#pragma once

// The three paid boosters under a multiple-choice question: remove two wrong
// choices, answer again after a wrong choice, and extra time. A press asks the
// server to apply the booster to the current step; the server judges and
// charges, and only after it accepted is the known price taken off the cached
// balance and the effect shown. The two hints exclude each other within one
// question; extra time goes with either.
//
//   hint->SetDefaultValues(isInGroup, gameId, step, [&](auto choices) { Grey(choices); });
//   hint->SetHintHelpCost();        // every price text
//   ...                             // the player presses: Select()
//   hint->ChangeInteractable(false); // the question ended
//
// A failed request gives the booster back for the same question without a
// message of its own. Each SetDefaultValues and Retire starts a new question
// for the booster: a reply that arrives after it still takes the price the
// server charged off the cached balance, but shows no effect. Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "Domain/Enums/MatchEnums.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/MiniGameAudio.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IAccountService.h"
#include "Services/IGameHelperService.h"
#include "Services/IMultiChoiceHelper.h"

namespace Palquin::Presentation::MiniGames {

class QuestionTimer;

class QuestionBooster : public Platform::Engine::Component {
public:
    using Color = Platform::UI::Color;
    static constexpr Color affordableColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    static constexpr Color unaffordableColor{1, 0, 0, 1};

    Platform::UI::Button* Button = nullptr;
    Platform::Engine::GameObject* DisableObject = nullptr;
    Platform::UI::Text* TextColor = nullptr;
    std::vector<Platform::UI::Text*> Texts;

    void InjectServices(Services::IAccountService& accountService, Services::IMultiChoiceHelper& multiChoiceHelper,
                        Services::IGameHelperService& gameHelperService, ServiceRunners::ServiceRunner& serviceRunner,
                        Audio::IMiniGameAudio& audio);

    // The price in coins, read afresh from the server's settings.
    virtual std::int32_t HintValue() const = 0;
    virtual void SetButtonInteractable() = 0;
    virtual void Select() = 0;

    // Makes Select the button's only click listener (also done on the first activation).
    void RegisterClick();
    void SetHintHelpCost();
    void ChangeInteractable(bool value);
    // The question ended: replies still on their way show nothing.
    void Retire() { ++generation_; }

    bool Used() const { return used_; }
    bool IsInGroup() const { return isInGroup_; }
    std::int64_t GameId() const { return gameId_; }
    std::int32_t StepIndex() const { return stepIndex_; }

protected:
    void Awake() override;
    void Begin(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex);
    bool Affordable() const;
    // Runs the request; `done(response, current)` runs on its answer with
    // whether the question it was asked for is still the booster's.
    template <class T, class StartFn, class DoneFn>
    void Send(StartFn&& start, DoneFn&& done);

    Services::IAccountService* _accountService = nullptr;
    Services::IMultiChoiceHelper* _multiChoiceHelper = nullptr;
    Services::IGameHelperService* _gameHelperService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Audio::IMiniGameAudio* audio_ = nullptr;
    bool used_ = false;

private:
    bool isInGroup_ = false;
    std::int64_t gameId_ = 0;
    std::int32_t stepIndex_ = 0;
    std::uint64_t generation_ = 0;
    Platform::Engine::Subscription click_;
};

class ExtraTime;

// The two hints: each blocks the other for the question once pressed.
class HintBooster : public QuestionBooster {
public:
    HintBooster* otherHint = nullptr;
    ExtraTime* extraTime = nullptr;
    bool CanUse = true;

    // Interactable when usable, not used and affordable.
    void SetButtonInteractable() override;

protected:
    void Reset(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex);
    // False when the press is ignored; `offFirst` switches the button off before the request.
    bool Press(bool offFirst);
    // After the reply: a failure gives the hint back (true: nothing more to do);
    // a success debits through `consume`, and for the current question switches
    // both hints off and re-evaluates extra time (false: show the effect).
    template <class T>
    bool Settle(const Services::Infrastructure::ServiceResponse<T>& r, bool current, bool (Services::IGameHelperService::*consume)());
};

class UseTwoWrongChoicesHint final : public HintBooster {
public:
    using Done = std::function<void(const std::vector<Domain::Enums::MultipleChoice>&)>;

    void SetDefaultValues(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex, Done onDone);
    std::int32_t HintValue() const override;
    void Select() override;

private:
    Done _onDone;
};

class AllowAnsweringMultipleTimeHint final : public HintBooster {
public:
    void SetDefaultValues(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex, std::function<void()> onDone);
    std::int32_t HintValue() const override;
    void Select() override;

private:
    std::function<void()> _onDone;
};

class ExtraTime final : public QuestionBooster {
public:
    HintBooster* useTwoWrongChoicesHint = nullptr;
    HintBooster* allowAnsweringMultipleTimeHint = nullptr;
    QuestionTimer* Timer = nullptr;

    void SetDefaultValues(bool isInGroup, std::int64_t gameId, std::int32_t stepIndex);
    void SetExtraTimeHelpCost() { SetHintHelpCost(); }
    std::int32_t HintValue() const override;
    void SetButtonInteractable() override;
    void Select() override;
};

}  // namespace Palquin::Presentation::MiniGames
