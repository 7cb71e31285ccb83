#include "Presentation/Notifications/NotificationPermission.h"

#include <cctype>
#include <chrono>
#include <exception>

#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Routine.h"

namespace Palquin::Presentation::Notifications {

using Platform::Engine::Debug;
using Platform::Notifications::PermissionStatus;
using Platform::Push::PushMessage;

Platform::Engine::Weak<NotificationPermission> NotificationPermission::_instance;

namespace {
bool IsBlank(const std::optional<std::string>& text) {
    if (!text) return true;
    for (char c : *text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}
std::string Trim(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}
}  // namespace

void NotificationPermission::Awake() {
    if (auto* other = _instance.Get(); other && other != this) {
        Destroy(gameObject());
        return;
    }
    _instance = this;
}

void NotificationPermission::InjectServices(Services::IAccountService& accountService,
                                            Services::IClientService& clientService,
                                            Platform::Push::PushMessaging& pushMessaging,
                                            Platform::Notifications::LocalNotifications& localNotifications) {
    if (_instance.Get() != this) return;  // a copy made by a later scene load never takes over
    accountDataChanged_.Reset();
    _accountService = &accountService;
    _clientService = &clientService;
    pushMessaging_ = &pushMessaging;
    localNotifications_ = &localNotifications;
    accountDataChanged_ = accountService.dataChanged.Subscribe(
        [this](const Services::AccountPtr&, const Services::AccountPtr&) { TryUploadNotificationToken(); });
    MakePersistentAfterInjection();
    Debug::Log("[FCM] Backend services injected; token synchronization is enabled.");
    TryUploadNotificationToken();
}

void NotificationPermission::MakePersistentAfterInjection() {
    if (_isPersistent) return;
    DontDestroyOnLoad(gameObject());
    _isPersistent = true;
}

void NotificationPermission::Start() {
    if (_instance.Get() != this || !pushMessaging_) return;
    InitializeFirebaseMessaging();
    try {
        RegisterNotificationChannel();
        StartCoroutine(RequestNotificationPermission());
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[FCM] Local notification setup failed; Firebase token registration remains active: ") +
                        e.what());
    }
}

void NotificationPermission::InitializeFirebaseMessaging() {
    Platform::Engine::Weak<NotificationPermission> self(this);
    pushMessaging_->CheckAndFixDependencies([self](const Platform::Push::TaskResult<Platform::Push::DependencyStatus>& r) {
        auto* me = self.Get();
        if (!me) return;
        if (r.IsCanceled()) {
            Debug::LogError("[FCM] Firebase dependency check was canceled.");
            return;
        }
        if (r.IsFaulted()) {
            Debug::LogError("[FCM] Firebase dependency check failed: " + r.exception);
            return;
        }
        if (r.result != Platform::Push::DependencyStatus::Available) {
            Debug::LogError(std::string("[FCM] Firebase dependencies are unavailable: ") +
                            Platform::Push::DependencyStatusName(r.result) + ".");
            return;
        }
        me->RegisterFirebaseEvents();
    });
}

void NotificationPermission::RegisterFirebaseEvents() {
    if (_firebaseEventsRegistered) return;
    tokenReceived_ = pushMessaging_->TokenReceived.Subscribe(
        [this](const Platform::Push::TokenReceivedEventArgs& args) { OnTokenReceived(args); });
    messageReceived_ = pushMessaging_->MessageReceived.Subscribe(
        [this](const Platform::Push::MessageReceivedEventArgs& args) { OnMessageReceived(args); });
    pushMessaging_->SetTokenRegistrationOnInitEnabled(true);
    _firebaseEventsRegistered = true;
    Platform::Engine::Weak<NotificationPermission> self(this);
    pushMessaging_->GetToken([self](const Platform::Push::TaskResult<std::string>& r) {
        auto* me = self.Get();
        if (!me) return;
        if (r.IsCanceled())
            Debug::LogWarning("[FCM] Registration-token request was canceled.");
        else if (r.IsFaulted())
            Debug::LogWarning("[FCM] Failed to retrieve the registration token: " + r.exception);
        else
            me->ReceiveToken(r.result);
    });
    Debug::Log("[FCM] Firebase Messaging initialized.");
}

void NotificationPermission::OnTokenReceived(const Platform::Push::TokenReceivedEventArgs& args) {
    ReceiveToken(args.Token);
}

void NotificationPermission::ReceiveToken(const std::string& token) {
    if (IsBlank(token)) {
        Debug::LogError("[FCM] Firebase returned an empty registration token.");
        return;
    }
    _currentToken = Trim(token);
    Debug::Log("[FCM] Registration token received.");
    TryUploadNotificationToken();
}

void NotificationPermission::TryUploadNotificationToken() {
    auto* data = _accountService ? _accountService->data() : nullptr;
    if (_tokenUploadInProgress || !_clientService || !data || IsBlank(_currentToken)) return;
    if (data->notificationToken && *data->notificationToken == *_currentToken) {
        _lastUploadedToken = _currentToken;
        _lastUploadedUserId = data->id;
        return;
    }
    if (_lastUploadedUserId != data->id || _lastUploadedToken != _currentToken) {
        if (!isActiveAndEnabled()) return;  // an inactive object runs no routine
        StartCoroutine(UploadNotificationToken(data->id, *_currentToken));
        return;
    }
    _lastUploadedToken = _currentToken;
    _lastUploadedUserId = data->id;
}

Platform::Engine::Routine NotificationPermission::UploadNotificationToken(std::int64_t userId, std::string token) {
    _tokenUploadInProgress = true;
    std::optional<bool> succeeded;
    auto upload = _clientService->SetNotificationToken(
        token, [&succeeded](const Services::Infrastructure::ServiceResponse<>& r) { succeeded = r.isSucceeded; });
    co_await upload;
    _tokenUploadInProgress = false;
    if (succeeded.value_or(false)) {
        CancelTokenUploadRetry();
        _lastUploadedToken = token;
        _lastUploadedUserId = userId;
        if (auto* data = _accountService ? _accountService->data() : nullptr; data && data->id == userId)
            data->notificationToken = token;
        Debug::Log("[FCM] Registration token synchronized with the backend.");
        TryUploadNotificationToken();
        co_return;
    }
    Debug::LogWarning("[FCM] Registration-token synchronization failed; scheduling a retry.");
    if (_currentToken == token) {
        ScheduleTokenUploadRetry();
        co_return;
    }
    TryUploadNotificationToken();
}

void NotificationPermission::ScheduleTokenUploadRetry() {
    if (_tokenUploadRetry.IsRunning()) return;
    _tokenUploadRetry = StartCoroutine(RetryTokenUploadAfterDelay());
}

Platform::Engine::Routine NotificationPermission::RetryTokenUploadAfterDelay() {
    co_await Platform::Engine::WaitForSecondsRealtime(TokenUploadRetryDelaySeconds);
    _tokenUploadRetry = {};
    TryUploadNotificationToken();
}

void NotificationPermission::CancelTokenUploadRetry() {
    if (_tokenUploadRetry.IsRunning()) StopCoroutine(_tokenUploadRetry);
    _tokenUploadRetry = {};
}

void NotificationPermission::RegisterNotificationChannel() {
    localNotifications_->RegisterNotificationChannel({NotificationChannelId, NotificationChannelName,
                                                      NotificationChannelDescription,
                                                      Platform::Notifications::Importance::High});
}

Platform::Engine::Routine NotificationPermission::RequestNotificationPermission() {
    Platform::Notifications::PermissionRequest request = localNotifications_->RequestPermission();
    while (request.Status() == PermissionStatus::RequestPending) co_await Platform::Engine::NextFrame{};
    const PermissionStatus status = request.Status();
    if (status == PermissionStatus::Allowed)
        Debug::Log("[FCM] Notification permission is enabled.");
    else
        Debug::LogWarning(std::string("[FCM] Notifications cannot be displayed. Permission status: ") +
                          Platform::Notifications::PermissionStatusName(status) + ".");
}

std::pair<std::optional<std::string>, std::optional<std::string>> NotificationPermission::GetNotificationContent(
    const PushMessage& message) {
    std::optional<std::string> title, body;
    if (message.Notification) {
        title = message.Notification->Title;
        body = message.Notification->Body;
    }
    if (IsBlank(title))
        if (auto it = message.Data.find("title"); it != message.Data.end()) title = it->second;
    if (IsBlank(body))
        if (auto it = message.Data.find("body"); it != message.Data.end()) body = it->second;
    return {title, body};
}

void NotificationPermission::OnMessageReceived(const Platform::Push::MessageReceivedEventArgs& args) {
    if (!args.Message) {
        Debug::LogWarning("[FCM] Received an empty Firebase message.");
        return;
    }
    const PushMessage& message = *args.Message;
    Debug::Log("[FCM] Message received from " + message.From.value_or("unknown sender") + ".");
    if (!Platform::Engine::Application::isFocused()) return;
    auto [title, body] = GetNotificationContent(message);
    if (IsBlank(title) && IsBlank(body)) {
        Debug::LogWarning("[FCM] Foreground message had no title or body to display.");
        return;
    }
    if (!localNotifications_ || localNotifications_->UserPermissionToPost() != PermissionStatus::Allowed) {
        Debug::LogWarning("[FCM] Foreground message cannot be displayed without permission.");
        return;
    }
    Platform::Notifications::LocalNotification notification;
    notification.Title = IsBlank(title) ? Platform::Engine::Application::productName() : *title;
    notification.Text = body.value_or("");
    notification.FireTime = std::chrono::system_clock::now();
    notification.ShouldAutoCancel = true;
    notification.ShowInForeground = true;
    localNotifications_->SendNotification(notification, NotificationChannelId);
}

void NotificationPermission::OnApplicationFocus(bool focused) {
    if (focused) TryUploadNotificationToken();
}

void NotificationPermission::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
    accountDataChanged_.Reset();
    CancelTokenUploadRetry();
    if (_firebaseEventsRegistered) {
        tokenReceived_.Reset();
        messageReceived_.Reset();
        _firebaseEventsRegistered = false;
    }
}

}  // namespace Palquin::Presentation::Notifications
