#include "Core/Legacy/Persian/PersianNumber.h"

#include "Platform/Engine/GameObject.h"

namespace Palquin::Core::Legacy::Persian {

std::string PersianNumber::PersianizeNumbers(std::string_view value) {
    std::string out;
    out.reserve(value.size() * 2);
    for (char c : value) {
        if (c >= '0' && c <= '9') {
            // U+06F0 + digit, in UTF-8: DB B0..DB B9.
            out += static_cast<char>(0xDB);
            out += static_cast<char>(0xB0 + (c - '0'));
        } else {
            out += c;
        }
    }
    return out;
}

void PersianNumber::Start() {
    input = gameObject()->GetComponent<Platform::UI::InputField>();
    if (input == nullptr) return;
    valueChanged_ = input->onValueChanged.AddListener([this](const std::string& text) {
        if (input != nullptr) input->SetText(PersianizeNumbers(text));
    });
}

}  // namespace Palquin::Core::Legacy::Persian
