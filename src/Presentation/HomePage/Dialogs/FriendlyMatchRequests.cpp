#include "Presentation/HomePage/Dialogs/FriendlyMatchRequests.h"

#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/HomePage/Dialogs/DialogFactory.h"
#include "Presentation/HomePage/Dialogs/RequestFriendlyGameDialogBox.h"
#include "Presentation/Notifications/DialogBoxQueue.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/WebSocket/GameHub.h"
#include "Services/IAccountService.h"
#include "Services/IGameHelperService.h"
#include "Services/IStartupService.h"

namespace Palquin::Presentation::HomePage::Dialogs {

void FriendlyMatchRequests::InjectServices(WebSocket::GameHub& gameHub, Notifications::DialogBoxQueue& dialogBoxQueue,
                                           Platform::DI::DiContainer& container) {
    requested_ = gameHub.onRequestFriendlyMatch.Subscribe(
        [queue = &dialogBoxQueue, parts = Platform::DI::PartInjector<RequestFriendlyGameDialogBox>(container)](
            const WebSocket::Models::RequestFriendlyMatchModel& request) {
            queue->Enqueue([parts, request]() -> Core::Dialogs::DialogBox* {
                auto* box =
                    CreateDialog<RequestFriendlyGameDialogBox>(RequestFriendlyGameDialogBox::templateName, parts);
                if (!box) return nullptr;
                return box->Open(request.id, request.displayName, request.avatarPartIds, request.level, request.score);
            });
        });
}

}  // namespace Palquin::Presentation::HomePage::Dialogs
