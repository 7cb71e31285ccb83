#include "Platform/Video/VideoClip.h"

#include <map>

namespace Palquin::Platform::Video {

namespace {
std::map<std::string, VideoClipPtr, std::less<>>& library() {
    static std::map<std::string, VideoClipPtr, std::less<>> clips;
    return clips;
}
}  // namespace

VideoClipPtr VideoClip::Create(std::string name, double length, int width, int height, double frameRate) {
    return std::make_shared<const VideoClip>(
        VideoClip{std::move(name), length > 0 ? length : 0, width, height, frameRate, {}});
}

VideoClipPtr VideoClip::Failing(std::string name, std::string error) {
    VideoClip clip;
    clip.name = std::move(name);
    clip.error = error.empty() ? "Cannot open the video" : std::move(error);
    return std::make_shared<const VideoClip>(std::move(clip));
}

void VideoClipLibrary::Register(VideoClipPtr clip) {
    if (!clip) return;
    library()[clip->name] = std::move(clip);
}

VideoClipPtr VideoClipLibrary::Load(std::string_view name) {
    auto& l = library();
    auto it = l.find(name);
    return it == l.end() ? nullptr : it->second;
}

void VideoClipLibrary::Clear() { library().clear(); }

}  // namespace Palquin::Platform::Video
