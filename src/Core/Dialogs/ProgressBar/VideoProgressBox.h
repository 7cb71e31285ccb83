#pragma once

// A waiting animation played from a video while the box is shown.
//
//   box->_videoPlayer = player;   // the scene wires the player and the image it draws into
//   box->gameObject()->SetActive(true);   // plays; hiding stops it
//
// Main thread only.

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Image.h"
#include "Platform/Video/VideoPlayer.h"

namespace Palquin::Core::Dialogs::ProgressBar {

class VideoProgressBox : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<Platform::Video::VideoPlayer> _videoPlayer;
    // Where the video is drawn; nothing here touches it.
    Platform::Engine::Weak<Platform::UI::RawImage> _rawImage;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Palquin::Core::Dialogs::ProgressBar
