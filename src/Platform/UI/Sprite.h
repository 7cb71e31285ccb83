#pragma once

// Pictures the widgets show. Headless: a picture is its name and size, which
// is all the screens compare and all a renderer needs to look it up; a texture
// may also carry the encoded bytes it was made from (a downloaded image).
//
//   image->sprite = Sprite::Create("coin", {64, 64});
//
// Shared, immutable after creation; any thread may read them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Engine/AssetLibrary.h"
#include "Platform/UI/Geometry.h"

namespace Palquin::Platform::UI {

struct Texture2D {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> encoded;  // PNG/JPEG bytes when it came from a file or a download
};
using TexturePtr = std::shared_ptr<const Texture2D>;

struct Sprite {
    std::string name;
    Vector2 size;
    TexturePtr texture;

    static std::shared_ptr<const Sprite> Create(std::string name, Vector2 size = {0, 0}, TexturePtr texture = nullptr) {
        return std::make_shared<const Sprite>(Sprite{std::move(name), size, std::move(texture)});
    }
};
using SpritePtr = std::shared_ptr<const Sprite>;

// The app's pictures by path ("Avatars/Hair/3"); see AssetLibrary.h.
using SpriteLibrary = Engine::AssetLibrary<Sprite>;

}  // namespace Palquin::Platform::UI
