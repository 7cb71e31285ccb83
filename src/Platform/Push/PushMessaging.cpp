/*
 * Answers dependency and token requests and raises the token and message events, all by posting
 * closures to calls_ rather than running them inside the call. Each closure carries its own copy
 * of the answer or token, or a share of the message, so a field changed after the call does not
 * alter what is delivered. autoTokenSent_ links the two ways a token is pushed, so that switching
 * registration on does not repeat one.
 */
#include "Platform/Push/PushMessaging.h"

namespace Palquin::Platform::Push {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

void PushMessaging::CheckAndFixDependencies(std::function<void(const TaskResult<DependencyStatus>&)> done) {
    ++dependencyChecks_;
    if (!done) return;
    calls_.Post([done = std::move(done), answer = dependencyAnswer] { done(answer); });
}

void PushMessaging::GetToken(std::function<void(const TaskResult<std::string>&)> done) {
    ++tokenRequests_;
    if (!done) return;
    // tokenFailure goes first; without it even an empty deviceToken counts as completed.
    TaskResult<std::string> answer = tokenFailure ? *tokenFailure : TaskResult<std::string>::Completed(deviceToken);
    calls_.Post([done = std::move(done), answer = std::move(answer)] { done(answer); });
}

void PushMessaging::SetTokenRegistrationOnInitEnabled(bool enabled) {
    autoInit_ = enabled;
    // With no token yet the flag stays false, so a later call to enable can still announce one.
    if (!enabled || autoTokenSent_ || deviceToken.empty()) return;
    autoTokenSent_ = true;
    calls_.Post([this, token = deviceToken] { TokenReceived.Raise(TokenReceivedEventArgs{token}); });
}

void PushMessaging::ReceiveToken(std::string token) {
    deviceToken = token;
    autoTokenSent_ = true;
    calls_.Post([this, token = std::move(token)] { TokenReceived.Raise(TokenReceivedEventArgs{token}); });
}

void PushMessaging::ReceiveMessage(std::shared_ptr<const PushMessage> message) {
    calls_.Post([this, message = std::move(message)] { MessageReceived.Raise(MessageReceivedEventArgs{message}); });
}

}  // namespace Palquin::Platform::Push
