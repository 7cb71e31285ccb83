#pragma once

// What the mini-games use of the app's sound: named effects played through the
// app's audio player ("AudioTrue", "AudioCard", ...), the clip of a named sound
// of the sound table (the timers loop "AudioClock" on a source of their own),
// and the stored sound-effect volume of the general settings. The shell gives
// the views one implementation over its audio player; tests record the calls.
// Main thread only.

#include <cstdint>
#include <string>

#include "Platform/Audio/AudioClip.h"

namespace Palquin::Presentation::Audio {

class IMiniGameAudio {
public:
    virtual ~IMiniGameAudio() = default;
    // One effect, or the named music; an unknown name plays nothing.
    virtual void Play(const std::string& name) = 0;
    // The clip of the sound table's entry of that name (case ignored); null when the table lacks it.
    virtual Platform::Audio::AudioClipPtr Clip(const std::string& name) const = 0;
    // 0 or 1.
    virtual std::int32_t soundEffectVolume() const = 0;
};

}  // namespace Palquin::Presentation::Audio
