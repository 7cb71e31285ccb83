/*
 * Runs a round of tapping dots on a mirrored board and reports the verdict to the match.
 * `ReadGameModel` has to accept the record before `ResetValues` and `SetValues`, which dereference
 * it unchecked. A tap goes from the button through `Point::Select` to `PointTapped`, where
 * `SymmetryJudge` classifies it; a wrong or completing tap sends the answer through `Finish`. The
 * verdict stays in `_rightAnswered` until `AnswerResult` turns it into the win or lose display.
 * `Point::isUsed` mirrors the judge's own record of used dots, so the two must be reset together.
 */
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/Symmetry/RealtimeSymmetryGame.h"

#include "Platform/Engine/GameObject.h"
#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

using Platform::Engine::GameObject;
using Platform::UI::Color;
using Platform::UI::Vector2;

void Point::isDefaultAnswer(bool value) {
    _isDefaultAnswer = value;
    // False only stores the flag; `ResetValues` restores the sprite, `isUsed` and the mark itself.
    if (!value || !symmetry) return;
    ChangeSprite(symmetry->true_);
    // A given dot counts as used, so `Select` drops taps on it before they reach the judge.
    isUsed = true;
    Play(filledAnimation);
}

void Point::RegisterOnClick() {
    // `Awake` calls this, so `button` has to be assigned by then; without one no tap is
    // registered.
    if (!button) return;
    button->onClick.RemoveAllListeners();
    clicked_ = button->onClick.AddListener([this] { Select(); });
}

void Point::Select() {
    if (!symmetry || !symmetry->isGameRun() || isUsed) return;
    symmetry->PointTapped(*this);
}

void Point::ChangeSprite(const Platform::UI::SpritePtr& sprite) {
    if (image) MiniGames::MiniGameStyle::ApplySprite(*image, sprite);
}

void Point::ChangeImageScale(Vector2 scale) {
    if (image) image->gameObject()->rectTransform().localScale = {scale.x, scale.y, 0};
}

void Point::Play(const std::string& animation) {
    animationState_ = animation;
    // No animation is run here: the name is kept as state, and any name other than the filled one
    // hides the mark.
    if (image) image->gameObject()->SetActive(animation == filledAnimation);
}

void Mirror::SetActive(bool value) { gameObject()->SetActive(value); }

Point* RealtimeSymmetryGame::PointAt(SymmetryQuestion::RowColumn c) const {
    for (auto* p : points) {
        if (p->rowColumn.X == c.x && p->rowColumn.Y == c.y) return p;
    }
    return nullptr;
}

Mirror* RealtimeSymmetryGame::MirrorAt(const std::vector<Mirror*>& lines, SymmetryQuestion::RowColumn c) const {
    for (auto* m : lines) {
        if (m->RowColumn.X == c.x && m->RowColumn.Y == c.y) return m;
    }
    return nullptr;
}

std::optional<std::string> RealtimeSymmetryGame::ReadGameModel() {
    if (auto refused = ParseRecord(gameModel_)) return refused;
    // Passing `PointAt` as the board test ties the check to the dots really built. On the 7 x 7
    // board a record naming (8, 1) is refused, which is what lets `SetValues` use `PointAt`
    // without a null check.
    return SymmetryJudge::Validate(*gameModel_, [this](SymmetryQuestion::RowColumn c) { return PointAt(c) != nullptr; });
}

void RealtimeSymmetryGame::ResetValues() {
    userAnswers.clear();
    for (auto* p : points) {
        p->isUsed = false;
        p->isAnswer = false;
        p->isDefaultAnswer(false);
        p->ChangeSprite(default_);
        p->ChangeImageScale({1, 1});
        p->Play(Point::emptyAnimation);
    }
    for (auto* m : verticalSymmetries) m->SetActive(false);
    for (auto* m : horizontalSymmetries) m->SetActive(false);
    // A fresh judge drops the last round's taps and takes the given dots as already used.
    judge_ = SymmetryJudge(gameModel_->answers, gameModel_->points);
    // Starts as false, so a confirmation that arrives without any verdict is shown as lost.
    _rightAnswered = false;
}

void RealtimeSymmetryGame::SetValues() {
    const SymmetryQuestion& model = *gameModel_;
    // A line the board does not have is left out: the dots still make the figure.
    for (const auto& c : model.verticalSymmetries) {
        if (auto* m = MirrorAt(verticalSymmetries, c)) m->SetActive(true);
    }
    for (const auto& c : model.horizontalSymmetries) {
        if (auto* m = MirrorAt(horizontalSymmetries, c)) m->SetActive(true);
    }
    // Also sets `isUsed`, so this must run after `ResetValues` has cleared the board.
    for (const auto& c : model.points) PointAt(c)->isDefaultAnswer(true);
    for (const auto& c : model.answers) PointAt(c)->isAnswer = true;
    timer->Beginning(model.time, [this] { OnEndTime(); });
}

void RealtimeSymmetryGame::PointTapped(Point& point) {
    const SymmetryTap tap = judge_.Tap({point.rowColumn.X, point.rowColumn.Y});
    if (tap == SymmetryTap::Ignored) return;
    // Shared by right and wrong taps: either way the mark appears and the dot is spent. Only the
    // sprite chosen below tells them apart.
    point.Play(Point::filledAnimation);
    point.isUsed = true;
    userAnswers.push_back(&point);
    if (tap == SymmetryTap::Wrong) {
        point.ChangeSprite(false_);
        Finish(false);
        PlaySound("AudioFalse");
        return;
    }
    point.ChangeSprite(select);
    IsGameFinish(tap);
}

void RealtimeSymmetryGame::IsGameFinish(SymmetryTap tap) {
    // Only Click and Complete get here, as `PointTapped` handles the others. With three answers
    // the first two right taps click and the third sends true, silently: its sound waits for
    // `Win`.
    if (tap == SymmetryTap::Complete) {
        Finish(true);
    } else {
        PlaySound("AudioClick");
    }
}

void RealtimeSymmetryGame::Finish(bool rightAnswered) {
    // A later verdict overwrites an earlier one, and `AnswerResult` shows the latest.
    _rightAnswered = rightAnswered;
    SendAnswer(rightAnswered);
}

void RealtimeSymmetryGame::Win() { PlaySound("AudioTrue"); }

void RealtimeSymmetryGame::Lose() {
    for (auto* p : points) {
        // Reveals only the answers still missing; found dots are lit already and a wrong dot keeps
        // its own sprite. After a complete round every answer is used, so calling this changes
        // nothing.
        if (p->isAnswer && !p->isUsed) {
            p->ChangeSprite(select);
            p->Play(Point::filledAnimation);
        }
    }
}

void RealtimeSymmetryGame::AnswerResult() {
    timer->Stop();
    // The confirmation carries no result, so the display relies on the verdict stored when the
    // answer was sent.
    if (_rightAnswered) {
        Win();
    } else {
        Lose();
        PlaySound("AudioLose");
    }
    MiniGameChallengeGame::AnswerResult();
}

void RealtimeSymmetryGame::MiniGameTimeFinished() {
    Lose();
    MiniGameChallengeGame::MiniGameTimeFinished();
}

RealtimeSymmetryGame* RealtimeSymmetryGame::Build(GameObject* parent) {
    using namespace Theme;
    auto* root = MiniGames::MiniGameStyle::BuildViewRoot("Symmetry", parent);
    auto* timer = MiniGames::MiniGameStyle::BuildTimer(root);
    auto* game = root->AddComponent<RealtimeSymmetryGame>();
    game->timer = timer;
    game->default_ = MiniGames::MiniGameStyle::Sprite("SymmetryPointDefault", Palette::divider);
    game->true_ = MiniGames::MiniGameStyle::Sprite("SymmetryPointTrue", Palette::primary);
    game->false_ = MiniGames::MiniGameStyle::Sprite("SymmetryPointFalse", Palette::danger);
    game->select = MiniGames::MiniGameStyle::Sprite("SymmetryPointSelect", Palette::success);

    constexpr float step = 140;
    constexpr float dot = 96;
    constexpr float mark = 72;
    constexpr float line = 8;
    const Vector2 boardSize{step * columns, step * rows};
    auto* board = MiniGames::MiniGameStyle::PlaceFromTop(MakePanel("Board", root, Palette::surface, Radius::medium),
                                              MiniGames::MiniGameStyle::boardTop + Spacing::large, boardSize);
    // Centre of dot (x, y) from the board's centre; x grows to the right, y downwards.
    auto centre = [&](float x, float y) {
        // With 7 columns and rows the middle is 4: dot (1, 1) lands at (-420, 420) and dot (4, 4)
        // at (0, 0). The y term is reversed because positions grow upwards while rows are numbered
        // downwards.
        return Vector2{(x - (columns + 1) / 2.0f) * step, ((rows + 1) / 2.0f - y) * step};
    };
    auto place = [](GameObject* object, Vector2 position, Vector2 size) {
        auto& rt = object->rectTransform();
        rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
        rt.pivot = {0.5f, 0.5f};
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
    };

    // Lines first, so the dots are drawn and hit over them.
    for (int x = 1; x <= columns; ++x) {
        auto* object = MakePanel("Vertical" + std::to_string(x), board, Palette::accent);
        // The middle row index gives y = 0, so the line is centred and spans the full 980 of board
        // height. The line through column 2 stands at x = -280, exactly behind that column's dots.
        place(object, centre(static_cast<float>(x), (rows + 1) / 2.0f), {line, boardSize.y});
        auto* mirror = object->AddComponent<Mirror>();
        mirror->RowColumn = {x, 0};
        object->SetActive(false);
        game->verticalSymmetries.push_back(mirror);
    }
    for (int y = 1; y <= rows; ++y) {
        auto* object = MakePanel("Horizontal" + std::to_string(y), board, Palette::accent);
        place(object, centre((columns + 1) / 2.0f, static_cast<float>(y)), {boardSize.x, line});
        auto* mirror = object->AddComponent<Mirror>();
        mirror->RowColumn = {0, y};
        object->SetActive(false);
        game->horizontalSymmetries.push_back(mirror);
    }
    for (int y = 1; y <= rows; ++y) {
        for (int x = 1; x <= columns; ++x) {
            // Dots are 96 wide on a pitch of 140, which leaves 44 between neighbours.
            auto* button = MakeButton("Point" + std::to_string(x) + "_" + std::to_string(y), board, "",
                                      ButtonStyle{Palette::secondary, Palette::text, FontSize::caption, dot, dot,
                                                  Radius::pill});
            auto* object = button->gameObject();
            place(object, centre(static_cast<float>(x), static_cast<float>(y)), {dot, dot});
            auto* markObject = MakePanel("Image", object, Color::white(), Radius::pill);
            place(markObject, {0, 0}, {mark, mark});
            auto* point = object->AddComponent<Point>();
            point->rowColumn = {x, y};
            point->button = button;
            // This is the inner mark's image, not the button's own: hiding it leaves the empty dot
            // visible and tappable.
            point->image = markObject->GetComponent<Platform::UI::Image>();
            point->symmetry = game;
            // Needs `image`, so it follows the assignments above; without it the sprite change
            // would be skipped.
            point->ChangeSprite(game->default_);
            point->Play(Point::emptyAnimation);
            game->points.push_back(point);
        }
    }
    return game;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
