/*
 * Wraps libpng's simplified API to move between PNG data and tightly packed RGBA bytes. Read and
 * Decode differ in where the PNG data comes from and share Finish for the pixels; Write checks the
 * buffer before libpng sees it. Failures come back as false or nullopt, with the reason in `error`
 * when it is given.
 */
#include "Platform/Render/Png.h"

#include <png.h>

#include <cstring>

namespace Palquin::Platform::Render::Png {

namespace {
std::optional<Image> Finish(png_image& img, std::string* error) {
    img.format = PNG_FORMAT_RGBA;
    Image out;
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    // The format must be set first, since the size depends on it: 2 x 3 pixels of RGBA take 24
    // bytes. libpng converts other pixel formats to it.
    out.rgba.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
        if (error) *error = img.message;
        png_image_free(&img);
        return std::nullopt;
    }
    return out;
}
}  // namespace

bool Write(const std::string& path, const Image& image, std::string* error) {
    // libpng is not told the buffer's length, so a short one would be read past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        if (error) *error = "the image has no pixels or the wrong number of them";
        return false;
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(image.width);
    img.height = static_cast<png_uint_32>(image.height);
    img.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&img, path.c_str(), 0, image.rgba.data(), 0, nullptr)) {
        if (error) *error = std::string("cannot write ") + path + ": " + img.message;
        return false;
    }
    return true;
}

std::optional<Image> Read(const std::string& path, std::string* error) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        if (error) *error = std::string("cannot read ") + path + ": " + img.message;
        return std::nullopt;
    }
    return Finish(img, error);
}

std::optional<Image> Decode(const std::vector<std::uint8_t>& bytes, std::string* error) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    // An empty vector may have a null data pointer, so it is refused before libpng is called.
    if (bytes.empty() || !png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
        if (error) *error = bytes.empty() ? "no bytes" : img.message;
        return std::nullopt;
    }
    return Finish(img, error);
}

}  // namespace Palquin::Platform::Render::Png
