#include "Core/Dialogs/WarningMessageBox.h"

#include <algorithm>
#include <vector>

#include <cctype>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Clipboard.h"

namespace Palquin::Core::Dialogs {

using Platform::UI::Button;

namespace {

bool IsBlank(const std::string& text) {
    for (unsigned char c : text) {
        if (!std::isspace(c)) return false;
    }
    return true;
}

void ShowButton(const Platform::Engine::Weak<Button>& button, bool shown) {
    if (auto* b = button.Get()) b->gameObject()->SetActive(shown);
}

void SetCopyEnabled(const Platform::Engine::Weak<Button>& button, bool enabled) {
    if (auto* b = button.Get()) b->SetInteractable(enabled);
}

}  // namespace

void WarningMessageBox::OnCreate() {
    DialogBox::OnCreate();
    for (auto* weak : {&okButton, &yesButton, &noButton, &cancelButton}) {
        if (Button* b = weak->Get()) Keep(b->onClick.AddListener([this, b] { OnButtonClick(b); }));
    }
    if (auto* icon = iconPlaceholder.Get()) {
        icon->sprite = nullptr;
        icon->gameObject()->SetActive(false);
    }
    if (auto* b = iconPlaceHolderButton.Get()) Keep(b->onClick.AddListener([this] { DumpHiddenMessage(); }));
}

WarningMessageBox* WarningMessageBox::Open(const std::string& title, const std::string& message, int flags) {
    SetTitle(title);
    SetMessage(message);
    SetButtonFlags(flags);
    SetCopyEnabled(iconPlaceHolderButton, false);
    DialogBox::Open();
    return this;
}

WarningMessageBox* WarningMessageBox::Open(const std::string& title, const std::string& message, int flags,
                                           MessageType type) {
    SetMessageType(type);
    return Open(title, message, flags);
}

WarningMessageBox* WarningMessageBox::Open(const std::string& title, const std::string& message, int flags,
                                           Platform::UI::SpritePtr customIcon) {
    iconCustom = std::move(customIcon);
    SetMessageType(MessageType::Custom);
    return Open(title, message, flags);
}

WarningMessageBox* WarningMessageBox::SetButtons(int flags) {
    SetButtonFlags(flags);
    return this;
}

WarningMessageBox* WarningMessageBox::SetHiddenMessage(const std::string& text) {
    SetHiddenMessageValue(text);
    return this;
}

void WarningMessageBox::SetButtonFlags(int flags) {
    _buttonFlags = flags;
    ShowButton(okButton, (flags & BTN_OK) != 0);
    ShowButton(yesButton, (flags & BTN_YES) != 0);
    ShowButton(noButton, (flags & BTN_NO) != 0);
    ShowButton(cancelButton, (flags & BTN_CANCEL) != 0);
    ArrangeButtons();
}

void WarningMessageBox::ArrangeButtons() {
    // The shown buttons in one row, centred on the form, in reading order from
    // the right (OK, Yes, No, Cancel) with a gap between them, narrowed when
    // the row would not fit the form.
    std::vector<Button*> shown;
    for (auto* weak : {&okButton, &yesButton, &noButton, &cancelButton}) {
        if (Button* b = weak->Get(); b && b->gameObject()->activeSelf()) shown.push_back(b);
    }
    if (shown.empty()) return;
    const float n = static_cast<float>(shown.size());
    float width = shown.front()->rectTransform().sizeDelta.x;
    const float gap = std::max(24.0f, width * 0.12f);
    const float room = form.Get() ? form.Get()->rectTransform().sizeDelta.x - 2 * gap : 0.0f;
    if (room > 0 && n * width + (n - 1) * gap > room) width = (room - (n - 1) * gap) / n;
    const float right = ((n - 1) * (width + gap)) / 2;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        auto& rt = shown[i]->rectTransform();
        rt.sizeDelta.x = width;
        rt.anchoredPosition.x = right - static_cast<float>(i) * (width + gap);
        for (auto* label : shown[i]->gameObject()->GetComponentsInChildren<Platform::UI::Text>(true)) {
            label->rectTransform().sizeDelta.x = width;
        }
    }
}

void WarningMessageBox::SetMessageType(MessageType type) {
    // The creation hook clears the icon: it must have run before the icon is chosen
    // (a box placed in a scene runs it at its first open, after this).
    EnsureCreated();
    _messageType = type;
    Platform::UI::SpritePtr picture;
    switch (type) {
        case MessageType::Info: picture = infoIcon; break;
        case MessageType::Warning: picture = warningIcon; break;
        case MessageType::Error: picture = errorIcon; break;
        case MessageType::Custom: picture = iconCustom; break;
    }
    if (auto* icon = iconPlaceholder.Get()) {
        icon->sprite = picture;
        icon->gameObject()->SetActive(picture != nullptr);
    }
}

void WarningMessageBox::SetHiddenMessageValue(const std::string& text) {
    _hiddenMessage = text;
    SetCopyEnabled(iconPlaceHolderButton, !IsBlank(text));
}

void WarningMessageBox::OnButtonClick(Button* sender) {
    int flag = 0;
    if (sender) {
        if (sender == okButton.Get()) flag = BTN_OK;
        else if (sender == yesButton.Get()) flag = BTN_YES;
        else if (sender == noButton.Get()) flag = BTN_NO;
        else if (sender == cancelButton.Get()) flag = BTN_CANCEL;
    }
    selectedButton_ = flag;
    Close();
}

void WarningMessageBox::Press(Button* button) {
    SetEscaping(true);
    OnButtonClick(button);
}

void WarningMessageBox::Escape() {
    EnsureCreated();
    if (_buttonFlags & BTN_CANCEL) Press(cancelButton.Get());
    else if (_buttonFlags & BTN_NO) Press(noButton.Get());
}

void WarningMessageBox::DumpHiddenMessage() { Platform::UI::Clipboard::SetText(_hiddenMessage); }

}  // namespace Palquin::Core::Dialogs
