#pragma once

// A label: UTF-8 text with its style, measured by the deterministic model of
// TextLayout so that lists can size rows to their texts.
//
//   label->SetText("سلام");
//   float h = label->GetPreferredHeight(300);   // wrapped at 300 units
//
// Markup ("<b>", "<color=...>") is parsed only when `style.richText` is set;
// otherwise it is text like any other. Right-to-left labels keep the text as
// written (`originalText`); shaping and reordering belong to the renderer, so
// the flags only say how it should be drawn. Setting a text equal to the
// current one changes nothing and raises nothing; every real change raises the
// global `textChanged` event (label mirrors follow their source through it).
// Main thread only.

#include <string>

#include "Platform/Engine/Event.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/TextLayout.h"

namespace Palquin::Platform::UI {

enum class TextAlignment {
    TopLeft, Top, TopRight,
    Left, Center, Right,
    BottomLeft, Bottom, BottomRight,
    Justified,
};

enum class TextOverflow { Overflow, Ellipsis, Truncate, Masking, ScrollRect };

enum FontStyles : int {
    FontStyleNormal = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleUnderline = 4,
    FontStyleLowerCase = 8,
    FontStyleUpperCase = 16,
    FontStyleStrikethrough = 64,
};

// Everything about how a label looks, apart from its text and colour; a label
// mirror copies it from its source.
struct TextStyle {
    std::string font;
    int fontStyle = FontStyleNormal;
    float fontSize = 36;
    bool enableAutoSizing = false;
    float fontSizeMin = 18;
    float fontSizeMax = 72;
    float characterWidthAdjustment = 0;
    float lineSpacingAdjustment = 0;
    float characterSpacing = 0;
    float wordSpacing = 0;
    float lineSpacing = 0;  // extra space between lines, in font sizes
    float paragraphSpacing = 0;
    TextAlignment alignment = TextAlignment::TopLeft;
    float wordWrappingRatios = 0.4f;
    bool enableWordWrapping = true;
    TextOverflow overflowMode = TextOverflow::Overflow;
    int horizontalMapping = 0;
    int verticalMapping = 0;
    float mappingUvLineOffset = 0;
    Rect margin;  // left, bottom, right, top insets as x, y, width, height
    int geometrySortingOrder = 0;
    bool richText = false;
    bool parseCtrlCharacters = true;
    bool useMaxVisibleDescender = true;
    std::string spriteAsset;
    bool enableKerning = true;
    bool extraPadding = false;
};

class Text : public Graphic, public ILayoutElement {
public:
    TextStyle style;
    // Right-to-left: the text is Persian or Arabic and is drawn shaped.
    bool isRightToLeftText = false;
    bool farsi = true;            // shape Persian letter forms
    bool preserveNumbers = false;  // keep digits as typed instead of Persian digits
    bool forceFix = false;        // shape even without right-to-left letters
    bool fixTags = true;
    // A text cursor is drawn at the end of the text (an input field shows
    // where typing goes while it has the focus).
    bool showsCaret = false;

    // Raised after any label's text changed, with the label.
    static Engine::Event<Text*>& textChanged();

    const std::string& text() const { return text_; }
    // The text before shaping; what a label mirror copies between RTL labels.
    const std::string& originalText() const { return text_; }
    void SetText(std::string text);
    // What a reader sees: the text with markup removed when it is rich.
    std::string displayText() const;

    float fontSize() const { return style.fontSize; }
    void SetFontSize(float size) { style.fontSize = size; }
    TextAlignment alignment() const { return style.alignment; }
    void SetAlignment(TextAlignment a) { style.alignment = a; }
    bool richText() const { return style.richText; }
    void SetRichText(bool on) { style.richText = on; }

    // Sizes from the text model; the width excludes the margins.
    float GetPreferredHeight(float width) const;
    float preferredHeight() const override;  // at the rectangle's current width
    float preferredWidth() const override;
    // Number of lines at the rectangle's current width.
    int lineCount() const;
    // Screens force a rebuild after copying a style; the model measures on
    // demand, so there is nothing to rebuild.
    void ForceMeshUpdate() {}
    // Length in UTF-16 code units, for callers that count as the server does.
    std::size_t utf16Length() const { return TextLayout::Utf16Length(text_); }
    // How the text model measures this label (a renderer lays out lines by it).
    TextLayout::Style LayoutStyle() const;

private:
    std::string text_;
};

}  // namespace Palquin::Platform::UI
