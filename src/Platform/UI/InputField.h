#pragma once

// A text input field: the text, what the user may type into it and the
// events of editing.
//
//   field->SetCharacterLimit(300);
//   field->contentType = InputField::ContentType::IntegerNumber;
//   edited_ = field->onValueChanged.AddListener([](const std::string& t) { ... });
//
// Every change of the text raises `onValueChanged` once; setting a text equal
// to the current one (after validation and the limit) raises nothing, so a
// listener may rewrite the text it was given (Persian digits) without looping.
// Typed and assigned texts alike pass the content type's validation and are
// cut to the character limit, counted in code points. Ending an edit (the
// return key on a single-line field, the keyboard closing, deactivation)
// raises `onEndEdit`. A tap focuses the field and opens the on-screen
// keyboard, whose text the field follows each frame. Main thread only.

#include <memory>
#include <string>

#include "Platform/Engine/Event.h"
#include "Platform/UI/Selectable.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TouchScreenKeyboard.h"

namespace Palquin::Platform::UI {

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    Engine::Event<const std::string&> onValueChanged;
    Engine::Event<const std::string&> onEndEdit;
    Engine::Event<const std::string&> onSubmit;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    // Shows the text (masked for passwords); the placeholder shows while it is empty.
    Engine::Weak<Text> textComponent;
    Engine::Weak<Graphic> placeholder;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    int characterLimit() const { return characterLimit_; }
    // 0 or less: no limit. A shorter limit cuts the current text. The limit counts
    // UTF-16 code units, as the server's and the stores' length limits do: a
    // Persian letter is one, most emoji two (one that does not fit whole is
    // refused). The text itself stays UTF-8 and is shown unchanged.
    void SetCharacterLimit(int limit);
    bool isFocused() const { return focused_; }
    // The placeholder's text when it is a label, empty otherwise.
    std::string placeholderText() const;

    void ActivateInputField();
    // Ends the edit: raises onEndEdit with the text.
    void DeactivateInputField();
    // Types as the user would (focusing the field first); false when the field
    // does not accept input. A line feed submits a single-line field.
    bool ProcessTyping(std::string_view typed);
    bool Backspace();

    // The code point `c` as it may enter at `position` of `current`, or 0 when
    // the content type refuses it.
    static char32_t Validate(ContentType type, std::u32string_view current, std::size_t position, char32_t c);
    // Whether `next` still fits the character limit after `units` UTF-16 units.
    bool FitsLimit(std::size_t units, char32_t next) const;

    void OnPointerClick(PointerEventData& e) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::string Sanitize(std::string_view text) const;
    void Assign(std::string text, bool notify);
    void UpdateLabel();

    std::string text_;
    int characterLimit_ = 0;
    bool focused_ = false;
    std::shared_ptr<TouchScreenKeyboard> keyboard_;
};

}  // namespace Palquin::Platform::UI
