/*
 * Builds small screens with the theme's factory and placement calls on a 1080 by 1920 canvas and
 * checks what a player would meet: where things lie, which colours they carry and whether taps
 * arrive. The fixture tests hang panels, buttons or rows under a MakeCanvas root and read their
 * edges back through WorldBox. The two legibility tests need no canvas and work on colours and
 * font sizes alone. The screen size and the table of markup colour names outlive a single test, so
 * the tests that change them restore them at the end.
 */
#include "Presentation/Theme/Theme.h"

#include <gtest/gtest.h>

#include "Core/Dialogs/DefaultDialogs.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Legibility.h"
#include "Platform/UI/TextLayout.h"
#include "Platform/UI/RectGeometry.h"
#include "support/UiFixture.h"

namespace Palquin::Presentation::Theme {
namespace {

using Platform::UI::RectGeometry::GetWorldCorners;
using Platform::UI::UiDriver;
using Testing::UiFixture;

// World edges with y growing upwards: top is the larger vertical value, and top minus bottom is
// the height.
struct Box {
    float left, bottom, right, top;
};
// Corner 0 serves as bottom-left and corner 2 as top-right, and these two hold all four edges as
// long as the object is not rotated.
Box WorldBox(GameObject& o) {
    auto c = GetWorldCorners(o.rectTransform());
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

class ThemeTest : public UiFixture {};

// Neighbouring edges are compared for equality, so a gap between the bands fails just as an
// overlap does.
TEST_F(ThemeTest, PageBandsTileTheScreenWithoutOverlap) {
    auto* root = MakeCanvas("Screen");
    auto* header = MakePanel("Header", root, Palette::header);
    PlaceTop(*header, Size::headerHeight);
    auto* bar = MakePanel("Bar", root, Palette::bottomBar);
    PlaceBottom(*bar, Size::bottomBarHeight);
    auto* page = MakePanel("Page", root, Palette::background);
    // The insets go top first, then bottom; swapped, the page would run under one band and leave a
    // gap at the other.
    PlaceBetween(*page, Size::headerHeight, Size::bottomBarHeight);

    const Box h = WorldBox(*header), b = WorldBox(*bar), p = WorldBox(*page);
    EXPECT_FLOAT_EQ(h.top, 1920);
    EXPECT_FLOAT_EQ(h.bottom, 1920 - Size::headerHeight);
    EXPECT_FLOAT_EQ(b.bottom, 0);
    EXPECT_FLOAT_EQ(b.top, Size::bottomBarHeight);
    EXPECT_FLOAT_EQ(p.top, h.bottom);
    EXPECT_FLOAT_EQ(p.bottom, b.top);
    for (const Box& box : {h, b, p}) {
        EXPECT_FLOAT_EQ(box.left, 0);
        EXPECT_FLOAT_EQ(box.right, 1080);
    }
}

// The scale is the screen width over 1080, so 540 gives 0.5 and 1440 gives about 1.33. The three
// sizes share the 9:16 shape, so width and height ask for the same scale.
TEST_F(ThemeTest, CanvasScalesTheDesignWidthToTheScreen) {
    struct Case {
        float width, height, scale;
    };
    for (const Case c : {Case{1080, 1920, 1}, Case{540, 960, 0.5f}, Case{1440, 2560, 1440.0f / 1080}}) {
        // Set before MakeCanvas, because the scale is read right after it with no frame in
        // between.
        Platform::UI::Screen::SetSize(c.width, c.height);
        auto* root = MakeCanvas("Scaled");
        EXPECT_FLOAT_EQ(root->GetComponent<Platform::UI::Canvas>()->scaleFactor, c.scale) << c.width;
        // The design's full-width band spans the whole screen.
        auto* band = MakePanel("Band", root, Palette::header);
        PlaceTop(*band, Size::headerHeight);
        // World corners are in screen pixels after scaling: the 1080-wide band ends at 540 on the
        // half-size screen.
        EXPECT_FLOAT_EQ(WorldBox(*band).right, c.width);
    }
    // The size is global and the other layout tests count on 1080 by 1920.
    Platform::UI::Screen::SetSize(1080, 1920);
}

TEST_F(ThemeTest, ButtonTakesItsStyleAndItsCaptionDoesNotStopTaps) {
    auto* root = MakeCanvas("Screen");
    auto* button = MakeButton("Play", root, "بازی", Styles::dangerButton);
    int clicks = 0;
    auto listener = button->onClick.AddListener([&] { ++clicks; });
    EXPECT_EQ(UiDriver::ReadText("/Screen/Play"), "بازی");
    EXPECT_EQ(button->GetComponent<Platform::UI::Image>()->color, Palette::danger);
    auto* label = UiDriver::FindComponent<Platform::UI::Text>("/Screen/Play/Label");
    ASSERT_NE(label, nullptr);
    // The danger style has its own fill but shares its caption colour with the primary action.
    EXPECT_EQ(label->color, Palette::onPrimary);
    EXPECT_TRUE(label->isRightToLeftText);

    // A tap at the centre lands on the caption first; it must reach the button.
    ASSERT_TRUE(UiDriver::Tap(*button->gameObject()));
    RunFrame();
    EXPECT_EQ(clicks, 1);
}

// No row gets a position from the test. The order of creation alone decides that row 0 touches the
// top of the screen and the later ones follow below it.
TEST_F(ThemeTest, ListRowsStackDownwardsWithoutOverlapAndAnswerTaps) {
    auto* root = MakeCanvas("Screen");
    auto* list = MakePanel("List", root, Color::clear());
    GameObject* rows[3];
    for (int i = 0; i < 3; ++i)
        rows[i] = MakeListRow("Row" + std::to_string(i), list, "گروه " + std::to_string(i), Styles::listRow,
                              i == 1 ? "۱۲ عضو" : "");
    for (int i = 0; i < 3; ++i) {
        const Box r = WorldBox(*rows[i]);
        EXPECT_FLOAT_EQ(r.top - r.bottom, Styles::listRow.height);
        // Less-or-equal leaves room for spacing between rows and forbids only an overlap.
        if (i > 0) { EXPECT_LE(r.top, WorldBox(*rows[i - 1]).bottom) << i; }
    }
    EXPECT_FLOAT_EQ(WorldBox(*rows[0]).top, 1920);
    EXPECT_EQ(UiDriver::ReadText("/Screen/List/Row1/Detail"), "۱۲ عضو");
    // An empty detail text creates no Detail object at all, so code that looks one up must expect
    // null.
    EXPECT_EQ(UiDriver::Find("/Screen/List/Row0/Detail"), nullptr);
    // The title and the detail share the row without overlapping.
    const Box title = WorldBox(*UiDriver::Find("/Screen/List/Row1/Title"));
    const Box detail = WorldBox(*UiDriver::Find("/Screen/List/Row1/Detail"));
    EXPECT_LE(detail.top, title.bottom);

    int tapped = -1;
    auto listener = rows[2]->GetComponent<Platform::UI::Button>()->onClick.AddListener([&] { tapped = 2; });
    // The tap goes to the title, not the row, so it also shows that the row's texts let taps
    // through to the button.
    ASSERT_TRUE(UiDriver::Tap(*UiDriver::Find("/Screen/List/Row2/Title")));
    RunFrame();
    EXPECT_EQ(tapped, 2);
}

// The framework's plain message box draws white on white until styled.
TEST_F(ThemeTest, StyledDialogReadsDarkOnItsSurfaceWithThePrimaryActionFilled) {
    // StyleDialog recolours a finished tree, so it runs after the build. The checks below reach
    // the parts by the child names the builder gave them.
    auto* root = Core::Dialogs::DefaultDialogs::BuildWarningMessageBox(canvas);
    StyleDialog(*root);
    // The root's image is the dim behind the dialog, while its Form child is the surface that the
    // texts are read on.
    EXPECT_EQ(root->GetComponent<Platform::UI::Image>()->color, Palette::dim);
    EXPECT_EQ(root->FindChild("Form")->GetComponent<Platform::UI::Image>()->color, Palette::surface);
    for (const char* path : {"Form/Title", "Form/Message"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(root->FindChild(path)->GetComponent<Platform::UI::Text>()->color, Palette::text);
    }
    struct Case {
        const char* button;
        Color fill, label;
    };
    // Yes and Ok count as the primary action, No and Cancel as the secondary one. Both fill and
    // label pairs are among those whose contrast is measured further down.
    for (const Case& c : {Case{"Yes", Palette::primary, Palette::onPrimary},
                          Case{"Ok", Palette::primary, Palette::onPrimary},
                          Case{"No", Palette::secondary, Palette::onSecondary},
                          Case{"Cancel", Palette::secondary, Palette::onSecondary}}) {
        SCOPED_TRACE(c.button);
        auto* button = root->FindChild(std::string("Form/") + c.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetComponent<Platform::UI::Image>()->color, c.fill);
        EXPECT_EQ(button->FindChild("Label")->GetComponent<Platform::UI::Text>()->color, c.label);
    }
}

}  // namespace
}  // namespace Palquin::Presentation::Theme

namespace Palquin::Presentation::Theme {
namespace {

// Sizes in sp of the design (3 design pixels each): body and answer text 16 sp,
// captions 12; each text colour reads at 4.5:1 on what it is meant to be drawn on.
TEST(ThemeLegibility, SizesAndTextColoursReadAtArmsLength) {
    using Platform::UI::Legibility::ContrastRatio;
    // Font sizes are kept in design pixels and divided down to sp: at 3 pixels each, 16 sp needs
    // at least 48 and 12 sp at least 36.
    EXPECT_GE(FontSize::body / FontSize::designPixelsPerSp, 16);
    EXPECT_GE(FontSize::button / FontSize::designPixelsPerSp, 16) << "answers are buttons";
    EXPECT_GE(FontSize::caption / FontSize::designPixelsPerSp, 12);
    // This is an upper bound: muted text may be as large as a caption but no larger.
    EXPECT_GE(FontSize::caption, Styles::mutedText.fontSize);
    struct Case {
        const char* name;
        Color text;
        Color under;
    };
    // Each row pairs a text colour with the colour it is drawn on. The answer row reads both from
    // the button style, so restyling the answers is measured here too.
    const Case cases[] = {
        {"body on a surface", Palette::text, Palette::surface},
        {"body on the page", Palette::text, Palette::background},
        {"muted on a surface", Palette::textMuted, Palette::surface},
        {"muted on the page", Palette::textMuted, Palette::background},
        {"muted on a second action (hints in fields)", Palette::textMuted, Palette::secondary},
        {"answer", Styles::answerButton.label, Styles::answerButton.background},
        {"main action", Palette::onPrimary, Palette::primary},
        {"second action", Palette::onSecondary, Palette::secondary},
        {"header", Palette::onHeader, Palette::header},
        {"header, secondary lines", Palette::onHeaderMuted, Palette::header},
        {"idle tab", Palette::tabIdle, Palette::bottomBar},
        {"badge", Palette::text, Palette::accent},
        {"banner", Palette::onBanner, Palette::banner},
        {"success text", Palette::successText, Palette::surface},
        {"danger text", Palette::dangerText, Palette::surface},
        {"accent text (prices)", Palette::accentText, Palette::surface},
        {"link text", Palette::linkText, Palette::background},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_GE(ContrastRatio(c.text, c.under), 4.5f);
    }
}

// Markup's colour names take the palette's text colours, which read on a surface.
TEST(ThemeLegibility, MarkupColourNamesAreThePalettes) {
    // Replaces the shared name table that ParseColor reads, which is why it is reset at the end.
    ApplyTextColorNames();
    // The capitalised entry makes sure that a name written that way in markup still resolves to a
    // readable colour.
    for (const char* name : {"green", "red", "yellow", "blue", "Green"}) {
        SCOPED_TRACE(name);
        auto color = Platform::UI::TextLayout::ParseColor(name);
        ASSERT_TRUE(color);
        EXPECT_GE(Platform::UI::Legibility::ContrastRatio(*color, Palette::surface), 4.5f);
    }
    EXPECT_EQ(Platform::UI::TextLayout::ParseColor("green"), Palette::successText);
    // An empty table brings the standard names back instead of leaving none, so later tests see
    // the defaults.
    Platform::UI::TextLayout::SetColorNames({});
    EXPECT_EQ(Platform::UI::TextLayout::ParseColor("green"), Platform::UI::Color::green()) << "the standard ones back";
}

}  // namespace
}  // namespace Palquin::Presentation::Theme
