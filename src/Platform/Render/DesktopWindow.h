#pragma once

// The desktop window: draws the widget tree of the current runtime at the end
// of every frame and turns the mouse, the wheel, the keys and text entry into
// the toolkit's input, so the screens can be seen and played. Nothing above
// the platform layer knows it exists.
//
//   std::string error;
//   auto window = DesktopWindow::Open({}, &error);   // null without a display or fonts
//   if (window) window->Attach();                    // then run frames as usual
//
// The design resolution (1080 x 1920) is scaled to the window by the canvas
// scaler's rule, and follows resizes. Pointer positions reach Input in the
// output's pixels with the origin at the lower left. Escape (and the Android
// back key) is KeyCode::Escape, the toolkit's back key. Text typed while an
// input field has its keyboard open goes to that keyboard; composition by an
// input method is shown on a strip at the bottom. The text model measures
// with this window's shaper while it is open.
//
// `offscreen` draws into memory without a display, for screenshots and the
// benchmark. Rendering is SDL's software renderer, so frames are the same on
// every machine. Main thread only; one window at a time.

#include <memory>
#include <string>

#include "Platform/Engine/Event.h"
#include "Platform/Render/Png.h"
#include "Platform/Render/TextShaper.h"
#include "Platform/Render/TreeRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace Palquin::Platform::Render {

class DesktopWindow {
public:
    struct Options {
        int width = 540;
        int height = 960;
        std::string title = "Palquin";
        bool offscreen = false;
    };

    // Whether the environment names a display to open a window on.
    static bool DisplayAvailable();
    static std::unique_ptr<DesktopWindow> Open(const Options& options, std::string* error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Draws at the end of every frame of the current runtime from now on.
    void Attach();
    // One frame's window work outside the frame loop: events, screen, drawing.
    void Frame();
    // Writes the frame drawn at `frame` (a frame count) to a PNG file.
    void ScreenshotAt(long frame, std::string path);
    // Whether the screenshot asked for was written; the error when it failed.
    bool screenshotWritten() const { return screenshotWritten_; }
    const std::string& screenshotError() const { return screenshotError_; }

    // The pixels last drawn.
    Png::Image Capture() const;
    int width() const;
    int height() const;
    TreeRenderer& tree() { return *tree_; }
    TextShaper& shaper() { return *shaper_; }

private:
    DesktopWindow() = default;
    void Pump();
    void Handle(const SDL_Event& event);
    void FollowKeyboard();

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<TextShaper> shaper_;
    std::unique_ptr<TreeRenderer> tree_;
    Engine::Subscription hook_;
    bool textInput_ = false;
    long screenshotFrame_ = -1;
    std::string screenshotPath_;
    bool screenshotWritten_ = false;
    std::string screenshotError_;
};

}  // namespace Palquin::Platform::Render
