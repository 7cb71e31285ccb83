#pragma once

// The system's on-screen keyboard, polled by the screen that opened it.
//
//   kb_ = TouchScreenKeyboard::Open("", TouchScreenKeyboardType::Default, true, true, false, false, "", 512);
//   ... each frame:
//   if (kb_->status() == TouchScreenKeyboard::Status::Done) Send(kb_->text());
//
// Headless: the "user" is whoever calls the Simulate* operations (tests, a
// desktop renderer forwarding key presses). One keyboard is open at a time;
// opening another takes the focus from the first (its status becomes
// LostFocus). Text is UTF-8 and the character limit counts code points.
// Main thread only.

#include <memory>
#include <string>
#include <string_view>

namespace Palquin::Platform::UI {

enum class TouchScreenKeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    Social,
    Search,
    DecimalPad,
};

class TouchScreenKeyboard {
public:
    enum class Status { Visible, Done, Canceled, LostFocus };

    struct Options {
        TouchScreenKeyboardType type = TouchScreenKeyboardType::Default;
        bool autocorrection = true;
        bool multiline = false;
        bool secure = false;
        bool alert = false;
        std::string placeholder;
        int characterLimit = 0;  // 0 or less: no limit
    };

    static std::shared_ptr<TouchScreenKeyboard> Open(std::string text,
                                                     TouchScreenKeyboardType type = TouchScreenKeyboardType::Default,
                                                     bool autocorrection = true, bool multiline = false,
                                                     bool secure = false, bool alert = false,
                                                     std::string placeholder = "", int characterLimit = 0);
    // The keyboard that has the focus, if any.
    static std::shared_ptr<TouchScreenKeyboard> current();
    // True while a keyboard is shown.
    static bool visible();
    static void ResetForTests();

    const std::string& text() const { return text_; }
    // Cut to the character limit, as the system keyboard does.
    void set_text(std::string text);
    Status status() const { return status_; }
    bool active() const { return status_ == Status::Visible; }
    const Options& options() const { return options_; }
    int characterLimit() const { return options_.characterLimit; }
    void set_characterLimit(int limit);

    // The app takes the keyboard away (a send button beside it was pressed):
    // closed as Canceled, its text kept for the app to read.
    void Hide() { Close(Status::Canceled); }

    // What the user does. Each is ignored once the keyboard is closed.
    void SimulateType(std::string_view typed);  // appends, within the limit
    void SimulateBackspace();
    void SimulateDone();
    void SimulateCancel();
    void SimulateLoseFocus();

private:
    std::string Limit(std::string text) const;
    void Close(Status status);

    std::string text_;
    Status status_ = Status::Visible;
    Options options_;
};

}  // namespace Palquin::Platform::UI
