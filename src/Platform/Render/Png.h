#pragma once

// PNG files of 8-bit RGBA pixels, rows top to bottom (libpng).
//
//   Png::Image shot{w, h, pixels};
//   std::string error;
//   if (!Png::Write("frame.png", shot, &error)) ...
//
// Pure functions over bytes and files; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::Platform::Render::Png {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
};

bool Write(const std::string& path, const Image& image, std::string* error);
std::optional<Image> Read(const std::string& path, std::string* error);
// Decodes PNG bytes (a packaged or downloaded picture); none when they are not a PNG.
std::optional<Image> Decode(const std::vector<std::uint8_t>& bytes, std::string* error);

}  // namespace Palquin::Platform::Render::Png
