#pragma once

// The home tab's root page: a page stack of its own whose first page above the
// root is the game list. Pages opened from the game list go above it; going
// back to the home tab closes them again.
//
//   homeUI->gameMenuUI = gameList;   // before the tab is first shown
//   // shown: HomeUI opens itself, then the game list on top of it
//
// The scene owns the game list; HomeUI holds it. Main thread only.

#include "Core/Page/Page.h"
#include "Presentation/WebSocket/HubPages.h"

namespace Palquin::Presentation::HomePage {

class HomeUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(HomeUI)
    static constexpr const char* logPrefix = "HomeUI";

    // The home game list, as a page and as the hub binders see it.
    Core::Page::Page* gameMenuUI = nullptr;
    WebSocket::IGameMenuUI* gameMenu = nullptr;

    static void DeclareMessages(Platform::Engine::MessageTable& t);

    void OnOpen(bool initial) override;
    // Something stands above the game list.
    bool hasChild() const override;
    // Before the home tab shows: back to the game list.
    void PageNavigation_OnPageShowing();

protected:
    void Awake() override;
    void CloseQuery() override;
    void OnClose() override;

private:
    bool openedGameMenu_ = false;
};

}  // namespace Palquin::Presentation::HomePage
