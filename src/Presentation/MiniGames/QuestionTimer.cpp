/*
 * Counts down a question's seconds against the server clock, redrawing label and bar each frame
 * and raising an alarm near the end. Beginning starts the Tick coroutine, which works out the time
 * left from the start moment and the total; Extra replaces both while it runs. Stop ends the count
 * without the end action, whereas running out goes through End, which calls it.
 */
#include "Presentation/MiniGames/QuestionTimer.h"

#include <cmath>

#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Presentation::MiniGames {

using Services::Infrastructure::ServerTime;

namespace Countdown {

std::string Label(double remaining) {
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    const float value = static_cast<float>(remaining);
    if (!std::isfinite(value)) return "0";
    // So 2.5 shows as 2 and 3.5 as 4, and the last half second already reads 0 while the count
    // still runs.
    return std::to_string(static_cast<long long>(std::nearbyint(value)));
}

float BarWidth(float fullWidth, double remaining, double total) {
    // Also catches a NaN total. Otherwise 5 of 20 seconds on a bar 300 wide gives 75.
    if (!(total > 0)) return 0;
    return static_cast<float>(fullWidth * (remaining / total));
}

// With a total of 20 seconds the danger begins just under 7.
bool InDanger(double remaining, double total) { return remaining < total * static_cast<double>(0.35f); }

}  // namespace Countdown

void QuestionTimer::Beginning(int time) {
    // A timer reused for the next question starts again.
    if (tick_.IsRunning()) StopCoroutine(tick_);
    tick_ = {};
    SetDefaultValues(time);
    if (time <= 0) {
        End();
        return;
    }
    _startPlayingTime.reset();
    tick_ = StartCoroutine(Tick());
}

void QuestionTimer::SetDefaultValues(int time) {
    // Set first, because RemainingTime divides by it for the bar.
    _gameTime = time;
    RemainingTime(time);
    ChangeColorSprite(GreenSprite);
}

void QuestionTimer::RemainingTime(double value) {
    _remainingTime = value;
    if (Text) Text->SetText(Countdown::Label(value));
    if (TimerImage) {
        const float full = TimerBG ? TimerBG->rectTransform().sizeDelta.x : 0;
        TimerImage->rectTransform().sizeDelta.x = Countdown::BarWidth(full, value, _gameTime);
    }
}

void QuestionTimer::End() {
    if (audio_) audio_->Play("AudioEndOfTime");
    RemainingTime(0);
    if (AudioSource) AudioSource->Stop();
    // Runs last, since the action may start the timer again and nothing here may then undo that.
    if (_endAction) _endAction();
}

void QuestionTimer::Stop() {
    if (tick_.IsRunning()) StopCoroutine(tick_);
    tick_ = {};
    if (AudioSource) AudioSource->Stop();
}

void QuestionTimer::Extra(int remainingSeconds) {
    // The remaining seconds become the new total, so the bar fills up again; stopping the sound
    // below lets CheckDangerTime raise the alarm anew.
    _gameTime = remainingSeconds;
    _startPlayingTime = ServerTime::now();
    ChangeColorSprite(GreenSprite);
    if (AudioSource) AudioSource->Stop();
}

void QuestionTimer::ChangeColorSprite(const Platform::UI::SpritePtr& sprite) {
    if (TimerImage) MiniGameStyle::ApplySprite(*TimerImage, sprite);
}

Platform::Engine::Routine QuestionTimer::Tick() {
    _startPlayingTime = ServerTime::now();
    while (true) {
        // Reads the start moment on every call, so a change by Extra takes effect in the running
        // loop.
        const auto elapsedSeconds = [this] {
            return static_cast<double>((ServerTime::now() - *_startPlayingTime).count()) /
                   static_cast<double>(Core::Utils::DateTime::TicksPerSecond);
        };
        if (!(_gameTime > elapsedSeconds())) break;
        RemainingTime(_gameTime - elapsedSeconds());
        CheckDangerTime();
        co_await Platform::Engine::NextFrame{};
    }
    // The task is over before the end action runs, so the action may start the timer again.
    tick_ = {};
    RemainingTime(0);
    End();
}

void QuestionTimer::CheckDangerTime() {
    // A clock sound that is already playing means the alarm is on, so it is not restarted each
    // frame.
    if (!Countdown::InDanger(_remainingTime, _gameTime) || (AudioSource && AudioSource->isPlaying())) return;
    ChangeColorSprite(RedSprite);
    if (!AudioSource) return;
    AudioSource->clip = audio_ ? audio_->Clip("AudioClock") : nullptr;
    AudioSource->volume = audio_ && audio_->soundEffectVolume() == 1 ? 1.0f : 0.0f;
    AudioSource->loop = true;
    AudioSource->Play();
}

}  // namespace Palquin::Presentation::MiniGames
