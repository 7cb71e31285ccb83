#pragma once

// Dialogs that open one after another on the home game list: an entry waits
// until the home tab shows its game list, opens, and the next one waits until
// it has closed (or, when the entry has its own onClose, until Dispose).
//
//   auto entry = queue.Enqueue([] { return DialogBoxManager::Get<DialogBox>("NewsDialog")->Open(); });
//
// One app-wide instance on an object of its own, made by the container; the
// home scene hands it its home page. Main thread only.

#include <deque>
#include <functional>
#include <memory>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Routine.h"

namespace Palquin::Core::Dialogs {
class DialogBox;
}
namespace Palquin::Core::Page {
class Page;
}

namespace Palquin::Presentation::Notifications {

class QueuedDialog : public std::enable_shared_from_this<QueuedDialog> {
public:
    using Opening = std::function<Core::Dialogs::DialogBox*()>;
    explicit QueuedDialog(Opening onOpening) : _onOpening(std::move(onOpening)) {}

    // When set, it runs when the dialog has closed, and the queue waits for Dispose.
    std::function<void(QueuedDialog&)> onClose;
    bool disposed = false;

    void Open();
    void Dispose() { disposed = true; }

private:
    Opening _onOpening;
};

class DialogBoxQueue : public Platform::Engine::Component {
public:
    std::shared_ptr<QueuedDialog> Enqueue(QueuedDialog::Opening onOpening);
    // The home shell, an IHomeShellState; the queue waits while it is gone.
    void SetHomePageUI(Core::Page::Page* homePageUI);
    std::size_t queuedCount() const { return _queue.size(); }

protected:
    void Start() override;

private:
    Platform::Engine::Routine Loop();
    bool IsGameListShown() const;

    Platform::Engine::Weak<Core::Page::Page> _homePageUI;
    std::deque<std::shared_ptr<QueuedDialog>> _queue;
};

}  // namespace Palquin::Presentation::Notifications
