#include "Core/Extentions/ComponentExtentions.h"

#include "Platform/Engine/Application.h"
#include "Platform/Http/WebRequest.h"

#include <filesystem>
#include <stdexcept>

namespace Palquin::Core::Extentions {

namespace {

namespace fs = std::filesystem;
using Platform::Engine::Application;

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

Platform::Engine::Routine CopyAsset(std::string srcFilename, std::function<void(const std::string&)> callback,
                                    Platform::Http::HttpClient* http) {
    const fs::path destination = fs::path(Application::persistentDataPath()) / srcFilename;
    std::error_code ec;
    if (!fs::exists(destination, ec)) {
        auto request = Platform::Http::WebRequest::GetFile(fs::path(Application::streamingAssetsPath()) / srcFilename);
        // The download lands under a temporary name and is renamed only when complete.
        request->SetDownloadFile(destination);
        http->Send(request);
        co_await std::static_pointer_cast<Platform::Engine::AsyncOperation>(request);
    }
    if (callback) callback(destination.string());
}

}  // namespace

Platform::Engine::Coroutine ComponentExtentions::CopyStreamingAssetToPersistence(
    Platform::Engine::Component& component, const std::string& srcFilename,
    std::function<void(const std::string&)> callback, Platform::Http::HttpClient& http) {
    if (!IsPlainFileName(srcFilename)) throw std::invalid_argument("Asset name is not a plain file name: " + srcFilename);
    return component.StartCoroutine(CopyAsset(srcFilename, std::move(callback), &http));
}

}  // namespace Palquin::Core::Extentions
