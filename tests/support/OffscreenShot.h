#pragma once

// Off-screen pictures of what a test built, for a person to look at: the window
// draws the runtime's canvases without showing, and with PALQUIN_SCREENSHOT_DIR
// set each shot is also written there as <name>.png.
//
//   window = Testing::OpenOffscreenWindow(&error);
//   if (!window) GTEST_SKIP() << error;
//   RunFrame();
//   EXPECT_TRUE(Testing::Shoot(*window, "question_running"));

#include "Platform/Render/DesktopWindow.h"
#include "Platform/Render/Png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace Palquin::Testing {

// An off-screen window attached to the current runtime; none, with the reason, where
// this machine cannot draw.
inline std::unique_ptr<Platform::Render::DesktopWindow> OpenOffscreenWindow(std::string* error) {
    Platform::Render::DesktopWindow::Options options;
    options.offscreen = true;
    auto window = Platform::Render::DesktopWindow::Open(options, error);
    if (window) window->Attach();
    return window;
}

// Captures the last drawn frame (written when a folder is named); true when something was drawn.
inline bool Shoot(Platform::Render::DesktopWindow& window, const std::string& name) {
    auto frame = window.Capture();
    if (const char* dir = std::getenv("PALQUIN_SCREENSHOT_DIR"); dir && *dir) {
        std::string error;
        EXPECT_TRUE(Platform::Render::Png::Write((std::filesystem::path(dir) / (name + ".png")).string(), frame, &error))
            << error;
    }
    return frame.width > 0 && frame.height > 0 && !frame.rgba.empty();
}

// Only when PALQUIN_SCREENSHOT_DIR names a folder: one more frame drawn off screen
// (`runFrame` runs it) and written there as <name>.png. Otherwise nothing runs.
//   Testing::ShootIfAsked([&] { RunFrame(); }, "settings_audio");
template <class RunFrame>
void ShootIfAsked(RunFrame&& runFrame, const std::string& name) {
    if (const char* dir = std::getenv("PALQUIN_SCREENSHOT_DIR"); !dir || !*dir) return;
    std::string error;
    if (auto window = OpenOffscreenWindow(&error)) {
        runFrame();
        EXPECT_TRUE(Shoot(*window, name));
    }
}

}  // namespace Palquin::Testing
