#pragma once

// How a screen makes a dialog at run time: taken from the dialog manager by
// its template name, given its services by the container, and drawn one step
// below the other dialogs' canvas order so a dialog it opens later covers it.
//
//   if (auto* card = CreateDialog<UserDialogBox>(UserDialogBox::templateName, *_container))
//       card->Open(UserDialogBox::userDialogBoxTitle, id, name, avatar, level, score, 15);
//
// Null when no template of that name is registered. Main thread only.

#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/UI/Canvas.h"

namespace Palquin::Presentation::HomePage::Dialogs {

template <class D>
D* CreateDialog(const char* templateName, Platform::DI::DiContainer& container) {
    auto* box = Core::Dialogs::DialogBoxManager::Get<D>(templateName);
    if (!box) return nullptr;
    if constexpr (Platform::DI::Detail::HasInjectServices<D>) container.Inject(*box);
    if (auto* canvas = box->template GetComponent<Platform::UI::Canvas>()) canvas->sortingOrder -= 1;
    return box;
}

}  // namespace Palquin::Presentation::HomePage::Dialogs
