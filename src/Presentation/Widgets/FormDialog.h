#pragma once

// What the small form dialogs share (a cancel button, a send button, the text
// fields whose contents decide whether send is usable): their wiring and the
// reading of a field.
//
//   WireForm(*this, {cancelButton, sendButton, {inputField}},
//            {&Box::Cancel, &Box::Send, &Box::UpdateSendButton});
//   std::optional<std::string> text = FormText(inputField);
//
// Each handler runs on the dialog only while it lives, and the subscriptions are
// the dialog's own (`DialogBox::Keep`), so they end with it. Call WireForm from the
// dialog's creation hook, once its controls are set; a control that is gone is
// passed over. Main thread only.

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "Core/Dialogs/DialogBox.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/InputField.h"

namespace Palquin::Presentation::Widgets {

struct FormControls {
    Platform::Engine::Weak<Platform::UI::Button> cancel, send;
    std::vector<Platform::Engine::Weak<Platform::UI::InputField>> fields;
};

// The dialog's methods the controls call: a click on cancel, a click on send, any
// edit of one of the fields.
template <class Box>
struct FormHandlers {
    void (Box::*cancel)();
    void (Box::*send)();
    void (Box::*edited)();
};

template <class Box>
void WireForm(Box& box, const FormControls& controls, FormHandlers<Box> handlers) {
    static_assert(std::is_base_of_v<Core::Dialogs::DialogBox, Box>, "Only a dialog keeps its form's subscriptions");
    Platform::Engine::Weak<Box> self(&box);
    auto call = [self](void (Box::*method)()) {
        return [self, method] {
            if (auto* b = self.Get()) (b->*method)();
        };
    };
    if (auto* cancel = controls.cancel.Get()) box.Keep(cancel->onClick.AddListener(call(handlers.cancel)));
    if (auto* send = controls.send.Get()) box.Keep(send->onClick.AddListener(call(handlers.send)));
    for (const auto& field : controls.fields)
        if (auto* f = field.Get())
            box.Keep(f->onValueChanged.AddListener([edited = call(handlers.edited)](const std::string&) { edited(); }));
}

// The field's text without characters outside the basic plane (emoji); none when
// the field is gone or nothing is left.
std::optional<std::string> FormText(const Platform::Engine::Weak<Platform::UI::InputField>& field);

}  // namespace Palquin::Presentation::Widgets
