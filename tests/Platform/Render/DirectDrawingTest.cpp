// The renderer writes some things straight into a software frame (opaque
// rectangles, text lines) instead of asking SDL to draw them. The same tree
// drawn through SDL's own drawing alone must give the same frame, pixel for
// pixel: text at full and faded alpha, bold and coloured runs, lines cut by a
// mask and by the frame's edge, rectangles on fractional pixels, the text
// being composed. Skipped where this machine cannot draw.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "Platform/Render/DesktopWindow.h"
#include "Platform/Render/TextShaper.h"
#include "Platform/Render/TreeRenderer.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Mask.h"
#include "Platform/UI/RectGeometry.h"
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

class DirectDrawing : public UiFixture {
protected:
    void SetUp() override {
        std::string error;
        window = OpenOffscreenWindow(&error);
        if (!window) GTEST_SKIP() << "no off-screen drawing here: " << error;
        fonts = FontFiles::Find(&error);
        if (!fonts) GTEST_SKIP() << "no fonts here: " << error;
    }
    void TearDown() override { window.reset(); }

    std::unique_ptr<Platform::Render::DesktopWindow> window;
    std::optional<FontFiles> fonts;
};

TEST_F(DirectDrawing, GivesTheFrameSdlsOwnDrawingGives) {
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
    int wrong = 0;
    for (int y = 0; y < 960; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < 540; ++x) {
            const auto* got = &direct.rgba[(static_cast<std::size_t>(y) * 540 + static_cast<std::size_t>(x)) * 4];
            const Uint32 want = row[x];
            if (got[0] == ((want >> 16) & 0xFF) && got[1] == ((want >> 8) & 0xFF) && got[2] == (want & 0xFF)) continue;
            if (++wrong <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(got[0]) << "," << int(got[1]) << ","
                              << int(got[2]) << ", SDL draws " << ((want >> 16) & 0xFF) << "," << ((want >> 8) & 0xFF)
                              << "," << (want & 0xFF);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace Palquin::Testing
