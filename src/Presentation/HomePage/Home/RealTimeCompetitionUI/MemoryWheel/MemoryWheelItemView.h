#pragma once

// A picture on the memory wheel's ring. Its background shows its state; a
// pick raises `OnClick` with the item. A helped item takes no more picks.
//
//   item->SetValues(7, {0, 220}, MemoryWheelButtonState::Active);
//   item->Select(true);   // Correct 0.25 s later, with a punch of its scale
//
// Main thread only.

#include <cstdint>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ShineEffect.h"
#include "Platform/UI/Template.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

enum class MemoryWheelButtonState : std::int32_t { Deactive = 0, Active = 1, Correct = 2, Wrong = 3, Missing = 4 };

class MemoryWheelItemView : public Platform::Engine::Component {
public:
    Platform::Engine::Event<MemoryWheelItemView*> OnClick;
    Platform::UI::Button* SelectedButton = nullptr;
    Platform::UI::Image* Picture = nullptr;
    Platform::UI::CanvasGroup* canvasGroup = nullptr;
    Platform::UI::SpritePtr DeactiveSprite;
    Platform::UI::SpritePtr ActiveSprite;
    Platform::UI::SpritePtr CorrectSprite;
    Platform::UI::SpritePtr WrongSprite;
    Platform::UI::SpritePtr MissingSprite;
    Platform::UI::ShineEffect* ShinyEffect = nullptr;
    Platform::UI::Image* Background = nullptr;
    bool IsSelected = false;
    Platform::UI::Vector2 EndPosition;

    int PictureId() const { return _pictureId; }
    void PictureId(int id);
    bool IsHelped() const { return _isHelped; }
    void IsHelped(bool value);
    MemoryWheelButtonState state() const { return state_; }

    void SetValues(int pictureId, Platform::UI::Vector2 endPosition, MemoryWheelButtonState buttonState);
    void SetButtonState(MemoryWheelButtonState state);
    void SetPosition(Platform::UI::Vector2 position);
    void ChangeScale(float scale);
    void SetActive(bool value);
    void Hide();
    void Select(bool correct);
    void PlayShinyEffect();
    void PlayHelpTween();

    // The item the wheel makes, centred on the ring.
    static Platform::UI::Template MakeTemplate();

private:
    int _pictureId = 0;
    bool _isHelped = false;
    MemoryWheelButtonState state_ = MemoryWheelButtonState::Deactive;
    Platform::Engine::Subscription clicked_;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
