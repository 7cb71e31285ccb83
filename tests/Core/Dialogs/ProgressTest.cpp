#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Dialogs/DefaultDialogs.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/PopupMenu.h"
#include "Core/Dialogs/ProgressBar/ProgressBar.h"
#include "Core/Dialogs/ProgressBar/ProgressBox.h"
#include "Core/Dialogs/ProgressBar/ProgressSplitter.h"
#include "DialogFixture.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Animation/AnimatorController.h"
#include "Platform/UI/RectGeometry.h"

namespace {

using namespace Palquin::Core::Dialogs;
using namespace Palquin::Core::Dialogs::ProgressBar;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::UI::UiDriver;
using Bar = Palquin::Core::Dialogs::ProgressBar::ProgressBar;

class ProgressTest : public Palquin::Testing::DialogFixture {
protected:
    Bar* MakeBar(FillMode mode, FillDirection direction = FillDirection::LeftToRight) {
        auto* object = GameObject::Create("Bar", canvas);
        auto* fill = GameObject::Create("Fill", object);
        auto* label = GameObject::Create("Percent", object)->AddComponent<Palquin::Platform::UI::Text>();
        auto* bar = object->AddComponent<Bar>();
        bar->fill = fill;
        bar->fillMode = mode;
        bar->percentText = label;
        bar->transformPositionFiller.minLocalX = -400;
        bar->transformPositionFiller.maxLocalX = 0;
        bar->transformRectFiller.fillDirection = direction;
        return bar;
    }
};

TEST_F(ProgressTest, BarClampsTheFillButLabelsTheValueAsGiven) {
    struct Case {
        FillMode mode;
        FillDirection direction;
        float value;
        float amount;
        const char* label;
    };
    const Case cases[] = {
        {FillMode::TransformPosition, FillDirection::LeftToRight, 1.5f, 1.0f, "150%"},
        {FillMode::TransformPosition, FillDirection::LeftToRight, -0.2f, 0.0f, "-20%"},
        {FillMode::TransformPosition, FillDirection::LeftToRight, 0.456f, 0.456f, "46%"},
        {FillMode::TransformRect, FillDirection::LeftToRight, 0.3f, 0.3f, "30%"},
        {FillMode::TransformRect, FillDirection::RightToLeft, 0.3f, 0.3f, "30%"},
        {FillMode::TransformRect, FillDirection::RightToLeft, 2.0f, 1.0f, "200%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + (c.mode == FillMode::TransformRect ? " rect" : " position"));
        auto* bar = MakeBar(c.mode, c.direction);
        bar->SetAmount(c.value);
        EXPECT_NEAR(bar->amount(), c.amount, 1e-5);
        EXPECT_EQ(bar->percentText->text(), c.label);
    }
}

TEST_F(ProgressTest, FillersMoveTheirOwnCoordinate) {
    auto* rtl = MakeBar(FillMode::TransformRect, FillDirection::RightToLeft);
    rtl->SetAmount(0.3f);
    EXPECT_NEAR(rtl->fill->rectTransform().anchorMin.x, 0.7f, 1e-6);
    EXPECT_FLOAT_EQ(rtl->fill->rectTransform().anchorMax.x, 0.5f) << "the other anchor stays";

    auto* position = MakeBar(FillMode::TransformPosition);
    position->SetAmount(0.25f);
    EXPECT_NEAR(Palquin::Platform::UI::RectGeometry::GetLocalPosition(position->fill->rectTransform()).x, -300, 1e-3);
}

TEST_F(ProgressTest, PositionFillerWithEqualBoundsReadsZero) {
    auto* bar = MakeBar(FillMode::TransformPosition);
    bar->transformPositionFiller.minLocalX = bar->transformPositionFiller.maxLocalX = 10;
    bar->SetAmount(0.8f);
    EXPECT_EQ(bar->amount(), 0.0f);
}

TEST_F(ProgressTest, BarInitialisesOnItsFirstFrameOrOnFirstUse) {
    auto* bar = MakeBar(FillMode::TransformRect);
    EXPECT_FALSE(bar->initialized());
    RunFrame();
    EXPECT_TRUE(bar->initialized());
    EXPECT_EQ(bar->percentText->text(), "0%");

    auto* early = MakeBar(FillMode::TransformRect);
    early->SetAmount(0.5f);  // before its first frame: no crash, and the value stays
    RunFrame();
    EXPECT_FLOAT_EQ(early->amount(), 0.5f);
}

TEST_F(ProgressTest, PercentFormatsOfTheScenes) {
    EXPECT_EQ(Bar::FormatPercent("{0:f0}%", 45.6f), "46%");
    EXPECT_EQ(Bar::FormatPercent("{0:F1} %", 45.66f), "45.7 %");
    EXPECT_EQ(Bar::FormatPercent("{0:f0}", 7.0f), "7");
    EXPECT_EQ(Bar::FormatPercent("{0:zz", 7.0f), "7%") << "a broken format falls back";
    // Halves round away from zero, as the scenes' format does.
    struct Case {
        const char* format;
        float value;
        const char* expected;
    };
    const Case cases[] = {
        {"{0:f0}%", 12.5f, "13%"}, {"{0:f0}%", 13.5f, "14%"}, {"{0:f0}%", 0.5f, "1%"},
        {"{0:f0}%", -2.5f, "-3%"}, {"{0:f0}%", 12.49f, "12%"}, {"{0:f1}%", 0.25f, "0.3%"},
        {"{0:f}", 1.125f, "1.13"}, {"{0:f0}% of {0:f1}", 2.5f, "3% of 2.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.value));
        EXPECT_EQ(Bar::FormatPercent(c.format, c.value), c.expected);
    }
}

TEST(ProgressSplitterTest, SegmentsReportTheirShareOfTheWhole) {
    std::vector<float> reports;
    ProgressSplitter splitter;
    splitter.segments = {{0.2f, 1}, {0.6f, 4}, {1.0f, 1}};
    splitter.onProgress = [&](float p) { reports.push_back(p); };
    for (int i = 0; i < 5; ++i) splitter.NextStep(1);
    const std::vector<float> expected{0.3f, 0.4f, 0.5f, 0.6f, 0.6f};
    ASSERT_EQ(reports.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(reports[i], expected[i], 1e-6) << i;
    EXPECT_EQ(splitter.segments[1].currentStep, 4) << "a full segment stays full";
    EXPECT_EQ(splitter.segments[0].currentStep, 0) << "segments are independent";

    reports.clear();
    splitter.SetProgressManually(2, 0.5f);
    EXPECT_EQ(splitter.segments[2].currentStep, 1) << "a manual report advances its segment too";
    splitter.SetProgressManually(2, 3.0f);
    EXPECT_EQ(splitter.segments[2].currentStep, 1) << "and stops at its steps";
    EXPECT_NEAR(reports[0], 0.8f, 1e-6);
    EXPECT_NEAR(reports[1], 1.0f, 1e-6);
    EXPECT_FLOAT_EQ(splitter.CalculateStartPercent(0), 0.0f);
    splitter.segments[1].Reset();
    EXPECT_EQ(splitter.segments[1].CalculateProgress(), 0.0f);
}

TEST(ProgressSplitterTest, CallerFaultsThrow) {
    ProgressSplitter splitter;
    splitter.segments = {{1.0f, 2}};
    EXPECT_THROW(splitter.NextStep(0), std::logic_error) << "no onProgress";
    splitter.onProgress = [](float) {};
    EXPECT_THROW(splitter.NextStep(1), std::out_of_range);
    EXPECT_THROW(splitter.NextStep(-1), std::out_of_range);
}

TEST_F(ProgressTest, ProgressBoxSwitchesItsIndicatorOnOnceFullyOpen) {
    auto controller = std::make_shared<Palquin::Platform::Animation::AnimatorController>();
    controller->AddState("Idle").AddBool("Activate");
    manager->dialogs.push_back({Palquin::Platform::UI::Template("Animated", [&](GameObject* parent) {
                                    auto* root = DefaultDialogs::BuildProgressBox(parent);
                                    root->FindChild("Form/Spinner")
                                        ->AddComponent<Palquin::Platform::Animation::Animator>()
                                        ->SetController(controller);
                                    return root;
                                }),
                                "AnimatedProgress"});
    for (const char* name : {"Progressbox", "AnimatedProgress"}) {
        SCOPED_TRACE(name);
        auto* box = DialogBoxManager::Get<ProgressBox>(name);
        box->Open();
        EXPECT_FALSE(box->progress->activated()) << "not before the box has fully opened";
        RunFrame();
        EXPECT_TRUE(box->progress->activated());
        box->Close();
        RunFrame();
    }
}

TEST_F(ProgressTest, PopupMenuReportsTheChosenItem) {
    struct Case {
        const char* what;
        const char* tap;  // path under the menu; "" for the dim; null for the back key
        int selected;
    };
    const Case cases[] = {
        {"third item", "Items/Item2", 2},
        {"first item", "Items/Item0", 0},
        {"dim background", "", -1},
        {"back key", nullptr, -1},
    };
    auto* object = DefaultDialogs::BuildPopupMenu(canvas, {"مسدود کردن", "گزارش", "حذف", "لغو"});
    object->FindChild("Items/Item3")->SetActive(false);  // hidden when the menu is made: not an item
    auto* menu = DialogBoxManager::HandleBackStackOnOpening(object->GetComponent<PopupMenu>());
    menu->EnsureCreated();
    EXPECT_EQ(menu->menuItems().size(), 3u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int selected = 99;
        auto sub = menu->onClose.Subscribe([&](DialogBox*) { selected = menu->selectedIndex(); });
        menu->Open();
        EXPECT_EQ(menu->selectedIndex(), -1);
        RunFrame();
        if (!c.tap) {
            EXPECT_TRUE(Back());
        } else {
            auto* target = *c.tap ? object->FindChild(c.tap) : object;
            ASSERT_EQ(ui.Press(target->GetComponent<Palquin::Platform::UI::Button>()), UiDriver::PressResult::Pressed);
        }
        RunFrame();
        EXPECT_EQ(selected, c.selected);
        EXPECT_FALSE(object->activeSelf());
    }
}

}  // namespace
