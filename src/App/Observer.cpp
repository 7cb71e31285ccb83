#include "App/Observer.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "Platform/Engine/Runtime.h"
#include "Platform/Render/DesktopWindow.h"
#include "Platform/Render/Png.h"
#include "Platform/UI/TouchScreenKeyboard.h"
#include "Platform/UI/UiDriver.h"

namespace Palquin::App {

namespace fs = std::filesystem;

Observer::Observer(Platform::Engine::Runtime& runtime, Platform::Render::DesktopWindow* window, fs::path folder)
    : runtime_(runtime), window_(window), folder_(std::move(folder)) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // After the window's own end-of-frame drawing, which was hooked first.
    hook_ = runtime_.AddFrameHook(Platform::Engine::FramePhase::FrameEnd, [this] { Step(); });
}

void Observer::Step() {
    const long frame = runtime_.time().frameCount;
    if (frame % framesPerTree == 0) WriteTree(frame);
    AnswerShotRequest();
}

void Observer::WriteTree(long frame) {
    const fs::path tmp = folder_ / "tree.txt.tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << "frame " << frame << '\n'
            << Platform::UI::UiDriver::Dump(nullptr, Platform::UI::UiDriver::Detail::Geometry);
        // An open on-screen keyboard has no widget of its own: its line says it takes keys, and what it holds.
        if (auto keyboard = Platform::UI::TouchScreenKeyboard::current(); keyboard && keyboard->active())
            out << "Keyboard \"" << (keyboard->options().secure ? std::string("***") : keyboard->text()) << "\"\n";
        if (!out) {
            if (!reported_) std::fprintf(stderr, "palquin: cannot write %s\n", tmp.c_str());
            reported_ = true;
            return;
        }
    }
    std::error_code ec;
    fs::rename(tmp, folder_ / "tree.txt", ec);
}

void Observer::AnswerShotRequest() {
    const fs::path request = folder_ / "shot.request";
    std::error_code ec;
    if (!window_ || !fs::exists(request, ec)) return;
    std::string target;
    {
        std::ifstream in(request);
        std::getline(in, target);
    }
    if (target.empty()) return;  // still being written
    const fs::path tmp = fs::path(target).concat(".tmp");
    std::string error;
    if (Platform::Render::Png::Write(tmp.string(), window_->Capture(), &error)) {
        fs::rename(tmp, target, ec);
    } else {
        std::fprintf(stderr, "palquin: screenshot %s: %s\n", target.c_str(), error.c_str());
    }
    fs::remove(request, ec);
}

}  // namespace Palquin::App
