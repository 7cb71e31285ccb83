#pragma once

// Shows the in-app banners one at a time over the home scene, in the order
// they were queued: a banner enters, remains for as long as it is meant to be
// seen, and leaves before the following one enters. Banners are held back for
// as long as the player is in the middle of a match turn, and appear once that
// turn ends.
//
//   NotificationManager::current()->Enqueue(NotificationColor::Green, "رقابت گروهی آغاز شد");
//   auto entry = manager->Enqueue("Reward", text);        // a named template
//   entry->onHide = [](QueuedNotification& e) { ...; e.Dispose(); };   // the queue waits for Dispose
//
// The manager lives in the home scene with the canvas its banners appear on;
// `current` is the one alive. The hub binders reach it as INotificationManager
// and hand it the home page before they can queue a banner. Main thread only.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Routine.h"
#include "Platform/UI/Template.h"
#include "Presentation/WebSocket/HubPages.h"

namespace Palquin::Presentation::Notifications {

using WebSocket::NotificationColor;
class Notification;

struct NotificationDescriptor {
    std::string name;
    Platform::UI::Template notification;
};

// One banner waiting for its turn, then shown, then disposed.
class QueuedNotification : public std::enable_shared_from_this<QueuedNotification> {
public:
    explicit QueuedNotification(std::function<Notification*()> notificationFunc)
        : _notificationFunc(std::move(notificationFunc)) {}

    // When set, it runs when the banner has gone, and the queue waits for Dispose.
    std::function<void(QueuedNotification&)> onHide;
    bool disposed = false;

    void Show();
    void Dispose() { disposed = true; }

private:
    std::function<Notification*()> _notificationFunc;
    Platform::Engine::Subscription hidden_;
};

class NotificationManager : public Platform::Engine::Component, public WebSocket::INotificationManager {
public:
    Platform::Engine::Weak<Platform::Engine::GameObject> canvas;
    Platform::UI::Template greenNotification;
    std::vector<NotificationDescriptor> notifications;
    Platform::UI::Template redNotification;

    static NotificationManager* current() { return current_.Get(); }

    std::shared_ptr<QueuedNotification> Enqueue(NotificationColor color, const std::string& text);
    std::shared_ptr<QueuedNotification> Enqueue(const std::string& name, const std::string& text);
    // A new banner under the canvas, destroyed once it has hidden; null without a template.
    Notification* Get(NotificationColor color);
    Notification* Get(const std::string& name);

    // INotificationManager
    void Enqueue(const std::string& message, NotificationColor color) override { Enqueue(color, message); }
    void SetHomePageUI(WebSocket::IHomePageUI* homePageUI) override;

    std::size_t queuedCount() const { return _queue.size(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Engine::Routine Loop();
    // Queues an entry whose banner `make` builds when its turn comes, with `text` on it.
    std::shared_ptr<QueuedNotification> Queue(std::function<Notification*(NotificationManager&)> make,
                                              const std::string& text);
    Notification* Make(const Platform::UI::Template& banner);
    bool IsPlayingTurn() const;

    WebSocket::IHomePageUI* _homePageUI = nullptr;
    std::deque<std::shared_ptr<QueuedNotification>> _queue;
    static Platform::Engine::Weak<NotificationManager> current_;
};

}  // namespace Palquin::Presentation::Notifications
