#pragma once

// The dialog templates of starting a ranked match, in the app's look:
// "SinglePlayPopup" (the two turn lengths) and "FullGameDialogBox" (the ways
// out of the running-matches limit). The home scene registers them with its
// dialog manager.
//
//   Dialogs::RegisterMatchDialogs(*Scenes::MakeSceneDialogs());
//
// Object names: "Form", "Title", "Message"; the popup's "FastPlay", "LongPlay",
// "Close"; the full-games dialog's "Unlimited", "SingleGame", "Cancel".

#include "Core/Dialogs/DialogBoxManager.h"

namespace Palquin::Presentation::HomePage::Dialogs {

void RegisterMatchDialogs(Core::Dialogs::DialogBoxManager& manager);

}  // namespace Palquin::Presentation::HomePage::Dialogs
