#pragma once

// Opens the user card of another player from a list row: made by the dialog
// manager, injected, one step below the other dialogs, titled "کاربر".
//
//   OpenUserCard(_container, row.id, row.displayName, row.avatar, row.level, row.score,
//                UserDialogBox::BTN_ALL_BUTTONS);
//
// `injector` is a PartInjector that lists UserDialogBox (or the container). Null
// when the card's template is missing. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/HomePage/Dialogs/DialogFactory.h"
#include "Presentation/HomePage/Dialogs/UserDialogBox.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IAccountService.h"
#include "Services/IGameHelperService.h"
#include "Services/IStartupService.h"
#include "Services/IUsersService.h"

namespace Palquin::Presentation::HomePage::Dialogs {

template <class Injector>
UserDialogBox* OpenUserCard(Injector& injector, std::int64_t userId, const std::optional<std::string>& displayName,
                            const std::optional<std::string>& avatarPartIds, std::int32_t level, std::int32_t score,
                            int buttonFlags) {
    auto* card = CreateDialog<UserDialogBox>(UserDialogBox::templateName, injector);
    if (card) card->Open(UserDialogBox::userDialogBoxTitle, userId, displayName, avatarPartIds, level, score, buttonFlags);
    return card;
}

}  // namespace Palquin::Presentation::HomePage::Dialogs
