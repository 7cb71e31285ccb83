#pragma once

// The app's player of sound effects and music, reached by every screen through
// `AudioPlayer::instance()`, and the start-up jingle that plays once per run.
//
//   AudioPlayer::instance()->Play("AudioClick");   // an effect, over whatever sounds
//   player->Pause(); ... player->UnPause();        // a screen with its own media
//   player->PlayAudioBackgroundMusic();            // the home scene hands the sound back
//
// Effects play once on the effect source at the stored effect volume; music
// replaces whatever music played, at the stored music volume; both follow the
// settings' change events at once. The background track (one of three, drawn once
// per player) starts by itself when the jingle ends, unless a screen paused the
// music. Main thread only.

#include <cstdint>
#include <string>

#include "Platform/Audio/AudioSource.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Presentation/Audio/AudioDatabase.h"

namespace Palquin::Presentation::Settings {
class SettingsService;
}

namespace Palquin::Presentation::Audio {

// Plays its source (the jingle) once, on the first player of the run only, and
// raises `onFinished` when it has ended. A second one (a scene loaded again) stays silent.
class IntroAudioPlayer : public Platform::Engine::Component {
public:
    Platform::Audio::AudioSource* audioSource = nullptr;
    Platform::Engine::Event<> onFinished;

    static IntroAudioPlayer* instance() { return instance_.Get(); }
    bool isPlaying() const { return audioSource && audioSource->isPlaying(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Engine::Routine RaiseWhenFinished();
    static Platform::Engine::Weak<IntroAudioPlayer> instance_;
};

class AudioPlayer : public Platform::Engine::Component {
public:
    static constexpr const char* backgroundTrackPrefix = "AudioBackgroundMusic";

    // Made on this object's children when the scene leaves them unset.
    Platform::Audio::AudioSource* musicAudioSource = nullptr;
    Platform::Audio::AudioSource* sfxAudioSource = nullptr;

    static AudioPlayer* instance() { return instance_.Get(); }

    void InjectServices(const AudioDatabase& audioDatabase, Settings::SettingsService& settingsService);

    // An unknown name plays nothing. Music starts even while paused.
    void Play(const std::string& name);
    // True only for a music sound whose clip is on the music source and playing.
    bool IsPlay(const std::string& name) const;
    void Pause();
    // Resumes the music where it stood, or starts the background track when none was under way.
    void UnPause();
    // Stops the music; a pause stays a pause.
    void Stop();
    void PlayAudioBackgroundMusic();

    bool isPaused() const { return _isPaused; }
    // -1 until the first background track was chosen.
    std::int32_t backgroundMusicNumber() const { return _backgroundMusicNumber; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void TryPlayBackgroundMusic();
    float MusicVolume() const;
    float EffectVolume() const;

    const AudioDatabase* _audioDatabase = nullptr;
    Settings::SettingsService* _settingsService = nullptr;
    std::int32_t _backgroundMusicNumber = -1;
    bool _isPaused = false;
    Platform::Engine::Subscription musicVolumeChanged_;
    Platform::Engine::Subscription effectVolumeChanged_;
    Platform::Engine::Subscription introFinished_;
    static Platform::Engine::Weak<AudioPlayer> instance_;
};

// Plays a named sound on the live player; nothing while there is none.
inline void PlaySound(const std::string& name) {
    if (auto* player = AudioPlayer::instance()) player->Play(name);
}

}  // namespace Palquin::Presentation::Audio
