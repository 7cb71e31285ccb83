#pragma once

// The friends page the game menu opens: three tabs, the player's friends, the
// friendly-match requests addressed to the player and the user search. Each
// opening reloads the selected tab, and so does each change of tab (choosing
// the search also reloads the requests behind it). A page opened over this one
// (a user's statistics, say) is what the back key closes first.
//
//   friends->Open(gameMenu);
//
// The tabs keep their state between openings. Main thread only.

#include "Core/Page/Page.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Platform::UI {
class CanvasGroup;
}
namespace Palquin::Core::Views::Tabs {
class TabContainer;
}
namespace Palquin::Presentation::HomePage::Home::Friends {
class SearchUsersUI;
}

namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters {

class MyFriendsUI;
class FriendlyGameRequestsUI;

class FriendsAndRequestersUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(FriendsAndRequestersUI)
    static constexpr int MYFRIENDS_INDEX = 0;
    static constexpr int REQUESTERS_INDEX = 1;
    static constexpr int SEARCH_INDEX = 2;

    Core::Views::Tabs::TabContainer* tabContainer = nullptr;
    MyFriendsUI* myFriendsUI = nullptr;
    FriendlyGameRequestsUI* friendlyGameRequestsUI = nullptr;
    Friends::SearchUsersUI* searchUsersUI = nullptr;
    Platform::UI::CanvasGroup* canvasGroup = nullptr;

    void OnOpen(bool initial) override;
    void UserTabContainer_OnSelect(bool initial, bool transitionSkipped);

    static FriendsAndRequestersUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;
    void CloseQuery() override;
    void OnClose() override;

private:
    // Shows the selected tab's content alone; `reload` also reloads it.
    void ShowSelected(bool reload);

    Platform::Engine::Subscription tabSelect_;
};

}  // namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters
