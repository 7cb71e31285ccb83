#pragma once

// Resumable tasks started on a screen component, which stop with it.
//
//   ComponentExtentions::WaitFor(*this, WaitForEndOfFrame{}, [this] { FinishOpen(); });
//   ComponentExtentions::CopyStreamingAssetToPersistence(*this, "SharingPoster.jpg",
//       [](const std::string& path) { share.Image(path); }, http);
//
// Main thread only.

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Http/HttpClient.h"

#include <functional>
#include <string>

namespace Palquin::Core::Extentions {

struct ComponentExtentions {
    // Waits on `yieldInstruction` (any engine wait), then runs `task` once.
    template <class Wait>
    static Platform::Engine::Coroutine WaitFor(Platform::Engine::Component& component, Wait yieldInstruction,
                                               std::function<void()> task) {
        return component.StartCoroutine(WaitThenRun(std::move(yieldInstruction), std::move(task)));
    }

    // Makes the packaged asset `srcFilename` an ordinary file of the persistent data
    // folder, then calls back with its full path (whether or not the copy worked, so
    // the caller can go on; a failed copy leaves no file behind). A file already there
    // calls back within the same frame and reads nothing. `srcFilename` must be a plain
    // file name (std::invalid_argument otherwise), so the copy never leaves the folder.
    static Platform::Engine::Coroutine CopyStreamingAssetToPersistence(
        Platform::Engine::Component& component, const std::string& srcFilename,
        std::function<void(const std::string&)> callback, Platform::Http::HttpClient& http);

private:
    template <class Wait>
    static Platform::Engine::Routine WaitThenRun(Wait wait, std::function<void()> task) {
        co_await std::move(wait);
        if (task) task();
    }
};

}  // namespace Palquin::Core::Extentions
