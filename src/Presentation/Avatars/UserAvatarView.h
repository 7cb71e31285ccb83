#pragma once

// One avatar picture: shows the drawn part of a part-id text on its image.
//
//   view->InjectServices(avatars);
//   view->Set(user.avatarPartIds);   // "2010-1003" shows part 1003
//
// Without the avatar service the view keeps the text and ids but changes no
// picture. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Engine/Component.h"

namespace Palquin::Platform::UI {
class Image;
}

namespace Palquin::Presentation::Avatars {

class AvatarService;

class UserAvatarView : public Platform::Engine::Component {
public:
    Platform::UI::Image* Avatar = nullptr;
    std::optional<std::string> AvatarPartIds;

    void InjectServices(const AvatarService& avatarService) { avatarService_ = &avatarService; }

    void Set(const std::optional<std::string>& avatarPartIds);
    // Shows exactly that part id.
    void SetAvatar(std::int32_t id);

    const std::vector<std::int32_t>& parts() const { return parts_; }
    // The part id shown last; none before the first Set or SetAvatar.
    std::optional<std::int32_t> shownId() const { return shownId_; }

private:
    const AvatarService* avatarService_ = nullptr;
    std::vector<std::int32_t> parts_;
    std::optional<std::int32_t> shownId_;
};

}  // namespace Palquin::Presentation::Avatars
