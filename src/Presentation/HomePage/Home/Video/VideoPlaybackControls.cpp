#include "Presentation/HomePage/Home/Video/VideoPlaybackControls.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"
#include "Platform/Video/VideoPlayer.h"
#include "Presentation/HomePage/Home/Video/OrlixVideoPlayer.h"

namespace Palquin::Presentation::HomePage::Home::Video {

void VideoPlaybackControls::OnEnable() {
    if (speedButton) speed_ = speedButton->onClick.AddListener([this] { OnSpeedClick(); });
    if (pauseResumeButton) pause_ = pauseResumeButton->onClick.AddListener([this] { OnPauseResumeClick(); });
    if (rewindButton) rewind_ = rewindButton->onClick.AddListener([this] { OnRewindClick(); });
    if (auto* panel = GetComponent<OrlixVideoPlayer>())
        reset_ = panel->onPrepareStarted.Subscribe([this] { ResetControls(); });
    ResetControls();
}

void VideoPlaybackControls::OnDisable() {
    speed_.Reset();
    pause_.Reset();
    rewind_.Reset();
    reset_.Reset();
}

void VideoPlaybackControls::ResetControls() {
    speedIndex_ = 0;
    ApplySpeed();
    lastShownRemaining_ = INT_MIN;
    if (remainingTimeText) remainingTimeText->SetText(UnavailableTime);
    hasLastPlaying_ = false;
}

void VideoPlaybackControls::OnSpeedClick() {
    if (playbackSpeeds.empty()) return;
    speedIndex_ = (speedIndex_ + 1) % static_cast<int>(playbackSpeeds.size());
    ApplySpeed();
}

void VideoPlaybackControls::OnPauseResumeClick() {
    if (!videoPlayer || !videoPlayer->isPrepared()) return;
    if (videoPlayer->isPlaying()) videoPlayer->Pause();
    else videoPlayer->Play();
    hasLastPlaying_ = false;
}

void VideoPlaybackControls::OnRewindClick() {
    if (!videoPlayer || !videoPlayer->isPrepared()) return;
    double target = videoPlayer->time() - rewindSeconds;
    if (!std::isfinite(target) || target < 0) target = 0;
    videoPlayer->SetTime(target);
    lastShownRemaining_ = INT_MIN;
}

float VideoPlaybackControls::CurrentSpeed() const {
    if (playbackSpeeds.empty()) return NormalPlaybackSpeed;
    const auto index = std::clamp(speedIndex_, 0, static_cast<int>(playbackSpeeds.size()) - 1);
    const float speed = playbackSpeeds[static_cast<std::size_t>(index)];
    return speed > 0 ? speed : NormalPlaybackSpeed;
}

std::string VideoPlaybackControls::SpeedText(float speed) {
    if (std::floor(speed) == speed) return fmt::format("{0}x", static_cast<int>(speed));
    std::string text = fmt::format("{0:.2f}", speed);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text + "x";
}

std::string VideoPlaybackControls::TimeText(int seconds) { return fmt::format("{0:02}:{1:02}", seconds / 60, seconds % 60); }

void VideoPlaybackControls::ApplySpeed() {
    const float speed = CurrentSpeed();
    if (videoPlayer) videoPlayer->playbackSpeed = speed;
    if (speedLabel) speedLabel->SetText(SpeedText(speed));
}

void VideoPlaybackControls::Update() {
    if (!videoPlayer) return;
    const bool playing = videoPlayer->isPlaying();
    if (!hasLastPlaying_ || playing != lastPlaying_) {
        hasLastPlaying_ = true;
        lastPlaying_ = playing;
        if (pauseResumeLabel) pauseResumeLabel->SetText(playing ? pauseText : playText);
    }
    if (!remainingTimeText) return;
    const double length = videoPlayer->length();
    if (!videoPlayer->isPrepared() || !std::isfinite(length) || length <= 0) {
        if (lastShownRemaining_ != INT_MIN) remainingTimeText->SetText(UnavailableTime);
        lastShownRemaining_ = INT_MIN;
        return;
    }
    double remaining = length - videoPlayer->time();
    if (!std::isfinite(remaining) || remaining < 0) remaining = 0;
    const int whole = static_cast<int>(remaining);
    if (whole == lastShownRemaining_) return;
    lastShownRemaining_ = whole;
    remainingTimeText->SetText(TimeText(whole));
}

}  // namespace Palquin::Presentation::HomePage::Home::Video
