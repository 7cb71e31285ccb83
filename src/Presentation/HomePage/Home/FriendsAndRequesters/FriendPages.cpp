/*
 * Creates the pages about other players under one parent, then injects their parts from the
 * container. Building comes first throughout, because the injected parts are objects that the
 * pages' Build methods create. Dialog templates are registered along the way if a dialog manager
 * exists, and the handler for pushed match requests is attached last.
 */
#include "Presentation/HomePage/Home/FriendsAndRequesters/FriendPages.h"

#include <algorithm>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/Http/HttpClient.h"
#include "Platform/Share/ShareSheet.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/HomePage/Dialogs/FriendlyMatchRequests.h"
#include "Presentation/HomePage/Dialogs/RedeemInviterCodeDialogBox.h"
#include "Presentation/HomePage/Dialogs/RequestFriendlyGameDialogBox.h"
#include "Presentation/HomePage/Home/Friends/FriendsUI.h"
#include "Presentation/HomePage/Home/Friends/SearchUsersUI.h"
#include "Presentation/HomePage/Home/FriendsAndRequesters/FriendlyGameRequestsUI.h"
#include "Presentation/HomePage/Home/FriendsAndRequesters/FriendsAndRequestersUI.h"
#include "Presentation/HomePage/Home/FriendsAndRequesters/MyFriendsUI.h"
#include "Presentation/HomePage/Home/Inviters/InvitersUI.h"
#include "Presentation/Notifications/DialogBoxQueue.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/WebSocket/GameHub.h"
#include "Services/IAccountService.h"
#include "Services/IDailyRewardsService.h"
#include "Services/IGameHelperService.h"
#include "Services/IGameService.h"
#include "Services/IStartupService.h"
#include "Services/IUsersService.h"
#include "Services/Infrastructure/AppSettings.h"

namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters {

namespace {

// Compares template names and registers only when none matches, so building the pages again
// against the same manager does not add a second entry.
template <class D>
void RegisterOnce(Core::Dialogs::DialogBoxManager& dialogs) {
    const bool known = std::any_of(dialogs.dialogs.begin(), dialogs.dialogs.end(),
                                   [](const auto& d) { return d.name == D::templateName; });
    if (!known) D::Register(dialogs);
}

}  // namespace

FriendPages FriendPages::Build(Platform::Engine::GameObject* parent, Platform::DI::DiContainer& container) {
    FriendPages pages;
    pages.friendsAndRequesters = FriendsAndRequesters::FriendsAndRequestersUI::Build(parent);
    pages.inviters = Inviters::InvitersUI::Build(parent);
    pages.friends = Friends::FriendsUI::Build(parent);
    // The parts below are dereferenced without a check, so each page's Build must have filled in
    // these pointers.
    auto& friendsPage = *pages.friendsAndRequesters;
    container.Inject(*friendsPage.myFriendsUI);
    container.Inject(*friendsPage.friendlyGameRequestsUI);
    container.Inject(*friendsPage.searchUsersUI);
    container.Inject(*pages.inviters);
    // This is a different search panel from the one on the first friends page; each instance needs
    // its own injection.
    container.Inject(*pages.friends->searchUsersUI);
    container.Inject(*pages.friends->friendListUI);
    // With no current manager the registration is skipped and the pages are still built and
    // returned. These two templates are then not added later by this code.
    if (auto* dialogs = Core::Dialogs::DialogBoxManager::current()) {
        RegisterOnce<Dialogs::RedeemInviterCodeDialogBox>(*dialogs);
        RegisterOnce<Dialogs::RequestFriendlyGameDialogBox>(*dialogs);
    }
    // The component sits on the friends page's object and so shares its lifetime. It is injected
    // here because it is created here, and no pointer to it is kept in the result.
    container.Inject(*friendsPage.gameObject()->AddComponent<Dialogs::FriendlyMatchRequests>());
    return pages;
}

}  // namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters
