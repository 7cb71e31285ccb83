#pragma once

// The groups tab's page for a player without a group: what groups are for,
// and one button that replaces this page with its next page (the form the
// player fills before he looks for a group).
//
//   description->Link({.nextPage = accountForm});
//   description->Open(container);
//
// It closes itself before its next page opens, and closes again (a second
// close does nothing) when that page closes and shows it. Main thread only.

#include <utility>

#include "Core/Page/Page.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Platform::UI {
class Button;
}

namespace Palquin::Presentation::HomePage::Groups::GroupDescription {

class GroupDescriptionUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(GroupDescriptionUI)
    Platform::Engine::Weak<Platform::UI::Button> button;
    // The page the button opens, built after this one and passed through Link;
    // without one the button is hidden.
    struct Links {
        Platform::Engine::Weak<Core::Page::Page> nextPage{};
    };
    void Link(Links links) { links_ = std::move(links); }
    const Links& links() const { return links_; }

    void OpenGroupAccountSettingUI();
    void OnOpen(bool initial) override;

    static GroupDescriptionUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;
    void OnClose() override;

private:
    Links links_;
    Platform::Engine::Subscription click_;
};

}  // namespace Palquin::Presentation::HomePage::Groups::GroupDescription
