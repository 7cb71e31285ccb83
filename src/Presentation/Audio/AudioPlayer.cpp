/*
 * Runs the jingle and the app's two sound channels, each class publishing its live object through
 * a static weak pointer. The end of the jingle triggers the background music, and so do UnPause
 * and PlayAudioBackgroundMusic; all of them go through TryPlayBackgroundMusic, which decides
 * whether a track may start. Named sounds go through Play, which picks the source by the
 * descriptor's type.
 */
#include "Presentation/Audio/AudioPlayer.h"

#include "Presentation/Settings/SettingsService.h"

#include <algorithm>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Random.h"

namespace Palquin::Presentation::Audio {

using Platform::Audio::AudioSource;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;

Weak<IntroAudioPlayer> IntroAudioPlayer::instance_;
Weak<AudioPlayer> AudioPlayer::instance_;

void IntroAudioPlayer::Awake() {
    if (instance_.Get()) return;  // the run's jingle already played
    instance_ = this;
    // Keeps the jingle's object alive across scene loads, so the sound is not cut off and the wait
    // below can finish.
    Object::DontDestroyOnLoad(gameObject());
    if (!audioSource) audioSource = GetComponent<AudioSource>();
    if (audioSource) audioSource->Play();
    StartCoroutine(RaiseWhenFinished());
}

Platform::Engine::Routine IntroAudioPlayer::RaiseWhenFinished() {
    // With no audio source isPlaying is false, so nothing holds the wait and onFinished is still
    // raised.
    co_await Platform::Engine::WaitWhile([this] { return isPlaying(); });
    onFinished.Raise();
}

void IntroAudioPlayer::OnDestroy() {
    // A duplicate that stayed silent in Awake is not the registered one, so its destruction must
    // not clear the pointer.
    if (instance_.Get() == this) instance_.Reset();
}

namespace {
AudioSource* MakeSource(GameObject& parent, const char* name) {
    return GameObject::Create(name, &parent)->AddComponent<AudioSource>();
}
// The setting is an integer, so the clamp yields only silence or full volume: -3 gives 0, 1 gives
// 1 and 7 gives 1.
float AsVolume(std::int32_t value) { return std::clamp(static_cast<float>(value), 0.0f, 1.0f); }
}  // namespace

void AudioPlayer::Awake() {
    // Unlike the jingle, the newest player takes over, which is why OnDestroy checks the pointer
    // before resetting it.
    instance_ = this;
    if (!musicAudioSource) musicAudioSource = MakeSource(*gameObject(), "Music");
    if (!sfxAudioSource) sfxAudioSource = MakeSource(*gameObject(), "Effects");
}

void AudioPlayer::InjectServices(const AudioDatabase& audioDatabase, Settings::SettingsService& settings) {
    _audioDatabase = &audioDatabase;
    _settingsService = &settings;
    // Only changes arrive here; the value already stored is read by MusicVolume and EffectVolume
    // when a sound starts.
    musicVolumeChanged_ = settings.musicVolumeChanged.Subscribe([this](std::int32_t, std::int32_t value) {
        if (musicAudioSource) musicAudioSource->volume = AsVolume(value);
    });
    effectVolumeChanged_ = settings.soundEffectVolumeChanged.Subscribe([this](std::int32_t, std::int32_t value) {
        if (sfxAudioSource) sfxAudioSource->volume = AsVolume(value);
    });
}

void AudioPlayer::Start() {
    // Without a jingle object nothing is subscribed, and the background track waits for UnPause or
    // PlayAudioBackgroundMusic.
    if (auto* intro = IntroAudioPlayer::instance())
        introFinished_ = intro->onFinished.Subscribe([this] { TryPlayBackgroundMusic(); });
}

void AudioPlayer::OnDestroy() {
    introFinished_.Reset();
    if (instance_.Get() == this) instance_.Reset();
}

float AudioPlayer::MusicVolume() const { return _settingsService ? AsVolume(_settingsService->generalSettings().musicVolume()) : 1.0f; }
float AudioPlayer::EffectVolume() const {
    return _settingsService ? AsVolume(_settingsService->generalSettings().soundEffectVolume()) : 1.0f;
}

void AudioPlayer::Play(const std::string& name) {
    const AudioDescriptor* sound = _audioDatabase ? _audioDatabase->Get(name) : nullptr;
    if (!sound || !sound->clip) return;
    if (sound->type == AudioType::SoundEffect) {
        if (sfxAudioSource) sfxAudioSource->PlayOneShot(sound->clip, EffectVolume());
        return;
    }
    if (!musicAudioSource) return;
    musicAudioSource->volume = MusicVolume();
    musicAudioSource->clip = sound->clip;
    musicAudioSource->loop = sound->loop;
    musicAudioSource->Play();
}

bool AudioPlayer::IsPlay(const std::string& name) const {
    const AudioDescriptor* sound = _audioDatabase ? _audioDatabase->Get(name) : nullptr;
    return sound && sound->type == AudioType::Music && sound->clip && musicAudioSource &&
           musicAudioSource->clip == sound->clip && musicAudioSource->isPlaying();
}

void AudioPlayer::Pause() {
    _isPaused = true;
    if (musicAudioSource) musicAudioSource->Pause();
}

void AudioPlayer::UnPause() {
    _isPaused = false;
    // A clip stays assigned after its music ends, so a position above zero is also required before
    // resuming. Otherwise a background track is tried, which works only because the pause flag was
    // cleared first.
    if (musicAudioSource && musicAudioSource->clip && musicAudioSource->time() > 0)
        musicAudioSource->UnPause();
    else
        TryPlayBackgroundMusic();
}

void AudioPlayer::Stop() {
    if (musicAudioSource) musicAudioSource->Stop();
}

void AudioPlayer::PlayAudioBackgroundMusic() {
    _isPaused = false;
    TryPlayBackgroundMusic();
}

void AudioPlayer::TryPlayBackgroundMusic() {
    // Leaves a playing track alone, so repeated calls do not restart it.
    if (_isPaused || !musicAudioSource || musicAudioSource->isPlaying()) return;
    if (auto* intro = IntroAudioPlayer::instance(); intro && intro->isPlaying()) return;
    // The draw gives 0, 1 or 2 and is kept, so later starts reuse the same track; a 2 plays
    // "AudioBackgroundMusic2".
    if (_backgroundMusicNumber == -1) _backgroundMusicNumber = Platform::Engine::Random::Range(0, 3);
    Play(backgroundTrackPrefix + std::to_string(_backgroundMusicNumber));
}

}  // namespace Palquin::Presentation::Audio
