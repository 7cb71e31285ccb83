// The headless video player as screens use it: prepare, play into a render
// texture with the sound routed to a source, speed, loop, end, errors, and a
// source changed while preparing.

#include "Platform/Video/VideoPlayer.h"

#include "Platform/Audio/AudioSource.h"
#include "Platform/Engine/GameObject.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Palquin::Platform::Video;
using Palquin::Platform::Audio::AudioSource;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Engine::Subscription;

namespace {

// Each test gets a player plus a log of the events it raised, written as text with the frame
// number, so one comparison covers what happened, in which order and when. The members are
// initialised before the constructor body runs, so the player already exists when the handlers
// subscribe to it.
class VideoPlayerTest : public Palquin::Testing::RuntimeFixture {
protected:
    VideoPlayerTest() {
        VideoClipLibrary::Clear();
        // Two seconds at 25 frames a second, 640 by 360; the tests below work out their expected
        // times and frame numbers from these values.
        VideoClipLibrary::Register(VideoClip::Create("https://cdn.example/intro.mp4", 2.0, 640, 360, 25));
        VideoClipLibrary::Register(VideoClip::Failing("https://cdn.example/gone.mp4", "404 Not Found"));
        subscriptions.push_back(player->prepareCompleted.Subscribe([this](VideoPlayer&) { Note("prepared"); }));
        subscriptions.push_back(player->started.Subscribe([this](VideoPlayer&) { Note("started"); }));
        subscriptions.push_back(player->loopPointReached.Subscribe([this](VideoPlayer&) { Note("end"); }));
        subscriptions.push_back(player->errorReceived.Subscribe(
            [this](VideoPlayer&, const std::string& message) { Note("error " + message); }));
    }
    // The library is reached through static calls and so outlives the fixture; clearing it here
    // keeps these clips from reaching a later test.
    ~VideoPlayerTest() override { VideoClipLibrary::Clear(); }

    // An entry reads "prepared @1": the event, then the frame in which the handler ran.
    void Note(const std::string& what) { events.push_back(what + " @" + std::to_string(runtime().time().frameCount)); }

    VideoPlayer* player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
    std::vector<std::string> events;
    // Declared after the log, so these are destroyed before the vector their handlers write to.
    std::vector<Subscription> subscriptions;
};

}  // namespace

TEST_F(VideoPlayerTest, PreparesInTheNextFramePlaysAndEndsOnce) {
    player->url = "https://cdn.example/intro.mp4";
    player->Prepare();
    // Prepare only starts the work; the result shows once a frame has run.
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(player->length(), 0.0) << "unknown until prepared";
    RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"prepared @1"}));
    EXPECT_TRUE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying()) << "Prepare alone does not play";
    EXPECT_EQ(player->length(), 2.0);
    EXPECT_EQ(player->width(), 640);

    player->Play();
    // No frame has run since the preparation, so "@1" shows that Play raises the event inside the
    // call when the video is ready.
    EXPECT_EQ(events.back(), "started @1");
    RunFor(1.0);
    EXPECT_NEAR(player->time(), 1.0, 0.02);
    // The cast drops the fraction: 0.99 s gives 24.75 and so frame 24, while 1.0 s gives frame 25.
    EXPECT_EQ(player->frame(), static_cast<long>(player->time() * 25));
    RunFor(1.5);
    // Together 2.5 seconds have passed for a two-second video. Searching backwards from position 0
    // can match only at the start, so this is a prefix test.
    EXPECT_EQ(events.back().rfind("end @", 0), 0u);
    // Entries carry their frame number, so this finds an end raised twice in one frame; an end
    // raised again in a later frame shows in the total size checked below.
    EXPECT_EQ(std::count(events.begin(), events.end(), events.back()), 1);
    EXPECT_FALSE(player->isPlaying()) << "stops on its last frame";
    EXPECT_EQ(player->time(), 2.0);
    RunFor(1.0);
    // The three entries are prepared, started and end.
    EXPECT_EQ(events.size(), 3u) << "the end is raised once";

    player->Play();
    EXPECT_EQ(player->time(), 0.0) << "playing after the end starts over";
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(VideoPlayerTest, PlayPreparesFirstThenPlaysAtItsSpeedAndLoops) {
    player->url = "https://cdn.example/intro.mp4";
    player->isLooping = true;
    player->playbackSpeed = 2.0f;
    player->Play();
    // Play on an unprepared source starts the preparation and remembers to play; both events then
    // come in the same frame.
    EXPECT_FALSE(player->isPlaying()) << "preparing earns no playing time";
    RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"prepared @1", "started @1"}));
    RunFor(2.5);  // five seconds of video
    // At double speed 2.5 seconds cover 5 seconds of video: the end is reached at 2 and at 4, and
    // the third pass is about one second in.
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](auto& e) { return e.rfind("end", 0) == 0; }), 2);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_LT(player->time(), 2.0);
}

TEST_F(VideoPlayerTest, PauseKeepsThePlaceAndStopRewindsAndUnprepares) {
    player->url = "https://cdn.example/intro.mp4";
    player->Play();
    RunFor(0.5);
    player->Pause();
    // Read after Pause, so it is the exact place that the second of waiting and the later Play
    // must both leave alone.
    const double at = player->time();
    RunFor(1.0);
    EXPECT_DOUBLE_EQ(player->time(), at);
    EXPECT_TRUE(player->isPaused());
    EXPECT_TRUE(player->isPrepared());
    player->Play();
    EXPECT_TRUE(player->isPlaying()) << "resumes at once, already prepared";
    EXPECT_DOUBLE_EQ(player->time(), at);
    player->SetTime(9.0);
    EXPECT_EQ(player->time(), 2.0) << "seeking is clamped to the length";
    player->Stop();
    EXPECT_EQ(player->time(), 0.0);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isPrepared());
    // Frame -1 stands for no prepared video, which tells it apart from frame 0, the first picture.
    EXPECT_EQ(player->frame(), -1);
}

TEST_F(VideoPlayerTest, AnUnknownAddressIsAStreamThatPlaysUntilStopped) {
    // This address was not registered in the constructor, so the library has no length for it. The
    // player reports 0 and does not reach an end by itself.
    player->url = "https://cdn.example/live.mp4";
    player->Play();
    RunFor(30.0);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->length(), 0.0);
    // No frame runs between this call and the check, so the end is raised inside the call.
    player->ReachEnd();
    EXPECT_EQ(events.back().rfind("end", 0), 0u) << "a test can end it";
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoPlayerTest, SourcesThatCannotOpenRaiseTheErrorInTheNextFrame) {
    struct Case {
        const char* name;
        VideoSource source;
        std::string url;
        VideoClipPtr clip;
        std::string error;
    };
    // Each row fills in at most the source it selects, so the error has to come from the chosen
    // one. The same player serves all rows, which also shows that a failure leaves it usable.
    const Case cases[] = {
        {"missing address", VideoSource::Url, "", nullptr, "The video player has no address to play."},
        {"address that fails", VideoSource::Url, "https://cdn.example/gone.mp4", nullptr, "404 Not Found"},
        {"no clip", VideoSource::VideoClip, "", nullptr, "The video player has no clip to play."},
        {"broken clip", VideoSource::VideoClip, "", VideoClip::Failing("Intro", "Unsupported codec"),
         "Unsupported codec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        player->source = c.source;
        player->url = c.url;
        player->clip = c.clip;
        player->Play();
        // The failure is already certain here, yet it is held back until the frame runs, so a
        // caller can finish its own work after Play first.
        EXPECT_TRUE(events.empty());
        RunFrame();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0], "error " + c.error + " @" + std::to_string(runtime().time().frameCount));
        EXPECT_FALSE(player->isPrepared());
        EXPECT_FALSE(player->isPlaying());
    }
}

TEST_F(VideoPlayerTest, AClipSourceTakesItsOwnLengthAndAChangedSourceDropsThePreparation) {
    player->source = VideoSource::VideoClip;
    player->clip = VideoClip::Create("Waiting", 4.0);
    player->Play();
    RunFrame();
    EXPECT_EQ(player->length(), 4.0);

    // The panel closed while a video was still preparing: it never starts.
    player->source = VideoSource::Url;
    player->url = "https://cdn.example/intro.mp4";
    // Keeps the player in the preparing state however many frames pass, until the test completes
    // or fails the preparation itself.
    player->holdPreparation = true;
    player->Play();
    RunFor(1.0);
    EXPECT_TRUE(player->isPreparing());
    events.clear();
    // The source changes while the preparation is open. Completing it afterwards must raise
    // neither prepared nor started, and must leave the preparing state.
    player->url.clear();
    player->CompletePreparation();
    RunFrame();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isPreparing());

    player->url = "https://cdn.example/intro.mp4";
    player->Play();
    // The hold set above is still on, so this Play is waiting too. The failure is reported inside
    // the call, without a frame.
    player->FailPreparation("Network unreachable");
    EXPECT_EQ(events, (std::vector<std::string>{"error Network unreachable @" +
                                                std::to_string(runtime().time().frameCount)}));
}

TEST_F(VideoPlayerTest, ThePictureGoesToTheRenderTextureAndTheSoundToItsSource) {
    auto* speaker = player->gameObject()->AddComponent<AudioSource>();
    player->url = "https://cdn.example/intro.mp4";
    player->targetTexture = CreateRenderTexture("QuestionVideo", 640, 360);
    EXPECT_EQ(player->targetTexture->width, 640);
    player->SetTargetAudioSource(0, speaker);
    player->EnableAudioTrack(0, true);
    EXPECT_EQ(player->GetTargetAudioSource(0), speaker);
    // A track is audible only while the video plays, the track is enabled, the output mode is
    // AudioSource and a living, unmuted source is set. The steps below take away one condition at
    // a time and put it back, so each false answer has a single cause.
    EXPECT_FALSE(player->IsAudioTrackAudible(0)) << "not playing yet";
    player->Play();
    RunFor(0.5);
    EXPECT_TRUE(player->IsAudioTrackAudible(0));
    EXPECT_FALSE(player->IsAudioTrackAudible(1)) << "no source for track 1";
    EXPECT_GT(player->frame(), 0);
    speaker->mute = true;
    EXPECT_FALSE(player->IsAudioTrackAudible(0));
    speaker->mute = false;
    player->EnableAudioTrack(0, false);
    EXPECT_FALSE(player->IsAudioTrackAudible(0));
    player->EnableAudioTrack(0, true);
    player->audioOutputMode = VideoAudioOutputMode::None;
    EXPECT_FALSE(player->IsAudioTrackAudible(0));
    player->audioOutputMode = VideoAudioOutputMode::AudioSource;
    // The local pointer is dead from here on and only the player is asked. It must answer null
    // instead of handing out the old address.
    runtime().DestroyImmediate(speaker);
    EXPECT_EQ(player->GetTargetAudioSource(0), nullptr) << "a destroyed source is never reached";
    EXPECT_FALSE(player->IsAudioTrackAudible(0));

    // Disabling acts like Stop, not like Pause: the place is lost and the time returns to 0.
    player->SetEnabled(false);
    EXPECT_FALSE(player->isPlaying()) << "disabling stops it";
    EXPECT_EQ(player->time(), 0.0);
}
