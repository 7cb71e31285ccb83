#pragma once

// The countdown of one question of a match: the whole seconds left, a bar
// that shrinks from its left end, red with a looping clock once less than 35 %
// of the time is left, and the end action run once when the time is over.
//
//   timer->SetAction([this] { StartTimeOut(); });
//   timer->Beginning(question.time);
//   timer->Extra(reply.remainingSeconds);   // extra time: green and full again
//   timer->Stop();                          // answered first: no end action
//
// Time is measured on the server-synchronised clock, once a frame, so a stall
// of the app never slows the countdown. A countdown of no time ends at once.
// Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "Core/Utils/DateTime.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Engine/Component.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/MiniGameAudio.h"

namespace Palquin::Presentation::MiniGames {

// The arithmetic of the countdown, apart from the widgets.
namespace Countdown {
// The seconds shown: the time left in single precision, rounded to the nearest
// whole number with a half going to the even neighbour (2.5 -> "2", 3.5 -> "4").
std::string Label(double remaining);
// The bar's width; none for a countdown of no time.
float BarWidth(float fullWidth, double remaining, double total);
// Less than 35 % of the time is left.
bool InDanger(double remaining, double total);
}  // namespace Countdown

class QuestionTimer : public Platform::Engine::Component {
public:
    Platform::UI::SpritePtr GreenSprite;
    Platform::UI::SpritePtr RedSprite;
    Platform::UI::Text* Text = nullptr;
    // The bar's background: its width is the full length.
    Platform::UI::Image* TimerBG = nullptr;
    Platform::UI::Image* TimerImage = nullptr;
    // Loops the ticking clock.
    Platform::Audio::AudioSource* AudioSource = nullptr;

    void InjectServices(Audio::IMiniGameAudio& audio) { audio_ = &audio; }

    void Beginning(int time);
    void SetDefaultValues(int time);
    void End();
    // Stops the countdown and the clock; label and bar stay as they are.
    void Stop();
    // Starts the running countdown again from now with `remainingSeconds` in all.
    void Extra(int remainingSeconds);
    void ChangeColorSprite(const Platform::UI::SpritePtr& sprite);
    void SetAction(std::function<void()> action) { _endAction = std::move(action); }

    double RemainingTime() const { return _remainingTime; }
    void RemainingTime(double value);
    double gameTime() const { return _gameTime; }
    bool isRunning() const { return tick_.IsRunning(); }

private:
    Platform::Engine::Routine Tick();
    void CheckDangerTime();

    Audio::IMiniGameAudio* audio_ = nullptr;
    std::function<void()> _endAction;
    double _gameTime = 0;
    double _remainingTime = 0;
    std::optional<Core::Utils::DateTime> _startPlayingTime;
    Platform::Engine::Coroutine tick_;
};

}  // namespace Palquin::Presentation::MiniGames
