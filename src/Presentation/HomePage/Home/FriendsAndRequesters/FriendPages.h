#pragma once

// The pages about other players on the home tab, built and injected together:
// the friends page (friends, friendly-match requests, user search) and the
// inviters page, both opened by the game menu; the second friends page; the
// request and invitation dialogs' templates join the scene's dialog manager,
// and pushed friendly-match requests are shown through the dialog queue.
//
//   auto friends = FriendPages::Build(homeTab, container);
//
// Main thread only.

#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/GameObject.h"

namespace Palquin::Presentation::HomePage::Home::Friends {
class FriendsUI;
}
namespace Palquin::Presentation::HomePage::Home::Inviters {
class InvitersUI;
}

namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters {

class FriendsAndRequestersUI;

struct FriendPages {
    FriendsAndRequestersUI* friendsAndRequesters = nullptr;
    Inviters::InvitersUI* inviters = nullptr;
    Friends::FriendsUI* friends = nullptr;

    static FriendPages Build(Platform::Engine::GameObject* parent, Platform::DI::DiContainer& container);
};

}  // namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters
