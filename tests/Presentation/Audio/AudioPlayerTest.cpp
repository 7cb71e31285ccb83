// The app's sound: effects over music at the stored volumes, the background track
// after the jingle, pause and resume by screens, and the mini-games' adapter.

#include "Presentation/Audio/AudioDatabase.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Audio/MiniGameAudioAdapter.h"

#include "Platform/Engine/GameObject.h"
#include "Presentation/Settings/SettingsService.h"
#include "Services/DeviceStorage.h"
#include "support/ScratchFolder.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

using namespace Palquin::Presentation::Audio;
using Palquin::Platform::Audio::AudioClip;
using Palquin::Platform::Audio::AudioSource;
using Palquin::Platform::Engine::GameObject;

namespace {

// Builds a player over a small table of made-up clips, real settings in a scratch folder and, if
// wanted, an intro jingle. Clip lengths are in seconds and tests move time with RunFor, so a
// jingle's end or a playback position can be reached exactly. Effects are checked through the
// one-shots of sfxAudioSource and music through the clip on musicAudioSource.
class AudioPlayerTest : public Palquin::Testing::RuntimeFixture {
protected:
    AudioPlayerTest() {
        // The loop flag is derived from the type, so the music entries loop and the effects do
        // not.
        for (auto& [name, type, length] : std::vector<std::tuple<std::string, AudioType, double>>{
                 {"AudioClick", AudioType::SoundEffect, 0.2},
                 {"AudioBack", AudioType::SoundEffect, 0.2},
                 {"AudioClock", AudioType::SoundEffect, 1.0},
                 {"AudioGameBackgroundMusic", AudioType::Music, 30},
                 {"AudioBackgroundMusic0", AudioType::Music, 60},
                 {"AudioBackgroundMusic1", AudioType::Music, 60},
                 {"AudioBackgroundMusic2", AudioType::Music, 60}})
            database.audioDescriptors.push_back({name, AudioClip::Create(name, length), type == AudioType::Music, type});
    }

    // The jingle of `seconds`, then the player; the first frame runs.
    AudioPlayer* MakePlayer(double jingleSeconds) {
        // Zero means no intro object at all; intro then stays null and no jingle holds the music
        // back.
        if (jingleSeconds > 0) {
            // Inactive until its source has a clip, because the intro starts its jingle when it is
            // activated.
            auto* introObject = GameObject::Create("Intro", nullptr, false);
            auto* source = introObject->AddComponent<AudioSource>();
            source->clip = AudioClip::Create("Jingle", jingleSeconds);
            intro = introObject->AddComponent<IntroAudioPlayer>();
            introObject->SetActive(true);
        }
        auto* player = GameObject::Create("AudioPlayer")->AddComponent<AudioPlayer>();
        // The services go in before the first frame runs, so the player has its table and settings
        // from the start.
        player->InjectServices(database, settingsService);
        RunFrame();
        return player;
    }
    // Gives an empty string when no clip is set, so tests can compare names without a null check.
    std::string MusicClip(const AudioPlayer& player) const {
        return player.musicAudioSource->clip ? player.musicAudioSource->clip->name : "";
    }

    AudioDatabase database;
    // The stored settings the player follows, on a device folder of the test's own.
    Palquin::Testing::ScratchFolder folder{"palquin-audio"};
    // Members are built in order of declaration: the storage needs the folder, the settings
    // service needs the storage, and the reference below needs the service.
    Palquin::Testing::DeviceStorage storage{folder.path};
    Palquin::Presentation::Settings::SettingsService settingsService{storage.repository};
    // The same object the player follows, so a change made here reaches it without another call.
    Palquin::Domain::Settings::GeneralSettings& settings = settingsService.generalSettings();
    IntroAudioPlayer* intro = nullptr;
};

}  // namespace

TEST_F(AudioPlayerTest, TheTableFindsNamesWithoutRegardToCaseAndTheAppTableHoldsEverySound) {
    ASSERT_NE(database.Get("audioclick"), nullptr);
    EXPECT_EQ(database.Get("AUDIOCLICK")->name, "AudioClick");
    // One letter short of a real name: the lookup ignores case but wants the whole name, and both
    // this and an empty name give null.
    EXPECT_EQ(database.Get("AudioClic"), nullptr);
    EXPECT_EQ(database.Get(""), nullptr);

    // The names are written out because callers ask for sounds by string, so a renamed or missing
    // entry would show up only when it is played.
    const AudioDatabase app = AudioDatabase::AppSounds();
    for (const char* name : {"AudioClick", "AudioBack", "AudioTrue", "AudioFalse", "AudioWin", "AudioLose", "AudioClock",
                             "AudioEndOfTime", "AudioCard", "AudioMemoryWheelMoveItem", "AudioNews",
                             "AudioSliderActivate", "AudioSliderDeactivate", "AudioStartSearch", "AudioAddCoin",
                             "AudioGetCoin"}) {
        ASSERT_NE(app.Get(name), nullptr) << name;
        EXPECT_EQ(app.Get(name)->type, AudioType::SoundEffect) << name;
    }
    for (const char* name : {"AudioGameBackgroundMusic", "AudioBackgroundMusic0", "AudioBackgroundMusic1",
                             "AudioBackgroundMusic2"}) {
        ASSERT_NE(app.Get(name), nullptr) << name;
        EXPECT_EQ(app.Get(name)->type, AudioType::Music) << name;
        EXPECT_TRUE(app.Get(name)->loop) << name;
    }
}

TEST_F(AudioPlayerTest, BackgroundMusicWaitsForTheJingleThenKeepsOneTrackForTheRun) {
    auto* player = MakePlayer(2.0);
    player->PlayAudioBackgroundMusic();
    EXPECT_FALSE(player->musicAudioSource->isPlaying()) << "the jingle is still playing";
    // No track is chosen while the jingle plays; -1 stands for no choice yet.
    EXPECT_EQ(player->backgroundMusicNumber(), -1);

    // Slightly more than the two-second jingle, so its end has been handled.
    RunFor(2.2);
    ASSERT_TRUE(player->musicAudioSource->isPlaying()) << "the jingle's end starts a track";
    const int track = player->backgroundMusicNumber();
    // Any of the three tracks may be picked, so the test checks the range and builds the expected
    // name from the number.
    ASSERT_GE(track, 0);
    ASSERT_LE(track, 2);
    const std::string name = "AudioBackgroundMusic" + std::to_string(track);
    EXPECT_EQ(MusicClip(*player), name);
    EXPECT_TRUE(player->IsPlay(name));
    EXPECT_TRUE(player->musicAudioSource->loop);
    EXPECT_FALSE(player->IsPlay("AudioClick")) << "effects are never 'playing' music";
    EXPECT_FALSE(player->IsPlay("AudioGameBackgroundMusic"));
    EXPECT_FALSE(player->IsPlay("NoSuchSound"));

    player->Stop();
    // A new choice could land on another track, but the number from the first start is kept, so
    // the same clip returns after a Stop.
    player->PlayAudioBackgroundMusic();
    EXPECT_EQ(player->backgroundMusicNumber(), track) << "the track is chosen once";
    EXPECT_EQ(MusicClip(*player), name);
}

TEST_F(AudioPlayerTest, APauseBeforeTheJingleEndsKeepsTheMusicSilent) {
    auto* player = MakePlayer(1.0);
    player->Pause();
    // The jingle ends half a second into the pause, and its end must not start the music over the
    // pause.
    RunFor(1.5);
    EXPECT_FALSE(player->musicAudioSource->isPlaying());
    player->UnPause();
    EXPECT_TRUE(player->musicAudioSource->isPlaying()) << "nothing was under way: the background track starts";
}

TEST_F(AudioPlayerTest, UnPauseResumesTheSameClipAtItsPlaceAndPlayIgnoresThePause) {
    auto* player = MakePlayer(0);
    player->Play("AudioGameBackgroundMusic");
    // Moves playback well past 0, so a clip that restarted could not be mistaken for one that
    // resumed.
    RunFor(1.0);
    player->Pause();
    const double at = player->musicAudioSource->time();
    ASSERT_GT(at, 0.5);
    // A second spent paused must not count: the position after UnPause equals the one read before
    // it.
    RunFor(1.0);
    player->UnPause();
    EXPECT_EQ(MusicClip(*player), "AudioGameBackgroundMusic");
    EXPECT_TRUE(player->musicAudioSource->isPlaying());
    EXPECT_NEAR(player->musicAudioSource->time(), at, 1e-6);

    player->Pause();
    player->Play("AudioBackgroundMusic1");
    EXPECT_TRUE(player->IsPlay("AudioBackgroundMusic1")) << "an explicit Play starts while paused";
    // Play starts the new track but leaves the pause flag set, so a screen that paused still has
    // its own UnPause to make.
    EXPECT_TRUE(player->isPaused());
    // The name is looked up before the music source is touched, so the current track goes on.
    player->Play("NoSuchSound");
    EXPECT_TRUE(player->IsPlay("AudioBackgroundMusic1")) << "an unknown name plays nothing";
}

TEST_F(AudioPlayerTest, VolumesFollowTheSettingsOnBothSourcesAndLaterEffects) {
    // Set before the player exists, which shows that it reads the stored volumes when it starts
    // and not only on later changes.
    settings.set_musicVolume(1);
    settings.set_soundEffectVolume(1);
    auto* player = MakePlayer(0);
    player->Play("AudioBackgroundMusic0");
    player->Play("AudioClick");
    EXPECT_FLOAT_EQ(player->musicAudioSource->volume, 1.0f);
    ASSERT_EQ(player->sfxAudioSource->oneShots().size(), 1u);
    // Each effect carries the volume it was started with as its scale, besides the volume of the
    // source.
    EXPECT_FLOAT_EQ(player->sfxAudioSource->oneShots()[0].volumeScale, 1.0f);

    settings.set_musicVolume(0);
    settings.set_soundEffectVolume(0);
    EXPECT_FLOAT_EQ(player->musicAudioSource->volume, 0.0f) << "at once, on the playing music";
    EXPECT_FLOAT_EQ(player->sfxAudioSource->volume, 0.0f);
    // An effect at volume 0 is still started, with scale 0, so it counts as a one-shot below.
    player->Play("AudioBack");
    EXPECT_FLOAT_EQ(player->sfxAudioSource->oneShots().back().volumeScale, 0.0f);
    // A new track must take the current volume and not go back to full.
    player->Play("AudioBackgroundMusic2");
    EXPECT_FLOAT_EQ(player->musicAudioSource->volume, 0.0f);
    EXPECT_TRUE(player->IsPlay("AudioBackgroundMusic2")) << "music replaces music";

    settings.set_soundEffectVolume(1);
    player->Play("AudioClick");
    player->Play("AudioClick");
    // One click, one back and two more clicks make four; no frame runs between them, so none has
    // had time to end.
    EXPECT_EQ(player->sfxAudioSource->oneShots().size(), 4u) << "effects overlap";
    EXPECT_TRUE(player->IsPlay("AudioBackgroundMusic2")) << "effects leave the music alone";
}

TEST_F(AudioPlayerTest, ASecondIntroPlayerNeitherPlaysNorFinishes) {
    auto* player = MakePlayer(0.5);
    // Created while the first intro is still the shared instance. Activating it must not start its
    // clip or replace that instance.
    auto* second = GameObject::Create("Intro2", nullptr, false);
    auto* secondSource = second->AddComponent<AudioSource>();
    secondSource->clip = AudioClip::Create("Jingle", 5.0);
    auto* secondIntro = second->AddComponent<IntroAudioPlayer>();
    int finished = 0;
    auto subscription = secondIntro->onFinished.Subscribe([&] { ++finished; });
    second->SetActive(true);
    EXPECT_FALSE(secondSource->isPlaying());
    EXPECT_EQ(IntroAudioPlayer::instance(), intro);
    // Past the first jingle's 0.5 seconds but far short of the second clip's 5, so the music can
    // only have followed the first.
    RunFor(1.0);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(player->musicAudioSource->isPlaying()) << "the first jingle's end started the music";
}

TEST_F(AudioPlayerTest, TheMiniGameAdapterPlaysThroughThePlayerAndReadsTheTable) {
    auto* player = MakePlayer(0);
    // Built from the table and the settings without a player, so Play has to find the current
    // player through its shared instance, while clips and volume need none.
    MiniGameAudioAdapter adapter(database, settings);
    adapter.Play("AudioClick");
    EXPECT_EQ(player->sfxAudioSource->oneShots().size(), 1u);
    ASSERT_NE(adapter.Clip("audioclock"), nullptr);
    EXPECT_EQ(adapter.Clip("audioclock")->name, "AudioClock");
    EXPECT_EQ(adapter.Clip("Missing"), nullptr);
    settings.set_soundEffectVolume(0);
    // Read from the settings at each call, so a change made after the adapter was built is seen.
    EXPECT_EQ(adapter.soundEffectVolume(), 0);
    GameObject::Destroy(player->gameObject());
    // The destruction is complete after a frame, and the shared instance is then null instead of
    // pointing to a dead player.
    RunFrame();
    EXPECT_EQ(AudioPlayer::instance(), nullptr);
    adapter.Play("AudioClick");  // no player: nothing, no crash
}
