/*
 * Counts down by working out the time left each frame from one start reading of the server clock.
 * Beginning clears the previous run and starts the Tick coroutine. Each step writes the time left
 * through RemainingTime, then CheckDangerTime chooses the phase from it, and the step that finds
 * the time used up calls End. The ring's colour and the playing state of AudioSource serve as the
 * memory of the phase, so changing either from outside changes when a phase is entered.
 */
#include "Presentation/MiniGames/MiniGameChallengeTimer.h"

#include <cmath>
#include <string>

#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Presentation::MiniGames {

using Services::Infrastructure::ServerTime;

void MiniGameChallengeTimer::Beginning(int time, std::function<void()> onEnd) {
    // A view reused for the next mini-game starts its timer again.
    Stop();
    _onEnd = std::move(onEnd);
    // Must be set before RemainingTime, which divides by it: 15 s left of 30 gives half of
    // fullWidth, 319.5.
    _gameTime = time;
    _startPlayingTime.reset();
    RemainingTime(time);
    ChangeColorSprite(GreenSprite, green);
    tick_ = StartCoroutine(Tick());
}

void MiniGameChallengeTimer::Stop() {
    if (tick_.IsRunning()) StopCoroutine(tick_);
    tick_ = {};
    if (AudioSource) AudioSource->Stop();
}

void MiniGameChallengeTimer::SetDefaultValues(int time) {
    _gameTime = time;
    RemainingTime(time);
    ChangeColorSprite(GreenSprite, green);
}

void MiniGameChallengeTimer::RemainingTime(double value) {
    _remainingTime = value;
    // Rounded up, so 0.2 s left still reads 1 and 0 appears only when nothing is left.
    if (Text) Text->SetText(std::to_string(static_cast<long long>(std::ceil(value))));
    if (TimerImage) {
        auto& size = TimerImage->rectTransform().sizeDelta;
        // A countdown of no length shows an empty bar rather than dividing by zero.
        size.x = _gameTime > 0 ? static_cast<float>(fullWidth * value / _gameTime) : 0.0f;
    }
}

void MiniGameChallengeTimer::End() {
    if (audio_) audio_->Play("AudioEndOfTime");
    RemainingTime(0);
    if (AudioSource) AudioSource->Stop();
    if (_onEnd) _onEnd();
}

void MiniGameChallengeTimer::ChangeColorSprite(const Platform::UI::SpritePtr& sprite, Color ringColor) {
    if (TimerImage) MiniGameStyle::ApplySprite(*TimerImage, sprite);
    if (RingImage) RingImage->color = ringColor;
}

Platform::Engine::Routine MiniGameChallengeTimer::Tick() {
    _startPlayingTime = ServerTime::now();
    while (true) {
        const double elapsed =
            static_cast<double>((ServerTime::now() - *_startPlayingTime).count()) /
            static_cast<double>(Core::Utils::DateTime::TicksPerSecond);
        if (_gameTime <= elapsed) {
            RemainingTime(0);
            // The task is over before the end action runs, so the action may start the timer again.
            tick_ = {};
            End();
            co_return;
        }
        RemainingTime(_gameTime - elapsed);
        CheckDangerTime();
        co_await Platform::Engine::NextFrame{};
    }
}

void MiniGameChallengeTimer::CheckDangerTime() {
    // Yellow is entered once, and only from green.
    if (_remainingTime < 0.5 * _gameTime && RingImage && RingImage->color == green) {
        ChangeColorSprite(YellowSprite, yellow);
    }
    // Of 20 s, yellow starts below 10 s and red below 7 s. Once the clock plays, this test fails,
    // so the loop isn't restarted every frame.
    if (_remainingTime < 0.35 * _gameTime && !(AudioSource && AudioSource->isPlaying())) {
        ChangeColorSprite(RedSprite, red);
        if (!AudioSource) return;
        AudioSource->clip = audio_ ? audio_->Clip("AudioClock") : nullptr;
        // With effects off the clock is started at volume 0 rather than skipped, because isPlaying
        // marks the red phase as entered.
        AudioSource->volume = audio_ && audio_->soundEffectVolume() == 1 ? 1.0f : 0.0f;
        AudioSource->loop = true;
        AudioSource->Play();
    }
}

}  // namespace Palquin::Presentation::MiniGames
