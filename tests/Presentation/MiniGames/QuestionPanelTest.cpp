// The question panel's media, fetched over HTTPS from a loopback media host:
// loading, failing, refused addresses and media that arrive late.
#include <gtest/gtest.h>

#include <string>

#include "support/LoopbackMediaTls.h"
#include "support/UiFixture.h"

#include "Platform/Downloads/MediaDownloader.h"
#include "Platform/Http/HttpClient.h"
#include "Presentation/MiniGames/QuestionWidgets.h"

namespace Palquin::Testing {
namespace {

namespace Q = Presentation::MiniGames;
using namespace std::string_literals;

// A PNG cut off after its header: the size can be read, but no pixel data follows. The s suffix
// matters in these literals, because they contain zero bytes and a plain C string would end at the
// first one.
std::string Png(std::uint32_t width, std::uint32_t height) {
    std::string b = "\x89PNG\r\n\x1a\n"s + "\0\0\0\x0dIHDR"s;
    // Both sizes go in with the highest byte first, as PNG wants: 320 becomes 00 00 01 40.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>(v >> shift));
    b += "\x08\x06\0\0\0"s + "crc!"s;
    return b;
}

// A sound file whose samples are all zero. The count given to resize has to agree with the length
// written after "data", so change the two together.
std::string Wav() {
    std::string b = "RIFF\0\0\0\0WAVEfmt "s;
    b += "\x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0"s;
    b += "data\x80\x3e\0\0"s;
    b.resize(b.size() + 16000);
    return b;
}

class QuestionPanelTest : public UiFixture {
protected:
    QuestionPanelTest() {
        // The loopback host shows its own certificate; unless the client trusts it, the HTTPS
        // requests would fail before any path is asked for.
        client.SetTrustedCertificates(media.certificatePem());
        client.AttachTo(runtime());
        settings.hostAddress = media.BaseUrl();
        panel = Q::QuestionWidgets::BuildQuestionPanel(canvas, 100);
        panel->Inject(settings, downloads, [this] { ++musicStops; });
        media.Serve("/q/1.png", Png(320, 180));
        media.Serve("/q/1.wav", Wav());
        // Served with success but undecodable, so a test can tell a bad body from a path that the
        // host does not serve.
        media.Serve("/q/bad.png", "not a picture");
    }

    // Waits for the media host to have been asked `count` requests and the client to finish them.
    bool Settle(std::size_t count) {
        // Requested() counts from the start of the test, so count is a running total. Idle
        // downloads alone would not do, since none are running before the first request leaves
        // either.
        return RunUntil([&] { return media.Requested().size() >= count && downloads.running() == 0; }, 50'000'000);
    }
    // Matches any part of a message at any log level, so tests can leave out the variable tail.
    bool Logged(const std::string& text) const {
        for (const auto& line : engine.logs) {
            if (line.message.find(text) != std::string::npos) return true;
        }
        return false;
    }
    bool FrameShown() const { return panel->_tvFrame->activeSelf(); }
    bool Waiting() const { return panel->_waitingImage->enabled(); }

    LoopbackMediaTls media;
    Platform::Http::HttpClient client;
    // Takes the client, so it is declared after it: members are built in this order and destroyed
    // in reverse.
    Platform::Downloads::MediaDownloader downloads{client, runtime()};
    WebApi::Infrastructure::ServerSettings settings;
    Q::QuestionMultichoice* panel = nullptr;
    int musicStops = 0;
};

TEST_F(QuestionPanelTest, ARelativeImageIsFetchedFromTheMediaHostAndShownInTheFrame) {
    panel->Context("این تصویر کجاست؟");
    panel->ToggleTV(false);
    ASSERT_TRUE(panel->LoadAndShowImage("q/1.png"));
    panel->ToggleTV(true);
    EXPECT_TRUE(FrameShown());
    // The frame is up before the picture has come, and the waiting picture fills it until then.
    EXPECT_TRUE(Waiting());
    EXPECT_EQ(panel->_tvText->text(), "این تصویر کجاست؟");

    ASSERT_TRUE(Settle(1));
    // The address had no leading slash; one was put between host and path.
    EXPECT_EQ(media.Requested(), std::vector<std::string>{"/q/1.png"});
    ASSERT_NE(panel->_rawImage->texture, nullptr);
    EXPECT_EQ(panel->_rawImage->texture->width, 320);
    EXPECT_TRUE(panel->_rawImage->enabled());
    EXPECT_FALSE(Waiting());
    EXPECT_TRUE(Logged("Image loaded successfully from: q/1.png"));
}

TEST_F(QuestionPanelTest, AClipPlaysOnThePanelsSourceAndSilencesTheMusic) {
    panel->Context("این صدا؟");
    ASSERT_TRUE(panel->LoadAndPlayAudioClip(media.BaseUrl() + "/q/1.wav"));
    ASSERT_TRUE(Settle(1));
    ASSERT_NE(panel->_audioSource->clip, nullptr);
    EXPECT_TRUE(panel->_audioSource->isPlaying());
    EXPECT_EQ(musicStops, 1);
}

TEST_F(QuestionPanelTest, AFailedDownloadIsLoggedAndTheWaitingPictureStays) {
    panel->Context("؟");
    panel->ToggleTV(true);
    ASSERT_TRUE(panel->LoadAndShowImage("/q/missing.png"));
    // The host answers this one, yet its bytes are no sound, so the failure comes from the
    // content. Both addresses pass the HTTPS check, hence the two true results.
    ASSERT_TRUE(panel->LoadAndPlayAudioClip("/q/bad.png"));
    ASSERT_TRUE(Settle(2));
    EXPECT_TRUE(Logged("Failed to load image: "));
    // The log carries the full address after joining, not the path that was passed in.
    EXPECT_TRUE(Logged("url=" + media.BaseUrl() + "/q/missing.png"));
    EXPECT_TRUE(Logged("Audio download failed: "));
    EXPECT_EQ(panel->_rawImage->texture, nullptr);
    EXPECT_TRUE(Waiting());
    EXPECT_FALSE(panel->_audioSource->isPlaying());
}

TEST_F(QuestionPanelTest, AddressesOtherThanHttpsAreRefusedAndNothingIsFetched) {
    panel->Context("؟");
    EXPECT_FALSE(panel->LoadAndShowImage("http://127.0.0.1:1/q/1.png"));
    EXPECT_FALSE(panel->LoadAndPlayAudioClip("file:///etc/passwd"));
    EXPECT_FALSE(panel->LoadAndPlayVideo("ftp://cdn.example/v.mp4"));
    // The panel reads the host from settings at load time. The check falls on the joined address,
    // so a relative path is refused as well once the host is plain http.
    settings.hostAddress = "http://media.example";
    EXPECT_FALSE(panel->LoadAndShowImage("q/1.png"));
    EXPECT_EQ(downloads.running(), 0u);
    EXPECT_TRUE(Logged("Image address refused"));
    EXPECT_TRUE(Logged("Video address refused"));
    // A request put off to a later frame would show up here.
    RunFrames(3);
    EXPECT_TRUE(media.Requested().empty());
}

TEST_F(QuestionPanelTest, ARelativeVideoAddressGoesThroughTheSameRuleAndLoopsUntilStopped) {
    panel->Context("این ویدیو؟");
    ASSERT_TRUE(panel->LoadAndPlayVideo("/q/clip.mp4"));
    EXPECT_EQ(panel->_videoPlayer->url, media.BaseUrl() + "/q/clip.mp4");
    // Video reaches the screen through the same raw image as pictures, with the render texture in
    // place of a downloaded one.
    EXPECT_EQ(panel->_rawImage->texture, panel->_renderTexture);
    ASSERT_TRUE(RunUntil([&] { return panel->_videoPlayer->isPlaying(); }));
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(musicStops, 1);
    // At the end the clip starts again by the next frame, and that start stops the music once
    // more: musicStops goes from 1 to 2.
    panel->_videoPlayer->ReachEnd();
    RunFrame();
    EXPECT_TRUE(panel->_videoPlayer->isPlaying());
    EXPECT_EQ(musicStops, 2);

    panel->Stop();
    EXPECT_FALSE(panel->_videoPlayer->isPlaying());
    EXPECT_FALSE(panel->_rawImage->enabled());
}

TEST_F(QuestionPanelTest, MediaThatArriveAfterStopOrTheNextQuestionNeitherShowNorPlay) {
    // A held path still counts as requested, but its reply waits for Release. This lets the test
    // place Stop between the request and the reply.
    media.Hold("/q/1.png");
    media.Hold("/q/1.wav");
    panel->Context("اول");
    panel->ToggleTV(true);
    ASSERT_TRUE(panel->LoadAndShowImage("q/1.png"));
    ASSERT_TRUE(panel->LoadAndPlayAudioClip("q/1.wav"));
    // Settle would not do here: with the replies held, the downloads keep running.
    ASSERT_TRUE(RunUntil([&] { return media.Requested().size() == 2; }, 50'000'000));
    panel->Stop();  // the answer was pressed first
    panel->Context("دوم");
    media.Release("/q/1.png");
    media.Release("/q/1.wav");
    ASSERT_TRUE(Settle(2));
    // Gives late callbacks frames to act in before the checks that nothing happened.
    RunFrames(2);
    EXPECT_EQ(panel->_rawImage->texture, nullptr);
    EXPECT_FALSE(panel->_rawImage->enabled());
    EXPECT_EQ(panel->_audioSource->clip, nullptr);
    EXPECT_FALSE(panel->_audioSource->isPlaying());
    EXPECT_EQ(musicStops, 0);

    // A video whose preparation ends after Stop does not start either.
    panel->_videoPlayer->holdPreparation = true;
    // With its preparation held the player has accepted the address but not started, so Stop falls
    // before the moment when playing would begin.
    ASSERT_TRUE(panel->LoadAndPlayVideo("q/clip.mp4"));
    panel->Stop();
    panel->_videoPlayer->CompletePreparation();
    RunFrames(2);
    EXPECT_FALSE(panel->_videoPlayer->isPlaying());
    EXPECT_EQ(musicStops, 0);
}

}  // namespace
}  // namespace Palquin::Testing
