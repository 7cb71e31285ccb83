#pragma once

// A second friends page in two tabs: the user search (reset each time it is
// shown) and the player's friend list, whose rows open the user card without
// the add-friend button and carry a remove button that asks first. The list is
// loaded from the player's friends each time its tab is shown.
//
//   friends->Open(parent);
//
// No screen of the app opens this page today; the friends page of the game
// menu is the one players reach. Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "Core/Page/Page.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Template.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/Widgets/RowListController.h"
#include "Services/Models/Startup/UserServiceModel.h"

namespace Palquin::Platform::UI {
class Button;
}
namespace Palquin::Core::Views::Tabs {
class TabContainer;
}
namespace Palquin::Core::Views::PageNavigations {
class PageNavigation;
}
namespace Palquin::Services {
class IAccountService;
class IStartupService;
}  // namespace Palquin::Services
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}
namespace Palquin::Presentation::HomePage {
class HomePageUI;
}

namespace Palquin::Presentation::HomePage::Dialogs {
class UserDialogBox;
}

namespace Palquin::Presentation::HomePage::Home::Friends {

class SearchUsersUI;
using Services::Models::Startup::FriendServiceModel;

class FriendItemView : public Platform::UI::ScrollerCellView {
public:
    Avatars::UserInfoView* userInfoView = nullptr;
    Platform::UI::Button* button = nullptr;
    Platform::UI::Button* removeButton = nullptr;
    std::function<void(FriendItemView*)> onClick, onRemoveClick;

    void Set(const FriendServiceModel& data);
    // The injector of the parts the cell injects once, on its first call.
    using Parts = Platform::DI::PartInjector<Avatars::UserInfoView>;
    void Inject(const Parts& container);

    static Platform::UI::Template MakeTemplate();

private:
    bool _injected = false;
    Platform::Engine::Subscription click_, remove_;
};

class FriendListScrollController : public Widgets::RowListController<FriendServiceModel, FriendItemView> {
public:
    std::function<void(const FriendServiceModel&)> onClick, onRemoveClick;

    static FriendListScrollController* Build(Platform::Engine::GameObject* parent);

protected:
    void BindCell(FriendItemView& cell, const FriendServiceModel& row) override;
};

class FriendListUI : public Platform::Engine::Component {
public:
    FriendListScrollController* scrollController = nullptr;
    Platform::Engine::GameObject* emptyNotice = nullptr;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Platform::DI::DiContainer& container,
                        Services::IStartupService& startupService, Services::IAccountService& accountService,
                        Applications::IApplicationService& applicationService);

    void OnActivate();
    // Loads the player's friends into the list.
    void PopulateListView();
    void PromptRemovingFriend(std::int64_t friendId);
    void RemoveFriend(std::int64_t id);
    void OpenUserCard(const FriendServiceModel& row);

    static FriendListUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;

private:
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Platform::DI::PartInjector<Dialogs::UserDialogBox> parts_;  // the dialogs it opens
    Services::IAccountService* _accountService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
};

class FriendsUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(FriendsUI)
    static constexpr int SearchUsersUIIndex = 0;
    static constexpr int FriendListUIIndex = 1;

    HomePageUI* homePageUI = nullptr;
    Core::Views::PageNavigations::PageNavigation* pageNavigation = nullptr;
    Core::Views::Tabs::TabContainer* tabContainer = nullptr;
    SearchUsersUI* searchUsersUI = nullptr;
    FriendListUI* friendListUI = nullptr;

    bool isSearchUsersUIActive() const;
    bool isFriendListUIActive() const;

    void OnOpen(bool initial) override;
    void TabContainer_OnSelect(bool initial, bool transitionSkipped);
    void PageNavigation_OnPageShowing(int activePageIndex);

    static FriendsUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;
    void OnClose() override;

private:
    Platform::Engine::Subscription showing_, select_;
};

}  // namespace Palquin::Presentation::HomePage::Home::Friends
