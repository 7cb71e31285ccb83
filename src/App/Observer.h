#pragma once

// What a program driving the app from outside (the window tests) reads while it
// runs: every few frames the shown widget tree, with each widget's box on the
// screen, is written whole to `<folder>/tree.txt` (first line "frame N", and a last
// line `Keyboard "<text>"` while an on-screen keyboard takes the keys); and
// when `<folder>/shot.request` appears, the frame last drawn is written as a PNG
// to the path that file names, and the request is removed once it is written.
// Files are written under a temporary name and renamed, so a reader never sees
// half of one. Each press the app takes is added as one line to
// `<folder>/presses.txt` once it has been delivered, three fields apart by tabs:
// `press N X,Y`, HIT, TAKER (N counts the presses from 1; X,Y in window pixels from
// the top left; HIT the names from the root to the topmost element under the
// pointer, TAKER those of the object that took the press, "-" for none), so a
// driver can tell which widget its click reached. Failures to write are printed
// once and otherwise ignored: they never stop the app. Main thread only.
//
//   App::Observer observer(runtime, window.get(), "/tmp/run");   // for the run

#include <filesystem>
#include <string>

#include "Platform/Engine/Event.h"

namespace Palquin::Platform::Engine {
class GameObject;
class Runtime;
}
namespace Palquin::Platform::Render {
class DesktopWindow;
}

namespace Palquin::App {

class Observer {
public:
    // Frames between two writes of the tree: often enough for a test that polls,
    // rare enough to cost nothing a player would notice.
    static constexpr long framesPerTree = 6;

    Observer(Platform::Engine::Runtime& runtime, Platform::Render::DesktopWindow* window, std::filesystem::path folder);

private:
    void Step();
    void WriteTree(long frame);
    void AnswerShotRequest();
    void WritePress(const Platform::Engine::GameObject* hit, const Platform::Engine::GameObject* taker, float x, float y);

    Platform::Engine::Runtime& runtime_;
    Platform::Render::DesktopWindow* window_;
    std::filesystem::path folder_;
    bool reported_ = false;
    long presses_ = 0;
    Platform::Engine::Subscription hook_;
    Platform::Engine::Subscription pressed_;
};

}  // namespace Palquin::App
