#pragma once

// Small ready-made templates of the standard dialogs, built in code, so that a
// scene (and every test) has a working message box, balloon, progress box,
// yes/no question and popup menu without scene data of its own. They have no
// animator, so they open and close at the end of the frame.
//
//   auto* manager = managerObject->AddComponent<DialogBoxManager>();
//   manager->canvas = canvas;
//   DefaultDialogs::Register(*manager);   // "WarningMessageBox" (the default), "Progressbox", ...
//
// Object names inside a dialog (for tests and the tree dump): "Form", "Title",
// "Message", "Icon", "Ok", "Yes", "No", "Cancel", "Close", "Value", "Spinner",
// "Items". Captions are the app's Persian ones. Main thread only.

#include <string>
#include <vector>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Template.h"

namespace Palquin::Core::Dialogs {

struct DefaultDialogs {
    static constexpr const char* warningMessageBoxName = "WarningMessageBox";
    static constexpr const char* progressBoxName = "Progressbox";
    static constexpr const char* yesNoDialogName = "YesNoDialog";
    static constexpr const char* balloonBoxName = "BalloonBox";

    // Each builds one hidden dialog under `parent` and returns its root object.
    static Platform::Engine::GameObject* BuildWarningMessageBox(Platform::Engine::GameObject* parent);
    static Platform::Engine::GameObject* BuildYesNoDialog(Platform::Engine::GameObject* parent);
    static Platform::Engine::GameObject* BuildBalloonBox(Platform::Engine::GameObject* parent);
    static Platform::Engine::GameObject* BuildProgressBox(Platform::Engine::GameObject* parent);
    // A menu with one button per item, named "Item0", "Item1", ... under "Items".
    static Platform::Engine::GameObject* BuildPopupMenu(Platform::Engine::GameObject* parent,
                                                        const std::vector<std::string>& items);

    // Adds the four dialog templates to the manager's table (after any it has) and
    // makes the message box the default when the manager has none.
    static void Register(DialogBoxManager& manager);
};

}  // namespace Palquin::Core::Dialogs
