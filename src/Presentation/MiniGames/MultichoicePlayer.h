#pragma once

// Purpose: plays one question of a turn-based or group match from shuffled
// options to a recorded verdict: the pick goes to the server, the reply colours
// the options and lands in the question page's answer record, and the page
// closes after a fixed pause. A countdown that expires first fetches and shows
// the correct option instead.
//
//   categories->SetQuestion(QuestionViewMode::Answer);   // from the question page
//
// Where the match and step come from is the match page's business
// (`QuestionMatch`). Each question is a generation: an answer, right-answer or
// booster reply that arrives after the question was closed or replaced is
// dropped. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Domain/Enums/MatchEnums.h"
#include "Domain/Games/Questions/Question.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/MiniGameAudio.h"
#include "Presentation/MiniGames/MessageHandler.h"
#include "Presentation/MiniGames/QuestionBoosters.h"
#include "Presentation/MiniGames/QuestionMultichoice.h"
#include "Presentation/MiniGames/QuestionTimer.h"
#include "Presentation/MiniGames/ResultGameViewer.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IMultiChoiceHelper.h"

namespace Palquin::Presentation::MiniGames {

class QuestionUI;
enum class QuestionViewMode { Answer = 0, View = 1, Tutorial = 2 };

// Where the player reads its match and step, read afresh at every use.
struct QuestionMatch {
    std::function<bool()> isInGroup;
    std::function<std::int64_t()> gameId;
    std::function<std::int32_t()> stepIndex;
    // The verdicts of the player's turn in the latest round by index, the
    // question being asked last (turn-based matches only).
    std::function<std::vector<bool>()> turnVerdicts;
};

// One answer button.
class Option : public Platform::Engine::Component {
public:
    Platform::UI::Text* text = nullptr;
    Platform::UI::Image* image = nullptr;
    Platform::UI::Button* button = nullptr;
    std::function<void(Option&)> onClick;

    Domain::Enums::MultipleChoice key() const { return key_; }
    bool Selected() const { return _selected; }
    void Selected(bool value);
    const std::string& Context() const { return _context; }
    void Context(const std::string& value);
    void Set(Domain::Enums::MultipleChoice key);
    void RegisterOnClick();
    void ChangeSprite(const Platform::UI::SpritePtr& sprite);
    void ChangeScale(Platform::UI::Vector2 scale);

private:
    Domain::Enums::MultipleChoice key_ = Domain::Enums::MultipleChoice::A;
    bool _selected = false;
    std::string _context;
    Platform::Engine::Subscription click_;
};

// A uniform reordering (Fisher-Yates); the source is left as it is.
class ShuffleClass {
public:
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& source) {
        std::vector<T> buffer = source;
        for (std::size_t i = 0; i + 1 < buffer.size(); ++i) {
            std::uniform_int_distribution<std::size_t> pick(i, buffer.size() - 1);
            std::swap(buffer[i], buffer[pick(random())]);
        }
        return buffer;
    }
    static std::mt19937& random();
};

// The parts of showing a question that the match player and the record game share.
namespace QuestionShow {
// Every option back to its neutral look, pressable, at full size.
void ResetOptions(const std::vector<Option*>& options, const Platform::UI::SpritePtr& defaultSprite);
Option* OptionOf(const std::vector<Option*>& options, Domain::Enums::MultipleChoice key);
// The question's text and media on the panel (the last medium present decides
// the TV frame; a refused one shows nothing), and choices A to D, tashdid
// removed, on the options in their present order, each reporting its press.
struct Texts {
    const std::optional<std::string>* question = nullptr;
    const std::optional<std::string>* choices[4] = {nullptr, nullptr, nullptr, nullptr};
    const std::optional<std::string>* videoUrl = nullptr;
    const std::optional<std::string>* audioUrl = nullptr;
    const std::optional<std::string>* imageUrl = nullptr;
};
template <class Model>
Texts TextsOf(const Model* model) {
    if (!model) return {};
    return {&model->question,
            {&model->choiceA, &model->choiceB, &model->choiceC, &model->choiceD},
            &model->videoUrl,
            &model->audioUrl,
            &model->imageUrl};
}
void Show(QuestionMultichoice* panel, const std::vector<Option*>& options, const Texts& texts,
          const std::function<void(Option&)>& onClick);
// What the server said of a choice: no right choice named (answer again: the
// choice is marked wrong and switched off), the choice itself (marked right),
// or another one (the choice marked wrong, the right one right).
enum class Verdict { AnswerAgain, Right, Wrong };
Verdict MarkVerdict(const std::vector<Option*>& options, Domain::Enums::MultipleChoice choice,
                    std::optional<Domain::Enums::MultipleChoice> correct, const Platform::UI::SpritePtr& rightSprite,
                    const Platform::UI::SpritePtr& wrongSprite);
// "AudioTrue", then "AudioTrue" with a random number from 1 to 43.
void PlayCorrectAudio(Audio::IMiniGameAudio* audio);
}  // namespace QuestionShow

class Multichoice : public Platform::Engine::Component {
public:
    static constexpr double closingTime = 3;
    static constexpr int correctVariants = 43;
    static constexpr const char* timeIsOverText = "زمانت تموم شد";

    Platform::Engine::GameObject* page = nullptr;
    QuestionUI* questionUI = nullptr;
    QuestionTimer* timer = nullptr;
    UseTwoWrongChoicesHint* useTwoWrongChoicesHint = nullptr;
    AllowAnsweringMultipleTimeHint* allowAnsweringMultipleTimeHint = nullptr;
    ExtraTime* extraTime = nullptr;
    ResultGameViewer* resultGameViewer = nullptr;
    Platform::UI::SpritePtr currectSprite;
    Platform::UI::SpritePtr defaultSprite;
    Platform::UI::SpritePtr falseSprite;
    std::vector<Option*> options;
    QuestionMultichoice* question = nullptr;
    MessageHandler* messageHandler = nullptr;
    QuestionMatch match;

    void Inject(ServiceRunners::ServiceRunner& serviceRunner, Services::IMultiChoiceHelper& multiChoiceHelper,
                Applications::IApplicationService& applicationService,
                Audio::IMiniGameAudio& audio);

    bool IsGameRun() const { return isGameRun_; }
    bool IsInGroup() const { return match.isInGroup && match.isInGroup(); }
    std::int64_t GameId() const { return match.gameId ? match.gameId() : 0; }
    std::int32_t StepIndex() const { return match.stepIndex ? match.stepIndex() : 0; }

    void StartGame();
    void OnClick_Select(Option& option);
    // The page was closed from outside (by force): the question ends here and
    // replies still on their way are dropped.
    void Abandon();
    std::uint64_t generation() const { return generation_; }

private:
    const Domain::Games::Questions::Question* Model() const;
    void ResetValues();
    void Shuffle();
    void SetValues();
    void SendAnswer(Domain::Enums::MultipleChoice choice);
    void AskCorrectAnswer();
    void UseTwoWrongChoices(const std::vector<Domain::Enums::MultipleChoice>& choices);
    Platform::Engine::Routine TimeIsOver(std::uint64_t generation);
    void PlayCorrectAudio();
    Option* OptionOf(Domain::Enums::MultipleChoice key) const;
    // The countdown stops and the boosters go off (their late replies show nothing).
    void StopPlaying();
    void Finish(bool rightAnswered, std::optional<Domain::Enums::MultipleChoice> answer);
    Platform::Engine::Routine CloseLater(std::uint64_t generation);
    void Close();

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IMultiChoiceHelper* _multiChoiceHelper = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    Audio::IMiniGameAudio* audio_ = nullptr;
    bool isGameRun_ = false;
    bool _canSelectAnyOption = false;
    bool _clicked = false;
    bool _succssed = false;
    std::uint64_t generation_ = 0;
};

// The entry of the player on the question page: starts it and shows the prices.
class CategoriesController : public Platform::Engine::Component {
public:
    UseTwoWrongChoicesHint* useTwoWrongChoicesHint = nullptr;
    AllowAnsweringMultipleTimeHint* allowAnsweringMultipleTimeHint = nullptr;
    ExtraTime* extraTime = nullptr;
    Multichoice* MultiChoice = nullptr;

    void SetQuestion(QuestionViewMode viewMode);
};

}  // namespace Palquin::Presentation::MiniGames
