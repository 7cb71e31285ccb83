#include "Presentation/WebSocket/HubCloseHandler.h"

#include "Platform/Engine/Application.h"

#include <exception>
#include <utility>

namespace Palquin::Presentation::WebSocket {

using Platform::Engine::Debug;
using Platform::Engine::Routine;

HubCloseHandler::~HubCloseHandler() {
    std::map<const IHub*, std::shared_ptr<HubRegistration>> registrations;
    {
        std::lock_guard lock(_registrationLock);
        registrations.swap(_registrations);
    }
    for (auto& [hub, registration] : registrations) registration->cancellationTokenSource.Cancel();
    reconnects_.StopAll();
}

void HubCloseHandler::Add(IHub& hub) {
    {
        std::lock_guard lock(_registrationLock);
        if (_registrations.contains(&hub)) return;
        auto registration = std::make_shared<HubRegistration>();
        registration->closeSubscription = hub.onClose.Subscribe(
            [this](IHub& closed, const std::optional<std::string>& error) { OnClose(closed, error); });
        _registrations.emplace(&hub, std::move(registration));
    }
    Debug::LogWarning(hub.name() + " Added!!!");
}

void HubCloseHandler::Remove(IHub& hub) {
    std::shared_ptr<HubRegistration> dropped;
    {
        std::lock_guard lock(_registrationLock);
        auto it = _registrations.find(&hub);
        if (it == _registrations.end()) return;
        dropped = std::move(it->second);
        _registrations.erase(it);
        dropped->closeSubscription.Reset();
    }
    Debug::LogWarning(hub.name() + " Closed!!!");
    dropped->cancellationTokenSource.Cancel();
}

void HubCloseHandler::OnClose(IHub& hub, const std::optional<std::string>& error) {
    if (!error) return;
    std::shared_ptr<HubRegistration> registration;
    {
        std::lock_guard lock(_registrationLock);
        auto it = _registrations.find(&hub);
        if (it == _registrations.end() || it->second->isReconnecting) return;
        registration = it->second;
        registration->isReconnecting = true;
    }
    (void)reconnects_.Start(Reconnect(hub, std::move(registration)));
}

Routine HubCloseHandler::Reconnect(IHub& hub, std::shared_ptr<HubRegistration> registration) {
    try {
        auto connect = hub.Connect(registration->cancellationToken);
        co_await connect;
    } catch (const std::exception& e) {
        Debug::LogError(hub.name() + " reconnect failed: " + e.what());
    }
    std::lock_guard lock(_registrationLock);
    auto it = _registrations.find(&hub);
    if (it != _registrations.end() && it->second == registration) registration->isReconnecting = false;
}

bool HubCloseHandler::IsRegistered(const IHub& hub) const {
    std::lock_guard lock(_registrationLock);
    return _registrations.contains(&hub);
}

bool HubCloseHandler::IsReconnecting(const IHub& hub) const {
    std::lock_guard lock(_registrationLock);
    auto it = _registrations.find(&hub);
    return it != _registrations.end() && it->second->isReconnecting;
}

}  // namespace Palquin::Presentation::WebSocket
