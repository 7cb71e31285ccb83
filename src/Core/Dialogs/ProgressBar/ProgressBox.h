#pragma once

// The modal waiting box the service runner shows while a server call runs
// (template "Progressbox"). Its indicator is switched on once the box has fully
// opened; the back key is taken and ignored, so the box stays open.
//
//   auto* box = DialogBoxManager::Get<ProgressBox>("Progressbox");
//   box->Open();  ...  box->Close();
//
// Main thread only.

#include "Core/Dialogs/DialogBox.h"
#include "Core/Dialogs/ProgressBar/Progress.h"

namespace Palquin::Core::Dialogs::ProgressBar {

class ProgressBox : public DialogBox {
public:
    Platform::Engine::Weak<Progress> progress;

protected:
    void OnCreate() override;
};

}  // namespace Palquin::Core::Dialogs::ProgressBar
