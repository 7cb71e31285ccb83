#include "Presentation/HomePage/Home/Video/OrlixVideoPlayer.h"

#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>

#include "Core/Logs/LoggerWrapper.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Time.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Platform/Video/VideoPlayer.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/HomePage/Home/Video/VideoPlaybackControls.h"
#include "Presentation/HomePage/Home/Video/VideoPlayerTimeline.h"
#include "Presentation/HomePage/Home/Video/UIVideoFullscreenController.h"
#include "Platform/UI/LayoutGroup.h"
#include "Platform/UI/Slider.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::Video {

using Platform::Engine::GameObject;
using Platform::Video::VideoPlayer;

void OrlixVideoPlayer::Awake() {
    audioSource_ = GetComponent<Platform::Audio::AudioSource>();
    if (videoPlayer) videoPlayer->playOnAwake = false;
}

void OrlixVideoPlayer::OnEnable() {
    if (videoPlayer && audioSource_) {
        videoPlayer->audioOutputMode = Platform::Video::VideoAudioOutputMode::AudioSource;
        videoPlayer->EnableAudioTrack(0, true);
        videoPlayer->SetTargetAudioSource(0, audioSource_);
    }
}

void OrlixVideoPlayer::Start() {
    if (videoPlayer) {
        ended_ = videoPlayer->loopPointReached.Subscribe([this](VideoPlayer&) { SignalVideoEnd(); });
        prepared_ = videoPlayer->prepareCompleted.Subscribe([this](VideoPlayer& player) {
            // Only the newest preparation plays, and only while it is still wanted.
            if (activePrepareId_ != 0 && activePrepareId_ == prepareGeneration_) player.Play();
        });
    }
    if (cancell) {
        cancell->onClick.Clear();
        close_ = cancell->onClick.AddListener([this] { Close(); });
    }
}

void OrlixVideoPlayer::Begin() {
    if (auto* music = Audio::AudioPlayer::instance()) music->Pause();
    ResetWatchTracking();
    endSignalled_ = false;
    ResetPlayer();
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    onPrepareStarted.Raise();
}

void OrlixVideoPlayer::Play(const std::string& url, bool requireFullWatch) {
    requireFullWatch_ = requireFullWatch;
    Begin();
    activePrepareId_ = ++prepareGeneration_;
    if (!videoPlayer) return;
    error_.Reset();
    error_ = videoPlayer->errorReceived.Subscribe([](VideoPlayer&, const std::string& message) {
        Core::Logs::LoggerWrapper("VideoPlayer", false).e("[VideoPlayer] Play Movie Error: " + message);
    });
    videoPlayer->url = Normalise(url);
    videoPlayer->Prepare();
}

void OrlixVideoPlayer::Open() { Begin(); }

void OrlixVideoPlayer::Close() {
    ResetPlayer();
    if (auto* music = Audio::AudioPlayer::instance()) music->UnPause();
    gameObject()->SetActive(false);
}

void OrlixVideoPlayer::SetTitle(const std::string& title) {
    if (titleText) titleText->SetText(title);
}

void OrlixVideoPlayer::ResetPlayer() {
    activePrepareId_ = 0;
    error_.Reset();
    if (!videoPlayer) return;
    if (videoPlayer->isPlaying() || videoPlayer->isPrepared()) videoPlayer->Stop();
    videoPlayer->url.clear();
}

void OrlixVideoPlayer::ResetWatchTracking() {
    watchedSeconds_ = 0;
    reachedNaturalEnd_ = false;
    forwardSeekPerformed_ = false;
}

std::string OrlixVideoPlayer::Normalise(const std::string& url) {
    if (url.find_first_not_of(" \t\r\n") == std::string::npos) return url;
    auto parsed = boost::urls::parse_absolute_uri(url);
    if (!parsed) return url;
    boost::urls::url u(*parsed);
    u.normalize();
    return std::string(u.buffer());
}

bool OrlixVideoPlayer::HasWatchedEnough() const {
    if (!requireFullWatch_) return true;
    const double length = videoPlayer ? videoPlayer->length() : 0;
    if (length <= 0.1) return false;
    if (watchedSeconds_ >= RequiredWatchedFraction * length) return true;
    return reachedNaturalEnd_ && watchedSeconds_ > 0 && !forwardSeekPerformed_;
}

void OrlixVideoPlayer::SignalVideoEnd() {
    if (endSignalled_) return;
    endSignalled_ = true;
    reachedNaturalEnd_ = true;
    onEndVideo.Raise();
}

void OrlixVideoPlayer::Update() {
    if (endSignalled_ || !videoPlayer) return;
    if (videoPlayer->isPlaying()) {
        const double speed = videoPlayer->playbackSpeed > 0 ? videoPlayer->playbackSpeed : 1.0;
        watchedSeconds_ += std::min<double>(Platform::Engine::Time::unscaledDeltaTime(), MaxFrameWatchCredit) * speed;
    }
    const double length = videoPlayer->length();
    if (length > 0.1 && videoPlayer->time() >= length - 0.05) SignalVideoEnd();
}

OrlixVideoPlayer* OrlixVideoPlayer::Build(GameObject* parent) {
    using namespace Theme;
    using Platform::UI::TextAlignment;
    auto* root = MakePanel("OrlixVideoPlayer", parent, Palette::dim);
    root->SetActive(false);
    root->AddComponent<Platform::Audio::AudioSource>();
    auto* form = MakeCard("Form", root, CardStyle{Palette::surface, Radius::medium, Spacing::small});
    const float width = Size::designWidth - 2 * Spacing::page;
    const float surfaceHeight = width * 9 / 16;
    const float timelineHeight = Spacing::large;
    const float formHeight = Size::buttonHeight * 3 + surfaceHeight + timelineHeight + 5 * Spacing::medium;
    PlaceAt(*form, {0, 0}, {width, formHeight});
    auto* title = MakeLabel("Title", form, "", Styles::titleText);
    title->SetAlignment(TextAlignment::Center);
    PlaceTop(*title->gameObject(), Size::buttonHeight, Spacing::small);
    auto* surface = MakePanel("Surface", form, Palette::text);
    PlaceTop(*surface, surfaceHeight, Size::buttonHeight + Spacing::medium);
    auto* player = surface->AddComponent<VideoPlayer>();
    surface->AddComponent<Platform::UI::AspectRatioFitter>()->aspectRatio = 16.0f / 9.0f;
    // The full-screen switch in the picture's corner; it goes along into full screen, at its foot.
    auto* fullscreen = MakeButton("FullScreen", surface, "تمام صفحه", Styles::secondaryButton);
    const UIVideoFullscreenController::Placement inPicture{
        {0, 1}, {0, 1}, {0, 1}, {Spacing::small, -Spacing::small}, {Size::buttonWidth / 2, Size::buttonHeight * 0.8f}, 0};
    const UIVideoFullscreenController::Placement atFoot{
        {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, Spacing::large}, {Size::buttonWidth / 2, Size::buttonHeight * 0.8f}, 0};
    auto& f = fullscreen->gameObject()->rectTransform();
    f.anchorMin = inPicture.anchorMin;
    f.anchorMax = inPicture.anchorMax;
    f.pivot = inPicture.pivot;
    f.anchoredPosition = inPicture.anchoredPosition;
    f.sizeDelta = inPicture.sizeDelta;

    // The seek bar under the picture: a track, its filled part up to the position, a knob.
    auto* timelineObject = MakePanel("Timeline", form, Palette::divider, Radius::pill);
    PlaceTop(*timelineObject, timelineHeight / 2, Size::buttonHeight + surfaceHeight + 2 * Spacing::medium + timelineHeight / 4);
    timelineObject->rectTransform().sizeDelta.x = -2 * Spacing::large;
    auto* slider = timelineObject->AddComponent<Platform::UI::Slider>();
    auto* fill = MakePanel("Fill", timelineObject, Palette::primary, Radius::pill);
    fill->GetComponent<Platform::UI::Image>()->raycastTarget = false;
    slider->fillRect = fill;
    auto* knob = MakePanel("Knob", timelineObject, Palette::primary, Radius::pill);
    PlaceAt(*knob, {0, 0}, {timelineHeight, timelineHeight});
    knob->GetComponent<Platform::UI::Image>()->raycastTarget = false;
    slider->handleRect = knob;
    slider->SetValueWithoutNotify(1);  // a change, so the knob and fill are placed
    slider->SetValueWithoutNotify(0);

    // The control bar: pause, rewind, speed, and the time left.
    auto* bar = GameObject::Create("Controls", form);
    PlaceTop(*bar, Size::buttonHeight, Size::buttonHeight + surfaceHeight + timelineHeight + 3 * Spacing::medium);
    const float cell = (width - 2 * Spacing::small) / 4;
    auto place = [&](GameObject* o, int index) {
        PlaceAt(*o, {width / 2 - cell / 2 - Spacing::small - index * cell, 0}, {cell - Spacing::small, Size::buttonHeight - Spacing::small});
    };
    auto* pause = MakeButton("PauseResume", bar, "توقف", Styles::secondaryButton);
    place(pause->gameObject(), 0);
    auto* rewind = MakeButton("Rewind", bar, "۵ ثانیه عقب", Styles::secondaryButton);
    place(rewind->gameObject(), 1);
    auto* speed = MakeButton("Speed", bar, "1x", Styles::secondaryButton);
    place(speed->gameObject(), 2);
    auto* remaining = MakeLabel("RemainingTime", bar, VideoPlaybackControls::UnavailableTime, FontSize::button,
                                Palette::text, TextAlignment::Center);
    place(remaining->gameObject(), 3);
    auto* close = MakeButtonFromBottom("Cancel", form, "بستن", Styles::primaryButton, Spacing::medium);

    auto* panel = root->AddComponent<OrlixVideoPlayer>();
    panel->cancell = close;
    panel->titleText = title;
    panel->videoPlayer = player;
    auto* controls = root->AddComponent<VideoPlaybackControls>();
    controls->videoPlayer = player;
    controls->pauseResumeButton = pause;
    controls->rewindButton = rewind;
    controls->speedButton = speed;
    controls->remainingTimeText = remaining;
    controls->speedLabel = speed->GetComponentInChildren<Platform::UI::Text>(true);
    controls->pauseResumeLabel = pause->GetComponentInChildren<Platform::UI::Text>(true);
    auto* full = root->AddComponent<UIVideoFullscreenController>();
    full->rawImageRect = surface;
    full->fullscreenButton = fullscreen;
    full->fullscreenLayoutRects = {{fullscreen->gameObject(), inPicture, atFoot}};
    auto* timeline = root->AddComponent<VideoPlayerTimeline>();
    timeline->videoPlayer = player;
    timeline->timelineSlider = slider;
    return panel;
}

}  // namespace Palquin::Presentation::HomePage::Home::Video
