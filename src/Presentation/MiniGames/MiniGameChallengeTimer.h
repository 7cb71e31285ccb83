#pragma once

// The countdown bar of every mini-game view: a bar whose width shows the time
// left, a ring whose colour follows the phase (green, yellow below half the
// time, red below 35 %), the whole seconds left, and a ticking clock looped on
// the timer's own source from the red phase on.
//
//   timer->Beginning(gameModel.time, [this] { OnEndTime(); });
//   timer->Stop();    // the server confirmed the answer: no end action
//
// Time is measured on the server-synchronised clock from the first step, once a
// frame, so a frame hitch never slows the countdown. The end action runs once,
// from the frame step that finds the time used up. Main thread only.

#include <functional>
#include <optional>

#include "Core/Utils/DateTime.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Engine/Component.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/MiniGameAudio.h"

namespace Palquin::Presentation::MiniGames {

class MiniGameChallengeTimer : public Platform::Engine::Component {
public:
    using Color = Platform::UI::Color;

    // The bar's width at full time, in UI units.
    static constexpr float fullWidth = 639;
    static constexpr Color green{0, 1, 0, 1};
    static constexpr Color yellow{1, 0.92156863f, 0.015686275f, 1};
    static constexpr Color red{1, 0, 0, 1};

    Platform::UI::Image* TimerImage = nullptr;
    Platform::UI::Image* RingImage = nullptr;
    Platform::UI::SpritePtr RedSprite;
    Platform::UI::SpritePtr GreenSprite;
    Platform::UI::SpritePtr YellowSprite;
    Platform::UI::Text* Text = nullptr;
    // The timer's own source, for the ticking clock.
    Platform::Audio::AudioSource* AudioSource = nullptr;

    void InjectServices(Audio::IMiniGameAudio& audio) { audio_ = &audio; }

    void Beginning(int time, std::function<void()> onEnd);
    // Stops the countdown and the clock; calls nothing.
    void Stop();
    // Shows a full bar of `time` seconds in the green phase; starts nothing.
    void SetDefaultValues(int time);
    void End();
    void ChangeColorSprite(const Platform::UI::SpritePtr& sprite, Color ringColor);

    double RemainingTime() const { return _remainingTime; }
    void RemainingTime(double value);
    bool isRunning() const { return tick_.IsRunning(); }

private:
    Platform::Engine::Routine Tick();
    void CheckDangerTime();

    Audio::IMiniGameAudio* audio_ = nullptr;
    std::optional<Core::Utils::DateTime> _startPlayingTime;
    double _gameTime = 0;
    double _remainingTime = 0;
    std::function<void()> _onEnd;
    Platform::Engine::Coroutine tick_;
};

}  // namespace Palquin::Presentation::MiniGames
