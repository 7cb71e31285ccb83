#pragma once

// The app's table of named sounds: effects played once over whatever sounds,
// and music played one track at a time. Names are looked up without regard to
// case. The composition root binds one table, filled from the packaged clips.
//
//   const AudioDescriptor* click = database.Get("audioclick");   // "AudioClick"
//
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Audio/AudioClip.h"

namespace Palquin::Presentation::Audio {

enum class AudioType : std::int32_t { Music = 0, SoundEffect = 1 };

struct AudioDescriptor {
    std::string name;
    Platform::Audio::AudioClipPtr clip;
    bool loop = false;
    AudioType type = AudioType::SoundEffect;
};

class AudioDatabase {
public:
    std::vector<AudioDescriptor> audioDescriptors;

    // The descriptor whose name equals `name` ignoring case; null when there is none.
    const AudioDescriptor* Get(std::string_view name) const;

    // The sounds the app plays, each with its packaged clip (null when the asset is
    // missing; such a sound then plays nothing). Background tracks loop.
    static AudioDatabase AppSounds();
};

}  // namespace Palquin::Presentation::Audio
