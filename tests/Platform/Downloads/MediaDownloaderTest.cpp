// Pictures and clips fetched from the loopback server into handles, as a
// question's media are: awaited by a task or called back, in the frame the
// transfer completes, with the failure's own text.

#include "Platform/Downloads/MediaDownloader.h"

#include "Platform/Engine/Component.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Runtime.h"
#include "Platform/Engine/Time.h"
#include "support/LoopbackServer.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Palquin::Platform::Downloads;
using namespace std::string_literals;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Engine::Routine;
using Palquin::Platform::Http::HttpClient;
using Palquin::Platform::Http::WebRequestResult;
using Palquin::Testing::LoopbackGate;
using Palquin::Testing::LoopbackReply;

namespace {

// Signature and header chunk of a PNG of the given size; enough to be taken as a picture.
std::string Png(std::uint32_t width, std::uint32_t height) {
    std::string b = "\x89PNG\r\n\x1a\n"s + "\0\0\0\x0dIHDR"s;
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>(v >> shift));
    b += "\x08\x06\0\0\0"s + "crc!"s;
    return b;
}

// A JPEG with an APP0 segment before its baseline frame header.
std::string Jpeg(int width, int height) {
    std::string b = "\xFF\xD8\xFF\xE0\x00\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0"s;
    b += "\xFF\xC0\x00\x11\x08"s;
    b += {static_cast<char>(height >> 8), static_cast<char>(height & 0xFF), static_cast<char>(width >> 8),
          static_cast<char>(width & 0xFF)};
    b += "\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01"s;
    return b;
}

// One second of 8 kHz mono 16-bit sound.
std::string Wav() {
    std::string b = "RIFF\0\0\0\0WAVEfmt "s;
    b += "\x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0"s;
    b += "data\x80\x3e\0\0"s;
    b.resize(b.size() + 16000);
    return b;
}

class MediaDownloaderTest : public Palquin::Testing::RuntimeFixture {
protected:
    MediaDownloaderTest() { client.AttachTo(runtime()); }

    bool Finish(const MediaDownload& download) {
        return RunUntil([&] { return download.isDone(); }, 50'000'000);
    }
    int frame() { return static_cast<int>(runtime().time().frameCount); }

    Palquin::Testing::LoopbackServer server;
    HttpClient client;
    MediaDownloader downloads{client, runtime()};
};

// Awaits the picture the way a question panel does.
class ImageLoader : public Palquin::Platform::Engine::Component {
public:
    MediaDownloader* downloads = nullptr;
    std::string url;
    std::string outcome;
    int resumedIn = -1;

    Routine Load() {
        auto download = downloads->GetTexture(url);
        co_await download;
        resumedIn = Palquin::Platform::Engine::Time::frameCount();
        outcome = download->succeeded() ? download->texture()->name + " " + std::to_string(download->texture()->width)
                                        : download->error();
    }

protected:
    void Start() override { StartCoroutine(Load()); }
};

}  // namespace

TEST_F(MediaDownloaderTest, APictureArrivesAsATextureHandleOfItsSize) {
    server.Route("GET", "/media/q1.png", LoopbackReply::Text(Png(320, 180)));
    auto download = downloads.GetTexture(server.Url("/media/q1.png"));
    EXPECT_FALSE(download->isDone());
    ASSERT_TRUE(Finish(*download));
    ASSERT_TRUE(download->succeeded()) << download->error();
    ASSERT_NE(download->texture(), nullptr);
    EXPECT_EQ(download->texture()->width, 320);
    EXPECT_EQ(download->texture()->height, 180);
    EXPECT_EQ(download->texture()->name, server.Url("/media/q1.png"));
    EXPECT_EQ(download->texture()->encoded.size(), Png(320, 180).size()) << "the bytes go with it";
    EXPECT_EQ(download->responseCode(), 200);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "GET");
    EXPECT_EQ(downloads.running(), 0u);
}

TEST_F(MediaDownloaderTest, AnAwaitingTaskResumesInTheFrameTheTransferCompletes) {
    server.Route("GET", "/media/q2.jpg", LoopbackReply::Text(Jpeg(640, 480)));
    auto* loader = GameObject::Create("Loader")->AddComponent<ImageLoader>();
    loader->downloads = &downloads;
    loader->url = server.Url("/media/q2.jpg");
    ASSERT_TRUE(RunUntil([&] { return !loader->outcome.empty(); }, 50'000'000));
    EXPECT_EQ(loader->outcome, loader->url + " 640");
    EXPECT_EQ(loader->resumedIn, frame());
}

TEST_F(MediaDownloaderTest, AClipArrivesWithItsLengthThroughTheCallbackOnTheMainThreadFrame) {
    server.Route("GET", "/media/q3.wav", LoopbackReply::Text(Wav()));
    std::string seen;
    int calledIn = -1;
    downloads.GetAudioClip(server.Url("/media/q3.wav"), [&](const AudioClipDownload& d) {
        calledIn = frame();
        seen = d.succeeded() ? std::to_string(d.audioClip()->length) : d.error();
    });
    EXPECT_TRUE(seen.empty()) << "never inside the call";
    ASSERT_TRUE(RunUntil([&] { return !seen.empty(); }, 50'000'000));
    EXPECT_EQ(seen, std::to_string(1.0));
    EXPECT_EQ(calledIn, frame());
    EXPECT_TRUE(runtime().inFrame() == false);
}

TEST_F(MediaDownloaderTest, FailuresCarryTheirTextAndNoHandle) {
    server.Route("GET", "/media/missing.png", LoopbackReply::Status(404));
    server.Route("GET", "/media/page.png", LoopbackReply::Text("<html>Not found</html>"));
    server.Route("GET", "/media/page.mp3", LoopbackReply::Text("<html>Not found</html>"));
    server.Route("GET", "/media/drop.png", LoopbackReply::Close());
    struct Case {
        const char* path;
        bool audio;
        WebRequestResult result;
        std::string error;  // the start of it
    };
    const Case cases[] = {
        {"/media/missing.png", false, WebRequestResult::ProtocolError, "HTTP/1.1 404"},
        {"/media/page.png", false, WebRequestResult::DataProcessingError, "The downloaded data is not a picture"},
        {"/media/page.mp3", true, WebRequestResult::DataProcessingError, "The downloaded data is not an audio clip"},
        {"/media/drop.png", false, WebRequestResult::ConnectionError, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::shared_ptr<MediaDownload> download;
        if (c.audio) download = downloads.GetAudioClip(server.Url(c.path));
        else download = downloads.GetTexture(server.Url(c.path));
        ASSERT_TRUE(Finish(*download));
        EXPECT_EQ(download->result(), c.result);
        EXPECT_FALSE(download->succeeded());
        EXPECT_FALSE(download->error().empty());
        EXPECT_EQ(download->error().rfind(c.error, 0), 0u) << download->error();
        if (auto* texture = dynamic_cast<TextureDownload*>(download.get())) { EXPECT_EQ(texture->texture(), nullptr); }
        if (auto* clip = dynamic_cast<AudioClipDownload*>(download.get())) { EXPECT_EQ(clip->audioClip(), nullptr); }
    }
    auto bad = downloads.GetTexture("not a url");
    ASSERT_TRUE(Finish(*bad));
    EXPECT_EQ(bad->result(), WebRequestResult::ConnectionError);
    EXPECT_FALSE(bad->error().empty());
}

TEST_F(MediaDownloaderTest, ADownloadNobodyAwaitsAnyMoreIsCancelled) {
    auto gate = std::make_shared<LoopbackGate>();
    server.Route("GET", "/media/slow.png", LoopbackReply::Text(Png(1, 1)).WithGate(gate));
    auto* loader = GameObject::Create("Loader")->AddComponent<ImageLoader>();
    loader->downloads = &downloads;
    loader->url = server.Url("/media/slow.png");
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() >= 1; }, 50'000'000));
    EXPECT_EQ(downloads.running(), 1u);
    runtime().DestroyImmediate(loader->gameObject());  // the screen went away
    RunFrame();
    EXPECT_EQ(downloads.running(), 0u) << "its transfer was stopped";
    gate->Open();
}

TEST_F(MediaDownloaderTest, DestroyingTheDownloaderEndsWhatRuns) {
    auto gate = std::make_shared<LoopbackGate>();
    server.Route("GET", "/media/slow.png", LoopbackReply::Text(Png(1, 1)).WithGate(gate));
    auto owner = std::make_unique<MediaDownloader>(client, runtime());
    auto download = owner->GetTexture(server.Url("/media/slow.png"));
    owner.reset();
    ASSERT_TRUE(download->isDone());
    EXPECT_EQ(download->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(download->error(), "Request aborted");
    gate->Open();
}

TEST(PictureSize, PngAndJpegHeadersGiveTheSizeAndOthersNone) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<PictureSize> size;
    };
    const Case cases[] = {
        {"png", Png(320, 180), PictureSize{320, 180}},
        {"png of zero width", Png(0, 10), std::nullopt},
        {"png cut short", Png(320, 180).substr(0, 20), std::nullopt},
        {"jpeg", Jpeg(640, 480), PictureSize{640, 480}},
        {"jpeg cut before its frame", Jpeg(640, 480).substr(0, 22), std::nullopt},
        {"jpeg marker alone", "\xFF\xD8"s, std::nullopt},
        {"gif", "GIF89a\x01\0\x01\0"s, std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto size = ReadPictureSize(c.bytes);
        ASSERT_EQ(size.has_value(), c.size.has_value());
        if (size) {
            EXPECT_EQ(size->width, c.size->width);
            EXPECT_EQ(size->height, c.size->height);
        }
    }
}
