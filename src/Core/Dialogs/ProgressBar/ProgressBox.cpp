#include "Core/Dialogs/ProgressBar/ProgressBox.h"

namespace Palquin::Core::Dialogs::ProgressBar {

void ProgressBox::OnCreate() {
    DialogBox::OnCreate();
    Keep(onOpen.Subscribe([this](DialogBox*) {
        if (auto* p = progress.Get()) p->SetActivated(true);
    }));
}

}  // namespace Palquin::Core::Dialogs::ProgressBar
