/*
 * Forwards playback to whichever audio player is live, while clips and the effect volume are read
 * straight from the table and settings, so those two work even with no player.
 */
#pragma once

// The mini-games' sound over the app's audio player and sound table.
// Main thread only.

#include "Domain/Settings/GeneralSettings.h"
#include "Presentation/Audio/AudioDatabase.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Audio/MiniGameAudio.h"

namespace Palquin::Presentation::Audio {

class MiniGameAudioAdapter final : public IMiniGameAudio {
public:
    // Both arguments are kept as references and must outlive the adapter.
    MiniGameAudioAdapter(const AudioDatabase& database, const Domain::Settings::GeneralSettings& settings)
        : database_(database), settings_(settings) {}

    void Play(const std::string& name) override {
        // The player is looked up on each call, so a replaced one is picked up and a missing one
        // means silence.
        if (auto* player = AudioPlayer::instance()) player->Play(name);
    }
    Platform::Audio::AudioClipPtr Clip(const std::string& name) const override {
        const AudioDescriptor* sound = database_.Get(name);
        return sound ? sound->clip : nullptr;
    }
    std::int32_t soundEffectVolume() const override { return settings_.soundEffectVolume(); }

private:
    const AudioDatabase& database_;
    const Domain::Settings::GeneralSettings& settings_;
};

}  // namespace Palquin::Presentation::Audio
