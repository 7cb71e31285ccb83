#pragma once

// A headless video player: it keeps what a real player would show (the source,
// whether it is prepared and playing, the playback time, the frame drawn into
// its render texture) and raises the player's notices, so screens that play
// videos run and can be tested without a decoder.
//
//   auto* player = go->AddComponent<VideoPlayer>();
//   player->url = "https://cdn.example/intro.mp4";
//   player->targetTexture = CreateRenderTexture("Intro", 1280, 720);
//   rawImage->texture = player->targetTexture;            // the picture shows there
//   player->SetTargetAudioSource(0, audioSource);        // the sound goes there
//   prepared_ = player->prepareCompleted.Subscribe([](VideoPlayer& p) { p.Play(); });
//   player->Prepare();
//
// What a screen calls: Prepare, Play (prepares first when needed), Pause, Stop,
// SetTime, playbackSpeed, isLooping; clearing `url` (or `clip`) or changing
// `source` drops the preparation. Notices: prepareCompleted, started (playback
// began), loopPointReached (the end; a looping player starts over, another stops
// on its last frame), errorReceived (the source cannot be opened).
//
// Headless rules: preparation ends in the first frame after Prepare (the player
// being enabled and active), unless `holdPreparation` is set; then a test ends it
// with CompletePreparation or FailPreparation. What the source turns out to be
// comes from VideoClipLibrary (VideoClip.h): a clip's own length, or the entry
// registered for the address; an unknown address is a stream of unknown length
// that plays until stopped. Playback time follows the runtime's unscaled time
// times `playbackSpeed` while playing; preparing, pausing and the frame playback
// starts in add nothing. Disabling the player stops it. Tests may call
// `ReachEnd()` to end the pass at once. Main thread only.

#include <cstdint>
#include <map>
#include <string>

#include "Platform/Audio/AudioSource.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Sprite.h"
#include "Platform/Video/VideoClip.h"

namespace Palquin::Platform::Video {

enum class VideoSource { VideoClip = 0, Url = 1 };
enum class VideoRenderMode { CameraFarPlane = 0, CameraNearPlane = 1, RenderTexture = 2, MaterialOverride = 3, APIOnly = 4 };
enum class VideoAudioOutputMode { None = 0, AudioSource = 1, Direct = 2, APIOnly = 3 };
enum class VideoAspectRatio { NoScaling = 0, FitVertically = 1, FitHorizontally = 2, FitInside = 3, FitOutside = 4, Stretch = 5 };

// The picture a player draws into (32-bit colour); show it with a RawImage.
UI::TexturePtr CreateRenderTexture(std::string name, int width, int height);

class VideoPlayer : public Engine::Component {
public:
    VideoSource source = VideoSource::Url;
    std::string url;
    VideoClipPtr clip;
    VideoRenderMode renderMode = VideoRenderMode::RenderTexture;
    UI::TexturePtr targetTexture;
    VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::AudioSource;
    VideoAspectRatio aspectRatio = VideoAspectRatio::FitHorizontally;
    // Rate of playback; 0 or less holds the picture.
    float playbackSpeed = 1.0f;
    bool isLooping = false;
    bool playOnAwake = false;
    // Test driver: preparation waits for CompletePreparation or FailPreparation.
    bool holdPreparation = false;

    Engine::Event<VideoPlayer&> prepareCompleted;
    Engine::Event<VideoPlayer&> started;
    Engine::Event<VideoPlayer&> loopPointReached;
    Engine::Event<VideoPlayer&, const std::string&> errorReceived;

    void Prepare();
    // Resumes a paused player; restarts one that stopped on its last frame.
    void Play();
    void Pause();
    // Stops, rewinds and drops the preparation.
    void Stop();

    bool isPrepared() const;
    bool isPreparing() const;
    // Frames are advancing (false while preparing or paused).
    bool isPlaying() const { return playing_ && isPrepared(); }
    bool isPaused() const { return paused_; }
    double time() const { return time_; }
    // Clamped to 0 .. length when the length is known.
    void SetTime(double seconds);
    // Seconds of the prepared video; 0 before preparation or when unknown.
    double length() const;
    int width() const;
    int height() const;
    double frameRate() const;
    // The frame the render texture holds; -1 before preparation.
    long frame() const;

    void EnableAudioTrack(std::uint16_t track, bool enabled);
    bool IsAudioTrackEnabled(std::uint16_t track) const;
    void SetTargetAudioSource(std::uint16_t track, Audio::AudioSource* audioSource);
    Audio::AudioSource* GetTargetAudioSource(std::uint16_t track) const;
    // The track's sound reaches its audio source: playing, output to sources, the
    // track enabled, and the source alive, enabled, active and not muted.
    bool IsAudioTrackAudible(std::uint16_t track) const;

    // Test drivers.
    void CompletePreparation();
    void FailPreparation(const std::string& message);
    // Ends the current pass as if the video had reached its last frame.
    void ReachEnd();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Idle, Preparing, Prepared };
    std::string SourceKey() const;
    // Drops a preparation made for a source that has since changed.
    void FollowSource();
    void StartPlayback();
    void Fail(const std::string& message);

    State state_ = State::Idle;
    std::string preparedKey_;
    VideoClipPtr prepared_;  // what the source turned out to be
    int prepareFrame_ = 0;
    bool playRequested_ = false;
    bool playing_ = false;
    bool paused_ = false;
    int startFrame_ = -1;
    double time_ = 0.0;
    struct Track {
        bool enabled = true;
        Engine::Weak<Audio::AudioSource> target;
    };
    std::map<std::uint16_t, Track> tracks_;
};

}  // namespace Palquin::Platform::Video
