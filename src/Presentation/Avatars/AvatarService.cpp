/*
 * Turns a stored avatar text into a picture in steps: the text becomes a list of ids, one id is
 * picked from a range, and that id is looked up in the table. Both lookups scan in order, so the
 * first of two equal entries wins. The table itself is also built here, by Packaged.
 */
#include "Presentation/Avatars/AvatarService.h"

#include "Core/Utils/StringUtils.h"
#include "Presentation/Theme/Sprites.h"

namespace Palquin::Presentation::Avatars {

std::vector<std::int32_t> AvatarService::GetAvatarPartIds(const std::optional<std::string>& avatarParts) {
    // The 0 matters later: PartId({0}, 1000, 2000) gives 0, while an empty list gives 1000, a real
    // avatar.
    if (!avatarParts || avatarParts->empty()) return {0};
    return Core::Utils::StringUtils::ReadDashedIds(*avatarParts);
}

std::int32_t AvatarService::PartId(const std::vector<std::int32_t>& parts, std::int32_t min, std::int32_t max) {
    bool hasZero = false;
    for (std::int32_t id : parts) {
        if (id >= min && id < max) return id;
        hasZero = hasZero || id == 0;
    }
    // With 1000 and 2000, {2010, 0} gives 0 and {2010} gives 1000.
    return hasZero ? 0 : min;
}

Platform::UI::SpritePtr AvatarService::AvatarSprite(std::int32_t id) const {
    for (const auto& part : descriptor_.Avatars)
        if (part.Id == id) return part.Sprite;
    return descriptor_.NotSupport;
}

Platform::UI::SpritePtr AvatarService::Frame(ShopAvatarType type) const {
    for (const auto& frame : descriptor_.Frames)
        if (frame.ShopAvatarType == type) return frame.Sprite;
    return nullptr;
}

AvatarDescriptor AvatarDescriptor::Packaged() {
    Theme::Sprites::Register();  // the pictures the names below are drawn from
    AvatarDescriptor d;
    constexpr Platform::UI::Vector2 size{256, 256};
    for (std::int32_t i = 0; i < Theme::Sprites::avatarCount; ++i) {
        const std::int32_t id = Theme::Sprites::firstAvatarId + i;
        // Integer division makes the tab: i = 9 gives 0, i = 10 gives 1.
        d.Avatars.push_back({id, Platform::UI::Sprite::Create("Avatars/" + std::to_string(id), size),
                             static_cast<AvatarCategory>(i / 10)});
    }
    d.Temp = Platform::UI::Sprite::Create("Avatars/Temp", size);
    d.NotSupport = Platform::UI::Sprite::Create("Avatars/NotSupport", size);
    // Must stay in the order of ShopAvatarType's values, since t serves as both index and state.
    const char* names[] = {"Set", "Bought", "SoftCurrency", "Lock"};
    for (std::int32_t t = 0; t < 4; ++t)
        d.Frames.push_back({static_cast<ShopAvatarType>(t),
                            Platform::UI::Sprite::Create(std::string("Avatars/Frame/") + names[t], size)});
    return d;
}

}  // namespace Palquin::Presentation::Avatars
