// Rich-text runs and lines through points, drawn off screen and read back
// pixel by pixel: colours, weights, sizes and slants where the markup puts
// them, right-to-left shaping kept, and lines of their width and colour with
// filled corners. Skipped where this machine cannot draw (no fonts).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Render/DesktopWindow.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/UILineRenderer.h"
#include "support/OffscreenShot.h"
#include "support/UiFixture.h"

namespace Palquin::Testing {
namespace {

using namespace Palquin::Platform::UI;
using Palquin::Platform::Engine::GameObject;
namespace Png = Palquin::Platform::Render::Png;
using namespace UiBuild;

struct Pixel {
    int r, g, b;
};

// Pixels in a window rectangle that pass a test: how many, and their extent.
struct Ink {
    long count = 0;
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    double sumX = 0;
    int width() const { return count ? x1 - x0 + 1 : 0; }
    int height() const { return count ? y1 - y0 + 1 : 0; }
    double centreX() const { return count ? sumX / static_cast<double>(count) : 0; }
};

class RichTextAndLineTest : public UiFixture {
protected:
    void SetUp() override {
        std::string error;
        window = OpenOffscreenWindow(&error);  // 540 x 960: design units are halved
        if (!window) GTEST_SKIP() << "no off-screen drawing here: " << error;
        auto* backdrop = Object(canvas, "Backdrop");
        RectGeometry::Stretch(backdrop->rectTransform());
        backdrop->AddComponent<Image>()->color = Color::white();
    }
    void TearDown() override { window.reset(); }

    // A rich right-to-left label, black unless the markup says otherwise.
    Text* Label(std::string name, std::string text, float y, TextAlignment alignment = TextAlignment::Center,
                float fontSize = 80) {
        auto* t = AddText(canvas, std::move(name), std::move(text), {0, y}, {1000, 200});
        t->SetRichText(true);
        t->isRightToLeftText = true;
        t->style.fontSize = fontSize;
        t->style.alignment = alignment;
        t->color = Color::black();
        return t;
    }

    Png::Image Frame(const std::string& shot) {
        RunFrame();
        Shoot(*window, shot);
        return window->Capture();
    }

    static Pixel At(const Png::Image& image, int x, int y) {
        const auto* p = &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                     static_cast<std::size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    // The window pixel of a design point of the root canvas (origin in the middle, y up).
    static Pixel AtDesign(const Png::Image& image, float x, float y) {
        return At(image, static_cast<int>(std::lround(270 + x / 2)), static_cast<int>(std::lround(480 - y / 2)));
    }

    // The ink of the label band at design height `y` (200 units high).
    static Ink InkOf(const Png::Image& image, float y, const std::function<bool(Pixel)>& test) {
        Ink ink;
        const int top = static_cast<int>(480 - y / 2 - 50), bottom = static_cast<int>(480 - y / 2 + 50);
        for (int py = std::max(0, top); py < std::min(image.height, bottom); ++py) {
            for (int px = 0; px < image.width; ++px) {
                if (!test(At(image, px, py))) continue;
                ++ink.count;
                ink.sumX += px;
                ink.x0 = std::min(ink.x0, px), ink.x1 = std::max(ink.x1, px);
                ink.y0 = std::min(ink.y0, py), ink.y1 = std::max(ink.y1, py);
            }
        }
        return ink;
    }

    static bool Greenish(Pixel p) { return p.g > p.r + 60 && p.g > p.b + 60; }
    static bool Reddish(Pixel p) { return p.r > p.g + 60 && p.r > p.b + 60; }
    static bool Dark(Pixel p) { return p.r < 110 && p.g < 110 && p.b < 110; }
    static bool Inked(Pixel p) { return p.r < 200 || p.g < 200 || p.b < 200; }

    UILineRenderer* Polyline(std::vector<Vector2> points, float thickness, Color color) {
        auto* o = Object(canvas, "Line", {0, 0}, {800, 800});
        auto* line = o->AddComponent<UILineRenderer>();
        line->SetPoints(std::move(points));
        line->lineThickness = thickness;
        line->color = color;
        return line;
    }

    std::unique_ptr<Platform::Render::DesktopWindow> window;
};

using RichTextDrawing = RichTextAndLineTest;
using LineRendering = RichTextAndLineTest;

TEST_F(RichTextDrawing, AColouredRunIsDrawnInItsColourWhereItsWordsAreAndTheRestInTheLabels) {
    // Logical order: the green word first, so right to left it is drawn on the right.
    Label("Rich", "<color=#00C000>سلام</color> دنیا", 500);
    Label("Plain", "سلام دنیا", 100);
    Label("Word", "سلام", -300)->color = Color{0, 0.75f, 0, 1};
    auto frame = Frame("rich_colour_run");
    Ink green = InkOf(frame, 500, Greenish), dark = InkOf(frame, 500, Dark);
    ASSERT_GT(green.count, 100) << "the coloured run was not drawn in its colour";
    ASSERT_GT(dark.count, 100) << "the rest was not drawn in the label's colour";
    EXPECT_GT(green.x0, dark.centreX()) << "the first word of a right-to-left line is on the right";
    EXPECT_LT(dark.x1, green.centreX());
    // Colour changes nothing of the shaping and the placing: the same word as
    // the plain one, the whole line where the plain line is.
    Ink word = InkOf(frame, -300, Greenish);
    EXPECT_NEAR(static_cast<double>(green.count), static_cast<double>(word.count), word.count * 0.05);
    EXPECT_NEAR(green.width(), word.width(), 2);
    Ink rich = InkOf(frame, 500, Inked), plain = InkOf(frame, 100, Inked);
    EXPECT_NEAR(rich.x0, plain.x0, 1);
    EXPECT_NEAR(rich.x1, plain.x1, 1);
    EXPECT_EQ(rich.y1 + 200, plain.y1) << "the same baseline";
}

TEST_F(RichTextDrawing, LettersJoinedAcrossAColourChangeStayJoined) {
    Label("Split", "<color=red>ک</color>ت<b></b>اب", 700);
    Label("Whole", "کتاب", 300);
    // A mark coloured apart from its letter is drawn with the letter.
    Label("MarkSplit", "<color=red>بـ</color>َ", -100);
    Label("MarkWhole", "<color=red>بـَ</color>", -500);
    auto frame = Frame("rich_join");
    Ink split = InkOf(frame, 700, Inked), whole = InkOf(frame, 300, Inked);
    ASSERT_GT(InkOf(frame, 700, Reddish).count, 20);
    // Unjoined, the letters would take their wider isolated forms (9 pixels
    // more here); joined, only a ligature of the whole word is lost.
    EXPECT_NEAR(split.width(), whole.width(), 5);
    EXPECT_NEAR(static_cast<double>(split.count), static_cast<double>(whole.count), whole.count * 0.08);
    Ink markSplit = InkOf(frame, -100, Inked), markWhole = InkOf(frame, -500, Inked);
    EXPECT_EQ(markSplit.width(), markWhole.width());
    EXPECT_NEAR(static_cast<double>(markSplit.count), static_cast<double>(markWhole.count), markWhole.count * 0.02);
}

TEST_F(RichTextDrawing, BoldSlantedAndSizedRunsAreDrawnThatWay) {
    Label("Regular", "Palquin", 800, TextAlignment::Center);
    Label("Bold", "<b>Palquin</b>", 600, TextAlignment::Center);
    Label("Italic", "<i>Palquin</i>", 400, TextAlignment::Center);
    Label("Small", "<size=40>Palquin</size>", 200, TextAlignment::Center);
    Label("Mixed", "ab <size=150%>ab</size>", -200, TextAlignment::Center);
    Label("Even", "ab ab", -600, TextAlignment::Center);
    auto frame = Frame("rich_styles");
    Ink regular = InkOf(frame, 800, Dark), bold = InkOf(frame, 600, Dark), italic = InkOf(frame, 400, Dark);
    Ink small = InkOf(frame, 200, Dark);
    EXPECT_GT(bold.count, regular.count * 6 / 5) << "bold strokes are heavier";
    EXPECT_GT(italic.width(), regular.width() + 3) << "slanted letters lean past the upright ones";
    EXPECT_NEAR(italic.height(), regular.height(), 2);
    EXPECT_NEAR(small.height() * 2.0, regular.height(), 3.0) << "half the size, half the height";
    EXPECT_NEAR(small.width() * 2.0, regular.width(), 4.0);
    // A larger run sits on the line's baseline and makes the line wider.
    Ink mixed = InkOf(frame, -200, Dark), even = InkOf(frame, -600, Dark);
    EXPECT_EQ(mixed.y1 + 200, even.y1) << "one baseline";
    EXPECT_LT(mixed.y0 + 200, even.y0 - 5) << "the larger run is taller";
    EXPECT_GT(mixed.width(), even.width() + 10);
}

TEST_F(RichTextDrawing, ARunsColourTakesTheLabelsAlphaTintAndFade) {
    struct Case {
        const char* name;
        std::string markup;
        float groupAlpha;
        Color tint;
        Pixel full;  // a fully covered pixel over the white page
    };
    const Case cases[] = {
        {"opaque red", "<color=red>ااا</color>", 1, Color::white(), {255, 0, 0}},
        {"red at half alpha", "<color=#FF000080>ااا</color>", 1, Color::white(), {255, 127, 127}},
        {"a faded group fades the run", "<color=red>ااا</color>", 0.5f, Color::white(), {255, 128, 128}},
        {"a tint darkens the run", "<color=#FFFFFF>ااا</color>", 1, Color{0.5f, 0.5f, 1, 1}, {128, 128, 255}},
    };
    float y = 700;
    std::vector<std::pair<const Case*, float>> placed;
    for (const auto& c : cases) {
        auto* row = Object(canvas, c.name, {0, y}, {1000, 200});
        row->AddComponent<CanvasGroup>()->alpha = c.groupAlpha;
        auto* t = AddText(row, "Label", c.markup, {0, 0}, {1000, 200});
        t->SetRichText(true);
        t->isRightToLeftText = true;
        t->style.fontSize = 160;
        t->style.alignment = TextAlignment::Center;
        t->tint = c.tint;
        placed.push_back({&c, y});
        y -= 400;
    }
    auto frame = Frame("rich_alpha");
    for (const auto& [c, rowY] : placed) {
        SCOPED_TRACE(c->name);
        // The alefs' strokes are several pixels wide: their darkest pixel is fully covered.
        Pixel darkest{255, 255, 255};
        InkOf(frame, rowY, [&](Pixel p) {
            if (p.r + p.g + p.b < darkest.r + darkest.g + darkest.b) darkest = p;
            return false;
        });
        EXPECT_NEAR(darkest.r, c->full.r, 4);
        EXPECT_NEAR(darkest.g, c->full.g, 4);
        EXPECT_NEAR(darkest.b, c->full.b, 4);
    }
}

TEST_F(LineRendering, ALineIsDrawnAlongItsPointsInItsWidthAndColourWithFilledCorners) {
    // Right, then up: a left turn with its outer corner at the lower right.
    Polyline({{-300, 0}, {0, 0}, {0, 300}}, 40, Color::red());
    auto frame = Frame("line_corner");
    struct Probe {
        const char* name;
        Vector2 at;  // design units, the line's own space
        bool red;
    };
    const Probe probes[] = {
        {"on the first segment", {-150, 0}, true},
        {"at its edge", {-150, 16}, true},
        {"past its edge", {-150, 26}, false},
        {"on the second segment", {0, 150}, true},
        {"inside the corner", {-12, 12}, true},
        {"the outer corner, filled by the mitre", {14, -14}, true},
        {"past the mitre", {26, -26}, false},
        {"past the last point", {0, 330}, false},
        {"before the first point", {-330, 0}, false},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(p.name);
        Pixel px = AtDesign(frame, p.at.x, p.at.y);
        EXPECT_EQ(Reddish(px), p.red) << px.r << "," << px.g << "," << px.b;
    }
}

TEST_F(LineRendering, ATranslucentLineIsBlendedOnceEvenAtItsCorners) {
    Polyline({{-300, 0}, {0, 0}, {0, 300}}, 40, Color{1, 0, 0, 0.5f});
    auto frame = Frame("line_translucent");
    for (Vector2 at : {Vector2{-150, 0}, Vector2{-12, 6}, Vector2{6, -12}, Vector2{-6, 100}}) {
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        Pixel px = AtDesign(frame, at.x, at.y);
        EXPECT_NEAR(px.r, 255, 3);
        EXPECT_NEAR(px.g, 128, 3) << "drawn more than once here";
    }
}

TEST_F(LineRendering, ASharpCornerIsBevelledInsteadOfSpiking) {
    // Down and back up steeply: the mitre would reach 63 units below the corner.
    Polyline({{-100, 300}, {0, 0}, {100, 300}}, 40, Color::red());
    auto* shown = Polyline({{-300, -300}}, 40, Color::red());  // one point: nothing to draw
    shown->gameObject()->SetName("Dot");
    auto frame = Frame("line_bevel");
    EXPECT_TRUE(Reddish(AtDesign(frame, 0, -4))) << "the corner is filled";
    EXPECT_FALSE(Reddish(AtDesign(frame, 0, -40))) << "no spike past the bevel";
    EXPECT_TRUE(Reddish(AtDesign(frame, -50, 150)));
    EXPECT_FALSE(Reddish(AtDesign(frame, -300, -300)));
}

TEST_F(LineRendering, RelativePointsFollowTheRectangleAndAHiddenLineDrawsNothing) {
    auto* line = Polyline({{0, 0.5f}, {1, 0.5f}}, 20, Color::blue());
    line->relativeSize = true;  // from the left edge to the right edge, at half height
    auto* hidden = Polyline({{-300, -300}, {300, -300}}, 40, Color::red());
    hidden->SetEnabled(false);
    auto frame = Frame("line_relative");
    auto blue = [](Pixel p) { return p.b > p.r + 60 && p.b > p.g + 60; };
    EXPECT_TRUE(blue(AtDesign(frame, -390, 0)));
    EXPECT_TRUE(blue(AtDesign(frame, 390, 0)));
    EXPECT_FALSE(blue(AtDesign(frame, 420, 0)));
    EXPECT_FALSE(Reddish(AtDesign(frame, 0, -300)));
}

}  // namespace
}  // namespace Palquin::Testing
