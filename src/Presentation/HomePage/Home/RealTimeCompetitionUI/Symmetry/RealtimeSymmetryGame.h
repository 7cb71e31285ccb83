#pragma once

// The symmetry mini-game: a board of dots with mirror lines, some dots given
// filled; the player taps the dots that complete the mirror image. A tap on
// any other dot sends false; the tap on the last answer dot sends true.
//
//   auto* symmetry = RealtimeSymmetryGame::Build(page);   // hidden view, 7 x 7 dots
//
// The board numbers its dots (x, y) from 1 at the top-left; the vertical
// mirror line through column x is (x, 0), the horizontal one through row y is
// (0, y). Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MiniGameChallengeGame.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/Symmetry/SymmetryJudge.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/Symmetry/SymmetryQuestion.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class RealtimeSymmetryGame;

// A dot of the board.
class Point : public Platform::Engine::Component {
public:
    static constexpr const char* filledAnimation = "Symmetry_Point";
    static constexpr const char* emptyAnimation = "Symmetry_Point_Empty";

    struct RowColumnClass {
        int X = 0;
        int Y = 0;
    };

    RowColumnClass rowColumn;
    // The dot's mark; shown only while the dot is filled.
    Platform::UI::Image* image = nullptr;
    Platform::UI::Button* button = nullptr;
    RealtimeSymmetryGame* symmetry = nullptr;
    bool isUsed = false;
    bool isAnswer = false;

    bool isDefaultAnswer() const { return _isDefaultAnswer; }
    void isDefaultAnswer(bool value);

    void RegisterOnClick();
    void Select();
    void ChangeSprite(const Platform::UI::SpritePtr& sprite);
    void ChangeImageScale(Platform::UI::Vector2 scale);
    // Filled ("Symmetry_Point") shows the mark; empty hides it.
    void Play(const std::string& animation);
    const std::string& animationState() const { return animationState_; }

protected:
    void Awake() override { RegisterOnClick(); }

private:
    bool _isDefaultAnswer = false;
    std::string animationState_;
    Platform::Engine::Subscription clicked_;
};

// A mirror line.
class Mirror : public Platform::Engine::Component {
public:
    struct RowColumnClass {
        int X = 0;
        int Y = 0;
    };
    RowColumnClass RowColumn;

    void SetActive(bool value);
};

class RealtimeSymmetryGame : public MiniGameChallengeGame {
public:
    static constexpr int columns = 7;
    static constexpr int rows = 7;

    std::vector<Point*> points;
    std::vector<Mirror*> verticalSymmetries;
    std::vector<Mirror*> horizontalSymmetries;
    std::vector<Point*> userAnswers;
    Platform::UI::SpritePtr default_;
    Platform::UI::SpritePtr true_;
    Platform::UI::SpritePtr false_;
    Platform::UI::SpritePtr select;

    static RealtimeSymmetryGame* Build(Platform::Engine::GameObject* parent);

    const SymmetryQuestion& gameModel() const { return *gameModel_; }

    // The first dot / line at that coordinate, or null.
    Point* PointAt(SymmetryQuestion::RowColumn c) const;
    Mirror* MirrorAt(const std::vector<Mirror*>& lines, SymmetryQuestion::RowColumn c) const;

    // A free dot was tapped while the game runs: judges it.
    void PointTapped(Point& point);
    void IsGameFinish(SymmetryTap tap);
    void Finish(bool rightAnswered);
    void Win();
    void Lose();

    void AnswerResult() override;
    void MiniGameTimeFinished() override;

protected:
    std::optional<std::string> ReadGameModel() override;
    void ResetValues() override;
    void SetValues() override;

private:
    std::optional<SymmetryQuestion> gameModel_;
    SymmetryJudge judge_;
    bool _rightAnswered = false;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
