#include "Platform/UI/InputField.h"

#include "Platform/UI/TextLayout.h"

#include <algorithm>

namespace Palquin::Platform::UI {

namespace {
bool IsDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= 0x06F0 && c <= 0x06F9) ||  // Persian digits
           (c >= 0x0660 && c <= 0x0669);                                // Arabic-Indic digits
}
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool IsLineBreak(char32_t c) { return c == U'\n' || c == U'\r'; }
}  // namespace

char32_t InputField::Validate(ContentType type, std::u32string_view current, std::size_t position, char32_t c) {
    switch (type) {
        case ContentType::IntegerNumber:
            if (IsDigit(c)) return c;
            if (c == U'-' && position == 0 && current.find(U'-') == std::u32string_view::npos) return c;
            return 0;
        case ContentType::DecimalNumber:
            if (IsDigit(c)) return c;
            if (c == U'-' && position == 0 && current.find(U'-') == std::u32string_view::npos) return c;
            if ((c == U'.' || c == U',') && current.find_first_of(U".,") == std::u32string_view::npos) return c;
            return 0;
        case ContentType::Alphanumeric:
            return IsAsciiLetter(c) || IsDigit(c) ? c : 0;
        case ContentType::Pin:
            return IsDigit(c) ? c : 0;
        case ContentType::Name:
            return IsDigit(c) ? 0 : c;
        case ContentType::EmailAddress:
            return c == U' ' ? 0 : c;
        default:
            return c;
    }
}

std::string InputField::Sanitize(std::string_view text) const {
    std::u32string out;
    std::size_t units = 0;
    bool singleLine = lineType == LineType::SingleLine;
    for (char32_t c : TextLayout::DecodeUtf8(text)) {
        if (IsLineBreak(c) && singleLine) continue;
        char32_t v = Validate(contentType, out, out.size(), c);
        if (v == 0) continue;
        if (!FitsLimit(units, v)) break;
        units += TextLayout::Utf16Units(v);
        out.push_back(v);
    }
    return TextLayout::EncodeUtf8(out);
}

bool InputField::FitsLimit(std::size_t units, char32_t next) const {
    return characterLimit_ <= 0 || units + TextLayout::Utf16Units(next) <= static_cast<std::size_t>(characterLimit_);
}

void InputField::SetText(std::string text) { Assign(std::move(text), true); }

void InputField::SetTextWithoutNotify(std::string text) { Assign(std::move(text), false); }

void InputField::Assign(std::string text, bool notify) {
    std::string clean = Sanitize(text);
    if (clean == text_) return;
    text_ = std::move(clean);
    UpdateLabel();
    if (keyboard_ && keyboard_->active()) keyboard_->set_text(text_);
    if (notify) {
        std::string copy = text_;  // listeners may change the text while it is passed on
        onValueChanged.Invoke(copy);
    }
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit;
    if (keyboard_) keyboard_->set_characterLimit(limit);
    Assign(text_, true);
}

std::string InputField::placeholderText() const {
    auto* label = dynamic_cast<Text*>(placeholder.Get());
    return label ? label->text() : std::string();
}

void InputField::UpdateLabel() {
    if (auto* label = textComponent.Get()) {
        if (contentType == ContentType::Password || contentType == ContentType::Pin) {
            label->SetText(std::string(TextLayout::CodePointCount(text_), '*'));
        } else {
            label->SetText(text_);
        }
    }
    if (auto* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || readOnly || focused_) return;
    focused_ = true;
    if (auto* label = textComponent.Get()) label->showsCaret = true;
    auto type = contentType == ContentType::IntegerNumber || contentType == ContentType::Pin
                    ? TouchScreenKeyboardType::NumberPad
                    : contentType == ContentType::DecimalNumber ? TouchScreenKeyboardType::DecimalPad
                                                                 : TouchScreenKeyboardType::Default;
    keyboard_ = TouchScreenKeyboard::Open(text_, type, contentType == ContentType::Autocorrected,
                                          lineType != LineType::SingleLine,
                                          contentType == ContentType::Password, false, placeholderText(),
                                          characterLimit_);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    if (auto* label = textComponent.Get()) label->showsCaret = false;
    if (keyboard_ && keyboard_->active()) keyboard_->SimulateLoseFocus();
    keyboard_.reset();
    std::string copy = text_;
    onEndEdit.Invoke(copy);
}

bool InputField::ProcessTyping(std::string_view typed) {
    if (!IsInteractable() || readOnly) return false;
    ActivateInputField();
    for (char32_t c : TextLayout::DecodeUtf8(typed)) {
        if (!focused_) break;  // a listener ended the edit
        if (IsLineBreak(c) && lineType != LineType::MultiLineNewline) {
            std::string copy = text_;
            onSubmit.Invoke(copy);
            DeactivateInputField();
            break;
        }
        auto current = TextLayout::DecodeUtf8(text_);
        char32_t v = Validate(contentType, current, current.size(), c);
        if (v == 0 || !FitsLimit(TextLayout::Utf16Length(text_), v)) continue;
        current.push_back(v);
        Assign(TextLayout::EncodeUtf8(current), true);
    }
    return true;
}

bool InputField::Backspace() {
    if (!IsInteractable() || readOnly || text_.empty()) return false;
    ActivateInputField();
    Assign(TextLayout::TruncateCodePoints(text_, TextLayout::CodePointCount(text_) - 1), true);
    return true;
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    ActivateInputField();
}

void InputField::Start() { UpdateLabel(); }

void InputField::Update() {
    if (!focused_ || !keyboard_) return;
    if (keyboard_->text() != text_) {
        Assign(keyboard_->text(), true);
        if (keyboard_) keyboard_->set_text(text_);  // what the field refused leaves the keyboard too
    }
    if (!keyboard_) return;
    if (!keyboard_->active()) {
        if (keyboard_->status() == TouchScreenKeyboard::Status::Done) {
            std::string copy = text_;
            onSubmit.Invoke(copy);
        }
        keyboard_.reset();
        DeactivateInputField();
    }
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::OnDestroy() {
    onValueChanged.RemoveAllListeners();
    onEndEdit.RemoveAllListeners();
    onSubmit.RemoveAllListeners();
}

}  // namespace Palquin::Platform::UI
