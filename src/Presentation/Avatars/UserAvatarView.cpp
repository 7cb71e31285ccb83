#include "Presentation/Avatars/UserAvatarView.h"

#include "Platform/UI/Image.h"
#include "Presentation/Avatars/AvatarService.h"

namespace Palquin::Presentation::Avatars {

void UserAvatarView::Set(const std::optional<std::string>& avatarPartIds) {
    AvatarPartIds = avatarPartIds;
    parts_ = AvatarService::GetAvatarPartIds(avatarPartIds);
    SetAvatar(AvatarService::PartId(parts_, 1000, 2000));
}

void UserAvatarView::SetAvatar(std::int32_t id) {
    shownId_ = id;
    if (Avatar && avatarService_) Avatar->sprite = avatarService_->AvatarSprite(id);
}

}  // namespace Palquin::Presentation::Avatars
