#include "Platform/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Platform/Engine/Application.h"
#include "Platform/Engine/Time.h"

namespace Palquin::Platform::Audio {

using Engine::Debug;

void AudioSource::Play() {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    playingClip_ = clip;
    playing_ = true;
    paused_ = false;
    time_ = 0;
    Record(*clip, 1.0f, false);
}

void AudioSource::Pause() {
    if (!isPlaying()) return;
    paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    playingClip_.reset();
    oneShots_.clear();
}

void AudioSource::PlayOneShot(AudioClipPtr oneShotClip, float volumeScale) {
    if (!oneShotClip) {
        Debug::LogWarning("PlayOneShot was called with a null AudioClip.");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    paused_ = false;
    Record(*oneShotClip, volumeScale, true);
    oneShots_.push_back({std::move(oneShotClip), volumeScale, 0.0});
}

bool AudioSource::isPlaying() const {
    return !paused_ && ((playing_ && clip == playingClip_) || !oneShots_.empty());
}

void AudioSource::SetTime(double seconds) {
    time_ = std::max(0.0, seconds);
    const AudioClip* current = playingClip_ ? playingClip_.get() : clip.get();
    if (current && current->length > 0) time_ = std::min(time_, current->length);
}

float AudioSource::effectiveVolume() const {
    if (mute) return 0.0f;
    float v = std::clamp(volume, 0.0f, 1.0f);
    if (outputAudioMixerGroup) v *= outputAudioMixerGroup->mute ? 0.0f : outputAudioMixerGroup->volume();
    return v;
}

void AudioSource::Record(const AudioClip& played, float volumeScale, bool oneShot) {
    if (playLog_.size() == playLogCapacity) playLog_.pop_front();
    playLog_.push_back({played.name, effectiveVolume() * std::max(0.0f, volumeScale), oneShot});
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    // A clip swapped under a playing source stops it, as a real source does.
    if (playing_ && clip != playingClip_) {
        playing_ = false;
        time_ = 0;
        playingClip_.reset();
    }
    if (paused_) return;
    const double step = Engine::Time::unscaledDeltaTime() * std::max(0.0f, pitch);
    if (playing_) {
        const double length = playingClip_->length;
        time_ += step;
        if (length > 0 && time_ >= length) {
            if (loop) {
                time_ = std::fmod(time_, length);
            } else {
                playing_ = false;
                time_ = 0;
            }
        }
    }
    for (auto& shot : oneShots_) shot.elapsed += step;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.elapsed >= s.clip->length; });
}

}  // namespace Palquin::Platform::Audio
