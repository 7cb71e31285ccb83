// The renderer writes some things straight into a software frame (flat
// rectangles, text lines) instead of asking SDL to draw them; each must give
// the frame SDL's own drawing would, pixel for pixel. The same tree drawn
// through SDL alone gives the same frame: text at full and faded alpha, bold
// and coloured runs, lines cut by a mask and by the frame's edge, rectangles
// on fractional pixels, the text being composed. An opaque rectangle covers
// exactly the pixels SDL's fill covers; a translucent one blends each pixel of
// its rounded rectangle exactly; a mask with fractional edges clips both.
// Skipped where this machine cannot draw.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Render/DesktopWindow.h"
#include "Platform/Render/Png.h"
#include "Platform/Render/TextShaper.h"
#include "Platform/Render/TreeRenderer.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Mask.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/SpriteArt.h"
#include "support/OffscreenShot.h"
#include "support/UiFixture.h"

namespace Palquin::Testing {
namespace {

using namespace Palquin::Platform::UI;
using namespace UiBuild;
using Palquin::Platform::Render::FontFiles;
using Palquin::Platform::Render::TextShaper;
using Palquin::Platform::Render::TreeRenderer;

struct LabelCase {
    const char* text;
    Vector2 position, size;
    Color color;
    float groupAlpha;  // of a canvas group over the label
    bool masked, bold, rich;
};

const LabelCase kLabels[] = {
    {"بازیکن شمارهٔ ۱۲ از Tehran", {0, 800}, {900, 80}, {0.1f, 0.1f, 0.1f, 1}, 1, false, false, false},
    {"امتیاز ۱۲۳", {-200, 680}, {500, 70}, {0.3f, 0.3f, 0.3f, 1}, 0.8f, false, false, false},
    {"Faint words", {200, 560}, {500, 70}, {0.9f, 0.1f, 0.2f, 0.5f}, 0.6f, false, true, false},
    {"افراد آنلاین: <color=green> 25 </color>", {0, 440}, {900, 80}, {0, 0, 0, 1}, 1, false, false, true},
    {"<b>سلام</b> <color=#FF000080>دنیا</color>", {0, 320}, {900, 80}, {0, 0, 0, 1}, 0.7f, false, false, true},
    {"Cut by the mask on a half pixel", {-101, -1}, {800, 90}, {0, 0.2f, 0.6f, 1}, 1, true, false, false},
    {"نیمه پیدا", {30, 61}, {800, 90}, {0.2f, 0.5f, 0.1f, 1}, 0.9f, true, true, false},
    {"Past the edge of the frame", {-560, -500}, {900, 80}, {0, 0, 0, 1}, 1, false, false, false},
    {"نوشته پایین", {0, -930}, {700, 90}, {0.5f, 0, 0.5f, 1}, 0.85f, false, false, false},
};

struct FillCase {
    const char* name;
    Vector2 position, size;  // design units: the 540 x 960 frame halves them
    SDL_Color color;
    bool masked;
};

// Positions and sizes land on quarter and half output pixels; some rectangles
// are thinner than a pixel, some reach past the frame.
const FillCase kCases[] = {
    {"quarters", {-301.5f, 351.5f}, {101, 41}, {200, 30, 40, 255}, false},
    {"halves", {-121, 353}, {99, 39}, {20, 160, 60, 255}, false},
    {"thin", {31.5f, 361.5f}, {1.5f, 61}, {10, 10, 10, 255}, false},
    {"thin across", {151, 348.5f}, {121, 0.5f}, {10, 40, 200, 255}, false},
    {"past the edge", {-520, -300}, {161.5f, 81.5f}, {90, 30, 140, 255}, false},
    {"translucent", {-201.5f, 151.5f}, {181, 61}, {0, 0, 200, 128}, false},
    {"faint", {101, 149}, {141.5f, 59.5f}, {250, 120, 0, 30}, false},
    {"masked", {-100.5f, -201.5f}, {401, 201}, {0, 150, 150, 255}, true},
    {"masked translucent", {120.5f, -150.5f}, {301, 151}, {200, 0, 100, 200}, true},
};

// Every pixel of `drawn` the colour of the same pixel of `expected` (ARGB8888).
void ExpectSameFrame(const Platform::Render::Png::Image& drawn, SDL_Surface* expected) {
    ASSERT_EQ(drawn.width, expected->w);
    ASSERT_EQ(drawn.height, expected->h);
    int wrong = 0;
    for (int y = 0; y < expected->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(expected->pixels) + y * expected->pitch);
        for (int x = 0; x < expected->w; ++x) {
            const auto* got = &drawn.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(drawn.width) +
                                           static_cast<std::size_t>(x)) * 4];
            const Uint32 want = row[x];
            if (got[0] == ((want >> 16) & 0xFF) && got[1] == ((want >> 8) & 0xFF) && got[2] == (want & 0xFF)) continue;
            if (++wrong <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(got[0]) << "," << int(got[1]) << ","
                              << int(got[2]) << ", expected " << ((want >> 16) & 0xFF) << "," << ((want >> 8) & 0xFF)
                              << "," << (want & 0xFF);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

class DirectDrawing : public UiFixture {
protected:
    void SetUp() override {
        std::string error;
        window = OpenOffscreenWindow(&error);
        if (!window) GTEST_SKIP() << "no off-screen drawing here: " << error;
    }
    void TearDown() override { window.reset(); }

    std::unique_ptr<Platform::Render::DesktopWindow> window;
};

TEST_F(DirectDrawing, GivesTheFrameSdlsOwnDrawingGives) {
    std::string error;
    auto fonts = FontFiles::Find(&error);
    if (!fonts) GTEST_SKIP() << "no fonts here: " << error;
    auto* backdrop = Object(canvas, "Backdrop");
    RectGeometry::Stretch(backdrop->rectTransform());
    backdrop->AddComponent<Image>()->color = {0.96f, 0.95f, 0.92f, 1};
    Object(canvas, "Card", {-50.5f, 600.5f}, {901, 141})->AddComponent<Image>()->color = Color::white();
    Object(canvas, "Bar", {120.25f, 200.75f}, {300.5f, 9})->AddComponent<Image>()->color = {0.1f, 0.7f, 0.3f, 1};
    auto* mask = Object(canvas, "Mask", {20.5f, 30.5f}, {701, 151});
    mask->AddComponent<Mask>();
    mask->AddComponent<Image>()->color = {0.85f, 0.9f, 1, 1};
    for (const auto& c : kLabels) {
        auto* holder = Object(c.masked ? mask : canvas, "Holder", c.position, c.size);
        if (c.masked) holder->rectTransform().anchoredPosition = {c.position.x - 20.5f, c.position.y - 30.5f};
        if (c.groupAlpha < 1) holder->AddComponent<CanvasGroup>()->alpha = c.groupAlpha;
        auto* t = AddText(holder, "Label", c.text, {0, 0}, c.size);
        t->SetRichText(c.rich);
        t->isRightToLeftText = true;
        t->style.fontSize = 40;
        t->style.alignment = TextAlignment::Center;
        t->style.fontStyle = c.bold ? FontStyleBold : 0;
        t->color = c.color;
    }
    window->tree().composition = "نوشتن";
    RunFrame();
    auto direct = window->Capture();
    ASSERT_EQ(direct.width, 540);
    ASSERT_EQ(direct.height, 960);

    // The same tree through a renderer that is given no frame to write into.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    {
        TextShaper shaper(*fonts);
        TreeRenderer tree(renderer, shaper);
        tree.composition = "نوشتن";
        tree.Draw();
        SDL_RenderFlush(renderer);
        EXPECT_EQ(tree.lastFrame().textLines, window->tree().lastFrame().textLines);
    }
    ExpectSameFrame(direct, surface);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

Color ToColor(SDL_Color c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

TEST_F(DirectDrawing, RectanglesLandOnTheSamePixelsAsSdlsOwnFillAndBlendEachPixelExactly) {
    auto* backdrop = Object(canvas, "Backdrop");
    RectGeometry::Stretch(backdrop->rectTransform());
    backdrop->AddComponent<Image>()->color = ToColor({235, 230, 220, 255});
    // A mask with edges on half pixels.
    auto* mask = Object(canvas, "Mask", {10.5f, -175.5f}, {601, 301});
    mask->AddComponent<Mask>()->showMaskGraphic = false;
    mask->AddComponent<Image>();
    std::vector<Image*> images;
    for (const auto& c : kCases) {
        auto* o = Object(c.masked ? mask : canvas, c.name, c.position, c.size);
        if (c.masked) {  // placed in the canvas's frame whatever the mask's position
            o->rectTransform().anchoredPosition = {c.position.x - 10.5f, c.position.y + 175.5f};
        }
        auto* image = o->AddComponent<Image>();
        image->color = ToColor(c.color);
        images.push_back(image);
    }
    RunFrame();
    auto frame = window->Capture();

    // The expected frame: SDL's software renderer fills the opaque rectangles;
    // translucent ones blend (colour * a + frame * (255 - a) + 127) / 255 over
    // their rounded rectangle.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 235, 230, 220, 255);
    SDL_RenderClear(renderer);
    auto outRect = [](const RectTransform& rt) {
        auto c = RectGeometry::GetWorldCorners(rt);
        return SDL_FRect{c[0].x, 960 - c[1].y, c[3].x - c[0].x, c[1].y - c[0].y};
    };
    SDL_FRect m = outRect(mask->rectTransform());
    SDL_Rect maskClip{static_cast<int>(std::floor(m.x)), static_cast<int>(std::floor(m.y)),
                      static_cast<int>(std::ceil(m.x + m.w) - std::floor(m.x)),
                      static_cast<int>(std::ceil(m.y + m.h) - std::floor(m.y))};
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto& c = kCases[i];
        SDL_FRect r = outRect(images[i]->rectTransform());
        SDL_RenderSetClipRect(renderer, c.masked ? &maskClip : nullptr);
        if (c.color.a == 255) {
            SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, 255);
            SDL_RenderFillRectF(renderer, &r);
            continue;
        }
        SDL_RenderFlush(renderer);
        SDL_Rect area{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)), 0, 0};
        area.w = static_cast<int>(std::lround(r.x + r.w)) - area.x;
        area.h = static_cast<int>(std::lround(r.y + r.h)) - area.y;
        SDL_Rect frameRect{0, 0, 540, 960}, clipped;
        SDL_IntersectRect(&area, c.masked ? &maskClip : &frameRect, &clipped);
        SDL_IntersectRect(&clipped, &frameRect, &clipped);
        for (int y = clipped.y; y < clipped.y + clipped.h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
            for (int x = clipped.x; x < clipped.x + clipped.w; ++x) {
                auto blend = [&](Uint32 frameChannel, Uint32 colour) {
                    return (colour * c.color.a + frameChannel * (255u - c.color.a) + 127) / 255;
                };
                Uint32 p = row[x];
                row[x] = 0xFF000000u | (blend((p >> 16) & 0xFF, c.color.r) << 16) |
                         (blend((p >> 8) & 0xFF, c.color.g) << 8) | blend(p & 0xFF, c.color.b);
            }
        }
    }
    SDL_RenderFlush(renderer);

    ExpectSameFrame(frame, surface);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace Palquin::Testing


namespace Palquin::Testing {
namespace {

struct RoundCase {
    const char* name;
    Vector2 position, size;  // design units: the 540 x 960 frame halves them
    float radius;            // design units
    SDL_Color color;
};

// Cards, a pill whose radius is more than half its height, a box narrower than
// its two arcs, a translucent card, one on half pixels.
const RoundCase kRounded[] = {
    {"card", {-250, 600}, {400, 240}, 60, {20, 20, 20, 255}},
    {"pill", {250, 600}, {400, 120}, 999, {90, 30, 140, 255}},
    {"narrow", {-250, 200}, {70, 300}, 80, {0, 120, 60, 255}},
    {"translucent", {250, 200}, {400, 240}, 48, {0, 0, 200, 128}},
    {"half pixels", {0, -300}, {501, 201}, 41, {200, 40, 0, 255}},
};

// Pills and cards: every pixel of a corner well inside its circle is the
// image's colour (blended when translucent), every one well outside keeps the
// backdrop, the arc itself is smoothed (pixels neither colour), the four
// corners mirror each other, and the rows and columns between the arcs are
// filled whole.
TEST_F(DirectDrawing, RoundedCornersAreCutOnTheirCircleAndTheirArcSmoothed) {
    const SDL_Color paper{250, 250, 250, 255};
    auto* backdrop = Object(canvas, "Backdrop");
    RectGeometry::Stretch(backdrop->rectTransform());
    backdrop->AddComponent<Image>()->color = ToColor(paper);
    std::vector<Image*> images;
    for (const auto& c : kRounded) {
        auto* image = Object(canvas, c.name, c.position, c.size)->AddComponent<Image>();
        image->color = ToColor(c.color);
        image->cornerRadius = c.radius;
        images.push_back(image);
    }
    RunFrame();
    auto frame = window->Capture();
    auto pixel = [&](int x, int y) {
        const auto* p = &frame.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                                     static_cast<std::size_t>(x)) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto& c = kRounded[i];
        SCOPED_TRACE(c.name);
        auto blend = [&](int under, int over) { return (over * c.color.a + under * (255 - c.color.a) + 127) / 255; };
        const std::array<int, 3> inside{blend(paper.r, c.color.r), blend(paper.g, c.color.g), blend(paper.b, c.color.b)};
        const std::array<int, 3> outside{paper.r, paper.g, paper.b};
        auto corners = RectGeometry::GetWorldCorners(images[i]->rectTransform());
        const int x0 = static_cast<int>(std::lround(corners[0].x)), x1 = static_cast<int>(std::lround(corners[3].x));
        const int y0 = static_cast<int>(std::lround(960 - corners[1].y)), y1 = static_cast<int>(std::lround(960 - corners[0].y));
        const float w = static_cast<float>(x1 - x0), h = static_cast<float>(y1 - y0);
        const float r = std::min({c.radius * std::abs(RectGeometry::GetLossyScale(images[i]->rectTransform()).y), w / 2, h / 2});
        ASSERT_GT(r, 8) << "a radius too small to tell";
        EXPECT_EQ(pixel((x0 + x1) / 2, (y0 + y1) / 2), inside) << "the inside is filled";
        EXPECT_EQ(pixel((x0 + x1) / 2, y0), inside) << "the top edge between the arcs is whole";
        EXPECT_EQ(pixel(x1 - 1, (y0 + y1) / 2), inside) << "the side edge between the arcs is whole";
        EXPECT_EQ(pixel(x0 - 1, y0), outside) << "nothing outside the box";
        int wrong = 0, smoothed = 0, unmirrored = 0;
        const int n = static_cast<int>(std::ceil(r));
        for (int k = 0; k < n; ++k) {
            for (int j = 0; j < std::min(n, static_cast<int>(w) / 2); ++j) {
                // Pixel centre's distance from the corner circle's centre.
                const float dx = r - (static_cast<float>(j) + 0.5f), dy = r - (static_cast<float>(k) + 0.5f);
                const float d = std::sqrt(std::max(0.0f, dx) * std::max(0.0f, dx) + std::max(0.0f, dy) * std::max(0.0f, dy));
                const auto got = pixel(x0 + j, y0 + k);
                if (d < r - 1 && got != inside) ++wrong;
                if (d > r + 1 && got != outside) ++wrong;
                if (got != inside && got != outside) ++smoothed;
                if (got != pixel(x1 - 1 - j, y0 + k) || got != pixel(x0 + j, y1 - 1 - k) ||
                    got != pixel(x1 - 1 - j, y1 - 1 - k)) {
                    ++unmirrored;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels on the wrong side of the arc";
        EXPECT_GE(smoothed, n / 2) << "the arc is smoothed";
        EXPECT_EQ(unmirrored, 0) << "the four corners alike";
    }
}

}  // namespace
}  // namespace Palquin::Testing

namespace Palquin::Testing {
namespace {

// A named picture is drawn from the art registered for its name: its boxes in
// their colours times the image's tint, a glyph where the art puts it; a
// partly filled image takes the art's base colour; a name without an art
// stays a flat box of the image's colour.
TEST_F(DirectDrawing, ANamedPictureIsDrawnFromItsArtTintedByItsImage) {
    std::string error;
    if (!FontFiles::Find(&error)) GTEST_SKIP() << error;
    SpriteArts::Register("Test/Badge", {{SpriteArt::Disc({0.2f, 0.4f, 1, 1}),
                                         SpriteArt::Box({1, 1, 1, 1}, {0.4f, 0.4f, 0.2f, 0.2f}),
                                         SpriteArt::Glyph(0x2713, {0, 0, 0, 1}, 0.8f, {0, 0.7f, 1, 0.3f})}});
    auto* backdrop = Object(canvas, "Backdrop");
    RectGeometry::Stretch(backdrop->rectTransform());
    backdrop->AddComponent<Image>()->color = Color::white();
    auto make = [&](const char* name, Vector2 at, const char* sprite, Color color) {
        auto* image = Object(canvas, name, at, {300, 300})->AddComponent<Image>();
        image->sprite = Sprite::Create(sprite);
        image->color = color;
        return image;
    };
    auto* plain = make("Plain", {-250, 500}, "Test/Badge", Color::white());
    auto* tinted = make("Tinted", {250, 500}, "Test/Badge", {1, 0.5f, 1, 1});
    auto* filled = make("Filled", {-250, 0}, "Test/Badge", Color::white());
    filled->type = Image::Type::Filled;
    filled->fillMethod = Image::FillMethod::Horizontal;
    filled->SetFillAmount(0.5f);
    auto* unknown = make("Unknown", {250, 0}, "Test/NoArt", {0.9f, 0.1f, 0.1f, 1});
    RunFrame();
    auto frame = window->Capture();
    auto at = [&](Image* image, float u, float v) {  // a point of the image, in fractions from its lower left
        auto c = RectGeometry::GetWorldCorners(image->rectTransform());
        const int x = static_cast<int>(c[0].x + (c[3].x - c[0].x) * u);
        const int y = static_cast<int>(960 - (c[0].y + (c[1].y - c[0].y) * v));
        const auto* p = &frame.rgba[(static_cast<std::size_t>(y) * 540 + static_cast<std::size_t>(x)) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(plain, 0.5f, 0.5f), (std::array<int, 3>{255, 255, 255})) << "the inner box over the disc";
    EXPECT_EQ(at(plain, 0.5f, 0.3f), (std::array<int, 3>{51, 102, 255})) << "the disc";
    EXPECT_EQ(at(plain, 0.02f, 0.02f), (std::array<int, 3>{255, 255, 255})) << "outside the disc";
    EXPECT_EQ(at(tinted, 0.5f, 0.3f), (std::array<int, 3>{51, 51, 255})) << "the tint times the disc";
    int ink = 0;  // the check mark in the top band
    for (float u = 0.2f; u < 0.8f; u += 0.01f) {
        for (float v = 0.72f; v < 0.98f; v += 0.01f) {
            if (at(plain, u, v)[0] < 40) ++ink;
        }
    }
    EXPECT_GT(ink, 10) << "the glyph is drawn";
    EXPECT_EQ(at(filled, 0.25f, 0.5f), (std::array<int, 3>{51, 102, 255})) << "a fill takes the base colour";
    EXPECT_EQ(at(filled, 0.75f, 0.5f), (std::array<int, 3>{255, 255, 255})) << "and only its part";
    EXPECT_EQ(at(unknown, 0.5f, 0.5f), (std::array<int, 3>{230, 26, 26})) << "no art: the image's colour";
    SpriteArts::Clear();
}

}  // namespace
}  // namespace Palquin::Testing
