#include "Platform/Downloads/MediaDownloader.h"

#include <algorithm>
#include <cstdint>

#include "Platform/Engine/Runtime.h"

namespace Palquin::Platform::Downloads {

namespace {

int Be16(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) << 8 | static_cast<unsigned char>(b[at + 1]);
}
std::uint32_t Be32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(Be16(b, at)) << 16 | static_cast<std::uint32_t>(Be16(b, at + 2));
}

std::optional<PictureSize> PngSize(const std::string& b) {
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (b.size() < 24 || b.compare(0, 8, signature, 8) != 0 || b.compare(12, 4, "IHDR") != 0) return std::nullopt;
    const std::uint32_t w = Be32(b, 16), h = Be32(b, 20);
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

// The frame header of a baseline or progressive JPEG, found by walking its segments.
std::optional<PictureSize> JpegSize(const std::string& b) {
    if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF || static_cast<unsigned char>(b[1]) != 0xD8) {
        return std::nullopt;
    }
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
        const unsigned marker = static_cast<unsigned char>(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame header before the data
        const int length = Be16(b, at + 2);
        if (length < 2) return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size()) return std::nullopt;
            const int h = Be16(b, at + 5), w = Be16(b, at + 7);
            if (w == 0 || h == 0) return std::nullopt;
            return PictureSize{w, h};
        }
        at += 2 + static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

std::string DefaultError(const Http::WebRequest& request) {
    if (!request.error().empty()) return request.error();
    if (request.responseCode() != 0) return "HTTP/1.1 " + std::to_string(request.responseCode());
    return "Download failed";
}

}  // namespace

std::optional<PictureSize> ReadPictureSize(const std::string& bytes) {
    if (auto size = PngSize(bytes)) return size;
    return JpegSize(bytes);
}

std::string TextureDownload::Take(const std::string& body) {
    auto size = ReadPictureSize(body);
    if (!size) return "The downloaded data is not a picture (PNG or JPEG)";
    texture_ = std::make_shared<const UI::Texture2D>(
        UI::Texture2D{url(), size->width, size->height, std::vector<std::uint8_t>(body.begin(), body.end())});
    return {};
}

std::string AudioClipDownload::Take(const std::string& body) {
    auto clip = Audio::AudioClip::Decode(url(), std::vector<std::uint8_t>(body.begin(), body.end()));
    if (!clip) return "The downloaded data is not an audio clip (WAV, Ogg, MP3 or FLAC)";
    clip_ = std::make_shared<const Audio::AudioClip>(std::move(*clip));
    return {};
}

void MediaDownload::Abandoned() {
    if (owner_) owner_->Cancel(*this);
}

void MediaDownload::Finish() {
    const Http::WebRequest& request = *request_;
    responseCode_ = request.responseCode();
    if (request.result() == Http::WebRequestResult::Success) {
        error_ = Take(request.downloadedData());
        result_ = error_.empty() ? Http::WebRequestResult::Success : Http::WebRequestResult::DataProcessingError;
    } else {
        result_ = request.result() == Http::WebRequestResult::InProgress ? Http::WebRequestResult::ConnectionError
                                                                         : request.result();
        error_ = DefaultError(request);
    }
    request_.reset();
    owner_ = nullptr;
    Complete();
}

MediaDownloader::MediaDownloader(Http::HttpClient& client, Engine::Runtime& runtime)
    : client_(client), hook_(runtime.AddFrameHook(Engine::FramePhase::Input, [this] { Poll(); })) {}

MediaDownloader::~MediaDownloader() {
    auto running = std::move(running_);
    running_.clear();
    for (auto& download : running) {
        client_.Abort(download->request_);
        download->Finish();
    }
}

std::shared_ptr<TextureDownload> MediaDownloader::GetTexture(std::string url,
                                                              std::function<void(const TextureDownload&)> done) {
    auto download = std::make_shared<TextureDownload>(std::move(url));
    download->done_ = std::move(done);
    Start(download);
    return download;
}

std::shared_ptr<AudioClipDownload> MediaDownloader::GetAudioClip(std::string url,
                                                                 std::function<void(const AudioClipDownload&)> done) {
    auto download = std::make_shared<AudioClipDownload>(std::move(url));
    download->done_ = std::move(done);
    Start(download);
    return download;
}

void MediaDownloader::Start(const std::shared_ptr<MediaDownload>& download) {
    auto request = Http::WebRequest::Get(download->url());
    request->timeout = timeout;
    download->request_ = request;
    download->owner_ = this;
    running_.push_back(download);
    client_.Send(std::move(request));
}

void MediaDownloader::Cancel(MediaDownload& download) {
    if (download.request_) client_.Abort(download.request_);
}

void MediaDownloader::Poll() {
    std::vector<std::shared_ptr<MediaDownload>> finished;
    auto split = std::stable_partition(running_.begin(), running_.end(),
                                       [](const auto& d) { return !d->request_->isDone(); });
    std::move(split, running_.end(), std::back_inserter(finished));
    running_.erase(split, running_.end());
    for (auto& download : finished) download->Finish();
    // Callbacks last: one may start another download or drop this one's owner.
    for (auto& download : finished) download->Notify();
}

}  // namespace Palquin::Platform::Downloads
