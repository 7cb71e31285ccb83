#pragma once

// Reading avatar part-id texts ("1003-2010": decimal ids joined by "-") and
// finding their pictures in the avatar table. Only ids from 1000 up to 2000 are
// drawn; the others travel along.
//
//   auto parts = avatars.GetAvatarPartIds(user.avatarPartIds);   // "" -> {0}
//   image->sprite = avatars.AvatarSprite(avatars.PartId(parts, 1000, 2000));
//
// Texts are read tolerantly: a piece that is not a 32-bit decimal integer (the
// empty piece of "12-", "x", "99999999999") is left out, never an error.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Presentation/Avatars/AvatarDescriptor.h"

namespace Palquin::Presentation::Avatars {

class AvatarService {
public:
    explicit AvatarService(const AvatarDescriptor& descriptor) : descriptor_(descriptor) {}

    const AvatarDescriptor& descriptor() const { return descriptor_; }

    // Null or empty reads as "0"; the ids keep the order of the text.
    static std::vector<std::int32_t> GetAvatarPartIds(const std::optional<std::string>& avatarParts);
    // The first id with min <= id < max; without one, 0 when the list holds 0, else min.
    static std::int32_t PartId(const std::vector<std::int32_t>& parts, std::int32_t min, std::int32_t max);
    // The picture of that id, or the table's not-supported picture.
    Platform::UI::SpritePtr AvatarSprite(std::int32_t id) const;
    // The shop's frame for that state; null when the table has none.
    Platform::UI::SpritePtr Frame(ShopAvatarType type) const;

private:
    AvatarDescriptor descriptor_;
};

}  // namespace Palquin::Presentation::Avatars
