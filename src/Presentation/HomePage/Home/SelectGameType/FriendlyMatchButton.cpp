#include "Presentation/HomePage/Home/SelectGameType/FriendlyMatchButton.h"

#include "Platform/UI/Button.h"
#include "Presentation/Audio/AudioPlayer.h"

namespace Palquin::Presentation::HomePage::Home::SelectGameType {

void FriendlyMatchButton::Set(std::function<void()> onClick) {
    click_.Reset();
    if (!button) return;
    click_ = button->onClick.AddListener([onClick = std::move(onClick)] {
        if (onClick) onClick();
        Audio::PlaySound("AudioClick");
    });
}

}  // namespace Palquin::Presentation::HomePage::Home::SelectGameType
