/*
 * Runs a memory matrix round on timed calls. SetValues creates the cards and schedules their turn
 * up, their turn down and the moment tapping opens; CardTapped then asks the judge for a verdict,
 * and Finish stores and sends it. AnswerResult later reads the stored verdict to choose between
 * Win and Lose. ReadGameModel must succeed before ResetValues, and ResetValures must precede
 * SetValues, which asks the fresh judge which cards are targets.
 */
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatrix/RealTimeMemoryMatrixGame.h"

#include <algorithm>
#include <string>

#include "Platform/Engine/GameObject.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/AnimationTime.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/CardFace.h"
#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

std::optional<std::string> RealTimeMemoryMatrixGame::ReadGameModel() {
    if (auto refused = ParseRecord(gameModel_)) return refused;
    return MemoryMatrixJudge::Validate(*gameModel_, &CardFace::HasPicture);
}

void RealTimeMemoryMatrixGame::ResetValues() {
    // A call left from the last round could open tapping too early or turn up the new targets.
    CancelInvoke("ActiveCards");
    CancelInvoke("RotateAllCards");
    for (auto* card : cards) {
        // Its scheduled turns must not fire before the destruction takes effect.
        card->CancelInvoke();
        card->gameObject()->SetActive(false);
        Platform::Engine::Object::Destroy(card->gameObject());
    }
    cards.clear();
    judge_ = MemoryMatrixJudge(gameModel_->places);
    // An answer result that comes without a verdict in this round therefore takes the Lose path.
    _rightAnswered = false;
}

void RealTimeMemoryMatrixGame::SetValues() {
    const MemoryMatrixQuestion& model = *gameModel_;
    canSelectCard_ = false;

    CardFace::FitGrid({page, grid}, model.x, model.y);

    // A negative show time would turn the cards down before they come up and leave the targets showing.
    const float timeToShow = std::max(0.0f, model.timeToShow);
    // With a delay of 0.5 and a show time of 3, the cards turn up at 0.5 and start turning down at
    // 3.5, the moment tapping opens.
    Invoke("ActiveCards", timeToShow + timeToDelay, [this] { ActiveCards(); });

    for (int i = 0; i < model.x * model.y; ++i) {
        auto* card = cardObject.Instantiate<Card>(cardsParent);
        card->gameObject()->SetName("Card" + std::to_string(i));
        cards.push_back(card);
        card->memoryMatrix = this;
        card->RotateBack(timeToDelay);
        card->Rotate(timeToDelay + timeToShow);
        // The plain face goes on first, and id then replaces it on targets; in the other order the
        // targets would lose their picture.
        card->ChangeSprite(defaultSprite);
        card->index = i;
        if (judge_.IsTarget(i)) card->id(model.picture);
    }
    timer->Beginning(model.time, [this] { OnEndTime(); });
}

void RealTimeMemoryMatrixGame::CardTapped(Card& card) {
    // No verdict means a target was found with more to find, or the card was tapped before;
    // nothing is sent then.
    if (auto verdict = judge_.Tap(card.index)) Finish(*verdict);
}

void RealTimeMemoryMatrixGame::Finish(bool rightAnswered) {
    // Stored before sending, since AnswerResult reads it. A later verdict replaces an earlier one.
    _rightAnswered = rightAnswered;
    SendAnswer(rightAnswered);
}

void RealTimeMemoryMatrixGame::Win() { PlaySound("AudioTrue"); }

// Waits for the length of a card turn, so a card just tapped can finish turning before the missed
// targets come up.
void RealTimeMemoryMatrixGame::Lose() {
    const float wait = AnimationTime::Time(cards.empty() ? nullptr : cards.front()->animator, Card::rotateAnimation);
    Invoke("RotateAllCards", wait, [this] { RotateAllCards(); });
}

// Turns up only the targets the player did not find; other cards stay as they are.
void RealTimeMemoryMatrixGame::RotateAllCards() {
    for (auto* card : cards) {
        if (card->isAnswerd && !card->isSelected) card->Play(Card::rotateBackAnimation);
    }
}

void RealTimeMemoryMatrixGame::AnswerResult() {
    timer->Stop();
    if (_rightAnswered) {
        Win();
    } else {
        Lose();
    }
    MiniGameChallengeGame::AnswerResult();
}

void RealTimeMemoryMatrixGame::MiniGameTimeFinished() {
    for (auto* card : cards) {
        if (card->isAnswerd && !card->isSelected) {
            card->Play(Card::rotateBackAnimation);
            // Keeps a RotateAllCards call that is still pending from turning the same card again.
            card->isSelected = true;
        }
    }
    MiniGameChallengeGame::MiniGameTimeFinished();
}

RealTimeMemoryMatrixGame* RealTimeMemoryMatrixGame::Build(Platform::Engine::GameObject* parent) {
    auto* root = MiniGames::MiniGameStyle::BuildViewRoot("MemoryMatrix", parent);
    auto* timer = MiniGames::MiniGameStyle::BuildTimer(root);
    auto board = CardFace::BuildBoard(root);
    auto* game = root->AddComponent<RealTimeMemoryMatrixGame>();
    game->timer = timer;
    game->page = board.page;
    // Cards are created under the grid's own object, so the grid that FitGrid sizes is the one
    // that lays them out.
    game->cardsParent = board.grid->gameObject();
    game->grid = board.grid;
    game->cardObject = Card::MakeTemplate();
    game->defaultSprite = MiniGames::MiniGameStyle::Sprite("MemoryMatrixPlainFace", Theme::Palette::surface);
    return game;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
