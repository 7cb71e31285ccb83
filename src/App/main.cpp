// Desktop entry point: builds the runtime, loads scene 0 and runs the frame loop
// on the steady clock until Quit, or for `--frames N` frames.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Platform/Engine/Application.h"
#include "Platform/Engine/Runtime.h"
#include "Platform/Engine/SceneManager.h"

using namespace Palquin::Platform::Engine;

int main(int argc, char** argv) {
    long frames = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            char* end = nullptr;
            frames = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || frames < 0) {
                std::fprintf(stderr, "palquin: --frames needs a whole number of frames\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "usage: palquin [--frames N]\n");
            return 2;
        }
    }

    Runtime runtime(std::make_shared<SteadyClock>());
    // The start-up scene is registered here once it exists; until then scene 0 is empty.
    SceneManager::RegisterScene(0, [] {});
    SceneManager::LoadScene(0);
    const long ran = runtime.RunPaced(frames);
    runtime.DestroyAll();
    std::printf("palquin: %ld frames\n", ran);
    return 0;
}
