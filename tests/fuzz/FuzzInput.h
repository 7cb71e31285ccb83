#pragma once

// Helpers shared by the fuzz programs: the input's first byte often picks what is
// read, and the rest is the text handed to the reader.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Palquin::Fuzz {

struct Input {
    const std::uint8_t* data;
    std::size_t size;

    bool empty() const { return size == 0; }
    // The first byte, taken off the input; 0 for an empty input.
    std::uint8_t TakeByte() {
        if (size == 0) return 0;
        auto b = *data;
        ++data;
        --size;
        return b;
    }
    // Everything up to the first `separator` (taken off with it), or the rest.
    std::string_view TakeUntil(char separator) {
        auto text = Rest();
        auto at = text.find(separator);
        auto part = text.substr(0, at);
        auto used = at == std::string_view::npos ? text.size() : at + 1;
        data += used;
        size -= used;
        return part;
    }
    std::string_view Rest() const { return {reinterpret_cast<const char*>(data), size}; }
};

}  // namespace Palquin::Fuzz
