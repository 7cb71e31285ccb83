/*
 * Runs a round of drawing words over a ring of letter tiles. Entering a tile adds its letter to
 * the game's current word and a point to the shared line, while the follower keeps the line's last
 * point at the pointer. Releasing the pointer hands the word to the judge, lists it if taken,
 * sends an answer if there is a verdict, and then clears the selection and the word. The selected
 * tiles sit in one static list, so they must leave it before they are freed. `ReadGameModel` must
 * have filled `gameModel_` before `ResetValues` and `SetValues` run, as both read it unchecked.
 */
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MakingWords/RealtimeMakingWordGame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Core/Extentions/ListExtentions.h"
#include "Platform/Animation/TransformTweens.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Input.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/WidgetTweens.h"
#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

using Platform::Engine::GameObject;
using Platform::UI::Vector2;

namespace {

// The letters of a text, one code point each.
std::vector<std::string> CodePoints(const std::string& s) {
    // The lead byte gives the length of a UTF-8 sequence: "ک" starts with 0xDA, which is at least
    // 0xC0 and below 0xE0, so two bytes are taken. A stray continuation byte counts as a piece of
    // its own.
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = 1;
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        // A sequence cut short at the end of the text yields just the bytes that are left.
        n = std::min(n, s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// The last letter of a text off.
std::string DropLast(const std::string& s) {
    // Cuts by the byte length of the last code point, so "تاب", six bytes long, keeps its first
    // four. An empty text comes back empty.
    auto points = CodePoints(s);
    if (points.empty()) return s;
    return s.substr(0, s.size() - points.back().size());
}

Vector2 AnchoredOf(const Platform::Engine::Component& c) { return c.gameObject()->rectTransform().anchoredPosition; }

// `count` places on a circle, the first at the top, going the reading way (right to left).
std::vector<Vector2> Ring(int count, float radius) {
    // For four places and radius 250 the points are (0, 250), (250, 0), (0, -250) and (-250, 0),
    // give or take rounding. A count of zero gives none.
    std::vector<Vector2> out;
    for (int i = 0; i < count; ++i) {
        const double theta = 2 * std::numbers::pi * i / count;
        out.push_back({static_cast<float>(radius * std::sin(theta)), static_cast<float>(radius * std::cos(theta))});
    }
    return out;
}

}  // namespace

std::optional<Vector2> MoveToPointer(GameObject& object) {
    auto* parent = object.rectTransform().parent();
    if (!parent) return std::nullopt;
    auto local = Platform::UI::RectGeometry::ScreenPointToLocalPointInRectangle(*parent, Platform::UI::Input::mousePosition());
    if (local) object.rectTransform().anchoredPosition = *local;
    return local;
}

void FollowTouchPosition::Start() {
    // `Build` hands over the game and not the line, so the line is picked up here unless one was
    // set already.
    if (!lineRenderer && game) lineRenderer = game->lineRenderer;
}

void FollowTouchPosition::Update() {
    // `SetLineRenderer` leaves at least two points and `ResetLineRendererPoints` leaves none, so
    // the follower moves only while there is a line to trail.
    if (!lineRenderer || lineRenderer->points().size() < 2) return;
    auto local = MoveToPointer(*gameObject());
    if (!local) return;
    auto points = lineRenderer->points();
    points.back() = *local;
    lineRenderer->SetPoints(std::move(points));
}

void LetterHouse::char_(std::string value) {
    _char = std::move(value);
    if (text) text->SetText(_char);
}

// The flags must be reset while the list still says which tiles were entered; a tile left flagged
// could not join the next word.
void LetterHouse::ClearSelectedLetters() {
    for (auto* letter : _selectedLetters) letter->selected = false;
    _selectedLetters.clear();
}

void LetterHouse::PointerEnter() {
    // The `selected` check lets a tile count once per word, so a press and an enter event on the
    // same tile add its letter once.
    if (makingWord && makingWord->isGameRun() && !selected) AddToLettersWord();
}

void LetterHouse::AddToLettersWord() {
    Play(enterAnimation);
    // Must come before the letter is added: `SetLineRenderer` takes an empty word as the sign that
    // this is the first tile and a new line begins.
    SetLineRenderer();
    makingWord->word(makingWord->word() + _char);
    selected = true;
    _selectedLetters.push_back(this);
}

void LetterHouse::RemoveFromLettersWord() {
    Play(upAnimation);
    makingWord->word(DropLast(makingWord->word()));
    _selectedLetters.erase(std::remove(_selectedLetters.begin(), _selectedLetters.end(), this), _selectedLetters.end());
}

void LetterHouse::Play(const std::string& animation) {
    animationState_ = animation;
    // Entered tiles stand out a little; the others sit back.
    const float scale = animation == enterAnimation ? 1.12f : 1.0f;
    Platform::Animation::ScaleTo(gameObject()->rectTransform(), scale, 0.1f);
}

// The last point of the line belongs to the follower. A first tile A gives {A, follower}; entering
// B overwrites that last point and adds a new one, giving {A, B, follower}.
void LetterHouse::SetLineRenderer() {
    auto* line = makingWord->lineRenderer;
    if (!line) return;
    std::vector<Vector2> points;
    if (makingWord->word().empty()) {
        points = {AnchoredOf(*this)};
    } else {
        points = line->points();
        if (points.empty()) points.push_back(AnchoredOf(*this));
        else points.back() = AnchoredOf(*this);
    }
    // Without a follower the end point is doubled on the tile, which keeps the line at two points
    // or more.
    points.push_back(followTouchPosition ? AnchoredOf(*followTouchPosition) : AnchoredOf(*this));
    line->SetPoints(std::move(points));
}

void LetterHouse::OnDestroy() {
    _selectedLetters.erase(std::remove(_selectedLetters.begin(), _selectedLetters.end(), this), _selectedLetters.end());
}

// Inside a destructor the call reaches this class's own `OnDestroy`. If that has run before, the
// tile is no longer in the list and nothing is erased.
LetterHouse::~LetterHouse() { OnDestroy(); }

Platform::UI::Template LetterHouse::MakeTemplate() {
    return Platform::UI::Template("LetterHouse", [](GameObject* parent) {
        using namespace Theme;
        constexpr float size = 190;
        auto* object = MakePanel("LetterHouse", parent, Palette::primary, Radius::pill);
        auto& rt = object->rectTransform();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0.5f};
        rt.sizeDelta = {size, size};
        auto* label = MakeLabel("Text", object, "", FontSize::headline, Palette::onPrimary,
                                Platform::UI::TextAlignment::Center);
        // Keeps the label out of pointer hits, leaving them to the panel that carries the tile.
        label->raycastTarget = false;
        auto* house = object->AddComponent<LetterHouse>();
        house->text = label;
        return object;
    });
}

void Letter::Char(std::string value) {
    _char = std::move(value);
    if (Text) Text->SetText(_char);
}

void Letter::PlayAnimation() {
    using Platform::Animation::Ease;
    // The canvas group is looked up on the first play, added if the object has none, and kept for
    // later plays.
    if (!_canvasGroup) {
        _canvasGroup = gameObject()->GetComponent<Platform::UI::CanvasGroup>();
        if (!_canvasGroup) _canvasGroup = gameObject()->AddComponent<Platform::UI::CanvasGroup>();
    }
    Platform::Animation::ScaleTo(gameObject()->rectTransform(), Platform::Engine::Vector3{-1, 1, 1}, 0.5f)
        .SetEase(Ease::OutCubic);
    Platform::UI::FadeTo(*_canvasGroup, 1.0f, 0.2f).SetEase(Ease::InSine);
}

// Adds one panel per code point. Earlier letters are not removed, so a word object is meant to be
// filled once.
void Word::CreateLetters(const std::string& word) {
    using namespace Theme;
    _word = word;
    const auto points = CodePoints(word);
    // Letters stand 64 apart and are 58 wide, which leaves gaps of 6. Three letters have their
    // centres at 64, 0 and -64.
    constexpr float width = 64;
    const float n = static_cast<float>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        auto* object = MakePanel("Letter" + std::to_string(i), gameObject(), Palette::secondary, Radius::small);
        auto& rt = object->rectTransform();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0.5f};
        rt.sizeDelta = {width - 6, 80};
        // The first letter on the right, as the word is read.
        rt.anchoredPosition = {((n - 1) / 2 - static_cast<float>(i)) * width, 0};
        auto* label = MakeLabel("Text", object, "", FontSize::body, Palette::onSecondary,
                                Platform::UI::TextAlignment::Center);
        auto* letter = object->AddComponent<Letter>();
        letter->Text = label;
        letter->Char(points[i]);
        letters.push_back(letter);
    }
}

Platform::UI::Template Word::MakeTemplate() {
    return Platform::UI::Template("Word", [](GameObject* parent) {
        auto* object = GameObject::Create("Word", parent);
        object->rectTransform().sizeDelta = {900, 90};
        object->AddComponent<Word>();
        return object;
    });
}

// Also shows or hides the panel around the label, so an empty word leaves no bare panel on screen.
// Without a label the word is just stored.
void RealtimeMakingWordGame::word(std::string value) {
    _word = std::move(value);
    if (!text) return;
    text->SetText(_word);
    if (auto* parent = text->gameObject()->rectTransform().parent()) parent->gameObject()->SetActive(!_word.empty());
}

std::optional<std::string> RealtimeMakingWordGame::ReadGameModel() { return ParseRecord(gameModel_); }

void RealtimeMakingWordGame::ResetValues() {
    // A reveal still pending from the last round would show the new tiles before their time.
    CancelInvoke("SetLetterAnimation");
    // The static list holds plain pointers to the tiles destroyed below, so it is emptied while
    // they can still be written to.
    LetterHouse::ClearSelectedLetters();
    for (auto* letter : letters) {
        // Deactivated first so that the tile is gone from view at once, whenever the destruction
        // itself takes place.
        letter->gameObject()->SetActive(false);
        Platform::Engine::Object::Destroy(letter->gameObject());
    }
    for (auto* w : words) {
        w->gameObject()->SetActive(false);
        Platform::Engine::Object::Destroy(w->gameObject());
    }
    letters.clear();
    words.clear();
    userAnswers.clear();
    ResetLineRendererPoints();
    word("");
    // A new judge forgets the words found so far, so they can be found again in this round.
    judge_ = MakingWordsJudge(gameModel_->rightWords);
    _rightAnswered = false;
}

void RealtimeMakingWordGame::SetValues() {
    const MakeWordQuestion& model = *gameModel_;
    // Schedules the reveal; the tiles made below stay inactive until it fires, `clipLength` later.
    SetAnimationClip();
    // A copy is shuffled, so the model keeps its own order.
    std::vector<std::string> characters = model.characters;
    Core::Extentions::ListExtentions::Shuffle(characters);
    const std::vector<Vector2>* positions = nullptr;
    // The number of characters picks the ring, and with it the number of tiles. For a count other
    // than four, five or six no tiles are made, while the hint and the timer are still set.
    if (characters.size() == 6) positions = &hard;
    else if (characters.size() == 5) positions = &normal;
    else if (characters.size() == 4) positions = &easy;
    if (positions) {
        InstantiateLetters(*positions);
        for (std::size_t i = 0; i < letters.size() && i < characters.size(); ++i) letters[i]->char_(characters[i]);
    }
    if (textMinMax) {
        textMinMax->SetText("کلماتی از " + std::to_string(model.minimumWordLength) + " تا " +
                            std::to_string(model.maximumWordLength) + " حرف وارد کنید ");
    }
    timer->Beginning(model.time, [this] { OnEndTime(); });
}

void RealtimeMakingWordGame::SetAnimationClip() {
    // The name must match the one `ResetValues` cancels.
    Invoke("SetLetterAnimation", clipLength, [this] { SetLetterAnimation(); });
}

void RealtimeMakingWordGame::SetLetterAnimation() {
    for (auto* letter : letters) {
        letter->gameObject()->SetActive(true);
        letter->Play(LetterHouse::startAnimation);
    }
}

void RealtimeMakingWordGame::InstantiateLetters(const std::vector<Vector2>& transforms) {
    for (std::size_t i = 0; i < transforms.size(); ++i) {
        auto* tile = letterObject.Instantiate<LetterHouse>(lettersParnet);
        tile->gameObject()->SetName("Letter" + std::to_string(i));
        tile->gameObject()->rectTransform().anchoredPosition = transforms[i];
        // Inactive until `SetLetterAnimation` switches all tiles on together.
        tile->gameObject()->SetActive(false);
        tile->makingWord = this;
        tile->followTouchPosition = followTouchPosition;
        letters.push_back(tile);
    }
}

void RealtimeMakingWordGame::Update() {
    // The release is read from the input and not from a tile's event, so lifting the finger
    // anywhere ends the word.
    if (Platform::UI::Input::GetMouseButtonUp(0)) PointerUP();
}

void RealtimeMakingWordGame::PointerUP() {
    if (!isGameRun() || _word.empty()) return;
    // The check comes before the clearing, because it still needs the selected tiles to play their
    // release animation. It gets `_word` by reference, so the word is emptied last.
    CheckIsCorrectWord(_word);
    LetterHouse::ClearSelectedLetters();
    word("");
}

bool RealtimeMakingWordGame::CheckIsCorrectWord(const std::string& drawn) {
    const MakingWordsResult result = judge_.Submit(drawn);
    // The line and the tiles go back to rest whether or not the word is taken.
    ResetLineRendererPoints();
    PlayAnimationSelectedLetters();
    if (result.taken) {
        // The word is listed before the verdict is acted on, so the winning third word is on
        // screen when the answer is sent.
        CorrectWord(*result.taken);
        PlaySound("AudioTrue");
        CheckFinishGame(result.verdict);
        return true;
    }
    PlaySound("AudioBack");
    return false;
}

void RealtimeMakingWordGame::CorrectWord(const std::string& match) {
    // The length hint goes away with the first word found and returns when `SetValues` writes it
    // again.
    if (textMinMax) textMinMax->SetText("");
    CreateWord(match);
    userAnswers.push_back(match);
}

void RealtimeMakingWordGame::CreateWord(const std::string& match) {
    auto* w = wordObject.Instantiate<Word>(contents);
    w->gameObject()->SetName("Word" + std::to_string(words.size()));
    // The row follows from the number of words before this one is added: the first sits at 0, the
    // second at -100, the third at -200.
    w->gameObject()->rectTransform().anchoredPosition = {0, -static_cast<float>(words.size()) * 100.0f};
    w->CreateLetters(match);
    words.push_back(w);
}

void RealtimeMakingWordGame::CheckFinishGame(std::optional<bool> verdict) {
    // There is no verdict for the first two words, nor for those after the third, so a single
    // answer is sent per judge.
    if (verdict) Finish(*verdict);
}

void RealtimeMakingWordGame::Finish(bool rightAnswered) {
    _rightAnswered = rightAnswered;
    SendAnswer(rightAnswered);
}

void RealtimeMakingWordGame::ResetLineRendererPoints() {
    // An empty line also brings the follower to a halt, as it needs two points to work on.
    if (lineRenderer) lineRenderer->SetPoints({});
}

void RealtimeMakingWordGame::PlayAnimationSelectedLetters() {
    for (auto* letter : LetterHouse::SelectedLetters()) letter->Play(LetterHouse::upAnimation);
}

void RealtimeMakingWordGame::AnswerResult() {
    // Stopped before the base class takes over, so that the countdown does not run out on a game
    // already answered.
    timer->Stop();
    MiniGameChallengeGame::AnswerResult();
}

void RealtimeMakingWordGame::MiniGameTimeFinished() {
    // A word still being drawn when time runs out is not judged here; its tiles just return to
    // normal size.
    if (!_word.empty()) PlayAnimationSelectedLetters();
    ResetLineRendererPoints();
    MiniGameChallengeGame::MiniGameTimeFinished();
}

// The static list outlives the game. Tiles take themselves out as they are destroyed, so those
// still in it can be written to.
void RealtimeMakingWordGame::OnDestroy() { LetterHouse::ClearSelectedLetters(); }

RealtimeMakingWordGame* RealtimeMakingWordGame::Build(GameObject* parent) {
    using namespace Theme;
    auto* root = MiniGames::MiniGameStyle::BuildViewRoot("MakingWords", parent);
    auto* timer = MiniGames::MiniGameStyle::BuildTimer(root);
    auto* game = root->AddComponent<RealtimeMakingWordGame>();
    game->timer = timer;

    // `top` runs down the view; each block is placed at it and then adds its own height and
    // spacing.
    float top = MiniGames::MiniGameStyle::boardTop;
    auto* hint = MakeLabel("MinMax", root, "", FontSize::body, Palette::textMuted, Platform::UI::TextAlignment::Center);
    MiniGames::MiniGameStyle::PlaceFromTop(hint->gameObject(), top, {1000, 70});
    game->textMinMax = hint;
    top += 70 + Spacing::medium;

    auto* contents = GameObject::Create("Contents", root);
    MiniGames::MiniGameStyle::PlaceFromTop(contents, top, {1000, 400});
    contents->rectTransform().pivot = {0.5f, 0.5f};
    contents->rectTransform().anchoredPosition.y -= 50;
    game->contents = contents;
    game->wordObject = Word::MakeTemplate();
    top += 400;

    auto* wordPanel = MakePanel("WordPanel", root, Palette::secondary, Radius::medium);
    MiniGames::MiniGameStyle::PlaceFromTop(wordPanel, top, {700, 110});
    game->text = MakeLabel("Text", wordPanel, "", FontSize::title, Palette::onSecondary,
                           Platform::UI::TextAlignment::Center);
    // Hidden until `word` gets a text that is not empty.
    wordPanel->SetActive(false);
    top += 110 + Spacing::large;

    constexpr float boardSize = 760;
    auto* letters = GameObject::Create("Letters", root);
    MiniGames::MiniGameStyle::PlaceFromTop(letters, top, {boardSize, boardSize});
    // Pointer positions are local points counted from the pivot, while the tiles are anchored to
    // the centre. A central pivot gives both the same origin; the shift by half the board, 380,
    // makes up for the change.
    letters->rectTransform().pivot = {0.5f, 0.5f};
    letters->rectTransform().anchoredPosition.y -= boardSize / 2;
    game->lettersParnet = letters;
    // Made before any tile under the same parent, so the tiles are drawn over the line.
    auto* line = GameObject::Create("Line", letters);
    line->rectTransform().sizeDelta = {boardSize, boardSize};
    game->lineRenderer = line->AddComponent<Platform::UI::UILineRenderer>();
    game->lineRenderer->lineThickness = 18;
    game->lineRenderer->color = Palette::accent;
    game->lineRenderer->raycastTarget = false;
    auto* follower = GameObject::Create("Follower", letters);
    follower->rectTransform().sizeDelta = {1, 1};
    game->followTouchPosition = follower->AddComponent<FollowTouchPosition>();
    game->followTouchPosition->game = game;
    game->letterObject = LetterHouse::MakeTemplate();
    // The widest ring reaches 270 + 95 = 365 with tiles 190 across, inside the half board of 380.
    // Its six places are 270 apart, so neighbours do not touch.
    game->easy = Ring(4, 250);
    game->normal = Ring(5, 260);
    game->hard = Ring(6, 270);
    return game;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
