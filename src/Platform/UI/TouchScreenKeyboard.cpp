#include "Platform/UI/TouchScreenKeyboard.h"

#include "Platform/UI/TextLayout.h"

#include <utility>

namespace Palquin::Platform::UI {

namespace {
std::shared_ptr<TouchScreenKeyboard>& focused() {
    static std::shared_ptr<TouchScreenKeyboard> k;
    return k;
}
}  // namespace

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Open(std::string text, TouchScreenKeyboardType type,
                                                               bool autocorrection, bool multiline, bool secure,
                                                               bool alert, std::string placeholder,
                                                               int characterLimit) {
    if (auto previous = focused(); previous && previous->active()) previous->Close(Status::LostFocus);
    auto k = std::make_shared<TouchScreenKeyboard>();
    k->options_ = Options{type, autocorrection, multiline, secure, alert, std::move(placeholder), characterLimit};
    k->text_ = k->Limit(std::move(text));
    focused() = k;
    return k;
}

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::current() {
    auto k = focused();
    return k && k->active() ? k : nullptr;
}

bool TouchScreenKeyboard::visible() { return current() != nullptr; }

void TouchScreenKeyboard::ResetForTests() { focused().reset(); }

std::string TouchScreenKeyboard::Limit(std::string text) const {
    if (options_.characterLimit <= 0) return text;
    return TextLayout::TruncateUtf16(text, static_cast<std::size_t>(options_.characterLimit));
}

void TouchScreenKeyboard::set_text(std::string text) { text_ = Limit(std::move(text)); }

void TouchScreenKeyboard::set_characterLimit(int limit) {
    options_.characterLimit = limit;
    text_ = Limit(std::move(text_));
}

void TouchScreenKeyboard::SimulateType(std::string_view typed) {
    if (!active()) return;
    // A line feed on a single-line keyboard is its return key: it submits.
    for (char32_t c : TextLayout::DecodeUtf8(typed)) {
        if (c == U'\n' && !options_.multiline) {
            SimulateDone();
            return;
        }
        std::string next = text_ + TextLayout::EncodeUtf8(std::u32string(1, c));
        if (options_.characterLimit > 0 &&
            TextLayout::CodePointCount(next) > static_cast<std::size_t>(options_.characterLimit))
            continue;
        text_ = std::move(next);
    }
}

void TouchScreenKeyboard::SimulateBackspace() {
    if (!active() || text_.empty()) return;
    auto n = TextLayout::CodePointCount(text_);
    text_ = TextLayout::TruncateCodePoints(text_, n - 1);
}

void TouchScreenKeyboard::SimulateDone() { Close(Status::Done); }
void TouchScreenKeyboard::SimulateCancel() { Close(Status::Canceled); }
void TouchScreenKeyboard::SimulateLoseFocus() { Close(Status::LostFocus); }

void TouchScreenKeyboard::Close(Status status) {
    if (!active()) return;
    status_ = status;
}

}  // namespace Palquin::Platform::UI
