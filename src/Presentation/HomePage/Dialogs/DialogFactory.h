#pragma once

// How a screen makes a dialog at run time: taken from the dialog manager by
// its template name, given its services by the screen's part injector (made in
// the screen's InjectServices, `Platform::DI::PartInjector`) or by the container
// itself where the caller is an injection method, and drawn one step below the
// other dialogs' canvas order so a dialog it opens later covers it.
//
//   _container = Platform::DI::PartInjector<UserDialogBox>(container);   // in InjectServices
//   if (auto* card = CreateDialog<UserDialogBox>(UserDialogBox::templateName, _container))
//       card->Open(UserDialogBox::userDialogBoxTitle, id, name, avatar, level, score, 15);
//
// Null when no template of that name is registered; an empty part injector leaves
// the dialog uninjected. Main thread only.

#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/UI/Canvas.h"

namespace Palquin::Presentation::HomePage::Dialogs {

// `Injector` is a PartInjector that lists D, or the container.
template <class D, class Injector>
D* CreateDialog(const char* templateName, Injector& injector) {
    auto* box = Core::Dialogs::DialogBoxManager::Get<D>(templateName);
    if (!box) return nullptr;
    if constexpr (Platform::DI::Detail::HasInjectServices<D>) injector.Inject(*box);
    if (auto* canvas = box->template GetComponent<Platform::UI::Canvas>()) canvas->sortingOrder -= 1;
    return box;
}

}  // namespace Palquin::Presentation::HomePage::Dialogs
