#pragma once

// Downloads of pictures and sound clips for the screens (a question's image or
// audio, thumbnails): a real HTTP GET on the app's HTTP client, the bytes
// turned into a texture or clip handle, and the outcome handed over on the
// main thread in the frame the transfer completes.
//
//   MediaDownloader downloads(httpClient, runtime);
//   auto image = downloads.GetTexture(url);
//   co_await image;                                   // inside a Routine
//   if (image->succeeded()) rawImage->texture = image->texture();
//   else Debug::LogError("Failed to load image: " + image->error());
//
//   downloads.GetAudioClip(url, [](const AudioClipDownload& d) { ... });   // or a callback
//
// A download fails with the request's own error text (connection, time-out,
// HTTP status), or, when the bytes are not a picture (PNG, JPEG) or a clip
// (WAV, Ogg, MP3, FLAC), as a data-processing error saying so. A download
// nobody awaits any more (its task was destroyed) is cancelled; destroying the
// downloader ends the ones still running as "Request aborted". A callback that
// may outlive its owner captures a Weak handle. Main thread only; the client
// and the runtime must outlive the downloader, and the client should be
// attached to the runtime first so downloads complete in the frame the client
// finishes them.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Engine/AsyncOperation.h"
#include "Platform/Engine/Event.h"
#include "Platform/Http/HttpClient.h"
#include "Platform/UI/Sprite.h"

namespace Palquin::Platform::Engine {
class Runtime;
}

namespace Palquin::Platform::Downloads {

class MediaDownloader;

class MediaDownload : public Engine::AsyncOperation {
public:
    const std::string& url() const { return url_; }
    // InProgress until done.
    Http::WebRequestResult result() const { return result_; }
    bool succeeded() const { return result_ == Http::WebRequestResult::Success; }
    long responseCode() const { return responseCode_; }
    // Empty on success.
    const std::string& error() const { return error_; }

protected:
    explicit MediaDownload(std::string url) : url_(std::move(url)) {}
    // Turns the body into the handle; the reason when it cannot.
    virtual std::string Take(const std::string& body) = 0;
    virtual void Notify() = 0;
    void Abandoned() override;

private:
    friend class MediaDownloader;
    void Finish();

    std::string url_;
    Http::WebRequestPtr request_;
    MediaDownloader* owner_ = nullptr;
    Http::WebRequestResult result_ = Http::WebRequestResult::InProgress;
    long responseCode_ = 0;
    std::string error_;
};

class TextureDownload : public MediaDownload {
public:
    explicit TextureDownload(std::string url) : MediaDownload(std::move(url)) {}
    // Null unless it succeeded. Named after the address.
    const UI::TexturePtr& texture() const { return texture_; }

private:
    friend class MediaDownloader;
    std::string Take(const std::string& body) override;
    void Notify() override {
        if (done_) done_(*this);
    }
    UI::TexturePtr texture_;
    std::function<void(const TextureDownload&)> done_;
};

class AudioClipDownload : public MediaDownload {
public:
    explicit AudioClipDownload(std::string url) : MediaDownload(std::move(url)) {}
    const Audio::AudioClipPtr& audioClip() const { return clip_; }

private:
    friend class MediaDownloader;
    std::string Take(const std::string& body) override;
    void Notify() override {
        if (done_) done_(*this);
    }
    Audio::AudioClipPtr clip_;
    std::function<void(const AudioClipDownload&)> done_;
};

// Width and height of PNG or JPEG bytes; none for anything else.
struct PictureSize {
    int width;
    int height;
};
std::optional<PictureSize> ReadPictureSize(const std::string& bytes);

class MediaDownloader {
public:
    MediaDownloader(Http::HttpClient& client, Engine::Runtime& runtime);
    ~MediaDownloader();
    MediaDownloader(const MediaDownloader&) = delete;
    MediaDownloader& operator=(const MediaDownloader&) = delete;

    // Whole seconds for the whole transfer; 0 waits as long as the client does.
    int timeout = 30;

    std::shared_ptr<TextureDownload> GetTexture(std::string url,
                                                std::function<void(const TextureDownload&)> done = {});
    std::shared_ptr<AudioClipDownload> GetAudioClip(std::string url,
                                                    std::function<void(const AudioClipDownload&)> done = {});
    std::size_t running() const { return running_.size(); }

private:
    friend class MediaDownload;
    void Start(const std::shared_ptr<MediaDownload>& download);
    void Poll();
    void Cancel(MediaDownload& download);

    Http::HttpClient& client_;
    std::vector<std::shared_ptr<MediaDownload>> running_;
    Engine::Subscription hook_;
};

}  // namespace Palquin::Platform::Downloads
