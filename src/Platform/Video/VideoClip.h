#pragma once

// Videos the headless player can prepare, by clip name or by address. An entry
// gives what a decoder would find out: length, picture size, frame rate, or
// the error a load would end with. Scenes register the clips they ship; tests
// register the addresses they play. An address nobody registered prepares as
// a stream of unknown length (plays until stopped).
//
//   VideoClipLibrary::Register(VideoClip::Create("https://cdn.example/intro.mp4", 12.0));
//   VideoClipLibrary::Register(VideoClip::Failing("https://cdn.example/gone.mp4", "404 Not Found"));
//
// Clips are shared and immutable; the library is for the main thread.

#include <memory>
#include <string>
#include <string_view>

#include "Platform/Engine/AssetLibrary.h"

namespace Palquin::Platform::Video {

struct VideoClip {
    std::string name;  // a clip name, or the address it stands for
    double length = 0;  // seconds; 0 when unknown
    int width = 1280;
    int height = 720;
    double frameRate = 30;
    std::string error;  // non-empty: preparing it fails with this message

    static std::shared_ptr<const VideoClip> Create(std::string name, double length, int width = 1280,
                                                   int height = 720, double frameRate = 30);
    static std::shared_ptr<const VideoClip> Failing(std::string name, std::string error);
};
using VideoClipPtr = std::shared_ptr<const VideoClip>;

using VideoClipLibrary = Engine::AssetLibrary<VideoClip>;

}  // namespace Palquin::Platform::Video
