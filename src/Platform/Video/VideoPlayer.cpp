#include "Platform/Video/VideoPlayer.h"

#include "Platform/Engine/Time.h"

namespace Palquin::Platform::Video {

void VideoPlayer::Play() {
    const bool wasPlaying = playing_;
    playing_ = true;
    paused_ = false;
    if (!wasPlaying) started.Raise(*this);
}

void VideoPlayer::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void VideoPlayer::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0;
}

void VideoPlayer::SetTime(double seconds) {
    time_ = seconds < 0.0 ? 0.0 : seconds;
    if (length > 0.0 && time_ > length) time_ = length;
}

void VideoPlayer::ReachEnd() {
    if (isLooping) {
        time_ = 0.0;
    } else {
        playing_ = false;
        paused_ = false;
        time_ = length;
    }
    loopPointReached.Raise(*this);
}

void VideoPlayer::OnEnable() {
    if (playOnAwake) Play();
}

void VideoPlayer::Update() {
    if (!playing_) return;
    time_ += Engine::Time::unscaledDeltaTime();
    if (length > 0.0 && time_ >= length) ReachEnd();
}

}  // namespace Palquin::Platform::Video
