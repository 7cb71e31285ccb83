#pragma once

// A headless video player: it keeps what a real player would show (the clip, whether
// it plays, the playback time) and raises the end-of-clip notice, so screens that play
// videos run and can be tested without a decoder.
//
//   auto* player = go->AddComponent<VideoPlayer>();
//   player->url = "intro.mp4"; player->length = 12.0; player->Play();
//
// Playback time follows the runtime's unscaled time while playing. When `length` is
// known (> 0) and the time reaches it, `loopPointReached` is raised once per pass; a
// looping player starts over, another one stops. Tests may call `ReachEnd()` to end
// the clip at once. Main thread only.

#include <string>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Platform::Video {

class VideoPlayer : public Engine::Component {
public:
    std::string url;
    // Seconds; 0 while unknown (playback then runs until stopped).
    double length = 0.0;
    bool isLooping = false;
    bool playOnAwake = false;

    Engine::Event<VideoPlayer&> started;
    Engine::Event<VideoPlayer&> loopPointReached;

    void Play();
    void Pause();
    // Stops and rewinds to the start.
    void Stop();
    // Ends the current pass as if the clip had reached its last frame.
    void ReachEnd();

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    double time() const { return time_; }
    void SetTime(double seconds);

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0.0;
};

}  // namespace Palquin::Platform::Video
