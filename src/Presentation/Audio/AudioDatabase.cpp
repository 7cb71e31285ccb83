/*
 * Builds the sound table and answers lookups in it by a linear scan. The two name lists decide how
 * a sound is later played: entries from the first become one-shot effects, entries from the second
 * looping music.
 */
#include "Presentation/Audio/AudioDatabase.h"

#include <algorithm>
#include <cctype>

namespace Palquin::Presentation::Audio {

namespace {
// Comparing sizes first keeps std::equal from reading past the end of b. The casts are needed
// because std::tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

// With duplicate names the first entry wins. The result points into the vector, so adding or
// removing descriptors can invalidate it.
const AudioDescriptor* AudioDatabase::Get(std::string_view name) const {
    for (const auto& descriptor : audioDescriptors)
        if (EqualsIgnoringCase(descriptor.name, name)) return &descriptor;
    return nullptr;
}

AudioDatabase AudioDatabase::AppSounds() {
    static constexpr const char* effects[] = {
        "AudioClick", "AudioBack",   "AudioTrue",  "AudioFalse",          "AudioWin",
        "AudioLose",  "AudioClock",  "AudioEndOfTime", "AudioCard",       "AudioMemoryWheelMoveItem",
        "AudioNews",  "AudioSliderActivate", "AudioSliderDeactivate", "AudioStartSearch", "AudioAddCoin",
        "AudioGetCoin"};
    static constexpr const char* music[] = {"AudioGameBackgroundMusic", "AudioBackgroundMusic0",
                                            "AudioBackgroundMusic1", "AudioBackgroundMusic2"};
    AudioDatabase database;
    for (const char* name : effects)
        database.audioDescriptors.push_back(
            {name, Platform::Audio::AudioClipLibrary::Load(name), false, AudioType::SoundEffect});
    for (const char* name : music)
        database.audioDescriptors.push_back({name, Platform::Audio::AudioClipLibrary::Load(name), true, AudioType::Music});
    return database;
}

}  // namespace Palquin::Presentation::Audio
