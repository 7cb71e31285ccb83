#include "Presentation/HomePage/Dialogs/AddFriend.h"

#include <utility>

#include "Core/Dialogs/WarningMessageBox.h"
#include "Platform/Engine/Object.h"
#include "Presentation/ServiceRunners/RetryOrRestart.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Texts/Strings.h"
#include "Services/IAccountService.h"

namespace Palquin::Presentation::HomePage::Dialogs {

using Core::Dialogs::MessageType;
using ServiceRunners::RetryMode;

void AddFriend(Platform::Engine::Object* owner, FriendServices services, FriendCandidate user,
               std::function<void()> onSucceeded) {
    if (!owner || !services.runner || !services.account || user.id == services.account->userId()) return;
    if (services.friends && services.friends->IsFriend(user.id)) {
        services.runner->Prompt(Texts::Strings::FriendAlreadyExists, RetryMode::NoRetry, MessageType::Error);
        return;
    }
    if (services.friends && services.friends->friendCount() >= maxFriendCount) {
        services.runner->Prompt(Texts::Strings::FriendListCapacityReached, RetryMode::NoRetry, MessageType::Error);
        return;
    }
    ServiceRunners::RunScreenCall<void>(
        *services.runner, owner, false,
        [services, user](auto callback) {
            return services.account->AddFriend(user.id, user.displayName, user.level, user.score, user.avatarPartIds,
                                               std::move(callback));
        },
        [alive = Platform::Engine::Weak<Platform::Engine::Object>(owner), services, user,
         onSucceeded](const Services::Infrastructure::ServiceResponse<>& response) {
            if (!alive || response.isHandled) return;
            if (response.isSucceeded) {
                if (onSucceeded) onSucceeded();
                return;
            }
            ServiceRunners::RetryOrRestart(*services.runner->Prompt(response, RetryMode::RetryOrQuit),
                                           response.isInternetNotReachable, services.application,
                                           [alive, services, user, onSucceeded] {
                                               if (auto* again = alive.Get()) AddFriend(again, services, user, onSucceeded);
                                           });
        });
}

}  // namespace Palquin::Presentation::HomePage::Dialogs
