#include "Platform/UI/Legibility.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "Platform/Engine/Runtime.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/SpriteArt.h"
#include "Platform/UI/Mask.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextLayout.h"

namespace Palquin::Platform::UI::Legibility {

namespace {

float Linear(float channel) {
    return channel <= 0.03928f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}
float Luminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

Color Over(Color under, Color top) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {under.r + (top.r - under.r) * a, under.g + (top.g - under.g) * a, under.b + (top.b - under.b) * a, 1};
}

struct Drawn {
    const Graphic* graphic;
    int order;
    std::size_t index;
};

void Collect(const Engine::GameObject& o, std::vector<Drawn>& out) {
    if (!o.activeInHierarchy()) return;
    if (auto* c = o.GetComponent<Canvas>(); c && !c->enabled()) return;
    if (CanvasGroup::CombinedAlpha(o) <= 0 || !Mask::IsVisibleThroughMasks(o)) return;
    for (auto* g : o.GetComponents<Graphic>()) {
        if (!g->enabled()) continue;
        auto* canvas = o.GetComponentInParent<Canvas>();
        out.push_back({g, canvas ? canvas->renderOrder() : 0, out.size()});
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) Collect(*o.GetChild(i), out);
}

// The size the renderer draws the label at, and whether the text fits its box then.
std::pair<float, bool> SizeAndFit(const Text& text) {
    const auto& st = text.style;
    const Vector2 size = RectGeometry::GetSize(text.rectTransform());
    const float width = std::max(0.0f, size.x - st.margin.x - st.margin.width);
    const float height = std::max(0.0f, size.y - st.margin.y - st.margin.height);
    TextLayout::Style layout = text.LayoutStyle();
    auto fits = [&] {
        return TextLayout::PreferredHeight(text.text(), width, layout) <= height + 1.0f &&
               (layout.wordWrap || TextLayout::PreferredWidth(text.text(), layout) <= width + 1.0f);
    };
    if (st.enableAutoSizing) {
        const float lo = std::max(1.0f, st.fontSizeMin);
        for (layout.fontSize = std::max(lo, st.fontSizeMax); layout.fontSize > lo; layout.fontSize -= 1.0f)
            if (fits()) break;
    }
    return {layout.fontSize, !fits()};
}

}  // namespace

float ContrastRatio(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::map<const Text*, TextReading> ReadShownTexts() {
    std::map<const Text*, TextReading> out;
    auto* rt = Engine::Runtime::TryCurrent();
    if (!rt) return out;
    std::vector<Drawn> drawn;
    for (std::size_t i = 0; i < rt->rootCount(); ++i) Collect(*rt->GetRoot(i), drawn);
    std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) { return a.order < b.order; });
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        auto* text = dynamic_cast<const Text*>(drawn[k].graphic);
        if (!text || text->displayText().empty()) continue;
        const Color own = text->drawnColor();
        if (own.a <= 0) continue;
        const Vector2 centre = RectGeometry::GetWorldBounds(text->rectTransform()).center();
        Color backdrop = Color::black();
        for (std::size_t j = 0; j < k; ++j) {
            auto* image = dynamic_cast<const Image*>(drawn[j].graphic);
            if (!image || !RectGeometry::GetWorldBounds(image->rectTransform()).Contains(centre)) continue;
            if (image->type == Image::Type::Filled && image->fillAmount() < 1.0f) continue;
            Color under = image->drawnColor();
            if (const auto* art = SpriteArts::Of(*image)) {  // a named picture: its base, tinted
                const Color base = art->BaseColor();
                under = {under.r * base.r, under.g * base.g, under.b * base.b, under.a * base.a};
            }
            backdrop = Over(backdrop, under);
        }
        TextReading reading;
        reading.backdrop = backdrop;
        std::tie(reading.fontSize, reading.spills) = SizeAndFit(*text);
        reading.contrast = ContrastRatio(Over(backdrop, own), backdrop);
        if (text->style.richText) {
            for (const auto& run : TextLayout::ParseRichText(text->text(), text->fontSize()).runs) {
                if (!run.style.color) continue;
                Color c = *run.style.color;
                c.a *= own.a;
                reading.contrast = std::min(reading.contrast, ContrastRatio(Over(backdrop, c), backdrop));
            }
        }
        out[text] = reading;
    }
    return out;
}

}  // namespace Palquin::Platform::UI::Legibility
