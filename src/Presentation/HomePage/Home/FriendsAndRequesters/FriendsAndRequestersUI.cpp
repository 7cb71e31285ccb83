/*
 * Keeps one of three tab contents visible and reloads what it shows from the server. The tab
 * container alone holds the selected index, and both ways in read it from there: opening the page
 * runs ShowSelected with a reload, while a tab change switches the visible content first and then
 * starts its own load. Build sets the pointers that Start and the handlers rely on, and each
 * content pointer is checked before use.
 */
#include "Presentation/HomePage/Home/FriendsAndRequesters/FriendsAndRequestersUI.h"

#include "Core/Page/PageStack.h"
#include "Core/Views/Tabs/TabContainer.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/CanvasGroup.h"
#include "Presentation/HomePage/Home/Friends/SearchUsersUI.h"
#include "Presentation/HomePage/Home/FriendsAndRequesters/FriendlyGameRequestsUI.h"
#include "Presentation/HomePage/Home/FriendsAndRequesters/MyFriendsUI.h"
#include "Presentation/Widgets/PageFrame.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/Widgets/TabStrip.h"

namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters {

using Platform::Engine::GameObject;

void FriendsAndRequestersUI::Start() {
    if (!tabContainer) return;
    // Subscribed before the strip starts, so its first selection is heard too.
    tabSelect_ = tabContainer->onSelect.Subscribe(
        [this](bool initial, bool skipped) { UserTabContainer_OnSelect(initial, skipped); });
    // A container that was initialised before this page started is not initialised again.
    if (!tabContainer->initialized()) tabContainer->Initialize();
}

void FriendsAndRequestersUI::OnOpen(bool) {
    // OnClose deactivates the whole object, so a second opening has to activate it before anything
    // can show.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (canvasGroup) {
        canvasGroup->alpha = 1;
        canvasGroup->blocksRaycasts = true;
    }
    // The selection survives a close, so the reload is asked for here instead of waiting for a tab
    // change.
    ShowSelected(true);
}

// With no stack, an empty one, or this page on top, the base class closes this page. The same
// happens when the top entry is not a Page.
void FriendsAndRequestersUI::CloseQuery() {
    // Another page over this one goes first.
    if (auto* top = stack() && stack()->depth() > 0 ? stack()->Peek() : nullptr; top && top != this) {
        if (auto* page = dynamic_cast<Core::Page::Page*>(top)) {
            page->Close();
            return;
        }
    }
    Page::CloseQuery();
}

void FriendsAndRequestersUI::OnClose() {
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        canvasGroup->blocksRaycasts = false;
    }
    gameObject()->SetActive(false);
    Page::OnClose();
}

void FriendsAndRequestersUI::UserTabContainer_OnSelect(bool, bool) {
    // No reload here, because the branches below load by themselves; passing true would load the
    // friends twice.
    ShowSelected(false);
    // Without a container, -1 matches no tab and nothing is loaded, whereas ShowSelected falls
    // back to the friends tab.
    const int index = tabContainer ? tabContainer->selectedIndex() : -1;
    if (index == MYFRIENDS_INDEX) {
        if (myFriendsUI) myFriendsUI->GetFriends();
    } else if (index == REQUESTERS_INDEX || index == SEARCH_INDEX) {
        // The requests are reloaded behind the search as well.
        if (friendlyGameRequestsUI) friendlyGameRequestsUI->GetGameRequesters();
    }
}

void FriendsAndRequestersUI::ShowSelected(bool reload) {
    const int index = tabContainer ? tabContainer->selectedIndex() : MYFRIENDS_INDEX;
    // Index 1, for example, hides the friends, shows the requests and hides the search.
    if (myFriendsUI) myFriendsUI->gameObject()->SetActive(index == MYFRIENDS_INDEX);
    if (friendlyGameRequestsUI) friendlyGameRequestsUI->gameObject()->SetActive(index == REQUESTERS_INDEX);
    if (searchUsersUI) searchUsersUI->gameObject()->SetActive(index == SEARCH_INDEX);
    if (!reload) return;
    if (index == MYFRIENDS_INDEX && myFriendsUI) myFriendsUI->GetFriends();
    if (index == REQUESTERS_INDEX && friendlyGameRequestsUI) friendlyGameRequestsUI->GetGameRequesters();
}

FriendsAndRequestersUI* FriendsAndRequestersUI::Build(GameObject* parent) {
    using namespace Theme;
    const auto frame = Widgets::MakePageFrame(parent, "FriendsAndRequestersUI", "Title", "دوستان");
    auto* root = frame.root;
    auto* strip = MakePanel("Tabs", root, Color::clear());
    PlaceTop(*strip, 110, frame.top + 120);
    strip->rectTransform().sizeDelta.x = -2 * Spacing::page;
    // The order of these entries must follow the index constants: friends 0, requests 1, search 2.
    auto* tabs = Widgets::MakeTabStrip(strip, {{"MyFriendsTab", "دوستان من"},
                                               {"RequestersTab", "درخواست‌ها"},
                                               {"SearchTab", "جستجو"}});
    auto* content = MakePanel("Content", root, Color::clear());
    PlaceBetween(*content, frame.top + 250, Spacing::small);
    auto* page = root->AddComponent<FriendsAndRequestersUI>();
    page->tabContainer = tabs;
    page->canvasGroup = frame.group;
    page->myFriendsUI = MyFriendsUI::Build(content);
    page->friendlyGameRequestsUI = FriendlyGameRequestsUI::Build(content);
    // Only the friends content starts active, in line with index 0.
    page->friendlyGameRequestsUI->gameObject()->SetActive(false);
    page->searchUsersUI = Friends::SearchUsersUI::Build(content);
    page->searchUsersUI->gameObject()->SetActive(false);
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters
