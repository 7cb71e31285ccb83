#pragma once

// The video panel's controls: pause and resume, rewind by a few seconds, the
// playback speed (cycling through its list, 1x, 1.25x, 1.5x by default; every
// new video starts at the first) and the time still to run as "mm:ss" ("--:--"
// while it cannot be told). Buttons are wired while the panel is shown.
//
//   controls->playbackSpeeds = {1.0f, 1.25f, 1.5f};
//
// Main thread only; on the panel's object.

#include <climits>
#include <string>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Platform::UI {
class Button;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Platform::Video {
class VideoPlayer;
}

namespace Palquin::Presentation::HomePage::Home::Video {

class OrlixVideoPlayer;

class VideoPlaybackControls : public Platform::Engine::Component {
public:
    static constexpr float NormalPlaybackSpeed = 1.0f;
    static constexpr const char* UnavailableTime = "--:--";

    Platform::Video::VideoPlayer* videoPlayer = nullptr;
    Platform::UI::Button* speedButton = nullptr;
    Platform::UI::Button* pauseResumeButton = nullptr;
    Platform::UI::Button* rewindButton = nullptr;
    Platform::UI::Text* remainingTimeText = nullptr;
    Platform::UI::Text* speedLabel = nullptr;
    Platform::UI::Text* pauseResumeLabel = nullptr;
    std::vector<float> playbackSpeeds{1.0f, 1.25f, 1.5f};
    double rewindSeconds = 5;
    std::string pauseText = "توقف";
    std::string playText = "پخش";

    void OnSpeedClick();
    void OnPauseResumeClick();
    void OnRewindClick();
    void ResetControls();
    float CurrentSpeed() const;
    // "1x", "1.25x", "1.5x": whole speeds without decimals.
    static std::string SpeedText(float speed);
    // "mm:ss" of whole seconds.
    static std::string TimeText(int seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ApplySpeed();
    int speedIndex_ = 0;
    int lastShownRemaining_ = INT_MIN;
    bool lastPlaying_ = false;
    bool hasLastPlaying_ = false;
    Platform::Engine::Subscription speed_, pause_, rewind_, reset_;
};

}  // namespace Palquin::Presentation::HomePage::Home::Video
