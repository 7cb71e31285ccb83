#pragma once

// Shows one of a fixed set of sibling page panels at a time, by index, and
// tells the pages what happens through messages by name ("PageNavigation_OnPageHide",
// "PageNavigation_OnPageShowing", "PageNavigation_OnPageShowed", none of them
// requiring a receiver) and through three events. A motion on the same object
// animates the change; a navigation asked for during it is dropped, not queued.
//
//   auto* nav = shell->AddComponent<PageNavigation>(std::vector<GameObject*>{shop, games, groups});   // all hidden
//   nav->NavigateToPage(1);   // first one: shown, onPageShowing(1), nothing else
//
// When a navigation ends the page left is hidden: its canvas disabled, else its
// fade group emptied and made untouchable, else (a plain panel) deactivated;
// a page shown again comes back whole. Page panels are owned by the scene; the navigation neither opens nor closes
// screens that sit on them. Main thread only.

#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/GameObject.h"

namespace Palquin::Core::Views::PageNavigations {

class PageNavigationMotion;

class PageNavigation : public Platform::Engine::Component {
public:
    static constexpr int NOT_ASSIGNED_PAGE_INDEX = -1;

    PageNavigation() = default;
    explicit PageNavigation(std::vector<Platform::Engine::GameObject*> pages) : pages(std::move(pages)) {}

    std::vector<Platform::Engine::GameObject*> pages;
    Platform::Engine::Event<int, int> onPageHide;
    Platform::Engine::Event<int, int> onPageShowed;
    Platform::Engine::Event<int> onPageShowing;

    int activePageIndex() const { return activePageIndex_; }
    int previousPageIndex() const { return previousPageIndex_; }
    Platform::Engine::GameObject* activePage() const { return PageAt(activePageIndex_); }
    Platform::Engine::GameObject* previousPage() const { return PageAt(previousPageIndex_); }
    bool isInTransition() const { return isInTransition_; }
    PageNavigationMotion* motion() const { return motion_; }

    // std::out_of_range for an index outside `pages`.
    void NavigateToPage(int newPageIndex);
    void OnEndTransition();

protected:
    void Awake() override;

private:
    Platform::Engine::GameObject* PageAt(int index) const;
    void ShowPage(Platform::Engine::GameObject* page);
    void HidePage(Platform::Engine::GameObject* page, Platform::Engine::GameObject* active);

    int activePageIndex_ = NOT_ASSIGNED_PAGE_INDEX;
    int previousPageIndex_ = NOT_ASSIGNED_PAGE_INDEX;
    bool isInTransition_ = false;
    PageNavigationMotion* motion_ = nullptr;
};

}  // namespace Palquin::Core::Views::PageNavigations
