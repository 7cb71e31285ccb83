#pragma once

// Push messaging (the phone's cloud-messaging client): a dependency check
// with its status, the registration token (asked for, or pushed when it
// changes), received messages with their sender, notification title and body
// and data, and automatic registration at start. Headless: the answers the
// device would give are fields a test sets, and every result and event reaches
// the app in the next frame's input step, on the main thread.
//
//   PushMessaging messaging(runtime);
//   messaging.CheckAndFixDependencies([&](const TaskResult<DependencyStatus>& r) { ... });
//   tokens_ = messaging.TokenReceived.Subscribe([&](const TokenReceivedEventArgs& e) { Use(e.Token); });
//   messaging.GetToken([&](const TaskResult<std::string>& r) { ... });
//
//   messaging.dependencyAnswer = TaskResult<DependencyStatus>::Faulted("Play services missing");  // a test
//   messaging.ReceiveMessage(message);                                               // a push arrives
//
// A callback or handler that may be gone by then holds a Weak handle. Main
// thread only; the runtime must outlive the client.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Engine/DeferredCalls.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Platform::Push {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};
// The enumeration's name, "Available" .. "UnavailableOther".
const char* DependencyStatusName(DependencyStatus status);

enum class TaskStatus { Completed, Canceled, Faulted };

// The outcome of an asynchronous platform call: a result, a cancellation or a
// failure with its exception text.
template <typename T>
struct TaskResult {
    TaskStatus status = TaskStatus::Completed;
    T result{};
    std::string exception;

    bool IsCanceled() const { return status == TaskStatus::Canceled; }
    bool IsFaulted() const { return status == TaskStatus::Faulted; }
    static TaskResult Completed(T value) { return {TaskStatus::Completed, std::move(value), {}}; }
    static TaskResult Canceled() { return {TaskStatus::Canceled, T{}, {}}; }
    static TaskResult Faulted(std::string exception) { return {TaskStatus::Faulted, T{}, std::move(exception)}; }
};

struct PushNotification {
    std::optional<std::string> Title;
    std::optional<std::string> Body;
};

struct PushMessage {
    std::optional<std::string> From;  // the sender id
    std::optional<PushNotification> Notification;
    std::map<std::string, std::string> Data;
    std::string MessageId;
};

struct TokenReceivedEventArgs {
    std::string Token;
};

struct MessageReceivedEventArgs {
    std::shared_ptr<const PushMessage> Message;  // null for an empty delivery
};

class PushMessaging {
public:
    explicit PushMessaging(Engine::Runtime& runtime) : calls_(runtime) {}

    void CheckAndFixDependencies(std::function<void(const TaskResult<DependencyStatus>&)> done);
    void GetToken(std::function<void(const TaskResult<std::string>&)> done);

    Engine::Event<const TokenReceivedEventArgs&> TokenReceived;
    Engine::Event<const MessageReceivedEventArgs&> MessageReceived;

    // Turning it on makes the device's token arrive through TokenReceived (once,
    // in the next frame) when it has one.
    void SetTokenRegistrationOnInitEnabled(bool enabled);
    bool TokenRegistrationOnInitEnabled() const { return autoInit_; }

    // What the device answers (test driver).
    TaskResult<DependencyStatus> dependencyAnswer = TaskResult<DependencyStatus>::Completed(DependencyStatus::Available);
    // The token GetToken answers with when `tokenFailure` is not set.
    std::string deviceToken;
    std::optional<TaskResult<std::string>> tokenFailure;

    // A new token from the service: becomes the device's token and is raised.
    void ReceiveToken(std::string token);
    // A push message arriving; `message` null is an empty delivery.
    void ReceiveMessage(std::shared_ptr<const PushMessage> message);

    int dependencyChecks() const { return dependencyChecks_; }
    int tokenRequests() const { return tokenRequests_; }

private:
    Engine::DeferredCalls calls_;
    bool autoInit_ = false;
    bool autoTokenSent_ = false;
    int dependencyChecks_ = 0;
    int tokenRequests_ = 0;
};

}  // namespace Palquin::Platform::Push
