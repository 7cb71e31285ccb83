#pragma once

// Placed on an object with a text input field: ASCII digits typed into the field are
// shown as Persian digits (U+06F0..U+06F9) as they are typed. The field raises no
// change when given its current text, so the rewrite runs once per keystroke.
//
//   GameObject* field = ...;                 // carries an InputField
//   field->AddComponent<PersianNumber>();    // takes the field when it starts
//
// Main thread only.

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/InputField.h"

#include <string>
#include <string_view>

namespace Palquin::Core::Legacy::Persian {

class PersianNumber : public Platform::Engine::Component {
public:
    // Every 0-9 becomes its Persian digit; everything else, and the length in
    // characters, is unchanged.
    static std::string PersianizeNumbers(std::string_view value);

    Platform::UI::InputField* input = nullptr;  // on the same object

protected:
    void Start() override;

private:
    Platform::Engine::Subscription valueChanged_;
};

}  // namespace Palquin::Core::Legacy::Persian
