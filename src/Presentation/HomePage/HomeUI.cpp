/*
 * Keeps the home tab's stack at this root plus the game list: the first open adds the list, a
 * close request goes to the top page, and losing the list closes the root too.
 */
#include "Presentation/HomePage/HomeUI.h"

#include "Core/Logs/LoggerWrapper.h"
#include "Core/Page/PageStack.h"

namespace Palquin::Presentation::HomePage {

void HomeUI::DeclareMessages(Platform::Engine::MessageTable& t) {
    Page::DeclareMessages(t);
    t.Add("PageNavigation_OnPageShowing", &HomeUI::PageNavigation_OnPageShowing);
}

void HomeUI::Awake() { Open(nullptr); }

void HomeUI::OnOpen(bool initial) {
    if (initial) {
        // The flag is set only once a list is linked, so an open without one leaves a later
        // initial open free to add it.
        if (!openedGameMenu_ && gameMenuUI()) {
            openedGameMenu_ = true;
            gameMenuUI()->Open(this);
        }
        return;
    }
    // The game list itself closed: the tab has nothing left to show.
    Close();
}

// Depth 1 is this root and depth 2 adds the game list, so a child means 3 or more.
bool HomeUI::hasChild() const { return stack() && stack()->depth() > 2; }

void HomeUI::CloseQuery() {
    auto* s = stack();
    if (!s || s->depth() == 0 || s->Peek() == this) {
        Page::CloseQuery();
        return;
    }
    s->Peek()->Close();
}

void HomeUI::OnClose() {
    Core::Logs::LoggerWrapper(logPrefix, false).i("Closing");
    Page::OnClose();
}

void HomeUI::PageNavigation_OnPageShowing() {
    auto* s = stack();
    while (s && s->depth() >= 3) {
        const int before = s->depth();
        s->Peek()->Close();
        if (s->depth() >= before) break;  // the page refused to close
    }
}

}  // namespace Palquin::Presentation::HomePage
