#pragma once

// The table of avatar pictures the app is built with: one picture per avatar
// part id with the avatar-shop tab it belongs to, the picture shown for an id
// the table lacks, and the shop's frame for each avatar state.

#include <cstdint>
#include <vector>

#include "Platform/UI/Sprite.h"

namespace Palquin::Presentation::Avatars {

// Also the index of the avatar shop's tab.
enum class AvatarCategory : std::int32_t { Religious = 0, Sport = 1, Cartoon = 2, Place = 3, Avatar = 4 };

enum class ShopAvatarType : std::int32_t { Set = 0, Bought = 1, SoftCurrency = 2, Lock = 3 };

enum class AvatarPartType : std::int32_t { Avatar = 0 };

struct AvatarDescriptor {
    struct SinglePart {
        std::int32_t Id = 0;
        Platform::UI::SpritePtr Sprite;
        AvatarCategory Category = AvatarCategory::Avatar;
    };
    struct AvatarFrame {
        Avatars::ShopAvatarType ShopAvatarType = Avatars::ShopAvatarType::Set;
        Platform::UI::SpritePtr Sprite;
    };

    std::vector<SinglePart> Avatars;
    Platform::UI::SpritePtr Temp;
    Platform::UI::SpritePtr NotSupport;
    std::vector<AvatarFrame> Frames;

    // The table the app ships: the avatars 1000 to 1049, ten to each shop tab, with
    // pictures named "Avatars/<id>", "Avatars/NotSupport" and "Avatars/Frame/<state>".
    static AvatarDescriptor Packaged();
};

}  // namespace Palquin::Presentation::Avatars
