/*
 * Moves the video picture under a separate canvas, turns it by a quarter and later puts it back.
 * ToggleFullscreen starts Enter or Exit as a coroutine on a host component; both await Rotate, and
 * Exit ends in RestoreLayout. The end of a video or the hiding of the panel goes through
 * LeaveAtOnce instead, which skips the animation. Restoring draws on two records: the placement
 * captured once in Awake, and the parent, order and aspect settings saved on each entry.
 */
#include "Presentation/HomePage/Home/Video/UIVideoFullscreenController.h"

#include <algorithm>

#include "Core/Views/PageNavigations/PageNavigation.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Time.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/RectGeometry.h"
#include "Presentation/HomePage/Home/Video/OrlixVideoPlayer.h"

namespace Palquin::Presentation::HomePage::Home::Video {

using Platform::Engine::GameObject;
namespace Geometry = Platform::UI::RectGeometry;

namespace {

// The rotation is stored in world terms, unlike the other values, so it stays meaningful when the
// rectangle is put under a different parent.
UIVideoFullscreenController::Placement PlacementOf(const Platform::Engine::RectTransform& rt) {
    return {rt.anchorMin, rt.anchorMax, rt.pivot, rt.anchoredPosition, rt.sizeDelta, Geometry::GetWorldRotation(rt)};
}

// Under a parent turned by -90, a world rotation of 0 needs a local one of 0 - (-90) = 90. The
// parent must already be the final one when this runs.
void SetWorldRotation(Platform::Engine::RectTransform& rt, float world) {
    const float parent = rt.parent() ? Geometry::GetWorldRotation(*rt.parent()) : 0.0f;
    rt.localRotation = world - parent;
}

}  // namespace

void UIVideoFullscreenController::Awake() {
    panel_ = GetComponent<OrlixVideoPlayer>();
    if (rawImageRect) {
        image_ = rawImageRect->GetComponent<Platform::UI::Graphic>();
        fitter_ = rawImageRect->GetComponent<Platform::UI::AspectRatioFitter>();
        // Taken once, so rawImageRect must be assigned and in its normal place before Awake; every
        // later restore returns to this placement.
        defaults_ = PlacementOf(rawImageRect->rectTransform());
        defaultWorldRotation_ = defaults_.rotation;
    }
    if (!image_ || !fitter_) Platform::Engine::Debug::LogError("[UIVideoFullscreen] RawImage + AspectRatioFitter required.");
    fullScreenCanvas_ = GameObject::Find("FullScreenCanvas");
    if (fullscreenButton)
        toggle_ = Platform::UI::ReplaceClickListeners(Platform::Engine::Weak<Platform::UI::Button>(fullscreenButton),
                                                      [this] { ToggleFullscreen(); });
    if (auto* navigation = GameObject::FindObjectOfType<Core::Views::PageNavigations::PageNavigation>(true))
        host_ = Platform::Engine::Weak<Platform::Engine::Component>(navigation);
    if (!panel_) return;
    // The end of any video leaves full screen at once.
    ended_ = panel_->onEndVideo.Subscribe([this] { LeaveAtOnce(); });
    // A new video shows nothing until it is prepared.
    preparing_ = panel_->onPrepareStarted.Subscribe([this] {
        // Just the graphic is switched off. The object stays active, and so do controls placed
        // under it.
        if (image_) image_->SetEnabled(false);
    });
    if (panel_->videoPlayer)
        prepared_ = panel_->videoPlayer->prepareCompleted.Subscribe([this](Platform::Video::VideoPlayer&) {
            if (image_) image_->SetEnabled(true);
        });
}

void UIVideoFullscreenController::LeaveAtOnce() {
    // Makes repeated calls harmless, such as the end of a video followed by the panel hiding. A
    // running Exit has already cleared the flag and is left to finish its own restore.
    if (!isFullscreen_) return;
    StopTransition();
    isFullscreen_ = false;
    if (rawImageRect) rawImageRect->rectTransform().localRotation = saved_.localRotation;
    RestoreLayout();
}

// The panel hides (closed, or its page went away): the picture must not stay over the screen.
void UIVideoFullscreenController::OnDisable() { LeaveAtOnce(); }

void UIVideoFullscreenController::OnDestroy() {
    // The transition may be running on the navigation object, which can outlive this component, so
    // it has to be stopped before the fields it uses go away.
    StopTransition();
    toggle_ = {};
    ended_ = {};
    preparing_ = {};
    prepared_ = {};
}

Platform::Engine::Component* UIVideoFullscreenController::Host() const {
    // Checked on each call, since the navigation may be gone or inactive by now. This component is
    // the second choice, and null means that no coroutine can be started.
    if (auto* host = host_.Get(); host && host->isActiveAndEnabled()) return host;
    return isActiveAndEnabled() ? const_cast<UIVideoFullscreenController*>(this) : nullptr;
}

void UIVideoFullscreenController::StopTransition() {
    if (transition_.IsRunning())
        if (auto* host = Host()) host->StopCoroutine(transition_);
    transition_ = {};
}

void UIVideoFullscreenController::ToggleFullscreen() {
    StopTransition();
    auto* host = Host();
    if (!host || !rawImageRect) return;
    // Both routines flip the flag as they start, so a press during the opening turn runs Exit from
    // the angle reached so far.
    transition_ = host->StartCoroutine(isFullscreen_ ? Exit() : Enter());
}

void UIVideoFullscreenController::SaveState() {
    auto& rt = rawImageRect->rectTransform();
    saved_.parent = rt.parent() ? rt.parent()->gameObject() : nullptr;
    saved_.siblingIndex = rt.GetSiblingIndex();
    saved_.localRotation = rt.localRotation;
    if (fitter_) {
        saved_.aspectRatio = fitter_->aspectRatio;
        saved_.aspectMode = fitter_->aspectMode;
    }
    if (panel_ && panel_->videoPlayer) saved_.playerAspect = panel_->videoPlayer->aspectRatio;
}

Platform::Engine::Routine UIVideoFullscreenController::Enter() {
    isFullscreen_ = true;
    SaveState();
    if (!fullScreenCanvas_) co_return;
    auto& rt = rawImageRect->rectTransform();
    Geometry::SetParent(rt, &fullScreenCanvas_->rectTransform(), true);
    rt.SetAsLastSibling();
    // An active fitter would keep resizing the picture and override the size set below.
    if (fitter_) fitter_->aspectMode = Platform::UI::AspectRatioFitter::AspectMode::None;
    rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {0, 0};
    rt.localScale = {1, 1, 1};
    // Turned a quarter, the picture's width runs along the screen's height.
    const auto canvas = Geometry::GetSize(fullScreenCanvas_->rectTransform());
    // Both anchors sit at the centre, so sizeDelta is the actual size. On a 1080 x 1920 canvas the
    // picture becomes 1920 x 1080, and the quarter turn makes it cover the canvas exactly.
    rt.sizeDelta = {canvas.y, canvas.x};
    if (panel_ && panel_->videoPlayer) panel_->videoPlayer->aspectRatio = Platform::Video::VideoAspectRatio::Stretch;
    const float from = fullScreenCanvas_->rectTransform().localRotation;
    auto turn = Rotate(from, rotateClockwise ? -90.0f : 90.0f);
    co_await turn;
    // Moved after the turn: a rectangle that sits under the picture has turned with it, and
    // keeping its world rotation preserves that. The rotation in fullscreenPlacement is therefore
    // not used.
    for (const auto& r : fullscreenLayoutRects) MoveInto(r.rect, fullScreenCanvas_, r.fullscreenPlacement, true);
}

Platform::Engine::Routine UIVideoFullscreenController::Exit() {
    isFullscreen_ = false;
    auto turn = Rotate(rawImageRect->rectTransform().localRotation, saved_.localRotation);
    co_await turn;
    RestoreLayout();
}

Platform::Engine::Routine UIVideoFullscreenController::Rotate(float from, float to) {
    auto& rt = rawImageRect->rectTransform();
    // The shorter way round, as a spherical interpolation turns.
    float delta = std::fmod(to - from, 360.0f);
    // From 170 to -170 the difference is -340, which becomes +20, so the picture turns 20 degrees
    // instead of nearly a full circle.
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    // Time advances before the first write, and the last step leaves without waiting another
    // frame. With a duration of 0.1 and frames of 0.04, the steps fall at 0.4, 0.8 and a clamped
    // 1. A duration of zero skips the loop and jumps to the end. Unscaled time keeps the turn
    // going when game time is paused.
    for (float t = 0; t < duration;) {
        t += Platform::Engine::Time::unscaledDeltaTime();
        rt.localRotation = from + delta * ease.Evaluate(std::min(t / duration, 1.0f));
        if (t >= duration) break;
        co_await Platform::Engine::NextFrame{};
    }
    // Lands exactly on the target, whatever the ease curve returns at 1.
    rt.localRotation = from + delta;
}

void UIVideoFullscreenController::RestoreLayout() {
    auto& rt = rawImageRect->rectTransform();
    // The parent comes first, because the sibling index, anchors and rotation below are all
    // relative to it, and reparenting with the world position kept rewrites the local values.
    if (saved_.parent) {
        Geometry::SetParent(rt, &saved_.parent->rectTransform(), true);
        rt.SetSiblingIndex(saved_.siblingIndex);
    }
    if (fitter_) {
        fitter_->aspectRatio = saved_.aspectRatio;
        fitter_->aspectMode = saved_.aspectMode;
    }
    if (panel_ && panel_->videoPlayer) panel_->videoPlayer->aspectRatio = saved_.playerAspect;
    rt.anchorMin = defaults_.anchorMin;
    rt.anchorMax = defaults_.anchorMax;
    rt.pivot = defaults_.pivot;
    rt.sizeDelta = defaults_.sizeDelta;
    SetWorldRotation(rt, defaultWorldRotation_);
    rt.anchoredPosition = defaults_.anchoredPosition;
    rt.localScale = {1, 1, 1};
    // Done last, so the rectangles join a picture that is already back in place. Here
    // normalPlacement supplies the rotation; a rectangle without one just changes parent.
    for (const auto& r : fullscreenLayoutRects) MoveInto(r.rect, rawImageRect, r.normalPlacement, false);
}

void UIVideoFullscreenController::MoveInto(GameObject* rect, GameObject* parent, const std::optional<Placement>& placement,
                                           bool keepWorldRotation) {
    if (!rect || !parent) return;
    auto& rt = rect->rectTransform();
    // Read before the reparenting, which may alter it.
    const float previous = Geometry::GetWorldRotation(rt);
    Geometry::SetParent(rt, &parent->rectTransform(), true);
    if (placement) {
        rt.anchorMin = placement->anchorMin;
        rt.anchorMax = placement->anchorMax;
        rt.pivot = placement->pivot;
        rt.anchoredPosition = placement->anchoredPosition;
        rt.sizeDelta = placement->sizeDelta;
        SetWorldRotation(rt, keepWorldRotation ? previous : placement->rotation);
    } else if (keepWorldRotation) {
        SetWorldRotation(rt, previous);
    }
}

}  // namespace Palquin::Presentation::HomePage::Home::Video
