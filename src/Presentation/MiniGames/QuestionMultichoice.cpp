/*
 * Shows a question's text and starts its video, sound or picture asynchronously, dropping results
 * that come too late. Context opens a question and advances the generation; the Load calls record
 * that number and their callbacks act only if it is unchanged, so Context must precede them. The
 * raw image serves both video and picture, and the audio source both video sound and clips, so
 * stopping one medium also affects the other user of that component. Stop advances the generation
 * and then releases everything.
 */
#include "Presentation/MiniGames/QuestionMultichoice.h"

#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/LogText.h"
#include "Presentation/MiniGames/MediaAddress.h"

namespace Palquin::Presentation::MiniGames {

using Platform::Engine::Debug;
using Platform::Engine::Weak;

// Keeps pointers to the settings and the downloader, so both must outlive the panel. The host
// address is read at each load, so a change to it applies from the next address on.
void QuestionMultichoice::Inject(const WebApi::Infrastructure::ServerSettings& serverSettings,
                                 Platform::Downloads::MediaDownloader& downloads, std::function<void()> stopMusic) {
    _serverSettings = &serverSettings;
    downloads_ = &downloads;
    stopMusic_ = std::move(stopMusic);
}

// Both text fields are filled, so ToggleTV can switch between them without setting the text again.
// Media already playing go on; only pending results are invalidated.
void QuestionMultichoice::Context(const std::string& text) {
    ++generation_;
    _context = text;
    if (_normalText) _normalText->SetText(text);
    if (_tvText) _tvText->SetText(text);
}

// Turning the frame on also shows the waiting picture, which OnPrepared or a finished image
// download hides later.
void QuestionMultichoice::ToggleTV(bool toggle) {
    if (_normalText) _normalText->gameObject()->SetActive(!toggle);
    if (_tvFrame) _tvFrame->SetActive(toggle);
    if (_waitingImage) _waitingImage->SetEnabled(toggle);
}

std::optional<std::string> QuestionMultichoice::Resolve(const std::string& url, const char* medium) const {
    const auto resolved = MediaAddress::Resolve(url, _serverSettings ? _serverSettings->hostAddress : std::string());
    if (!resolved.url) Debug::LogError(std::string(medium) + " address refused (" + resolved.refusal + "): " + Platform::Engine::LogText(url));
    return resolved.url;
}

// Checks everything before touching a component, so a false result leaves the panel as it was.
// True means only that preparation has begun; playback waits for OnPrepared.
bool QuestionMultichoice::LoadAndPlayVideo(const std::string& url) {
    if (url.empty()) {
        Debug::LogError("Video URL is empty.");
        return false;
    }
    if (!_rawImage || !_renderTexture) {
        Debug::LogError("The video's raw image or render texture is not assigned.");
        return false;
    }
    if (!_audioSource || !_videoPlayer) {
        Debug::LogError("The video's audio source or player is not assigned.");
        return false;
    }
    const auto address = Resolve(url, "Video");
    if (!address) return false;

    _videoPlayer->SetEnabled(true);
    _audioSource->SetEnabled(true);
    _rawImage->SetEnabled(true);
    _videoPlayer->source = Platform::Video::VideoSource::Url;
    _videoPlayer->url = *address;
    _videoPlayer->renderMode = Platform::Video::VideoRenderMode::RenderTexture;
    // The player draws into the same texture that the raw image displays, which is how the frames
    // reach the screen.
    _videoPlayer->targetTexture = _renderTexture;
    _rawImage->texture = _renderTexture;
    _videoPlayer->audioOutputMode = Platform::Video::VideoAudioOutputMode::AudioSource;
    _videoPlayer->EnableAudioTrack(0, true);
    // Track 0 sounds through _audioSource, the one PlaySound starts and StopAudio silences.
    _videoPlayer->SetTargetAudioSource(0, _audioSource);

    const auto generation = generation_;
    // Both handlers are subscribed before Prepare so that an early completion is not missed.
    // Assigning the members replaces the subscriptions of a video loaded before.
    prepared_ = _videoPlayer->prepareCompleted.Subscribe([this, generation](Platform::Video::VideoPlayer& player) {
        if (generation == generation_) OnPrepared(player);
    });
    finished_ = _videoPlayer->loopPointReached.Subscribe([this, generation](Platform::Video::VideoPlayer& player) {
        if (generation == generation_) OnVideoFinished(player);
    });
    _videoPlayer->Prepare();
    Debug::Log("$$ Preparing video...");
    return true;
}

void QuestionMultichoice::OnPrepared(Platform::Video::VideoPlayer& player) {
    Debug::Log("$$ Video prepared. Starting playback.");
    if (_waitingImage) _waitingImage->SetEnabled(false);
    player.Play();
    PlaySound();
}

void QuestionMultichoice::OnVideoFinished(Platform::Video::VideoPlayer& player) {
    // The video loops until stopped.
    player.Play();
    PlaySound();
}

// The music stops here, when a sound is about to start, so it plays on while a medium loads and
// after a failed download. A looping video comes through on each pass, so stopMusic_ must bear
// repeated calls.
void QuestionMultichoice::PlaySound() {
    if (stopMusic_) stopMusic_();
    if (_audioSource) _audioSource->Play();
}

bool QuestionMultichoice::LoadAndPlayAudioClip(const std::string& url) {
    const auto address = Resolve(url, "Audio");
    if (!address || !downloads_) return false;
    const auto generation = generation_;
    // The download may finish after the panel is destroyed, hence the weak reference; the pointer
    // is tested before generation_ is read through it.
    const Weak<QuestionMultichoice> self(this);
    const std::string fullUrl = *address;
    audioDownload_ = downloads_->GetAudioClip(fullUrl, [self, generation, url, fullUrl](const auto& download) {
        auto* panel = self.Get();
        if (!panel || generation != panel->generation_) return;  // stopped or replaced meanwhile
        // Released only after the generation check: an outdated callback would otherwise drop the
        // handle of a newer download stored there.
        panel->audioDownload_.reset();
        if (!download.succeeded()) {
            Debug::LogError("Audio download failed: " + download.error() + " url=" + fullUrl);
            return;
        }
        if (!download.audioClip()) {
            Debug::LogError("Failed to decode audio.");
            return;
        }
        if (!panel->_audioSource) {
            Debug::LogError("The audio source of the question is missing.");
            return;
        }
        // StopAudio leaves the source disabled, so it has to be enabled again before playing.
        panel->_audioSource->SetEnabled(true);
        panel->_audioSource->clip = download.audioClip();
        panel->PlaySound();
        Debug::Log("Audio started from: " + url);
    });
    return true;
}

// Takes the same path as the audio clip but leaves the music playing. The waiting picture goes
// only once a texture is in place, as each failure branch returns before that.
bool QuestionMultichoice::LoadAndShowImage(const std::string& url) {
    const auto address = Resolve(url, "Image");
    if (!address || !downloads_) return false;
    const auto generation = generation_;
    const Weak<QuestionMultichoice> self(this);
    const std::string fullUrl = *address;
    imageDownload_ = downloads_->GetTexture(fullUrl, [self, generation, url, fullUrl](const auto& download) {
        auto* panel = self.Get();
        if (!panel || generation != panel->generation_) return;
        panel->imageDownload_.reset();
        if (!download.succeeded()) {
            Debug::LogError("Failed to load image: " + download.error() + " url=" + fullUrl);
            return;
        }
        if (!download.texture()) {
            Debug::LogError("Downloaded texture is null.");
            return;
        }
        if (!panel->_rawImage) {
            Debug::LogError("No image is assigned to the question.");
            return;
        }
        panel->_rawImage->SetEnabled(true);
        panel->_rawImage->texture = download.texture();
        Debug::Log("Image loaded successfully from: " + url);
        if (panel->_waitingImage) panel->_waitingImage->SetEnabled(false);
    });
    return true;
}

// The counter moves first, so a callback that fires during the teardown is already outdated.
void QuestionMultichoice::Stop() {
    ++generation_;
    StopVideo();
    StopAudio();
    DisableImage();
}

// Replacing both subscriptions with empty ones gives up the player's events even when this is
// called on its own, without the new generation that Stop brings.
void QuestionMultichoice::StopVideo() {
    prepared_ = {};
    finished_ = {};
    if (_videoPlayer) {
        _videoPlayer->Stop();
        _videoPlayer->url.clear();
        _videoPlayer->SetEnabled(false);
    }
    if (_rawImage) _rawImage->SetEnabled(false);
}

// The pending download is let go before the null check, so that happens without an audio source
// too.
void QuestionMultichoice::StopAudio() {
    audioDownload_.reset();
    if (!_audioSource) return;
    _audioSource->Stop();
    _audioSource->clip.reset();
    _audioSource->SetEnabled(false);
}

// Clears the texture as well, which StopVideo leaves in place, so an old picture can't reappear
// when the raw image is next enabled.
void QuestionMultichoice::DisableImage() {
    imageDownload_.reset();
    if (!_rawImage) return;
    _rawImage->texture.reset();
    _rawImage->SetEnabled(false);
}

}  // namespace Palquin::Presentation::MiniGames
