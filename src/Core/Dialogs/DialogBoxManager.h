#pragma once

// The scene's maker and keeper of dialogs: Get makes a new dialog from a named
// template (names matched without regard to letter case), the open dialogs
// stand on a stack from their onOpening until their close completes, and a
// dialog Get made is destroyed once it has closed (after the caller's onClose
// handlers, which may still read it). The back key goes to the dialog in front
// first.
//
//   auto* box = DialogBoxManager::Get<WarningMessageBox>();    // the default template
//   box->AddCloseHandler([](DialogBox* d) { if (static_cast<WarningMessageBox*>(d)->selectedButton() == 2) Quit(); });
//   box->Open("خروج", "از بازی خارج می‌شوید؟", WarningMessageBox::BTN_YES_NO);
//   if (!DialogBoxManager::current()->EscapeCurrentDialogBox()) pages.Back();
//
// A dialog that closes leaves the stack wherever it stands in it, not by
// popping the top: another dialog may have opened above it meanwhile (a prompt
// opened in the frame a progress box closes), and that one must stay in front.
// One manager per scene; `current` is the one made last and is cleared when
// that one is destroyed. Main thread only.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Core/Dialogs/DialogBox.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Button.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Template.h"

namespace Palquin::Core::Dialogs {

struct DialogBoxDescriptor {
    Platform::UI::Template dialog;  // its copy carries a DialogBox (or the named subclass)
    std::string name;
};

class DialogBoxManager : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<Platform::Engine::GameObject> canvas;
    std::string defaultDialogName;
    std::vector<DialogBoxDescriptor> dialogs;

    // Adds a dialog's template under `name`, made by `factory`.
    void AddTemplate(const std::string& name, Platform::UI::Template::Factory factory) {
        dialogs.push_back({Platform::UI::Template(name, std::move(factory)), name});
    }

    static DialogBoxManager* current() { return current_.Get(); }

    // A new dialog from the template registered under `name` (the default one
    // without a name), made under the canvas and not yet open. Throws
    // std::logic_error without a manager, std::invalid_argument for a name
    // nobody registered (no dialog is made then) and std::bad_cast when the
    // template's dialog is not a T.
    template <typename T = DialogBox>
    static T* Get(std::optional<std::string_view> name = std::nullopt) {
        DialogBox* made = Make(name);
        if (auto* t = dynamic_cast<T*>(made)) return t;
        Platform::Engine::Object::Destroy(made->gameObject());
        throw std::bad_cast();
    }
    template <typename T = DialogBox>
    static T* Get(std::nullptr_t) {
        return Get<T>(std::nullopt);
    }

    // Registers a dialog placed in the scene with the stack: pushed each time it
    // opens, removed each time its close finishes, and never destroyed here.
    template <typename T>
    static T* HandleBackStackOnOpening(T* dialog) {
        if (dialog) Track(*dialog, /*destroyOnClose=*/false);
        return dialog;
    }

    // Hands the back key to the topmost dialog; answers whether one used it.
    bool EscapeCurrentDialogBox();

    // The open dialogs, bottom first (entries may be gone when a dialog was
    // destroyed without closing).
    const std::vector<Platform::Engine::Weak<DialogBox>>& dialogBoxStack() const { return stack_; }
    // The dialog in front, null when none (or when it is gone).
    DialogBox* top() const { return stack_.empty() ? nullptr : stack_.back().Get(); }
    std::size_t depth() const { return stack_.size(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static DialogBox* Make(std::optional<std::string_view> name);
    static void Track(DialogBox& dialog, bool destroyOnClose);
    void Push(DialogBox* dialog);
    void Remove(DialogBox* dialog);

    std::vector<Platform::Engine::Weak<DialogBox>> stack_;  // bottom first
    // Weak: a runtime torn down without hooks must not leave a dangling manager.
    static Platform::Engine::Weak<DialogBoxManager> current_;
};

// Opens a named dialog when its button is clicked, while the button is shown.
class DialogBoxButton : public Platform::Engine::Component {
public:
    std::string _dialogName;
    Platform::Engine::Weak<Platform::UI::Button> _button;

    void OpenDialog();

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Listen();
    Platform::Engine::Subscription clicked_;
};

}  // namespace Palquin::Core::Dialogs
