// The desktop window under a private X server: known widget trees drawn and
// compared with stored reference pictures, and input given to the window as
// SDL events reaching the widgets.
//
// Set PALQUIN_UPDATE_REFERENCES=1 to rewrite the reference pictures (then look
// at them before committing). A failed comparison leaves the frame drawn
// beside the test program as <name>.actual.png.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Platform/Render/DesktopWindow.h"
#include "Platform/Render/Png.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Gui.h"
#include "Platform/UI/Mask.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/TextLayout.h"
#include "Xvfb.h"
#include "support/UiFixture.h"

namespace Palquin::Testing {
namespace {

using namespace Palquin::Platform::UI;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Render::DesktopWindow;
namespace Png = Palquin::Platform::Render::Png;
using namespace UiBuild;

// The build names sources relative to its folder, where the test programs live.
std::filesystem::path References() {
    std::filesystem::path source(__FILE__);
    // A relative __FILE__ is resolved against the folder of the running executable, not the
    // working directory, so the pictures are found wherever the tests are started from.
    if (source.is_relative()) source = std::filesystem::read_symlink("/proc/self/exe").parent_path() / source;
    return source.lexically_normal().parent_path() / "reference";
}

// Takes channels from 0 to 255 and gives an opaque colour. Tests look for the same numbers in the
// captured bytes, so a widget filled with Rgb(10, 200, 30) is found by CentreOf as {10, 200, 30}.
Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

struct Pixel {
    int r, g, b;
};

// One X server serves the whole suite, while every test opens its own window on it. The server has
// to be running before a window opens, and each window is closed before the server is stopped.
class WindowTest : public UiFixture {
protected:
    static void SetUpTestSuite() {
        if (!Xvfb::Installed()) return;
        // A failed start leaves x_ null and the reason in why_, which SetUp then reports in each
        // test. The raw pointer owns the server until TearDownTestSuite deletes it.
        x_ = Xvfb::Start(&why_).release();
    }
    static void TearDownTestSuite() {
        delete x_;
        x_ = nullptr;
    }

    void SetUp() override {
        // This check has to come before the assertion on x_: a missing program skips the test, and
        // only an installed server that did not start fails it.
        if (!Xvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): window tests skipped";
        ASSERT_NE(x_, nullptr) << why_;
        std::string error;
        window = DesktopWindow::Open({}, &error);
        ASSERT_NE(window, nullptr) << error;
        window->Attach();
    }
    void TearDown() override { window.reset(); }

    // A full-screen backdrop, so every test starts from a known colour.
    Image* Backdrop(GameObject* parent, Color color) {
        auto* o = Object(parent, "Backdrop");
        RectGeometry::Stretch(o->rectTransform());
        auto* image = o->AddComponent<Image>();
        image->color = color;
        image->raycastTarget = false;
        return image;
    }

    // A right-to-left label.
    static Text* Label(GameObject* parent, std::string name, std::string text, Vector2 position, Vector2 size,
                       float fontSize, TextAlignment alignment, Color color) {
        auto* t = AddText(parent, std::move(name), std::move(text), position, size);
        t->isRightToLeftText = true;
        t->style.fontSize = fontSize;
        t->style.alignment = alignment;
        t->color = color;
        return t;
    }

    static void CenteredLabel(Button* button, float size) {
        auto* label = button->gameObject()->FindChild("Label")->GetComponent<Text>();
        label->style.alignment = TextAlignment::Center;
        label->style.fontSize = size;
        label->isRightToLeftText = true;
    }

    // Each call advances the interface by one frame before capturing, so a test that calls this
    // and then ExpectMatchesReference compares a later frame than the one it probed.
    Png::Image Frame() {
        RunFrame();
        return window->Capture();
    }

    // Rows are stored top first, four bytes a pixel: in an image 540 pixels wide, (25, 35) begins
    // at byte (35 * 540 + 25) * 4 = 75700. The position must lie inside the image.
    static Pixel At(const Png::Image& image, int x, int y) {
        const auto* p = &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                     static_cast<std::size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }

    // Each channel within `tolerance` on all but a few anti-aliased pixels.
    void ExpectMatchesReference(const std::string& name, int tolerance = 24) {
        Png::Image actual = Frame();
        auto path = References() / (name + ".png");
        // Only the first character is looked at. The frame then replaces the stored picture and
        // nothing is compared, so a pass in this mode says nothing about the drawing.
        if (const char* update = std::getenv("PALQUIN_UPDATE_REFERENCES"); update && *update == '1') {
            std::string error;
            ASSERT_TRUE(Png::Write(path.string(), actual, &error)) << error;
            return;
        }
        std::string error;
        auto expected = Png::Read(path.string(), &error);
        ASSERT_TRUE(expected) << error;
        // The loop below reads both buffers at the same offsets, so the sizes have to agree first.
        // A failed assertion leaves only this helper, not the calling test.
        ASSERT_EQ(expected->width, actual.width);
        ASSERT_EQ(expected->height, actual.height);
        std::size_t off = 0;
        for (std::size_t i = 0; i < actual.rgba.size(); i += 4) {
            // Alpha is not compared, and the break counts a pixel once however many channels are
            // off. At the default tolerance a difference of 24 passes and 25 does not.
            for (int k = 0; k < 3; ++k) {
                if (std::abs(int(actual.rgba[i + k]) - int(expected->rgba[i + k])) > tolerance) {
                    ++off;
                    break;
                }
            }
        }
        // Integer division: a 540 x 960 frame has 518400 pixels, so 518 may differ and the 519th
        // fails the test.
        std::size_t allowed = actual.rgba.size() / 4 / 1000;  // 0.1 %
        if (off > allowed) {
            Png::Write(name + ".actual.png", actual, nullptr);
            ADD_FAILURE() << name << ": " << off << " pixels differ from the reference (allowed " << allowed
                          << "); the frame drawn is in " << name << ".actual.png";
        }
    }

    // The centre of the pixels of one exact colour, in window coordinates (y down).
    static std::optional<SDL_Point> CentreOf(const Png::Image& image, Pixel colour) {
        // Averages the positions of exactly matching pixels, so letters and blended edges are left
        // out. The colour must belong to a single widget: with two of the same colour the mean
        // could fall between them.
        long sx = 0, sy = 0, n = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                Pixel p = At(image, x, y);
                if (p.r == colour.r && p.g == colour.g && p.b == colour.b) sx += x, sy += y, ++n;
            }
        }
        if (n == 0) return std::nullopt;
        return SDL_Point{static_cast<int>(sx / n), static_cast<int>(sy / n)};
    }

    // Only queues a press and a release at the same point; nothing reacts until the caller runs
    // frames.
    static void Click(SDL_Point at) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = at.x;
            e.button.y = at.y;
            e.button.clicks = 1;
            SDL_PushEvent(&e);
        }
    }

    std::unique_ptr<DesktopWindow> window;

private:
    static inline Xvfb* x_ = nullptr;
    static inline std::string why_;
};

TEST_F(WindowTest, PersianSentenceIsShapedRightToLeftWithDigitsAndTheEnglishWordInPlace) {
    Backdrop(canvas, Rgb(250, 248, 240));
    Label(canvas, "Sentence", "سلام! امروز 25 نفر با Palquin بازی کردند.", {0, 500}, {1000, 120}, 60,
          TextAlignment::Right, Rgb(20, 20, 60));
    Label(canvas, "Year", "سال ۱۴۰۳، فصل ۲", {0, 300}, {1000, 120}, 72, TextAlignment::Center, Rgb(150, 20, 20))
        ->style.fontStyle = FontStyleBold;
    // Wrapped by the shaper's widths: three lines in a narrow box, right-aligned.
    Label(canvas, "Wrapped", "این یک جملهٔ بلند فارسی است که در سه خط شکسته می‌شود", {0, -100}, {560, 400}, 56,
          TextAlignment::TopRight, Rgb(0, 90, 40));
    ExpectMatchesReference("persian_text");
}

TEST_F(WindowTest, TheTextModelMeasuresWithTheShaperWhileTheWindowIsOpen) {
    auto* label = AddText(canvas, "Label", "این یک جملهٔ بلند فارسی است که در سه خط شکسته می‌شود", {0, 0}, {560, 400});
    label->style.fontSize = 56;
    const auto style = label->LayoutStyle();
    auto lines = TextLayout::BreakLines(label->text(), 560, style);
    ASSERT_GE(lines.size(), 2u);
    for (const auto& line : lines) {
        SCOPED_TRACE(TextLayout::EncodeUtf8(line));
        // The shaper's own width is the yardstick: each line has to fit the 560 wide box, and the
        // text model has to report the same width, both within half a unit.
        float w = window->shaper().Measure(line, 56, {.rightToLeft = true});
        EXPECT_LE(w, 560.5f);
        EXPECT_NEAR(TextLayout::LineWidth(line, style), w, 0.5f);
    }
    EXPECT_NEAR(label->preferredWidth(), window->shaper().Measure(TextLayout::DecodeUtf8(label->text()), 56, {.rightToLeft = true}),
                0.5f);
    // Closed early to see the measurer go with it; the reset in TearDown then finds an empty
    // pointer and does nothing.
    window.reset();
    EXPECT_FALSE(TextLayout::HasMeasurer()) << "the model measures again once the window is gone";
}

TEST_F(WindowTest, AScrolledListIsClippedToItsViewport) {
    Backdrop(canvas, Rgb(230, 230, 230));
    auto* viewport = Object(canvas, "Viewport", {0, 0}, {800, 700});
    auto* panel = viewport->AddComponent<Image>();
    panel->color = Rgb(255, 255, 255);
    viewport->AddComponent<Mask>();
    auto* content = Object(viewport, "Content", {0, 130}, {800, 1400});  // scrolled part way
    for (int i = 0; i < 10; ++i) {
        // Canvas units are halved in the window and y is turned over. With the content moved up
        // 130, row 3 is centred at 130 + 630 - 420 = 340, which is 480 - 170 = 310 in the window,
        // and spans 280 to 340. The viewport begins at 305, so the probe at 290 would hit this
        // row's blue if it were not clipped.
        auto* row = Object(content, "Row" + std::to_string(i), {0, 630.0f - i * 140.0f}, {760, 120});
        row->AddComponent<Image>()->color = i % 2 ? Rgb(40, 120, 200) : Rgb(200, 80, 40);
        Label(row, "Label", "ردیف " + std::to_string(i + 1), {0, 0}, {700, 120}, 48, TextAlignment::Right,
              Rgb(255, 255, 255));
    }
    Png::Image frame = Frame();
    // Nothing of the rows outside the viewport (540 x 960 window: the viewport
    // is 400 x 350 pixels in the middle).
    for (int y : {200, 290, 660, 700}) {
        for (int x : {100, 270, 440}) {
            Pixel p = At(frame, x, y);
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_EQ(p.r, 230);
            EXPECT_EQ(p.b, 230);
        }
    }
    ExpectMatchesReference("scroll_list");
}

TEST_F(WindowTest, ADialogDrawsOverADimmedPageWhateverItsPlaceAmongSiblings) {
    // The dialog comes first among the canvases but sorts above the page.
    auto* dialogLayer = RootCanvas("DialogLayer");
    auto* dialogCanvas = dialogLayer->GetComponent<Canvas>();
    dialogCanvas->sortingOrder = 10;
    auto* page = canvas;
    Backdrop(page, Rgb(250, 250, 250));
    Label(page, "Title", "صفحهٔ اصلی", {0, 800}, {1000, 120}, 64, TextAlignment::Center, Rgb(0, 0, 0));
    auto* play = AddButton(page, "Play", "بازی", {0, 400}, {600, 160});
    play->gameObject()->GetComponent<Image>()->color = Rgb(0, 160, 0);
    CenteredLabel(play, 56);
    auto* dim = Backdrop(dialogLayer, Color{0, 0, 0, 0.6f});
    dim->raycastTarget = true;
    auto* box = Object(dialogLayer, "Dialog", {0, 0}, {800, 500});
    box->AddComponent<Image>()->color = Rgb(255, 255, 255);
    Label(box, "Message", "از بازی خارج می‌شوید؟", {0, 100}, {700, 120}, 52, TextAlignment::Center, Rgb(0, 0, 0));
    auto* yes = AddButton(box, "Yes", "بله", {-180, -130}, {300, 120});
    yes->gameObject()->GetComponent<Image>()->color = Rgb(200, 40, 40);
    CenteredLabel(yes, 48);
    Png::Image frame = Frame();
    // The page's green button is seen through the dimmer: 40 % of its colour.
    Pixel green = At(frame, 140, 960 / 2 - 200 + 10);  // beside its label
    // Black at 0.6 leaves 160 * 0.4 = 64 of the button's green. The probe at y 290 is on the
    // button, which spans 240 to 320, and above the dialog box, which begins at 355.
    EXPECT_NEAR(green.g, 64, 3);
    EXPECT_NEAR(green.r, 0, 3);
    // Plain white between the message and the button of the dialog; a dimmer drawn over the box
    // would leave about 255 * 0.4 = 102.
    Pixel white = At(frame, 270 + 150, 480);  // the dialog box itself is not dimmed
    EXPECT_EQ(white.r, 255);
    ExpectMatchesReference("dialog_over_page");
}

TEST_F(WindowTest, CanvasGroupAlphaFadesEverythingUnderIt) {
    Backdrop(canvas, Rgb(255, 255, 255));
    const float alphas[] = {1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
    for (int i = 0; i < 5; ++i) {
        // The cells' centres fall at x 70, 170, 270, 370 and 470 in the window, at y 330. Each
        // label hangs below its cell, clear of the probe, so its fading is checked by the
        // reference picture only.
        auto* cell = Object(canvas, "Cell" + std::to_string(i), {-400.0f + i * 200.0f, 300}, {160, 160});
        cell->AddComponent<CanvasGroup>()->alpha = alphas[i];
        cell->AddComponent<Image>()->color = Rgb(255, 0, 0);
        Label(cell, "Label", "۵", {0, -200}, {160, 160}, 100, TextAlignment::Center, Rgb(0, 0, 0));
    }
    // Nested groups multiply.
    auto* outer = Object(canvas, "Outer", {0, -300}, {400, 400});
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* inner = Object(outer, "Inner", {0, 0}, {400, 400});
    // 0.5 * 0.5 leaves a quarter of the blue, so red over the white page comes to 255 * 0.75 =
    // 191; with one of the groups ignored it would be about 128.
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    inner->AddComponent<Image>()->color = Rgb(0, 0, 255);
    Png::Image frame = Frame();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(alphas[i]);
        Pixel p = At(frame, 270 + (-400 + i * 200) / 2, 480 - 150);
        EXPECT_NEAR(p.r, 255, 3);  // the software blend rounds down a little
        // The white page shows through as green: alpha 0.75 leaves 255 * 0.25, rounded to 64, and
        // alpha 0 leaves the full 255.
        EXPECT_NEAR(p.g, std::lround(255 * (1 - alphas[i])), 3);
    }
    Pixel blue = At(frame, 270, 480 + 150);
    EXPECT_NEAR(blue.r, std::lround(255 * 0.75), 3);
    EXPECT_NEAR(blue.b, 255, 3);
    ExpectMatchesReference("alpha_fades");
}

// Draws the development overlay each frame, as the frame-rate counter does.
class Overlay : public Palquin::Platform::Engine::Component {
protected:
    void Update() override {
        Gui::contentColor() = Color{1, 1, 0, 1};
        // The label's rectangle counts from the panel's corner: (10, 20) in a panel at (20, 30)
        // starts at (30, 50) in window pixels, which is where the test begins its search.
        Gui::Window(0, {20, 30, 240, 80}, [](int) { Gui::Label({10, 20, 200, 40}, "60 FPS"); }, "");
    }
};

TEST_F(WindowTest, TheDevelopmentOverlayIsDrawnAboveTheCanvases) {
    Backdrop(canvas, Rgb(255, 255, 255));
    GameObject::Create("Overlay")->AddComponent<Overlay>();
    Png::Image frame = Frame();
    // The panel darkens the page inside its rectangle only (40 % of white left).
    EXPECT_NEAR(At(frame, 25, 35).r, 95, 4);
    EXPECT_EQ(At(frame, 15, 35).r, 255);
    // Its label is drawn in the overlay's colour: yellow pixels in the panel.
    bool yellow = false;
    // Neither the white page, with its blue of 255, nor the darkened panel, at about 95, meets
    // these thresholds, so a hit means text in the overlay's yellow.
    for (int y = 50; y < 90 && !yellow; ++y) {
        for (int x = 30; x < 230 && !yellow; ++x) {
            Pixel p = At(frame, x, y);
            yellow = p.r > 200 && p.g > 200 && p.b < 60;
        }
    }
    EXPECT_TRUE(yellow) << "the label of the overlay was not drawn";
}

TEST_F(WindowTest, AClickWhereAButtonIsDrawnPressesIt) {
    Backdrop(canvas, Rgb(240, 240, 240));
    auto* play = AddButton(canvas, "Play", "بازی", {-200, 300}, {300, 140});
    // Each button needs a colour found nowhere else in the scene, because the click position comes
    // from an exact match in the captured frame.
    play->gameObject()->GetComponent<Image>()->color = Rgb(10, 200, 30);
    auto* shop = AddButton(canvas, "Shop", "فروشگاه", {250, -400}, {300, 140});
    shop->gameObject()->GetComponent<Image>()->color = Rgb(200, 10, 30);
    int plays = 0, shops = 0;
    listening.push_back(play->onClick.AddListener([&] { ++plays; }));
    listening.push_back(shop->onClick.AddListener([&] { ++shops; }));
    Png::Image frame = Frame();
    auto at = CentreOf(frame, {10, 200, 30});
    ASSERT_TRUE(at) << "the button was not drawn";
    Click(*at);
    RunFrames(3);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(shops, 0);
    auto other = CentreOf(frame, {200, 10, 30});
    ASSERT_TRUE(other);
    Click(*other);
    RunFrames(3);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(shops, 1);
}

TEST_F(WindowTest, TypedTextReachesTheFieldThatWasClicked) {
    Backdrop(canvas, Rgb(240, 240, 240));
    auto* field = AddInputField(canvas, "Name", "نام", {0, 0}, {700, 120});
    field->gameObject()->GetComponent<Image>()->color = Rgb(255, 255, 250);
    std::string ended;
    listening.push_back(field->onEndEdit.AddListener([&](const std::string& t) { ended = t; }));
    Png::Image frame = Frame();
    auto at = CentreOf(frame, {255, 255, 250});
    ASSERT_TRUE(at);
    Click(*at);
    RunFrames(2);
    // Text and key events carry no position, so they reach the field only if the click focused it.
    // Stopping here keeps a focus failure from looking like a typing failure.
    ASSERT_TRUE(field->isFocused());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event carries UTF-8 in a fixed array; snprintf ends it with a zero and would cut a
    // longer text. The three letters here take six bytes.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "علی");
    SDL_PushEvent(&text);
    RunFrames(2);
    EXPECT_EQ(field->text(), "علی");
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    // Only the key symbol is filled in and no release follows: the press alone has to end the
    // edit, report the text and drop the focus.
    enter.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&enter);
    RunFrames(3);
    EXPECT_EQ(ended, "علی");
    EXPECT_FALSE(field->isFocused());
}

}  // namespace
}  // namespace Palquin::Testing
