#include "Platform/UI/Text.h"

#include "Platform/UI/RectGeometry.h"

#include <algorithm>
#include <cmath>

namespace Palquin::Platform::UI {

Engine::Event<Text*>& Text::textChanged() {
    static Engine::Event<Text*> event;
    return event;
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    textChanged().Raise(this);
}

std::string Text::displayText() const { return style.richText ? TextLayout::StripRichText(text_) : text_; }

TextLayout::Style Text::LayoutStyle() const {
    TextLayout::Style s;
    s.fontSize = style.fontSize;
    s.richText = style.richText;
    s.wordWrap = style.enableWordWrapping;
    s.lineSpacing = style.lineSpacing;
    s.bold = (style.fontStyle & FontStyleBold) != 0;
    return s;
}

float Text::GetPreferredHeight(float width) const {
    float inner = width - style.margin.x - style.margin.width;
    float h = TextLayout::PreferredHeight(text_, std::max(0.0f, inner), LayoutStyle());
    return h + style.margin.y + style.margin.height;
}

float Text::preferredHeight() const { return GetPreferredHeight(RectGeometry::GetSize(rectTransform()).x); }

float Text::preferredWidth() const {
    return TextLayout::PreferredWidth(text_, LayoutStyle()) + style.margin.x + style.margin.width;
}

int Text::lineCount() const {
    float inner = RectGeometry::GetSize(rectTransform()).x - style.margin.x - style.margin.width;
    return static_cast<int>(TextLayout::BreakLines(text_, std::max(0.0f, inner), LayoutStyle()).size());
}

}  // namespace Palquin::Platform::UI
