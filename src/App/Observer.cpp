#include "App/Observer.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "Platform/Engine/Runtime.h"
#include "Platform/Render/DesktopWindow.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Render/Png.h"
#include "Platform/UI/EventSystem.h"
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
    pressed_ = Platform::UI::EventSystem::pressDelivered().Subscribe(
        [this](Platform::Engine::GameObject* hit, Platform::Engine::GameObject* taker, Platform::UI::Vector2 at) {
            // Input runs from the bottom left; the tree's boxes from the top left.
            const float height = window_ ? static_cast<float>(window_->height()) : 0.0f;
            WritePress(hit, taker, at.x, window_ ? height - at.y : at.y);
        });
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

namespace {
std::string PathOf(const Platform::Engine::GameObject* object) {
    if (!object) return "-";
    std::string path = object->name();
    for (const auto* o = object->parent(); o; o = o->parent()) path = o->name() + "/" + path;
    return path;
}
}  // namespace

void Observer::WritePress(const Platform::Engine::GameObject* hit, const Platform::Engine::GameObject* taker, float x,
                          float y) {
    std::ofstream out(folder_ / "presses.txt", std::ios::binary | std::ios::app);
    out << "press " << ++presses_ << ' ' << static_cast<long>(x) << ',' << static_cast<long>(y) << '\t' << PathOf(hit)
        << '\t' << PathOf(taker) << '\n';
    if (!out && !reported_) {
        std::fprintf(stderr, "palquin: cannot write %s\n", (folder_ / "presses.txt").c_str());
        reported_ = true;
    }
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
