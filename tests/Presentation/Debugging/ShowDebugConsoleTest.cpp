// The gesture that reveals the log console, pressed as a developer would.

#include "Presentation/Debugging/ShowDebugConsole.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Gui.h"
#include "Platform/UI/Input.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Palquin::Presentation::Debugging;
using Palquin::Platform::Console::LogConsole;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Engine::LogType;
using Palquin::Platform::Engine::Vector2;
using Palquin::Platform::UI::Input;

namespace {

const Vector2 TopRight{810, 1440}, BottomRight{810, 480}, BottomLeft{270, 480}, TopLeft{270, 1440};

struct Press {
    Vector2 where;
    double held;      // seconds from touch to release
    double gap = 0.5;  // seconds before the touch
};

class ShowDebugConsoleTest : public Palquin::Testing::UiFixture {
protected:
    LogConsole* console = GameObject::Create("Console")->AddComponent<LogConsole>();
    ShowDebugConsole* gesture = GameObject::Create("Gesture")->AddComponent<ShowDebugConsole>();

    ShowDebugConsoleTest() {
        SetFrameDelta(0.25);  // exact in binary, so the bounds are hit exactly
        ShowDebugConsole::debugLogManager = console;
        RunFrame();
    }
    ~ShowDebugConsoleTest() override { ShowDebugConsole::debugLogManager.Reset(); }

    void Frames(double seconds) { RunFrames(static_cast<int>(std::lround(seconds / 0.25))); }
    void Do(const Press& p) {
        Frames(p.gap);
        Input::QueuePointerDown(p.where);
        RunFrame();
        Frames(p.held - 0.25);
        Input::QueuePointerUp(p.where);
        RunFrame();
    }
    void Do(const std::vector<Press>& presses) {
        for (const Press& p : presses) Do(p);
        Frames(3);  // let a pending step give up
    }
    std::vector<Press> Full(double held = 2) {
        return {{TopRight, held}, {BottomRight, held}, {BottomLeft, held}, {TopLeft, held}};
    }
};

}  // namespace

TEST_F(ShowDebugConsoleTest, TheQuartersSplitTheScreen) {
    EXPECT_EQ(gesture->topRightRect(), (Palquin::Platform::Engine::Rect{540, 960, 540, 960}));
}

TEST_F(ShowDebugConsoleTest, FourLongPressesInOrderShowTheConsole) {
    Do(Full());
    EXPECT_TRUE(console->isShown());
    EXPECT_FALSE(gesture->enabled()) << "the console's own controls take over";
    EXPECT_EQ(Logs(LogType::Log),
              (std::vector<std::string>{"successful2 True", "successful3 True", "successful4 True"}));
}

TEST_F(ShowDebugConsoleTest, AWrongPressEndsTheSequence) {
    struct Case {
        const char* what;
        std::vector<Press> presses;
    };
    const std::vector<Case> cases = {
        {"starting in another quarter", {{BottomLeft, 2}, {BottomRight, 2}, {BottomLeft, 2}, {TopLeft, 2}}},
        {"released at exactly duration - tolerance", {{TopRight, 1}, {BottomRight, 2}, {BottomLeft, 2}, {TopLeft, 2}}},
        {"released at exactly duration + tolerance", {{TopRight, 3}, {BottomRight, 2}, {BottomLeft, 2}, {TopLeft, 2}}},
        {"held well past the upper bound", {{TopRight, 5}, {BottomRight, 2}, {BottomLeft, 2}, {TopLeft, 2}}},
        {"no touch within the rest window", {{TopRight, 2}, {BottomRight, 2, 2.5}, {BottomLeft, 2}, {TopLeft, 2}}},
        {"the last step in the wrong quarter", {{TopRight, 2}, {BottomRight, 2}, {BottomLeft, 2}, {TopRight, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Do(c.presses);
        EXPECT_FALSE(console->isShown());
        EXPECT_TRUE(gesture->enabled());
        EXPECT_FALSE(gesture->isValidPattern()) << "back to idle";
    }
    // After all those failures, the next touch starts again at the first step.
    Do(Full(1.5));
    EXPECT_TRUE(console->isShown());
}

TEST_F(ShowDebugConsoleTest, APressHeldTooLongFailsWhileTheFingerIsStillDown) {
    gesture->debug = true;
    Input::QueuePointerDown(TopRight);
    RunFrame();
    EXPECT_TRUE(gesture->isChecking());
    ASSERT_TRUE(gesture->debugTime().has_value());
    const auto& drawn = Palquin::Platform::UI::Gui::commands();
    ASSERT_EQ(drawn.size(), 1u) << "the running press time is drawn while debugging";
    EXPECT_EQ(drawn[0].text, "-3.00") << "now - (now + duration - tolerance) - duration";
    Frames(3);
    EXPECT_FALSE(gesture->isChecking()) << "measuring ends at the upper bound";
    EXPECT_FALSE(gesture->debugTime().has_value());
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::QueuePointerUp(TopRight);
    RunFrame();
    EXPECT_FALSE(gesture->isValidPattern());
}

TEST_F(ShowDebugConsoleTest, WithTheConsoleShownTheGestureChangesNothing) {
    console->Show();
    Do(Full());
    EXPECT_TRUE(console->isShown());
    EXPECT_TRUE(gesture->enabled());
}
