// A label far longer than its box, drawn off screen and read back: no ink outside
// its box, only the lines the box shows are shaped, and the layout is made once
// and kept until the text, the size or the box changes. Skipped where this
// machine cannot draw.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Render/DesktopWindow.h"
#include "Platform/UI/RectGeometry.h"
#include "support/OffscreenShot.h"
#include "support/UiFixture.h"

namespace Palquin::Testing {
namespace {

using namespace Palquin::Platform::UI;
namespace Png = Palquin::Platform::Render::Png;
using namespace UiBuild;

class LongTextTest : public UiFixture {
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

    static std::string LongName(std::size_t words) {
        std::string out;
        for (std::size_t i = 0; i < words; ++i) out += i % 3 == 0 ? "مهمان " : "بازیکن‌ها ";
        return out;
    }
    // Inked pixels of the frame outside the window rectangle [x0, x1) x [y0, y1), and inside it.
    static std::pair<long, long> InkOutsideAndInside(const Png::Image& image, int x0, int y0, int x1, int y1) {
        long outside = 0, inside = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const auto* p = &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                             static_cast<std::size_t>(x)) * 4];
                if (p[0] > 200 && p[1] > 200 && p[2] > 200) continue;
                (x >= x0 && x < x1 && y >= y0 && y < y1 ? inside : outside) += 1;
            }
        }
        return {outside, inside};
    }

    std::unique_ptr<Platform::Render::DesktopWindow> window;
};

TEST_F(LongTextTest, AHundredThousandCharacterNameStaysInsideItsBoxAndIsLaidOutOnce) {
    const std::string name = LongName(100000 / 8);
    ASSERT_GE(name.size(), 100000u);
    struct Case {
        const char* name;
        TextAlignment alignment;
        TextOverflow overflow;
    };
    const Case cases[] = {
        {"centred, overflowing", TextAlignment::Center, TextOverflow::Overflow},
        {"from the top right, overflowing", TextAlignment::TopRight, TextOverflow::Overflow},
        {"from the bottom, truncated", TextAlignment::Bottom, TextOverflow::Truncate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* label = AddText(canvas, "Name", name, {0, 0}, {600, 200});
        label->isRightToLeftText = true;
        label->style.fontSize = 36;
        label->style.alignment = c.alignment;
        label->style.overflowMode = c.overflow;
        label->color = Color::black();
        RunFrame();
        const Png::Image frame = window->Capture();
        Shoot(*window, std::string("long-name-") + std::to_string(static_cast<int>(c.alignment)));
        // The box in window pixels (design units halved, origin in the middle),
        // grown by half a line above and below for the ink of a line set tight.
        const int halfLine = static_cast<int>(36 * 1.2 / 2 / 2) + 1;
        const auto [outside, inside] = InkOutsideAndInside(frame, 270 - 150, 480 - 50 - halfLine, 270 + 150,
                                                           480 + 50 + halfLine);
        EXPECT_EQ(outside, 0) << "ink outside the box";
        EXPECT_GT(inside, 0) << "the start of the name is shown";
        EXPECT_LE(window->tree().lastFrame().textLines, 6) << "only the lines the box shows are shaped";

        // Unchanged: no new layout. A new text, size or box: one.
        const std::size_t made = window->tree().textLayouts();
        RunFrame();
        RunFrame();
        EXPECT_EQ(window->tree().textLayouts(), made);
        label->SetText(name + "!");
        RunFrame();
        EXPECT_EQ(window->tree().textLayouts(), made + 1);
        label->style.fontSize = 30;
        RunFrame();
        EXPECT_EQ(window->tree().textLayouts(), made + 2);
        label->rectTransform().sizeDelta = {600, 240};
        RunFrame();
        EXPECT_EQ(window->tree().textLayouts(), made + 3);
        Platform::Engine::Object::Destroy(label->gameObject());
        RunFrame();
    }
}

}  // namespace
}  // namespace Palquin::Testing
