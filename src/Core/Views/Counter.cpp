#include "Core/Views/Counter.h"

#include <string>

#include "Platform/UI/Text.h"

namespace Palquin::Core::Views {

void Counter::SetIntValue(int value) {
    _intValue = value;
    Apply();
}

void Counter::Start() { Apply(); }

void Counter::Apply() {
    const bool shown = _intValue > 0;
    gameObject()->SetActive(shown);
    if (shown && valueText) valueText->SetText(std::to_string(_intValue));
}

}  // namespace Palquin::Core::Views
