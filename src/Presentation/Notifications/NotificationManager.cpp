#include "Presentation/Notifications/NotificationManager.h"

#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Template.h"
#include "Presentation/Notifications/HomeShellState.h"
#include "Presentation/Notifications/Notification.h"

namespace Palquin::Presentation::Notifications {

using Platform::Engine::Weak;

Weak<NotificationManager> NotificationManager::current_;

void QueuedNotification::Show() {
    Notification* banner = _notificationFunc ? _notificationFunc() : nullptr;
    if (!banner) {
        // Nothing to show: the queue goes on.
        disposed = true;
        return;
    }
    banner->Show();
    std::weak_ptr<QueuedNotification> self = weak_from_this();
    hidden_ = banner->onHide.Subscribe([self](Notification*) {
        auto entry = self.lock();
        if (!entry) return;
        if (entry->onHide) entry->onHide(*entry);
        else entry->disposed = true;
    });
}

void NotificationManager::Awake() { current_ = this; }

void NotificationManager::OnDestroy() {
    if (current_.Get() == this) current_.Reset();
}

void NotificationManager::Start() { StartCoroutine(Loop()); }

void NotificationManager::SetHomePageUI(WebSocket::IHomePageUI* homePageUI) {
    if (homePageUI) _homePageUI = homePageUI;
}

std::shared_ptr<QueuedNotification> NotificationManager::Enqueue(NotificationColor color, const std::string& text) {
    return Queue([color](NotificationManager& m) { return m.Get(color); }, text);
}

std::shared_ptr<QueuedNotification> NotificationManager::Enqueue(const std::string& name, const std::string& text) {
    return Queue([name](NotificationManager& m) { return m.Get(name); }, text);
}

std::shared_ptr<QueuedNotification> NotificationManager::Queue(std::function<Notification*(NotificationManager&)> make,
                                                               const std::string& text) {
    Weak<NotificationManager> self(this);
    auto entry = std::make_shared<QueuedNotification>([self, make = std::move(make), text]() -> Notification* {
        auto* manager = self.Get();
        auto* banner = manager ? make(*manager) : nullptr;
        return banner ? banner->Set(text) : nullptr;
    });
    _queue.push_back(entry);
    return entry;
}

Notification* NotificationManager::Get(NotificationColor color) {
    return Make(color == NotificationColor::Red ? redNotification : greenNotification);
}

Notification* NotificationManager::Get(const std::string& name) {
    for (const auto& d : notifications) {
        if (Platform::UI::EqualsIgnoreCase(d.name, name)) return Make(d.notification);
    }
    Platform::Engine::Debug::LogWarning("NotificationManager: no banner named " + name);
    return nullptr;
}

Notification* NotificationManager::Make(const Platform::UI::Template& banner) {
    auto* parent = canvas.Get();
    if (!banner || !parent) return nullptr;
    auto* notification = banner.Instantiate<Notification>(parent);
    if (!notification) return nullptr;
    // Subscribed first, so the banner is gone before its entry lets the queue go on.
    auto* object = notification->gameObject();
    Weak<Platform::Engine::GameObject> target(object);
    notification->Keep(notification->onHide.Subscribe([target](Notification*) {
        Platform::Engine::Object::Destroy(target.Get());
    }));
    return notification;
}

bool NotificationManager::IsPlayingTurn() const {
    auto* home = dynamic_cast<const IHomeShellState*>(_homePageUI);
    return home && home->IsTurnPlaying();
}

Platform::Engine::Routine NotificationManager::Loop() {
    for (;;) {
        if (_queue.empty() || IsPlayingTurn()) {
            co_await Platform::Engine::NextFrame{};
            continue;
        }
        auto entry = _queue.front();
        _queue.pop_front();
        entry->Show();
        Platform::Engine::WaitUntil gone([entry] { return entry->disposed; });
        co_await gone;
    }
}

}  // namespace Palquin::Presentation::Notifications
