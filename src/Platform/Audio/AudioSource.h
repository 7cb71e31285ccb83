#pragma once

// A component that plays sounds: one clip at a time (music, a question's clip),
// plus any number of overlapping one-shots (button clicks). Headless: playback
// is a position that advances with the frame clock (unscaled time, times the
// pitch) while the source is enabled and active; a clip ends after its length.
//
//   auto* music = object->AddComponent<AudioSource>();
//   music->clip = AudioClipLibrary::Load("AudioBackgroundMusic0"); music->loop = true;
//   music->Play();                     // from the start
//   music->Pause(); music->UnPause();  // keeps the position
//   effects->PlayOneShot(click, 0.5f); // overlaps whatever plays
//
// What tests read: isPlaying, time, the one-shots still sounding, the effective
// volume (source x mixer group, 0 when muted), and `playLog`, the latest sounds
// started with the volume each started at. Disabling the source stops it.
// Main thread only.

#include <deque>
#include <string>
#include <vector>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioMixer.h"
#include "Platform/Engine/Component.h"

namespace Palquin::Platform::Audio {

class AudioSource : public Engine::Component {
public:
    AudioClipPtr clip;
    bool loop = false;
    // 0..1; clamped where it is used.
    float volume = 1.0f;
    // Playback rate; negative counts as 0.
    float pitch = 1.0f;
    bool mute = false;
    bool playOnAwake = false;
    AudioMixerGroup* outputAudioMixerGroup = nullptr;

    struct OneShot {
        AudioClipPtr clip;
        float volumeScale;
        double elapsed;
    };
    struct PlayRecord {
        std::string clipName;
        float volume;  // effective volume, one-shot scale included
        bool oneShot;
    };
    static constexpr std::size_t playLogCapacity = 64;

    // Starts `clip` from the beginning (a playing one restarts). Nothing without a
    // clip; a warning on a disabled or inactive source.
    void Play();
    // Keeps the position; one-shots hold too.
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot; the position returns to 0.
    void Stop();
    void PlayOneShot(AudioClipPtr oneShotClip, float volumeScale = 1.0f);

    // The clip or a one-shot is sounding (not while paused).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into `clip`; setting clamps to its length when known. Assigning
    // another clip to a playing source stops it.
    double time() const { return time_; }
    void SetTime(double seconds);
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    float effectiveVolume() const;
    const std::deque<PlayRecord>& playLog() const { return playLog_; }
    void ClearPlayLog() { playLog_.clear(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Record(const AudioClip& played, float volumeScale, bool oneShot);

    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    AudioClipPtr playingClip_;
    std::vector<OneShot> oneShots_;
    std::deque<PlayRecord> playLog_;
};

}  // namespace Palquin::Platform::Audio
