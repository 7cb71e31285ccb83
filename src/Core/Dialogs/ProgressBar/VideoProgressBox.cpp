#include "Core/Dialogs/ProgressBar/VideoProgressBox.h"

namespace Palquin::Core::Dialogs::ProgressBar {

void VideoProgressBox::OnEnable() {
    if (auto* player = _videoPlayer.Get()) player->Play();
}

void VideoProgressBox::OnDisable() {
    if (auto* player = _videoPlayer.Get()) player->Stop();
}

}  // namespace Palquin::Core::Dialogs::ProgressBar
