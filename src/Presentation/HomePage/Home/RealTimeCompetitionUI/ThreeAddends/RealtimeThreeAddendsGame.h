#pragma once

// The three addends mini-game: a target number and a set of number buttons.
// Picked numbers fill three slots in picking order and are taken back by
// picking them again; the third pick is judged on the device and reported.
//
//   auto* addends = RealtimeThreeAddendsGame::Build(page);   // hidden view, nine buttons
//
// Main thread only.

#include <optional>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MiniGameChallengeGame.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/ThreeAddends/ThreeAddendsJudge.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/ThreeAddends/TripleAddendsQuestion.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class RealtimeThreeAddendsGame;

class ColorsThreeAddends : public Platform::Engine::Component {
public:
    Platform::UI::Color Default;
    Platform::UI::Color True;
    Platform::UI::Color False;
    Platform::UI::Color Select;
};

// A number button.
class Unit : public Platform::Engine::Component {
public:
    Platform::UI::Text* text = nullptr;
    Platform::UI::Button* button = nullptr;
    Platform::UI::Image* image = nullptr;
    RealtimeThreeAddendsGame* threeAddends = nullptr;
    bool selected = false;

    int value() const { return _value; }
    void value(int v);
    void Select();
    void AddToSelectedOptions();
    void RemoveFromSelectedOptions();
    void ChangeColor(Platform::UI::Color color);

protected:
    void Awake() override;

private:
    int _value = 0;
    Platform::Engine::Subscription clicked_;
};

// A slot showing a number: the target, or a picked number.
class ResponseHouse : public Platform::Engine::Component {
public:
    Platform::UI::Text* Text = nullptr;
    Platform::UI::Text* ColorText = nullptr;
    Platform::UI::Color Negative;
    Platform::UI::Color Positive;
    Unit* Option = nullptr;

    const std::optional<int>& Value() const { return _value; }
    void Value(std::optional<int> value);
    void SetOption(Unit* option);

private:
    std::optional<int> _value;
};

class RealtimeThreeAddendsGame : public MiniGameChallengeGame {
public:
    static constexpr int _numberAllowed = ThreeAddendsJudge::numberAllowed;
    static constexpr int buttonCount = 9;

    ResponseHouse* answerHouse = nullptr;
    std::vector<Unit*> units;
    std::vector<ResponseHouse*> responses;
    std::vector<Unit*> selectedUnits;
    ColorsThreeAddends* colors = nullptr;
    int numberSelected = 0;

    static RealtimeThreeAddendsGame* Build(Platform::Engine::GameObject* parent);

    const TripleAddendsQuestion& gameModel() const { return *gameModel_; }
    int Answer() const { return _answer; }
    void Answer(int value);

    void AddToSelectedOptions(Unit* option);
    void RemoveFromSelectedOptions(Unit* option);
    void CheckAnswer(bool rightAnswered);
    bool IsAnswer() const { return judge_.IsAnswer(); }
    void Result(bool successed, Platform::UI::Color color);

    void AnswerResult() override;
    void MiniGameTimeFinished() override;
    void OnEndTime() override;

protected:
    std::optional<std::string> ReadGameModel() override;
    void ResetValues() override;
    void SetValues() override;

private:
    void ColorSelected(Platform::UI::Color color);

    std::optional<TripleAddendsQuestion> gameModel_;
    ThreeAddendsJudge judge_;
    int _answer = 0;
    Platform::UI::Color _colorResult;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
