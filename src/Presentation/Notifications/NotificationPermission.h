#pragma once

// The one app-wide link to push messaging and local notifications: it keeps the
// account's push token in step with the server (uploading it for the signed-in
// player whenever the token, the player or the account data changes and the
// account does not already carry it; a failed upload is tried again after 30
// seconds of real time), registers the notification channel and asks for the
// permission to post, and while the app is in the foreground turns each
// incoming push into a local notification. Every diagnostic is a log line starting "[FCM] ".
//
//   auto* push = object->AddComponent<NotificationPermission>();   // becomes instance()
//   container.Inject(*push);                                        // token sync on
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/Notifications/LocalNotifications.h"
#include "Platform/Push/PushMessaging.h"
#include "Services/IAccountService.h"
#include "Services/IClientService.h"

namespace Palquin::Presentation::Notifications {

class NotificationPermission : public Platform::Engine::Component {
public:
    static constexpr const char* NotificationChannelId = "korvalen_messages";
    static constexpr const char* NotificationChannelName = "Korvalen messages";
    static constexpr const char* NotificationChannelDescription = "Campaigns, events, and account notifications";
    static constexpr float TokenUploadRetryDelaySeconds = 30.0f;

    static NotificationPermission* instance() { return _instance.Get(); }

    void InjectServices(Services::IAccountService& accountService, Services::IClientService& clientService,
                        Platform::Push::PushMessaging& pushMessaging,
                        Platform::Notifications::LocalNotifications& localNotifications);

    // (title, body) of a pushed message, the data's "title"/"body" filling blank ones.
    static std::pair<std::optional<std::string>, std::optional<std::string>> GetNotificationContent(
        const Platform::Push::PushMessage& message);

    bool tokenUploadInProgress() const { return _tokenUploadInProgress; }
    bool tokenUploadRetryPending() const { return _tokenUploadRetry.IsRunning(); }
    const std::optional<std::string>& currentToken() const { return _currentToken; }
    const std::optional<std::string>& lastUploadedToken() const { return _lastUploadedToken; }
    std::int64_t lastUploadedUserId() const { return _lastUploadedUserId; }

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    void MakePersistentAfterInjection();
    void TryUploadNotificationToken();
    void InitializeFirebaseMessaging();
    void RegisterFirebaseEvents();
    void ReceiveToken(const std::string& token);
    void RegisterNotificationChannel();
    Platform::Engine::Routine RequestNotificationPermission();
    Platform::Engine::Routine UploadNotificationToken(std::int64_t userId, std::string token);
    void ScheduleTokenUploadRetry();
    Platform::Engine::Routine RetryTokenUploadAfterDelay();
    void CancelTokenUploadRetry();
    void OnTokenReceived(const Platform::Push::TokenReceivedEventArgs& args);
    void OnMessageReceived(const Platform::Push::MessageReceivedEventArgs& args);

    static Platform::Engine::Weak<NotificationPermission> _instance;
    Services::IAccountService* _accountService = nullptr;
    Services::IClientService* _clientService = nullptr;
    Platform::Push::PushMessaging* pushMessaging_ = nullptr;
    Platform::Notifications::LocalNotifications* localNotifications_ = nullptr;
    bool _isPersistent = false;
    Platform::Engine::Coroutine _tokenUploadRetry;
    bool _firebaseEventsRegistered = false;
    bool _tokenUploadInProgress = false;
    std::optional<std::string> _currentToken;
    std::optional<std::string> _lastUploadedToken;
    std::int64_t _lastUploadedUserId = 0;
    Platform::Engine::Subscription accountDataChanged_, tokenReceived_, messageReceived_;
};

}  // namespace Palquin::Presentation::Notifications
