#include "Presentation/HomePage/Home/Video/VideoPlayerTimeline.h"

#include "Platform/Engine/Application.h"
#include "Platform/Engine/LogText.h"
#include "Platform/UI/Slider.h"
#include "Platform/Video/VideoPlayer.h"
#include "Presentation/HomePage/Home/Video/OrlixVideoPlayer.h"

namespace Palquin::Presentation::HomePage::Home::Video {

using Platform::Engine::Debug;

void VideoPlayerTimeline::Awake() {
    panel_ = GetComponent<OrlixVideoPlayer>();
    if (timelineSlider) {
        down_ = timelineSlider->onPointerDown.Subscribe([this] { dragging_ = true; });
        up_ = timelineSlider->onPointerUp.Subscribe([this] { Release(); });
    }
    if (videoPlayer) {
        prepared__ = videoPlayer->prepareCompleted.Subscribe([this](Platform::Video::VideoPlayer& player) {
            prepared_ = true;
            duration_ = player.length();
            if (duration_ <= 0.01)
                Debug::LogWarning("Video duration is not available yet. This can happen with some streamed videos.");
        });
        ended_ = videoPlayer->loopPointReached.Subscribe([this](Platform::Video::VideoPlayer&) {
            if (timelineSlider) timelineSlider->SetValueWithoutNotify(1);
        });
        error_ = videoPlayer->errorReceived.Subscribe([](Platform::Video::VideoPlayer&, const std::string& message) {
            Debug::LogError("VideoPlayer Error: " + Platform::Engine::LogText(message));
        });
    }
    if (panel_) reset_ = panel_->onPrepareStarted.Subscribe([this] { Reset(); });
}

void VideoPlayerTimeline::OnDestroy() {
    down_ = {};
    up_ = {};
    prepared__ = {};
    ended_ = {};
    error_ = {};
    reset_ = {};
}

void VideoPlayerTimeline::Reset() {
    prepared_ = false;
    duration_ = 0;
    dragging_ = false;
    if (timelineSlider) timelineSlider->SetValueWithoutNotify(0);
}

void VideoPlayerTimeline::Release() {
    dragging_ = false;
    if (!videoPlayer || !timelineSlider || !prepared_ || duration_ <= 0.01) return;
    // A video that must be watched in full cannot be skipped: the bar goes back to where it plays.
    if (panel_ && panel_->requireFullWatch()) return;
    const double target = duration_ * timelineSlider->value();
    if (target > videoPlayer->time() + 0.5 && panel_) panel_->NotifyForwardSeek();
    videoPlayer->SetTime(target);
}

void VideoPlayerTimeline::Update() {
    if (!videoPlayer || !timelineSlider || !prepared_ || dragging_ || duration_ <= 0.01) return;
    timelineSlider->SetValueWithoutNotify(static_cast<float>(videoPlayer->time() / duration_));
}

}  // namespace Palquin::Presentation::HomePage::Home::Video
