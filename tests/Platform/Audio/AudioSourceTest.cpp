// Headless playback on the frame clock: one clip at a time, overlapping
// one-shots, pause keeping the place, volumes through the mixer.

#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioMixer.h"
#include "Platform/Audio/AudioSource.h"

#include "Platform/Engine/GameObject.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

using namespace Palquin::Platform::Audio;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Engine::LogType;

namespace {

// Each test gets a new fixture, hence its own source and clips. The base is constructed before
// these members, so the order of inheritance matters to GameObject::Create. The fixture holds the
// source as a raw pointer and does not delete it. The lengths are staggered, 0.25, 1 and 2
// seconds, so that clips started together end at different times.
class AudioSourceTest : public Palquin::Testing::RuntimeFixture {
protected:
    AudioSource* source = GameObject::Create("Audio")->AddComponent<AudioSource>();
    AudioClipPtr song = AudioClip::Create("Song", 2.0);
    AudioClipPtr click = AudioClip::Create("AudioClick", 0.25);
    AudioClipPtr chime = AudioClip::Create("Chime", 1.0);
};

}  // namespace

TEST_F(AudioSourceTest, AClipPlaysOnTheFrameClockAndEndsAfterItsLength) {
    source->clip = song;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    RunFor(1.0);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 1.0, 0.05);
    // Brings the total to 2.1 seconds, just past the song's 2.0.
    RunFor(1.1);
    EXPECT_FALSE(source->isPlaying()) << "ended after its two seconds";
    EXPECT_EQ(source->time(), 0.0);

    source->loop = true;
    source->pitch = 2.0f;
    source->Play();
    RunFor(1.5);  // three seconds of the song at double rate
    EXPECT_TRUE(source->isPlaying()) << "a looping clip starts over";
    // Time counts seconds of the clip, not of the clock: 1.5 * 2.0 = 3.0, less one full pass of
    // 2.0, leaves 1.0. At double rate a frame's error counts twice, so the tolerance is wider than
    // above.
    EXPECT_NEAR(source->time(), 1.0, 0.1);
}

TEST_F(AudioSourceTest, PauseKeepsThePlaceUnPauseResumesAndPlayRestarts) {
    source->clip = song;
    source->Play();
    RunFor(0.5);
    source->Pause();
    // Read after Pause, so the exact comparison below fails if even one frame advances a paused
    // clip.
    const double at = source->time();
    RunFor(1.0);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    EXPECT_DOUBLE_EQ(source->time(), at);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    RunFor(0.25);
    EXPECT_GT(source->time(), at);
    // Called while the clip is still playing, so it must rewind by itself; no frame runs before
    // the check, which makes an exact 0 possible.
    source->Play();
    EXPECT_EQ(source->time(), 0.0) << "Play starts from the beginning";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0);
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheClipAndEndOnTheirOwn) {
    source->clip = song;
    source->Play();
    source->PlayOneShot(click, 0.5f);
    RunFor(0.1);
    source->PlayOneShot(chime);
    source->PlayOneShot(click);
    // At 0.1 seconds the first click still has 0.15 left, so a second one of the same clip must be
    // added beside it, not replace it.
    ASSERT_EQ(source->oneShots().size(), 3u);
    RunFor(0.3);
    // The clicks are now 0.4 and 0.3 seconds old, both past 0.25, while the chime is 0.3 into its
    // 1.0. The assert also guards the index below.
    ASSERT_EQ(source->oneShots().size(), 1u) << "both clicks ended";
    EXPECT_EQ(source->oneShots()[0].clip->name, "Chime");
    EXPECT_GT(source->time(), 0.3) << "the clip went on under them";
    source->Stop();
    EXPECT_TRUE(source->oneShots().empty()) << "Stop silences the one-shots too";
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumesMultiplyThroughTheMixerGroupAndAreLoggedAsStarted) {
    auto mixer = AudioMixer::Create("Master");
    AudioMixerGroup* effects = mixer->AddGroup("Effects", 0.5f);
    EXPECT_EQ(mixer->AddGroup("Effects"), effects) << "one group per name";
    EXPECT_EQ(mixer->FindGroup("Effects"), effects);
    EXPECT_EQ(mixer->FindGroup("Music"), nullptr);
    source->outputAudioMixerGroup = effects;
    source->volume = 0.8f;
    struct Case {
        float groupVolume;
        bool groupMute;
        bool sourceMute;
        float scale;
        float logged;
    };
    // The logged volume is source * group * scale: 0.8 * 0.5 * 0.5 = 0.2. A group set to 2.0 gives
    // 0.8, the same as 1.0, so group volume is capped at 1. Either mute gives 0, yet the one-shot
    // is still logged.
    for (const Case& c : {Case{0.5f, false, false, 1.0f, 0.4f}, Case{0.5f, false, false, 0.5f, 0.2f},
                          Case{1.0f, false, false, 1.0f, 0.8f}, Case{2.0f, false, false, 1.0f, 0.8f},
                          Case{1.0f, true, false, 1.0f, 0.0f}, Case{1.0f, false, true, 1.0f, 0.0f}}) {
        SCOPED_TRACE(c.groupVolume);
        effects->SetVolume(c.groupVolume);
        effects->mute = c.groupMute;
        source->mute = c.sourceMute;
        source->PlayOneShot(click, c.scale);
        ASSERT_FALSE(source->playLog().empty());
        EXPECT_EQ(source->playLog().back().clipName, "AudioClick");
        EXPECT_TRUE(source->playLog().back().oneShot);
        EXPECT_NEAR(source->playLog().back().volume, c.logged, 1e-6);
    }
    // With the six above this makes 106 entries, so the check needs a capacity of at most 106.
    for (int i = 0; i < 100; ++i) source->PlayOneShot(click);
    EXPECT_EQ(source->playLog().size(), AudioSource::playLogCapacity) << "the log keeps the latest only";

    // The value given here is the default: SetFloat overrides it and ClearFloat brings it back. A
    // name that was not exposed is refused and reads as nullopt, not 0.
    mixer->ExposeParameter("VideoPitch", 1.0f);
    EXPECT_TRUE(mixer->SetFloat("VideoPitch", 0.9f));
    EXPECT_EQ(mixer->GetFloat("VideoPitch"), 0.9f);
    EXPECT_FALSE(mixer->SetFloat("Cutoff", 100.0f)) << "only exposed parameters take values";
    EXPECT_EQ(mixer->GetFloat("Cutoff"), std::nullopt);
    EXPECT_TRUE(mixer->ClearFloat("VideoPitch"));
    EXPECT_EQ(mixer->GetFloat("VideoPitch"), 1.0f);
}

TEST_F(AudioSourceTest, ADisabledSourcePlaysNothingAndDisablingStopsIt) {
    source->clip = song;
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    source->PlayOneShot(click);
    EXPECT_FALSE(source->isPlaying());
    // One warning comes from Play and one from PlayOneShot; disabling the source must add none, or
    // the count is off.
    EXPECT_EQ(Logs(LogType::Warning).size(), 2u);
    // Enabled again first, so that the null clip is the only reason left for Play to do nothing.
    source->SetEnabled(true);
    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->isPlaying()) << "nothing to play";

    source->clip = song;
    source->playOnAwake = true;
    // Switching the object off and on is what starts the clip here, with no call to Play;
    // playOnAwake therefore applies at each enabling, not just the first.
    source->gameObject()->SetActive(false);
    source->gameObject()->SetActive(true);
    EXPECT_TRUE(source->isPlaying()) << "plays on being enabled";
    // No frame runs between the assignment and the check, so isPlaying has to reflect the swap at
    // once.
    source->clip = chime;
    EXPECT_FALSE(source->isPlaying()) << "a clip swapped under it stops it";
}

// The library is static and shared by the whole process, so the test clears it first, to drop
// clips registered elsewhere, and again at the end.
TEST(AudioClipLibrary, NamesLoadTheirClipAndUnknownNamesLoadNull) {
    AudioClipLibrary::Clear();
    AudioClipLibrary::Register(AudioClip::Create("AudioClick", 0.2));
    AudioClipLibrary::Register(AudioClip::Create("AudioClick", 0.3));
    ASSERT_NE(AudioClipLibrary::Load("AudioClick"), nullptr);
    EXPECT_EQ(AudioClipLibrary::Load("AudioClick")->length, 0.3) << "the later one replaces it";
    EXPECT_EQ(AudioClipLibrary::Load("AudioBack"), nullptr);
    AudioClipLibrary::Clear();
    EXPECT_FALSE(AudioClipLibrary::Contains("AudioClick"));
}
