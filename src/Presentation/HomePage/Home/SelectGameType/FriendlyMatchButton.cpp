#include "Presentation/HomePage/Home/SelectGameType/FriendlyMatchButton.h"

#include "Platform/UI/Button.h"

namespace Palquin::Presentation::HomePage::Home::SelectGameType {

void FriendlyMatchButton::Set(std::function<void()> onClick) {
    _click.Reset();
    if (!button) return;
    _click = button->onClick.AddListener([onClick = std::move(onClick)] {
        if (onClick) onClick();
    });
}

}  // namespace Palquin::Presentation::HomePage::Home::SelectGameType
