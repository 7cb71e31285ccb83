#pragma once

// The panel of a multiple-choice question: its text, shown plainly or inside
// a television-like frame, and its media: a video, a sound clip or a picture
// fetched over HTTPS from the address the question carries.
//
//   panel->Context(question.question);
//   panel->ToggleTV(false);
//   if (question.videoUrl && panel->LoadAndPlayVideo(*question.videoUrl)) panel->ToggleTV(true);
//   if (question.audioUrl && panel->LoadAndPlayAudioClip(*question.audioUrl)) panel->ToggleTV(false);
//   if (question.imageUrl && panel->LoadAndShowImage(*question.imageUrl)) panel->ToggleTV(true);
//   ...
//   panel->Stop();   // an option was pressed or the time is over
//
// Every address goes through MediaAddress (https, or a path on the server
// address of the settings); a refused one is logged and the question shows
// without that medium (the Load call answers false). Each question, and each
// Stop, starts a new generation: a download or a video preparation that ends
// after it neither plays nor shows. Media failures never stop the question:
// they are logged and the waiting picture stays. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Audio/AudioSource.h"
#include "Platform/Downloads/MediaDownloader.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Platform/Video/VideoPlayer.h"
#include "WebApi/Infrastructure/ServerSettings.h"

namespace Palquin::Presentation::MiniGames {

class QuestionMultichoice : public Platform::Engine::Component {
public:
    Platform::UI::Text* _normalText = nullptr;
    Platform::UI::Text* _tvText = nullptr;
    Platform::Engine::GameObject* _tvFrame = nullptr;
    Platform::UI::RawImage* _rawImage = nullptr;
    Platform::Audio::AudioSource* _audioSource = nullptr;
    Platform::Video::VideoPlayer* _videoPlayer = nullptr;
    Platform::UI::TexturePtr _renderTexture;
    Platform::UI::Image* _waitingImage = nullptr;

    // `stopMusic` silences the background music while a medium plays; may be empty.
    void Inject(const WebApi::Infrastructure::ServerSettings& serverSettings,
                Platform::Downloads::MediaDownloader& downloads, std::function<void()> stopMusic = {});

    // Sets the text of a new question (a new generation).
    void Context(const std::string& text);
    const std::string& Context() const { return _context; }
    void ToggleTV(bool toggle);

    bool LoadAndPlayVideo(const std::string& url);
    bool LoadAndPlayAudioClip(const std::string& url);
    bool LoadAndShowImage(const std::string& url);

    void Stop();
    void StopVideo();
    void StopAudio();
    void DisableImage();

    std::uint64_t generation() const { return generation_; }

private:
    // The address to fetch, or none (logged) when refused.
    std::optional<std::string> Resolve(const std::string& url, const char* medium) const;
    void OnPrepared(Platform::Video::VideoPlayer& player);
    void OnVideoFinished(Platform::Video::VideoPlayer& player);
    void PlaySound();

    const WebApi::Infrastructure::ServerSettings* _serverSettings = nullptr;
    Platform::Downloads::MediaDownloader* downloads_ = nullptr;
    std::function<void()> stopMusic_;
    std::string _context;
    std::uint64_t generation_ = 0;
    std::shared_ptr<Platform::Downloads::AudioClipDownload> audioDownload_;
    std::shared_ptr<Platform::Downloads::TextureDownload> imageDownload_;
    Platform::Engine::Subscription prepared_;
    Platform::Engine::Subscription finished_;
};

}  // namespace Palquin::Presentation::MiniGames
