/*
 * Builds the shared, immutable clip records, either for a video that opens or for one whose
 * preparation fails.
 */
#include "Platform/Video/VideoClip.h"


namespace Palquin::Platform::Video {

VideoClipPtr VideoClip::Create(std::string name, double length, int width, int height, double frameRate) {
    // A negative or NaN length becomes 0, meaning unknown.
    return std::make_shared<const VideoClip>(
        VideoClip{std::move(name), length > 0 ? length : 0, width, height, frameRate, {}});
}

VideoClipPtr VideoClip::Failing(std::string name, std::string error) {
    VideoClip clip;
    clip.name = std::move(name);
    // An empty error would count as success, so a default replaces it.
    clip.error = error.empty() ? "Cannot open the video" : std::move(error);
    return std::make_shared<const VideoClip>(std::move(clip));
}

}  // namespace Palquin::Platform::Video
