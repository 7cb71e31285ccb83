/*
 * Opens an SDL window, or a memory surface when offscreen, with a software renderer, and once
 * attached runs one pass at the end of each runtime frame. That pass turns SDL's events into Input
 * records and keyboard typing, matches SDL's text entry to the keyboard's visibility, applies the
 * output size, draws the tree, takes a requested screenshot and presents. Open builds the font
 * shaper, then the tree renderer that uses it, and gives TextLayout a measurer backed by the
 * shaper; the destructor undoes this in reverse. Offscreen there is no window, so event and
 * keyboard handling is skipped.
 */
#include "Platform/Render/DesktopWindow.h"

#include <SDL.h>

#include <cstdlib>

#include "Platform/Engine/Application.h"
#include "Platform/Engine/Runtime.h"
#include "Platform/UI/Input.h"
#include "Platform/UI/TextLayout.h"
#include "Platform/UI/TouchScreenKeyboard.h"

namespace Palquin::Platform::Render {

using UI::Input;
using UI::InputRecord;
using UI::KeyCode;

namespace {

KeyCode KeyOf(SDL_Keycode k) {
    // SDL's codes for letters and digits are their ASCII values, and the cast relies on KeyCode
    // using the same ones: SDLK_a is 97 and becomes KeyCode 97.
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return static_cast<KeyCode>(k);
    switch (k) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        default: break;
    }
    // SDL's function keys are consecutive, so an offset from F1 is enough: SDLK_F3 gives F1 + 2.
    // This needs KeyCode's F1 to F12 to be consecutive too.
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    return KeyCode::None;
}

int ButtonOf(Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1; }

// Wheel steps in scroll units: one notch moves a list by a comfortable amount.
constexpr float kWheelStep = 1.0f;

}  // namespace

bool DesktopWindow::DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const Options& options, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return nullptr;
    };
    std::string fontError;
    auto fonts = FontFiles::Find(&fontError);
    if (!fonts) return fail(fontError);
    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    if (options.offscreen) {
        w->surface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!w->surface_) return fail(std::string("cannot make the frame: ") + SDL_GetError());
        w->renderer_ = SDL_CreateSoftwareRenderer(w->surface_);
    } else {
        if (!DisplayAvailable()) return fail("no display (DISPLAY is not set)");
        // Set before SDL starts, so that SDL leaves the process's interrupt and terminate signals
        // alone instead of turning them into quit events.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("cannot open the display: ") + SDL_GetError());
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, SDL_WINDOW_RESIZABLE);
        if (!w->window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
        SDL_StopTextInput();  // on until a field asks for it
    }
    if (!w->renderer_) return fail(std::string("cannot make a renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
    try {
        w->shaper_ = std::make_unique<TextShaper>(std::move(*fonts));
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    // A raw pointer stays good in the callback: the object keeps its heap address when the
    // unique_ptr moves to the caller, and it owns the tree. The window surface is asked for at
    // each call because SDL replaces it after a resize.
    DesktopWindow* self = w.get();
    w->tree_ = std::make_unique<TreeRenderer>(w->renderer_, *w->shaper_, [self]() -> SDL_Surface* {
        return self->surface_ ? self->surface_ : SDL_GetWindowSurface(self->window_);
    });
    TextShaper* shaper = w->shaper_.get();
    // The measurer holds a bare shaper pointer, so the destructor must clear it before the shaper
    // goes.
    UI::TextLayout::SetMeasurer([shaper](std::u32string_view line, const UI::TextLayout::Style& style) {
        return shaper->Measure(line, style.fontSize, {.bold = style.bold});
    });
    return w;
}

DesktopWindow::~DesktopWindow() {
    // The frame hook goes first since it captures `this`. The tree was built on the renderer and
    // the shaper, so it goes before both, and the offscreen surface outlives the renderer that
    // draws into it.
    hook_.Reset();
    UI::TextLayout::SetMeasurer({});
    tree_.reset();
    shaper_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    // SDL's video stays initialised until the process ends: quitting it would
    // unload the X libraries it opened, and the next window would load them again.
}

int DesktopWindow::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int DesktopWindow::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void DesktopWindow::Attach() {
    // The hook first runs at a frame's end, so the size is applied here for the part of the frame
    // before it.
    ApplyScreen(width(), height());
    hook_ = Engine::Runtime::Current().AddFrameHook(Engine::FramePhase::FrameEnd, [this] { Frame(); });
}

void DesktopWindow::ScreenshotAt(long frame, std::string path) {
    screenshotFrame_ = frame;
    screenshotPath_ = std::move(path);
    screenshotWritten_ = false;
    screenshotError_.clear();
}

void DesktopWindow::Frame() {
    // Events go first: they may close the keyboard, which FollowKeyboard then sees, or resize the
    // output, which ApplyScreen is then given.
    Pump();
    FollowKeyboard();
    ApplyScreen(width(), height());
    tree_->Draw();
    auto* rt = Engine::Runtime::TryCurrent();
    // Compared for equality, so the frame must be named before it comes; one already passed is not
    // written. The pixels are read before presenting, since the back buffer's content is undefined
    // afterwards.
    if (rt && screenshotFrame_ >= 0 && rt->time().frameCount == screenshotFrame_) {
        screenshotWritten_ = Png::Write(screenshotPath_, Capture(), &screenshotError_);
    }
    SDL_RenderPresent(renderer_);
}

Png::Image DesktopWindow::Capture() const {
    Png::Image image;
    image.width = width();
    image.height = height();
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) != 0) {
        // A failed read gives zeros, which the loop below turns into an opaque black image of the
        // right size.
        image.rgba.assign(image.rgba.size(), 0);
    }
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the frame is opaque
    return image;
}

void DesktopWindow::FollowKeyboard() {
    if (!window_) return;
    bool wanted = UI::TouchScreenKeyboard::visible();
    if (wanted == textInput_) return;
    textInput_ = wanted;
    if (wanted) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
        // Text still being composed is dropped with the keyboard, or it would stay on screen.
        tree_->composition.clear();
    }
}

void DesktopWindow::Pump() {
    if (!window_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

void DesktopWindow::Handle(const SDL_Event& event) {
    // Window coordinates to output pixels, y up.
    auto point = [this](int x, int y) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        // With a 540 x 960 window and a 1080 x 1920 output both scales are 2, so a click at (100,
        // 200) becomes (200, 1520), the y being 1920 - 400. The max guards the division against a
        // zero-sized window.
        float sx = static_cast<float>(width()) / static_cast<float>(std::max(1, ww));
        float sy = static_cast<float>(height()) / static_cast<float>(std::max(1, wh));
        return UI::Vector2{static_cast<float>(x) * sx, static_cast<float>(height()) - static_cast<float>(y) * sy};
    };
    auto keyboard = UI::TouchScreenKeyboard::current();
    // Taken once, before the event acts, so a key that closes the keyboard is still treated as
    // typed into it.
    bool typing = keyboard && keyboard->active();
    switch (event.type) {
        case SDL_QUIT:
            Engine::Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            if (auto* rt = Engine::Runtime::TryCurrent()) {
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) rt->SetApplicationFocus(true);
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) rt->SetApplicationFocus(false);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports touches as synthetic mouse events; they are left out here and in
            // the motion case.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            int b = ButtonOf(event.button.button);
            if (b < 0) break;
            auto p = point(event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                Input::QueuePointerDown(p, b);
            } else {
                Input::QueuePointerUp(p, b);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) Input::QueuePointerMove(point(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            float dir = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::QueueScroll(point(mx, my), {static_cast<float>(event.wheel.x) * dir * kWheelStep,
                                               static_cast<float>(event.wheel.y) * dir * kWheelStep});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode key = KeyOf(event.key.keysym.sym);
            bool down = event.type == SDL_KEYDOWN;
            if (down && typing) {
                // While a composition is open, Backspace belongs to the input method, so the text
                // already typed is left alone.
                if (key == KeyCode::Backspace && tree_->composition.empty()) keyboard->SimulateBackspace();
                // Return sends, as a phone keyboard's done key; on a multi-line keyboard Shift+Return
                // starts a new line, as in a desktop chat.
                if (key == KeyCode::Return) {
                    if (keyboard->options().multiline && (event.key.keysym.mod & KMOD_SHIFT) != 0) {
                        keyboard->SimulateType("\n");
                    } else {
                        keyboard->SimulateDone();
                    }
                }
                if (key == KeyCode::Escape) {
                    keyboard->SimulateCancel();  // back closes the keyboard first, as on a phone
                    break;
                }
            }
            // Auto-repeat is dropped only here, after the keyboard has had the key: holding
            // Backspace keeps deleting but queues a single KeyDown.
            if (key == KeyCode::None || (down && event.key.repeat)) break;
            Input::Queue({down ? InputRecord::Kind::KeyDown : InputRecord::Kind::KeyUp, {}, 0, {}, key});
            break;
        }
        case SDL_TEXTINPUT:
            tree_->composition.clear();
            if (typing) keyboard->SimulateType(event.text.text);
            break;
        case SDL_TEXTEDITING:
            tree_->composition = event.edit.text;
            break;
        default:
            break;
    }
}

}  // namespace Palquin::Platform::Render
