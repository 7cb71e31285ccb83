#pragma once

// The app's one in-app video panel: plays a video from an address, mutes the
// app's music meanwhile, raises `onEndVideo` once per playback, and keeps an
// account of the time really watched so a caller can tell whether a rewarded
// video was watched enough (`HasWatchedEnough`, read in the end handler before
// `Close`).
//
//   end_ = panel->onEndVideo.Subscribe([this] { bool enough = panel->HasWatchedEnough(); panel->Close(); ... });
//   panel->SetTitle(title);
//   panel->Play(url, /*requireFullWatch=*/!video.claimed);
//
// Watched time grows only while playing, by the frame's time (at most one second
// a frame) times the playback speed. A preparation that finishes after the panel
// was closed or reopened never starts. A video that cannot play only logs; the
// user leaves with the close button. Main thread only; owned by the home scene.

#include <string>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Platform::UI {
class Button;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Platform::Video {
class VideoPlayer;
}
namespace Palquin::Platform::Audio {
class AudioSource;
}

namespace Palquin::Presentation::HomePage::Home::Video {

class OrlixVideoPlayer : public Platform::Engine::Component {
public:
    static constexpr double RequiredWatchedFraction = 0.85;
    static constexpr double MaxFrameWatchCredit = 1.0;  // seconds

    Platform::UI::Button* cancell = nullptr;
    Platform::Engine::Event<> onEndVideo;
    Platform::Engine::Event<> onPrepareStarted;
    Platform::UI::Text* titleText = nullptr;
    Platform::Video::VideoPlayer* videoPlayer = nullptr;

    // Plays `url`; `requireFullWatch` says whether this playback must be watched in
    // full to count (a reward still to earn): it cannot be skipped forward, and
    // HasWatchedEnough asks for the watched time. It holds until the next Play.
    void Play(const std::string& url, bool requireFullWatch);
    bool requireFullWatch() const { return requireFullWatch_; }
    void Open();
    void Close();
    void SetTitle(const std::string& title);
    bool HasWatchedEnough() const;
    void SignalVideoEnd();
    void NotifyForwardSeek() { forwardSeekPerformed_ = true; }
    void ResetWatchTracking();

    double watchedSeconds() const { return watchedSeconds_; }
    bool endSignalled() const { return endSignalled_; }

    // The panel under `parent`, hidden: its video surface, title, controls and close button.
    static OrlixVideoPlayer* Build(Platform::Engine::GameObject* parent);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void Begin();
    void ResetPlayer();
    static std::string Normalise(const std::string& url);

    Platform::Audio::AudioSource* audioSource_ = nullptr;
    bool requireFullWatch_ = false;
    bool endSignalled_ = false;
    int prepareGeneration_ = 0;
    int activePrepareId_ = 0;
    double watchedSeconds_ = 0;
    bool reachedNaturalEnd_ = false;
    bool forwardSeekPerformed_ = false;
    Platform::Engine::Subscription error_, prepared_, ended_, close_;
};

}  // namespace Palquin::Presentation::HomePage::Home::Video
