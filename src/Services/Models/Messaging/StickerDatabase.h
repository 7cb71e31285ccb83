#pragma once

// The sticker table, built with the app and registered as that same object,
// and the stickers derived from it. A sticker's id is its pack id times 1000 plus the
// index of its picture in the pack; an empty slot makes no sticker but still
// counts, so a pack 3 with pictures a, (empty), b has stickers 3000 and 3002.
//
//   StickerDatabase table{{{StickerPackDescriptor{3, true, {{a, nullptr, b}}}}}, placeholder};

#include "Platform/UI/Sprite.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Palquin::Services::Models::Messaging {

struct StickerPackDescriptor {
    std::int32_t packId = 0;
    bool unlockedByDefault = true;
    std::optional<std::vector<Platform::UI::SpritePtr>> stickers;  // a null slot is empty
};

struct StickerDatabase {
    std::optional<std::vector<StickerPackDescriptor>> packs;
    Platform::UI::SpritePtr unsupportedSticker;  // shown for stickers that cannot be found
};

struct StickerDescriptor {
    std::int32_t id = 0;
    std::int32_t packId = 0;
    Platform::UI::SpritePtr sprite;
    bool operator==(const StickerDescriptor&) const = default;
};

// The placeholder sticker and its pack.
inline constexpr std::int32_t UnsupportedStickerId = -1000;
inline constexpr std::int32_t UnsupportedStickerPackId = -1000;

}  // namespace Palquin::Services::Models::Messaging
