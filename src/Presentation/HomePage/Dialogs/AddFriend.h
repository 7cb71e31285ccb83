#pragma once

// Adds another player as a friend, as every dialog that offers it does: the
// player's own id sends nothing; an id already on the friend list, or a list
// already holding `maxFriendCount` friends, is refused with a prompt and sends
// nothing; otherwise the request goes out (the server is told only the id),
// `onSucceeded` runs after a success, and a failure offers retry (the same
// request, when the internet was unreachable; a restart otherwise) or quit.
//
//   AddFriend(this, {runner, account, friends, app}, {id, name, level, score, avatar}, [self] { ... });
//
// Nothing runs once `owner` is gone. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Palquin::Platform::Engine {
class Object;
}
namespace Palquin::Services {
class IAccountService;
class IFriendHelperService;
}  // namespace Palquin::Services
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}

namespace Palquin::Presentation::HomePage::Dialogs {

inline constexpr int maxFriendCount = 50;

struct FriendServices {
    ServiceRunners::ServiceRunner* runner = nullptr;
    Services::IAccountService* account = nullptr;
    Services::IFriendHelperService* friends = nullptr;
    Applications::IApplicationService* application = nullptr;
};

struct FriendCandidate {
    std::int64_t id = 0;
    std::optional<std::string> displayName;
    std::int32_t level = 0;
    std::int32_t score = 0;
    std::optional<std::string> avatarPartIds;
};

void AddFriend(Platform::Engine::Object* owner, FriendServices services, FriendCandidate user,
               std::function<void()> onSucceeded);

}  // namespace Palquin::Presentation::HomePage::Dialogs
