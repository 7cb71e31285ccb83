#include "Core/Dialogs/DialogBoxManager.h"

#include <algorithm>

#include "Platform/UI/Template.h"

namespace Palquin::Core::Dialogs {

using Platform::Engine::Object;

Platform::Engine::Weak<DialogBoxManager> DialogBoxManager::current_;

void DialogBoxManager::Awake() { current_ = this; }

void DialogBoxManager::OnDestroy() {
    // The next scene's manager may already be current when this one goes.
    if (current_.Get() == this) current_.Reset();
}

DialogBox* DialogBoxManager::Make(std::optional<std::string_view> name) {
    DialogBoxManager* manager = current_.Get();
    if (!manager) throw std::logic_error("There is no dialog box manager in the scene.");
    const std::string wanted = name ? std::string(*name) : manager->defaultDialogName;
    auto it = std::find_if(manager->dialogs.begin(), manager->dialogs.end(), [&](const DialogBoxDescriptor& d) {
        return Platform::UI::EqualsIgnoreCase(d.name, wanted);
    });
    if (it == manager->dialogs.end()) throw std::invalid_argument("No dialog box is registered as \"" + wanted + "\".");
    auto* object = it->dialog.Instantiate(manager->canvas.Get());
    DialogBox* dialog = object ? object->GetComponent<DialogBox>() : nullptr;
    if (!dialog && object) dialog = object->GetComponentInChildren<DialogBox>(true);
    if (!dialog) {
        if (object) Object::Destroy(object);
        throw std::invalid_argument("The template \"" + wanted + "\" makes no dialog box.");
    }
    dialog->EnsureCreated();
    Track(*dialog, /*destroyOnClose=*/true);
    return dialog;
}

void DialogBoxManager::Track(DialogBox& dialog, bool destroyOnClose) {
    dialog.Keep(dialog.onOpening.Subscribe([](DialogBox* d) {
        if (auto* m = current_.Get()) m->Push(d);
    }));
    dialog.Keep(dialog.onClose.Subscribe([destroyOnClose](DialogBox* d) {
        if (auto* m = current_.Get()) m->Remove(d);
        // Deferred to the end of the frame, after the rest of this close's handlers.
        if (destroyOnClose) Object::Destroy(d->gameObject());
    }));
}

void DialogBoxManager::Push(DialogBox* dialog) { stack_.emplace_back(dialog); }

void DialogBoxManager::Remove(DialogBox* dialog) {
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        if (it->Get() == dialog) {
            stack_.erase(std::next(it).base());
            break;
        }
    }
    // Dialogs destroyed without closing would otherwise stay on the stack for ever.
    std::erase_if(stack_, [](const auto& entry) { return entry.IsGone(); });
}

bool DialogBoxManager::EscapeCurrentDialogBox() {
    if (stack_.empty()) return false;
    DialogBox* top = stack_.back().Get();
    if (!top) {
        stack_.pop_back();
        return false;
    }
    top->Escape();
    return true;
}

void DialogBoxButton::OpenDialog() {
    if (_dialogName.empty()) DialogBoxManager::Get<DialogBox>()->Open();
    else DialogBoxManager::Get<DialogBox>(_dialogName)->Open();
}

void DialogBoxButton::Listen() {
    if (!_button) _button = GetComponent<Platform::UI::Button>();
    if (clicked_.IsActive() || !_button) return;
    clicked_ = _button->onClick.AddListener([this] { OpenDialog(); });
}

void DialogBoxButton::OnEnable() { Listen(); }
void DialogBoxButton::Start() { Listen(); }

void DialogBoxButton::OnDisable() {
    clicked_.Reset();
}

}  // namespace Palquin::Core::Dialogs
