#pragma once

// The home tab's root page: a page stack of its own whose first page above the
// root is the game list. Pages opened from the game list go above it; going
// back to the home tab closes them again.
//
//   homeUI->Link({.gameMenuUI = gameList});   // before the tab is first shown
//   // shown: HomeUI opens itself, then the game list on top of it
//
// The scene owns the game list; HomeUI holds it. Main thread only.

#include <utility>

#include "Core/Page/Page.h"
#include "Presentation/WebSocket/HubPages.h"

namespace Palquin::Presentation::HomePage {

class HomeUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(HomeUI)
    static constexpr const char* logPrefix = "HomeUI";

    struct Links {
        Platform::Engine::Weak<Core::Page::Page> gameMenuUI{};  // the home game list
    };
    void Link(Links links) { links_ = std::move(links); }
    // The game list as a page, and as the hub binders see it; null while there is none.
    Core::Page::Page* gameMenuUI() const { return links_.gameMenuUI.Get(); }
    WebSocket::IGameMenuUI* gameMenu() const { return dynamic_cast<WebSocket::IGameMenuUI*>(gameMenuUI()); }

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
    Links links_;
    bool openedGameMenu_ = false;
};

}  // namespace Palquin::Presentation::HomePage
