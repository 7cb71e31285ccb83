#pragma once

// Turns the video panel's picture into a full-screen view, a quarter turn on
// its side over the "FullScreenCanvas", and back: the picture (and the other
// rectangles listed, such as the control bar) move under that canvas, the turn
// is animated over `duration`, and leaving restores every saved value. A video
// that ends in full screen returns at once. A new video hides the picture until
// it is prepared, so it never shows the last frame of the one before.
//
//   auto* full = panelObject->AddComponent<UIVideoFullscreenController>();
//   full->rawImageRect = surface;                  // with an image and an aspect-ratio fitter
//   fullscreenButton->onClick.AddListener([full] { full->ToggleFullscreen(); });
//
// The transitions run on the scene's page navigation, so they finish even while
// the panel hides; a new toggle stops the running one first. A panel that hides
// in full screen (its close button, the end of a video) leaves it at once, so no
// picture is left over the screen. Main thread only.

#include <optional>
#include <vector>

#include "Platform/Animation/AnimationCurve.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Math.h"
#include "Platform/Engine/Routine.h"
#include "Platform/UI/LayoutGroup.h"
#include "Platform/Video/VideoPlayer.h"

namespace Palquin::Platform::UI {
class Button;
class Graphic;
}

namespace Palquin::Presentation::HomePage::Home::Video {

class OrlixVideoPlayer;

class UIVideoFullscreenController : public Platform::Engine::Component {
public:
    // Where a rectangle stands: its anchors, pivot, position, size and rotation.
    struct Placement {
        Platform::Engine::Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
        Platform::Engine::Vector2 anchoredPosition{0, 0}, sizeDelta{100, 100};
        float rotation = 0;
    };
    struct FullscreenLayoutRect {
        Platform::Engine::GameObject* rect = nullptr;
        std::optional<Placement> normalPlacement;
        std::optional<Placement> fullscreenPlacement;
    };

    Platform::Engine::GameObject* rawImageRect = nullptr;
    Platform::UI::Button* fullscreenButton = nullptr;  // toggles; list it below to keep it in reach
    std::vector<FullscreenLayoutRect> fullscreenLayoutRects;
    float duration = 0.1f;
    bool rotateClockwise = true;
    Platform::Animation::AnimationCurve ease = Platform::Animation::AnimationCurve::EaseInOut(0, 0, 1, 1);

    void ToggleFullscreen();
    bool isFullscreen() const { return isFullscreen_; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Saved {
        Platform::Engine::GameObject* parent = nullptr;
        std::size_t siblingIndex = 0;
        float localRotation = 0;
        float aspectRatio = 1;
        Platform::UI::AspectRatioFitter::AspectMode aspectMode = Platform::UI::AspectRatioFitter::AspectMode::None;
        Platform::Video::VideoAspectRatio playerAspect = Platform::Video::VideoAspectRatio::FitHorizontally;
    };
    Platform::Engine::Routine Enter();
    Platform::Engine::Routine Exit();
    Platform::Engine::Routine Rotate(float from, float to);
    void SaveState();
    void RestoreLayout();
    static void MoveInto(Platform::Engine::GameObject* rect, Platform::Engine::GameObject* parent,
                         const std::optional<Placement>& placement, bool keepWorldRotation);
    Platform::Engine::Component* Host() const;
    void StopTransition();
    void LeaveAtOnce();

    Platform::UI::Graphic* image_ = nullptr;
    Platform::UI::AspectRatioFitter* fitter_ = nullptr;
    OrlixVideoPlayer* panel_ = nullptr;
    Platform::Engine::GameObject* fullScreenCanvas_ = nullptr;
    Placement defaults_;
    float defaultWorldRotation_ = 0;
    Saved saved_;
    bool isFullscreen_ = false;
    Platform::Engine::Coroutine transition_;
    Platform::Engine::Weak<Platform::Engine::Component> host_;
    Platform::Engine::Subscription ended_, preparing_, prepared_, toggle_;
};

}  // namespace Palquin::Presentation::HomePage::Home::Video
