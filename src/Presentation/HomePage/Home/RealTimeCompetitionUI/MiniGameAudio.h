#pragma once

// What the mini-games use of the app's sound: named effects played through the
// app's audio player ("AudioTrue", "AudioCard", ...), the clip of a named sound
// of the sound table (the timers loop "AudioClock" on a source of their own),
// and the stored sound-effect volume of the general settings. The shell gives
// the views one implementation over its audio player; tests record the calls.
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class IMiniGameAudio {
public:
    virtual ~IMiniGameAudio() = default;
    // One effect, or the named music; an unknown name plays nothing.
    virtual void Play(const std::string& name) = 0;
    // The clip of the sound table's entry of that name (case ignored); none when the table lacks it.
    virtual std::optional<std::string> Clip(const std::string& name) const = 0;
    // 0 or 1.
    virtual std::int32_t soundEffectVolume() const = 0;
};

// A source a view plays one looping clip on (the timer's ticking clock).
struct MiniGameAudioSource {
    std::optional<std::string> clip;
    float volume = 1;
    bool loop = false;

    bool isPlaying() const { return playing_; }
    // Plays nothing without a clip.
    void Play() { playing_ = clip.has_value(); }
    void Stop() { playing_ = false; }

private:
    bool playing_ = false;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
