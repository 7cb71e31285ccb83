#include "Presentation/Avatars/UserAvatarView.h"

#include "Platform/UI/Image.h"
#include "Presentation/Avatars/AvatarService.h"

namespace Palquin::Presentation::Avatars {

void UserAvatarView::Set(const std::optional<std::string>& avatarPartIds) {
    AvatarPartIds = avatarPartIds;
    _parts = AvatarService::GetAvatarPartIds(avatarPartIds);
    SetAvatar(AvatarService::PartId(_parts, 1000, 2000));
}

void UserAvatarView::SetAvatar(std::int32_t id) {
    _shownId = id;
    if (Avatar && _avatarService) Avatar->sprite = _avatarService->AvatarSprite(id);
}

}  // namespace Palquin::Presentation::Avatars
