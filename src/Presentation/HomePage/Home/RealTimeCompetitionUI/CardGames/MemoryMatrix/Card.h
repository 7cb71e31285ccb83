#pragma once

// One card of the memory matrix: face down ("Rotate") or face up ("Rotate
// Back") by its animator, whose clips swap the sides halfway through; a target
// card shows the round's picture on its face. Tapping it turns it up and
// tells the game; a wrongly tapped card takes `falseColor`.
//
//   card->RotateBack(0.5f);   // face up in half a second
//   card->Rotate(2.5f);       // face down again
//
// Main thread only.

#include <memory>
#include <string>

#include "Platform/Animation/Animator.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Template.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class RealTimeMemoryMatrixGame;

class Card : public Platform::Engine::Component {
public:
    static constexpr const char* rotateAnimation = "Rotate";
    static constexpr const char* rotateBackAnimation = "Rotate Back";

    Platform::UI::Image* picture = nullptr;
    Platform::Animation::Animator* animator = nullptr;
    Platform::UI::Image* front = nullptr;
    Platform::UI::Color falseColor;
    int index = 0;
    bool isAnswerd = false;
    bool isSelected = false;
    RealTimeMemoryMatrixGame* memoryMatrix = nullptr;
    // Drawn over the face while the card is face down.
    Platform::UI::Image* back = nullptr;
    Platform::UI::Button* button = nullptr;

    int id() const { return _id; }
    void id(int value);
    bool canSelectCard() const;

    void Select();
    void CheckIsAnswer();
    void Play(const std::string& animationName);
    void Rotate(float delay);
    void RotateBack(float delay);
    void ChangeSprite(const Platform::UI::SpritePtr& sprite);
    bool faceUp() const { return back && !back->gameObject()->activeSelf(); }

    static void DeclareMessages(Platform::Engine::MessageTable& t);
    // The card the game deals, face down.
    static Platform::UI::Template MakeTemplate();
    static std::shared_ptr<const Platform::Animation::AnimatorController> Controller();

    // Binds the button to `Select`; the template calls it once the fields are set.
    void Wire();

private:
    void PlayRotateAnimation() { Play(rotateAnimation); }
    void PlayRotateBackAnimation() { Play(rotateBackAnimation); }
    void ShowFront();
    void ShowBack();

    int _id = 0;
    Platform::Engine::Subscription clicked_;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
