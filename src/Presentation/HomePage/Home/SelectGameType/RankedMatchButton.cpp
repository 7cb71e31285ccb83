#include "Presentation/HomePage/Home/SelectGameType/RankedMatchButton.h"

#include <string>

#include "Platform/UI/Button.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Platform/UI/Text.h"

namespace Palquin::Presentation::HomePage::Home::SelectGameType {

void RankedMatchButton::Set(std::int32_t cost, std::function<void()> onClick) {
    if (costText) costText->SetText(std::to_string(cost));
    click_.Reset();
    if (!button) return;
    click_ = button->onClick.AddListener([onClick = std::move(onClick)] {
        if (onClick) onClick();
        Audio::PlaySound("AudioClick");
    });
}

}  // namespace Palquin::Presentation::HomePage::Home::SelectGameType
