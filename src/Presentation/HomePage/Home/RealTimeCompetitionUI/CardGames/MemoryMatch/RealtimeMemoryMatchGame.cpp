/*
 * Deals a round of cards, shows them briefly, then turns taps into moves and answers.
 * ReadGameModel must succeed first, since ResetValues, SetValues and SetSize read the model it
 * fills; ResetValues must run before SetValues, which appends to the lists it empties. Taps stay
 * locked by _canSelect until the opening reveal has ended. From then on OnClickItemView hands the
 * card's index to the judge, and the judge's move decides the sound, the answer sent and what
 * follows the turn.
 */
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatch/RealtimeMemoryMatchGame.h"

#include <string>

#include "Platform/Animation/TransformTweens.h"
#include "Platform/Engine/GameObject.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/CardFace.h"
#include "Presentation/MiniGames/MiniGameStyle.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

// Returns the reason the record is refused, or nothing when it can be played. Parsing comes first
// because Validate dereferences the model.
std::optional<std::string> RealtimeMemoryMatchGame::ReadGameModel() {
    if (auto refused = ParseRecord(gameModel_)) return refused;
    return MemoryMatchJudge::Validate(*gameModel_, &CardFace::HasPicture);
}

void RealtimeMemoryMatchGame::ResetValues() {
    // The last mini-game's reveal turns must not touch this one's cards.
    StopAllCoroutines();
    // SetValues subscribes again for each card it deals, so last round's subscriptions are dropped
    // here.
    clicks_.clear();
    for (auto* view : itemsView) {
        // A turn still under way would finish with the last mini-game's action.
        Platform::Animation::KillTweens(*view->gameObject());
        view->SetActive(false);
    }
    // The views stay in itemsView for reuse; only the list of cards in play is emptied.
    activeItems.clear();
    _lastSelectedItemView = nullptr;
    judge_ = MemoryMatchJudge(gameModel_->placesPictures);
}

void RealtimeMemoryMatchGame::SetValues() {
    const MemoryMatchQuestion& model = *gameModel_;
    timeToShow_ = model.timeToShow <= 0 ? defaultTimeToShow : model.timeToShow;
    SetSize();
    _canSelect = false;
    for (std::size_t i = 0; i < model.placesPictures.size(); ++i) {
        // A view is made only when this position has none yet. After a round of 16 cards, one of
        // 12 reuses views 0 to 11, and views 12 to 15 stay inactive.
        if (itemsView.size() <= i) {
            auto* made = itemView.Instantiate<MemoryMatchItemView>(grid->gameObject());
            made->gameObject()->SetName("Item" + std::to_string(i));
            itemsView.push_back(made);
        }
        auto* view = itemsView[i];
        view->SetActive(true);
        view->SetValues(model.placesPictures[i], static_cast<int>(i));
        clicks_.push_back(view->OnClick.Subscribe([this](MemoryMatchItemView* v) { OnClickItemView(v); }));
        StartCoroutine(Rotate(view));
        activeItems.push_back(view);
    }
    timer->Beginning(model.time, [this] { OnEndTime(); });
}

void RealtimeMemoryMatchGame::SetSize() { CardFace::FitGrid({page, grid}, gameModel_->x, gameModel_->y); }

// First half of the reveal: after half a second the card turns up, and the end of that turn starts
// the wait before it turns back. Nothing is started if the game has been disabled meanwhile.
Platform::Engine::Routine RealtimeMemoryMatchGame::Rotate(MemoryMatchItemView* view) {
    co_await Platform::Engine::WaitForSeconds(0.5);
    view->Rotate([this, view] {
        if (isActiveAndEnabled()) StartCoroutine(RotetateBackWard(view));
    });
}

Platform::Engine::Routine RealtimeMemoryMatchGame::RotetateBackWard(MemoryMatchItemView* view) {
    co_await Platform::Engine::WaitForSeconds(timeToShow_);
    // The cards run the same waits side by side, so only the last one needs to unlock tapping.
    // With 12 cards that is the card with index 11; the others get an empty callback.
    const bool last = view->Index == static_cast<int>(gameModel_->placesPictures.size()) - 1;
    view->RotateBackwards(last ? std::function<void()>([this] { _canSelect = true; }) : std::function<void()>());
}

void RealtimeMemoryMatchGame::OnClickItemView(MemoryMatchItemView* itemView) {
    // The same card cannot be tapped twice to make a pair, and taps during the reveal or a pair's
    // turn are dropped before they reach the judge.
    if (itemView == _lastSelectedItemView || itemView->IsSelected || !_canSelect || !isGameRun()) return;
    PlaySound("AudioClick");
    const auto outcome = judge_.Tap(itemView->Index);
    std::function<void()> done;
    switch (outcome.move) {
        case MemoryMatchJudge::Move::Refused:
            // Leaves before the card is marked or turned, so a refused tap changes nothing on the
            // board.
            return;
        case MemoryMatchJudge::Move::Opened:
            _lastSelectedItemView = itemView;
            break;
        case MemoryMatchJudge::Move::Pair:
            // Locked until the second card's turn ends; the callback then forgets the first card
            // and unlocks.
            _canSelect = false;
            done = [this] {
                _lastSelectedItemView = nullptr;
                _canSelect = true;
            };
            // The verdict is present only when this pair decides the game; otherwise play goes on
            // and no answer is sent.
            if (outcome.verdict) Finish(*outcome.verdict);
            PlaySound("AudioTrue");
            break;
        case MemoryMatchJudge::Move::Mismatch: {
            // Kept in a local because the member is cleared at once, while the callback needs the
            // first card after the turn.
            auto* first = _lastSelectedItemView;
            // The judge has already closed the pair; the next tap starts a new one.
            _lastSelectedItemView = nullptr;
            done = [first, itemView] {
                if (first) first->False();
                itemView->False();
            };
            Finish(false);
            PlaySound("AudioFalse");
            break;
        }
    }
    itemView->IsSelected = true;
    // For a first card `done` is still empty, so nothing follows its turn.
    itemView->Rotate(std::move(done));
}

void RealtimeMemoryMatchGame::AnswerResult() {
    timer->Stop();
    MiniGameChallengeGame::AnswerResult();
}

// Turns the cards not marked selected; a marked card was already turned by the tap that marked it.
void RealtimeMemoryMatchGame::MiniGameTimeFinished() {
    for (auto* view : activeItems) {
        if (!view->IsSelected) view->Rotate();
    }
    MiniGameChallengeGame::MiniGameTimeFinished();
}

// The timer, grid and template must be set before a round starts, since SetValues uses them
// without a null check.
RealtimeMemoryMatchGame* RealtimeMemoryMatchGame::Build(Platform::Engine::GameObject* parent) {
    auto* root = MiniGames::MiniGameStyle::BuildViewRoot("MemoryMatch", parent);
    auto* timer = MiniGames::MiniGameStyle::BuildTimer(root);
    auto board = CardFace::BuildBoard(root);
    auto* game = root->AddComponent<RealtimeMemoryMatchGame>();
    game->timer = timer;
    game->page = board.page;
    game->grid = board.grid;
    game->itemView = MemoryMatchItemView::MakeTemplate();
    return game;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
