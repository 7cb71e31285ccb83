#pragma once

// The video panel's seek bar: it follows the playing position, and a drag
// released on it seeks there, unless the video must be watched in full (then it
// only springs back to the playing position). A seek well past the position
// tells the panel, so a skipped video is not counted as watched.
//
//   auto* timeline = panelObject->AddComponent<VideoPlayerTimeline>();
//   timeline->videoPlayer = player; timeline->timelineSlider = slider;
//
// It resets whenever the panel starts a new video. A length the player cannot
// tell leaves the bar still. Main thread only; on the panel's object.

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Platform::UI {
class Slider;
}
namespace Palquin::Platform::Video {
class VideoPlayer;
}

namespace Palquin::Presentation::HomePage::Home::Video {

class OrlixVideoPlayer;

class VideoPlayerTimeline : public Platform::Engine::Component {
public:
    Platform::Video::VideoPlayer* videoPlayer = nullptr;
    Platform::UI::Slider* timelineSlider = nullptr;

    bool dragging() const { return dragging_; }
    bool prepared() const { return prepared_; }
    double duration() const { return duration_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Reset();
    void Release();
    bool dragging_ = false;
    bool prepared_ = false;
    double duration_ = 0;
    OrlixVideoPlayer* panel_ = nullptr;
    Platform::Engine::Subscription down_, up_, prepared__, ended_, error_, reset_;
};

}  // namespace Palquin::Presentation::HomePage::Home::Video
