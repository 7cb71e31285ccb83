#include "Presentation/Notifications/DialogBoxQueue.h"

#include "Core/Dialogs/DialogBox.h"
#include "Core/Page/Page.h"
#include "Presentation/Notifications/HomeShellState.h"

namespace Palquin::Presentation::Notifications {

void QueuedDialog::Open() {
    Core::Dialogs::DialogBox* dialog = _onOpening ? _onOpening() : nullptr;
    if (!dialog) {
        disposed = true;
        return;
    }
    std::weak_ptr<QueuedDialog> self = weak_from_this();
    dialog->AddCloseHandler([self](Core::Dialogs::DialogBox*) {
        auto entry = self.lock();
        if (!entry) return;
        if (entry->onClose) entry->onClose(*entry);
        else entry->disposed = true;
    });
}

std::shared_ptr<QueuedDialog> DialogBoxQueue::Enqueue(QueuedDialog::Opening onOpening) {
    auto entry = std::make_shared<QueuedDialog>(std::move(onOpening));
    _queue.push_back(entry);
    return entry;
}

void DialogBoxQueue::SetHomePageUI(Core::Page::Page* homePageUI) {
    if (homePageUI) _homePageUI = homePageUI;
}

void DialogBoxQueue::Start() { StartCoroutine(Loop()); }

bool DialogBoxQueue::IsGameListShown() const {
    auto* home = dynamic_cast<const IHomeShellState*>(_homePageUI.Get());
    return home && home->IsGameListShown();
}

Platform::Engine::Routine DialogBoxQueue::Loop() {
    for (;;) {
        if (_queue.empty() || !IsGameListShown()) {
            co_await Platform::Engine::NextFrame{};
            continue;
        }
        auto entry = _queue.front();
        _queue.pop_front();
        entry->Open();
        Platform::Engine::WaitUntil closed([entry] { return entry->disposed; });
        co_await closed;
    }
}

}  // namespace Palquin::Presentation::Notifications
