#pragma once

// The table of group badge pictures the app is built with: a group record
// carries only its badge number, and this table turns the number into the two
// pictures drawn for it (a background and an icon over it).
//
//   const auto& badge = descriptor.Get(group.badge());   // the first entry for a number past the end
//   image->sprite = badge.iconSprite;
//
// One shared instance, bound in the container when the app is built; it is
// never empty. Plain data; any thread may read it once built.

#include <cstdint>
#include <vector>

#include "Platform/UI/Geometry.h"
#include "Platform/UI/Sprite.h"

namespace Palquin::Presentation::GroupViews {

struct GroupBadgeDescriptor {
    struct GroupBadge {
        Platform::UI::SpritePtr backgroundSprite;
        Platform::UI::SpritePtr iconSprite;
        // How the pictures are tinted where no picture file is packaged.
        Platform::UI::Color backgroundTint;
        Platform::UI::Color iconTint;
    };

    // The index is the badge number; the badge picker lists 0 to size - 1.
    std::vector<GroupBadge> groupBadges;

    // The entry at `id`; the first entry for a number at or past the end and for
    // a negative number (the server gives numbers from 0).
    const GroupBadge& Get(std::int32_t id) const;

    // The table the app ships: twelve badges with pictures named
    // "GroupBadges/<n>/Background" and "GroupBadges/<n>/Icon".
    static GroupBadgeDescriptor Packaged();
};

}  // namespace Palquin::Presentation::GroupViews
