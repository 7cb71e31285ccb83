#include "Platform/Share/ShareSheet.h"

#include <filesystem>
#include <system_error>

#include "Platform/Engine/Application.h"

namespace Palquin::Platform::Share {

bool ShareSheet::Share(ShareRequest request, Callback onClosed) {
    if (request.text.empty() && request.files.empty()) {
        Engine::Debug::LogError("Share: nothing to share");
        return false;
    }
    for (const ShareFile& file : request.files) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(file.path, error)) {
            Engine::Debug::LogError("Share: no file at " + file.path);
            return false;
        }
    }
    if (open_) Close(ShareResult::NotShared, {});
    history_.push_back(request);
    open_ = Open{std::move(request), std::move(onClosed)};
    return true;
}

void ShareSheet::Finish(ShareResult result, std::string target) {
    if (!open_) return;
    Close(result, result == ShareResult::Shared ? std::move(target) : std::string());
}

void ShareSheet::Close(ShareResult result, std::string target) {
    Callback onClosed = std::move(open_->onClosed);
    open_.reset();
    if (!onClosed) return;
    calls_.Post([onClosed = std::move(onClosed), result, target = std::move(target)] { onClosed(result, target); });
}

}  // namespace Palquin::Platform::Share
