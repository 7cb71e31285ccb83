/*
 * Runs a player through idle, preparing and prepared, with `Update` finishing the preparation and
 * advancing the time. The source fields are public and may change at any moment, so a preparation
 * remembers the key of its source, and the control methods first call `FollowSource` to drop one
 * that no longer fits. `CompletePreparation` finds the clip, raises the notice and starts playback
 * if `Play` asked for it. A failure goes through `Stop` before it is reported.
 */
#include "Platform/Video/VideoPlayer.h"

#include <cmath>

#include "Platform/Engine/Time.h"

namespace Palquin::Platform::Video {

UI::TexturePtr CreateRenderTexture(std::string name, int width, int height) {
    return std::make_shared<const UI::Texture2D>(UI::Texture2D{std::move(name), width, height, {}});
}

std::string VideoPlayer::SourceKey() const {
    // The prefix keeps the two kinds apart: a clip named "a" gives "clip:a", an address "a" gives
    // "url:a". Clips are told apart by name alone.
    if (source == VideoSource::Url) return "url:" + url;
    return clip ? "clip:" + clip->name : std::string("clip:");
}

void VideoPlayer::FollowSource() {
    if (state_ != State::Idle && SourceKey() != preparedKey_) Stop();
}

// Compares the key as well, so the answer is right even between a source change and the next
// `FollowSource`.
bool VideoPlayer::isPrepared() const { return state_ == State::Prepared && SourceKey() == preparedKey_; }

bool VideoPlayer::isPreparing() const { return state_ == State::Preparing && SourceKey() == preparedKey_; }

void VideoPlayer::Prepare() {
    FollowSource();
    if (state_ != State::Idle) return;
    state_ = State::Preparing;
    preparedKey_ = SourceKey();
    // `Update` completes only in a later frame than this one, even if it runs after `Prepare` in
    // the same frame.
    prepareFrame_ = Engine::Time::frameCount();
}

void VideoPlayer::Play() {
    FollowSource();
    paused_ = false;
    if (state_ == State::Prepared) {
        StartPlayback();
        return;
    }
    // Set after `FollowSource`, since a `Stop` made there clears the flag.
    playRequested_ = true;
    Prepare();
}

void VideoPlayer::StartPlayback() {
    playRequested_ = false;
    if (playing_) return;
    const double known = length();
    // A 12 second video standing at 12 starts again from 0; one paused at 5 goes on from 5. An
    // unknown length never rewinds here.
    if (known > 0 && time_ >= known) time_ = 0;
    playing_ = true;
    startFrame_ = Engine::Time::frameCount();
    started.Raise(*this);
}

void VideoPlayer::Pause() {
    FollowSource();
    if (state_ == State::Idle) return;
    // Pausing during preparation cancels the waiting playback, but the preparation itself goes on.
    playRequested_ = false;
    playing_ = false;
    paused_ = true;
}

void VideoPlayer::Stop() {
    state_ = State::Idle;
    preparedKey_.clear();
    prepared_.reset();
    playRequested_ = false;
    playing_ = false;
    paused_ = false;
    time_ = 0.0;
}

void VideoPlayer::SetTime(double seconds) {
    time_ = seconds < 0.0 || !std::isfinite(seconds) ? 0.0 : seconds;
    const double known = length();
    // Before preparation the length reads 0, so nothing is capped yet; `StartPlayback` later
    // rewinds a time at or past the end.
    if (known > 0.0 && time_ > known) time_ = known;
}

double VideoPlayer::length() const { return isPrepared() && prepared_ ? prepared_->length : 0.0; }
int VideoPlayer::width() const { return isPrepared() && prepared_ ? prepared_->width : 0; }
int VideoPlayer::height() const { return isPrepared() && prepared_ ? prepared_->height : 0; }
double VideoPlayer::frameRate() const { return isPrepared() && prepared_ ? prepared_->frameRate : 0.0; }

long VideoPlayer::frame() const {
    if (!isPrepared()) return -1;
    // At 30 frames a second, 1.05 seconds gives 31.5, so frame 31.
    return static_cast<long>(std::floor(time_ * frameRate()));
}

void VideoPlayer::EnableAudioTrack(std::uint16_t track, bool enabled) { tracks_[track].enabled = enabled; }

bool VideoPlayer::IsAudioTrackEnabled(std::uint16_t track) const {
    auto it = tracks_.find(track);
    // A track without an entry counts as enabled, matching the default in `Track`.
    return it == tracks_.end() || it->second.enabled;
}

void VideoPlayer::SetTargetAudioSource(std::uint16_t track, Audio::AudioSource* audioSource) {
    tracks_[track].target = audioSource;
}

Audio::AudioSource* VideoPlayer::GetTargetAudioSource(std::uint16_t track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : it->second.target.Get();
}

bool VideoPlayer::IsAudioTrackAudible(std::uint16_t track) const {
    const Audio::AudioSource* target = GetTargetAudioSource(track);
    return isPlaying() && audioOutputMode == VideoAudioOutputMode::AudioSource && IsAudioTrackEnabled(track) &&
           target && target->isActiveAndEnabled() && !target->mute;
}

void VideoPlayer::CompletePreparation() {
    FollowSource();
    if (state_ != State::Preparing) return;
    VideoClipPtr found;
    if (source == VideoSource::VideoClip) {
        if (!clip) return Fail("The video player has no clip to play.");
        found = clip;
    } else {
        if (url.empty()) return Fail("The video player has no address to play.");
        found = VideoClipLibrary::Load(url);
        // An unregistered address gets length 0, so `Update` never finds its end.
        if (!found) found = VideoClip::Create(url, 0.0);
    }
    if (!found->error.empty()) return Fail(found->error);
    prepared_ = std::move(found);
    state_ = State::Prepared;
    // The state is already prepared here, so a handler may call `Play` itself; that clears the
    // request and playback does not start twice.
    prepareCompleted.Raise(*this);
    // A handler may have stopped the player or swapped its source.
    if (isPrepared() && playRequested_) StartPlayback();
}

void VideoPlayer::FailPreparation(const std::string& message) {
    FollowSource();
    if (state_ != State::Preparing) return;
    Fail(message);
}

void VideoPlayer::Fail(const std::string& message) {
    // Stopping first lets a handler find the player idle and prepare another source without having
    // it undone afterwards.
    Stop();
    errorReceived.Raise(*this, message);
}

void VideoPlayer::ReachEnd() {
    if (!isPrepared()) return;
    if (isLooping) {
        // The overshoot is dropped: a 12 second loop that reaches 12.02 restarts at 0, not 0.02.
        time_ = 0.0;
    } else {
        playing_ = false;
        time_ = length();
    }
    loopPointReached.Raise(*this);
}

void VideoPlayer::OnEnable() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::Update() {
    FollowSource();
    if (state_ == State::Preparing && !holdPreparation && Engine::Time::frameCount() > prepareFrame_) {
        CompletePreparation();
    }
    // The frame in which playback starts adds no time, as its delta belongs to the time before the
    // start.
    if (!isPlaying() || startFrame_ == Engine::Time::frameCount()) return;
    if (playbackSpeed > 0.0f) time_ += Engine::Time::unscaledDeltaTime() * playbackSpeed;
    const double known = length();
    if (known > 0.0 && time_ >= known) ReachEnd();
}

}  // namespace Palquin::Platform::Video
