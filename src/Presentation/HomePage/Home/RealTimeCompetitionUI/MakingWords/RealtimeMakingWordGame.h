#pragma once

// The making-words mini-game: four to six letter tiles; the player draws a word
// by sliding over tiles (a line follows the finger through them) and releases
// to end it. A right word not found before is listed; the third sends true.
// The game never sends false.
//
//   auto* words = RealtimeMakingWordGame::Build(page);   // hidden view
//
// Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/Template.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UILineRenderer.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MakingWords/MakeWordQuestion.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MakingWords/MakingWordsJudge.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MiniGameChallengeGame.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class RealtimeMakingWordGame;

// Moves `object` to where the pointer is, in its parent's space; its new
// anchored position, or none (not moved) when it has no parent or the point
// cannot be placed in it.
std::optional<Platform::UI::Vector2> MoveToPointer(Platform::Engine::GameObject& object);

// The point that trails the finger: the line's last point while a word is drawn.
class FollowTouchPosition : public Platform::Engine::Component {
public:
    RealtimeMakingWordGame* game = nullptr;
    Platform::UI::UILineRenderer* lineRenderer = nullptr;

protected:
    void Start() override;
    void Update() override;
};

// A letter tile. A press on it counts as entering it: a finger put down where
// the last word ended never moves in.
class LetterHouse : public Platform::Engine::Component,
                    public Platform::UI::IPointerEnterHandler,
                    public Platform::UI::IPointerDownHandler {
public:
    static constexpr const char* startAnimation = "GameStartLetter";
    static constexpr const char* enterAnimation = "Letter_PointerEnter";
    static constexpr const char* upAnimation = "Letter_PointerUP";

    Platform::UI::Text* text = nullptr;
    RealtimeMakingWordGame* makingWord = nullptr;
    FollowTouchPosition* followTouchPosition = nullptr;
    bool selected = false;

    const std::string& char_() const { return _char; }
    void char_(std::string value);

    // The tiles of the word being drawn, in drawing order, shared by all tiles.
    static const std::vector<LetterHouse*>& SelectedLetters() { return _selectedLetters; }
    static void ClearSelectedLetters();

    void OnPointerEnter(Platform::UI::PointerEventData&) override { PointerEnter(); }
    void OnPointerDown(Platform::UI::PointerEventData&) override { PointerEnter(); }
    void PointerEnter();
    void AddToLettersWord();
    void RemoveFromLettersWord();
    void Incorrect() { Play(upAnimation); }
    void Play(const std::string& animation);
    const std::string& animationState() const { return animationState_; }
    void SetLineRenderer();

    static Platform::UI::Template MakeTemplate();

    // Leaves the shared word however it goes: a tile freed with its runtime or never
    // activated gets no OnDestroy.
    ~LetterHouse() override;

protected:
    void OnDestroy() override;

private:
    static inline std::vector<LetterHouse*> _selectedLetters;
    std::string _char;
    std::string animationState_;
};

// A letter of a found word.
class Letter : public Platform::Engine::Component {
public:
    Platform::UI::Text* Text = nullptr;
    const std::string& Char() const { return _char; }
    void Char(std::string value);
    void PlayAnimation();

private:
    Platform::UI::CanvasGroup* _canvasGroup = nullptr;
    std::string _char;
};

// A found word on screen.
class Word : public Platform::Engine::Component {
public:
    std::vector<Letter*> letters;
    const std::string& word() const { return _word; }
    void CreateLetters(const std::string& word);

    static Platform::UI::Template MakeTemplate();

private:
    std::string _word;
};

class RealtimeMakingWordGame : public MiniGameChallengeGame {
public:
    static constexpr float clipLength = 0.5f;

    Platform::Engine::GameObject* contents = nullptr;
    std::vector<Platform::UI::Vector2> easy, normal, hard;
    FollowTouchPosition* followTouchPosition = nullptr;
    Platform::UI::Template letterObject;
    std::vector<LetterHouse*> letters;
    Platform::Engine::GameObject* lettersParnet = nullptr;
    Platform::UI::UILineRenderer* lineRenderer = nullptr;
    Platform::UI::Text* text = nullptr;
    Platform::UI::Text* textMinMax = nullptr;
    std::vector<std::string> userAnswers;
    Platform::UI::Template wordObject;
    std::vector<Word*> words;

    static RealtimeMakingWordGame* Build(Platform::Engine::GameObject* parent);

    const MakeWordQuestion& gameModel() const { return *gameModel_; }
    const std::string& word() const { return _word; }
    void word(std::string value);

    void SetAnimationClip();
    void SetLetterAnimation();
    void InstantiateLetters(const std::vector<Platform::UI::Vector2>& transforms);
    void PointerUP();
    bool CheckIsCorrectWord(const std::string& word);
    void CorrectWord(const std::string& word);
    void CreateWord(const std::string& word);
    void CheckFinishGame(std::optional<bool> verdict);
    void Finish(bool rightAnswered);
    void ResetLineRendererPoints();
    void PlayAnimationSelectedLetters();
    void Win() {}
    void Lose() {}
    void WinMessage() {}

    void AnswerResult() override;
    void MiniGameTimeFinished() override;

protected:
    std::optional<std::string> ReadGameModel() override;
    void ResetValues() override;
    void SetValues() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::optional<MakeWordQuestion> gameModel_;
    MakingWordsJudge judge_;
    std::string _word;
    bool _rightAnswered = false;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
