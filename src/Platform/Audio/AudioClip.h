#pragma once

// A sound the app can play: its name, its length and, for a clip made from
// downloaded or packaged bytes, those bytes. Headless: nothing is decoded into
// samples; a clip is what playback timing and the screens need.
//
//   AudioClipLibrary::Register(AudioClip::Create("AudioClick", 0.2));
//   source->clip = AudioClipLibrary::Load("AudioClick");
//
// A clip of length 0 has an unknown length (a compressed stream): a source
// plays it until stopped, a one-shot of it ends at once. Clips are shared and
// immutable; any thread may read them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Engine/AssetLibrary.h"

namespace Palquin::Platform::Audio {

enum class AudioType { Unknown, Wav, OggVorbis, Mpeg, Flac };

struct AudioClip {
    std::string name;
    double length = 0;  // seconds; 0 when unknown
    int channels = 0;
    int frequency = 0;
    AudioType type = AudioType::Unknown;
    std::vector<std::uint8_t> encoded;

    static std::shared_ptr<const AudioClip> Create(std::string name, double length, int channels = 2,
                                                   int frequency = 44100);
    // A clip from file or download bytes: WAV (length read from its header), Ogg,
    // MP3 or FLAC (length unknown). None when the bytes are none of these or a WAV
    // header is malformed.
    static std::optional<AudioClip> Decode(std::string name, std::vector<std::uint8_t> bytes);
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// The app's sounds by name, as the built tables and scenes name them; see AssetLibrary.h.
using AudioClipLibrary = Engine::AssetLibrary<AudioClip>;

}  // namespace Palquin::Platform::Audio
