/*
 * Runs one card's turns, from a tap or a delayed call to the swap of its sides. Play starts an
 * animator clip, and the clip's event halfway through calls ShowFront or ShowBack by the name
 * registered in DeclareMessages. A tap goes through Select, which asks the game whether it is
 * allowed, then CheckIsAnswer, which turns the card and reports it. The game must set memoryMatrix
 * after creating the card; until then taps are ignored.
 */
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatrix/Card.h"

#include "Platform/Engine/GameObject.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/CardFace.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatrix/RealTimeMemoryMatrixGame.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardPicture.h"
#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

namespace {
// Length of a whole turn; the sides swap at half of it, 0.15.
constexpr float turnLength = 0.3f;
}

// Built on the first call and shared by the cards after that. "Rotate" ends with the back showing
// and "Rotate Back" with the face showing. The event names must match those in DeclareMessages, or
// the turn would play without swapping the sides.
std::shared_ptr<const Platform::Animation::AnimatorController> Card::Controller() {
    static const auto controller = [] {
        auto c = std::make_shared<Platform::Animation::AnimatorController>();
        c->name = "Card";
        c->AddClip({rotateAnimation, turnLength, false, {{turnLength / 2, "ShowBack"}}});
        c->AddClip({rotateBackAnimation, turnLength, false, {{turnLength / 2, "ShowFront"}}});
        c->AddState("Face Down").AddState(rotateAnimation, rotateAnimation).AddState(rotateBackAnimation, rotateBackAnimation);
        return std::shared_ptr<const Platform::Animation::AnimatorController>(std::move(c));
    }();
    return controller;
}

void Card::DeclareMessages(Platform::Engine::MessageTable& t) {
    Component::DeclareMessages(t);
    t.Add("ShowFront", &Card::ShowFront);
    t.Add("ShowBack", &Card::ShowBack);
    t.Add("PlayRotateAnimation", &Card::PlayRotateAnimation);
    t.Add("PlayRotateBackAnimation", &Card::PlayRotateBackAnimation);
}

void Card::Wire() {
    if (button) clicked_ = button->onClick.AddListener([this] { Select(); });
}

// Also marks the card as a target, even when no picture is found, so it must be called for target
// cards only.
void Card::id(int value) {
    _id = value;
    if (picture) {
        MiniGames::MiniGameStyle::ApplySprite(*picture, CardPicture::instance ? CardPicture::instance->SpritePicture(value) : nullptr);
    }
    isAnswerd = true;
}

bool Card::canSelectCard() const { return memoryMatrix && memoryMatrix->canSelectCard(); }

void Card::Select() {
    if (!memoryMatrix || !memoryMatrix->isGameRun() || isSelected || !canSelectCard()) return;
    memoryMatrix->PlaySound("AudioCard");
    CheckIsAnswer();
}

// Relies on Select having checked memoryMatrix. The card is marked selected before the game hears
// of the tap, so the game's later reveal of missed targets passes over it.
void Card::CheckIsAnswer() {
    Play(rotateBackAnimation);
    isSelected = true;
    if (front) front->color = isAnswerd ? Platform::UI::Color::white() : falseColor;
    memoryMatrix->CardTapped(*this);
}

void Card::Play(const std::string& animationName) {
    if (animator) animator->Play(animationName);
    // The animator's clip swaps the sides halfway; the squash only draws the turn.
    CardFace::Turn(*gameObject(), turnLength / 2, nullptr);
}

// Scheduled by name on the card itself, which lets the game's ResetValues cancel a pending turn
// with CancelInvoke.
void Card::Rotate(float delay) { Invoke("PlayRotateAnimation", delay, [this] { PlayRotateAnimation(); }); }

void Card::RotateBack(float delay) { Invoke("PlayRotateBackAnimation", delay, [this] { PlayRotateBackAnimation(); }); }

void Card::ChangeSprite(const Platform::UI::SpritePtr& sprite) {
    if (picture) MiniGames::MiniGameStyle::ApplySprite(*picture, sprite);
}

// The face is never switched off; hiding the back uncovers it, and faceUp reads that same state.
void Card::ShowFront() {
    if (back) back->gameObject()->SetActive(false);
}

void Card::ShowBack() {
    if (back) back->gameObject()->SetActive(true);
}

Platform::UI::Template Card::MakeTemplate() {
    return Platform::UI::Template("Card", [](Platform::Engine::GameObject* parent) {
        auto parts = CardFace::Build(parent, "Card");
        auto* card = parts.root->AddComponent<Card>();
        card->picture = parts.picture;
        card->front = parts.front;
        card->back = parts.back;
        card->button = parts.button;
        card->falseColor = Theme::Palette::danger;
        card->animator = parts.root->AddComponent<Platform::Animation::Animator>();
        card->animator->SetController(Controller());
        // Comes after the button is assigned, because Wire does nothing without one.
        card->Wire();
        return parts.root;
    });
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
