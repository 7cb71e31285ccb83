#pragma once

// The chat tab of the group page: the current group's events in a recycled
// list, a text typed on the on-screen keyboard, a sticker from the sticker
// picker, and a coin request with its cooldown shown as a countdown. The list
// follows the group service's events: the hub binder's changes reach it
// through the groups tab, the player's own sends are appended here unless the
// hub delivered them first.
//
//   chat->PopulateChatListView();           // lands on the last event
//   chat->RefreshGroupEvent(eventId);        // the rows in view stay where they are
//
// A text that is blank (empty or spaces only) is not sent. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Domain/Enums/GroupEnums.h"
#include "Services/Models/Groups/GroupDataServiceOutput.h"
#include "Services/Models/Messaging/MessageModel.h"
#include <functional>
#include "Services/Models/Startup/AccountDetailsServiceModel.h"

namespace Palquin::Presentation::HomePage::Dialogs {
class StickerDialogBox;
}
namespace Palquin::Platform::UI {
class Button;
class Canvas;
class Text;
class TouchScreenKeyboard;
}  // namespace Palquin::Platform::UI
namespace Palquin::Services {
class IAccountService;
class IGroupService;
class IMessagingService;
class IStartupService;
}  // namespace Palquin::Services
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}

namespace Palquin::Presentation::HomePage::Groups::Group {
class GroupUI;
}

namespace Palquin::Presentation::HomePage::Groups::Group::Chat {

namespace Scroller {
class GroupChatScrollController;
}

class GroupChatUI : public Platform::Engine::Component {
public:
    static constexpr int messageLimit = 512;

    Platform::Engine::Weak<Platform::UI::Button> messageButton, stickerButton, requestCoinButton, scrollDownButton;
    Platform::Engine::Weak<Platform::Engine::GameObject> requestTimerContainer;
    Platform::Engine::Weak<Platform::UI::Text> requestTimerText;
    Platform::Engine::Weak<Scroller::GroupChatScrollController> scroller;
    // The owning group page, built after the chat (the chat lies inside it) and passed
    // through Link by the page's own builder.
    struct Links {
        Platform::Engine::Weak<GroupUI> groupUI{};
    };
    void Link(Links links) { links_ = std::move(links); }
    const Links& links() const { return links_; }

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IGroupService& groupService,
                        Services::IAccountService& accountService, Services::IStartupService& startupService,
                        Services::IMessagingService& messagingService, Platform::DI::DiContainer& container,
                        Applications::IApplicationService& applicationService);

    void PopulateChatListView();
    void RepopulateChatListView() { PopulateChatListView(); }
    void RefreshGroupEvent(std::int64_t groupEventId);
    void RefreshChatListView();
    void RefreshChatListViewIfIsActive();
    void OnBringToTop();
    void OnActivate();
    void Show();
    void Hide();
    void OpenMessageKeyboard() { _touchScreenKeyboardActive = true; }
    void OpenStickerDialog();
    void SendMessage(Services::Models::Messaging::MessageModel message);
    void RequestDonation(Domain::Enums::GroupDonationType donationType);
    void UpdateRequestDonationTimer();

    bool pendingRefreshChatListView() const { return _pendingRefreshChatListView; }
    void ClearPendingRefresh() { _pendingRefreshChatListView = false; }
    bool typing() const { return _touchScreenKeyboardActive; }
    void ClearKeyboardRequest() { _touchScreenKeyboardActive = false; }

    // The countdown's text for the minutes left (whole hours counted past a day).
    static std::string RequestTimerText(double remainingMinutes);
    // Whether a typed text is worth sending: anything but spaces.
    static bool IsSendable(const std::optional<std::string>& text);

    // The chat filling `parent` (a page of the group page's navigation).
    static GroupChatUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

private:
    Links links_;
    void SubscribeAccount(Services::Models::Startup::AccountDetailsServiceModel* data);
    void AppendLocal(Services::Models::Groups::GroupEventServiceOutput event);
    template <class Output, class StartFn, class LocalFn>
    void Send(StartFn start, LocalFn local, std::function<void()> again);
    Platform::UI::Canvas* canvas();

    Platform::Engine::Weak<Platform::UI::Canvas> canvas_;
    bool _pendingRefreshChatListView = false;
    bool _touchScreenKeyboardActive = false;
    std::shared_ptr<Platform::UI::TouchScreenKeyboard> _touchScreenKeyboard;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IGroupService* _groupService = nullptr;
    Services::IAccountService* _accountService = nullptr;
    Services::IStartupService* _startupService = nullptr;
    Services::IMessagingService* _messagingService = nullptr;
    Platform::DI::PartInjector<Dialogs::StickerDialogBox> parts_;  // the sticker picker
    Applications::IApplicationService* _applicationService = nullptr;
    Platform::Engine::Subscription requestCoin_, message_, sticker_, scrollDown_;
    Platform::Engine::Subscription dataChanged_, donationDate_, displayName_, avatar_, level_;
};

}  // namespace Palquin::Presentation::HomePage::Groups::Group::Chat
