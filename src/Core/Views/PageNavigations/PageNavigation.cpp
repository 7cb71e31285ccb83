#include "Core/Views/PageNavigations/PageNavigation.h"

#include <stdexcept>

#include "Core/Views/PageNavigations/PageNavigationMotion.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"

namespace Palquin::Core::Views::PageNavigations {

using Platform::Engine::GameObject;
using Platform::Engine::SendMessageOptions;

namespace {
void Send(GameObject* page, const char* name) {
    if (page) page->SendMessage(name, {}, SendMessageOptions::DontRequireReceiver);
}
}  // namespace

void PageNavigation::Awake() {
    motion_ = GetComponent<PageNavigationMotion>();
    if (motion_) motion_->onEnd = [this] { OnEndTransition(); };
    previousPageIndex_ = NOT_ASSIGNED_PAGE_INDEX;
    activePageIndex_ = NOT_ASSIGNED_PAGE_INDEX;
    for (GameObject* page : pages) {
        if (page) page->SetActive(false);
    }
}

GameObject* PageNavigation::PageAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= pages.size()) return nullptr;
    return pages[static_cast<std::size_t>(index)];
}

void PageNavigation::ShowPage(GameObject* page) {
    if (!page) return;
    page->SetActive(true);
    if (auto* canvas = page->GetComponent<Platform::UI::Canvas>()) canvas->SetEnabled(true);
    // A page hidden through its fade group comes back whole; a motion that
    // plays next starts it from its own first state.
    if (auto* group = page->GetComponent<Platform::UI::CanvasGroup>()) {
        group->alpha = 1;
        group->interactable = true;
        group->blocksRaycasts = true;
    }
}

void PageNavigation::HidePage(GameObject* page, GameObject* active) {
    if (!page || page == active) return;
    // Each page is hidden by what it has: its own canvas is switched off; a
    // fade group (faded out already when a motion played) is emptied and lets
    // touches through, the object staying active so its screen keeps running;
    // a plain panel, which nothing else could hide, is deactivated.
    if (auto* canvas = page->GetComponent<Platform::UI::Canvas>()) {
        canvas->SetEnabled(false);
    } else if (auto* group = page->GetComponent<Platform::UI::CanvasGroup>()) {
        group->alpha = 0;
        group->interactable = false;
        group->blocksRaycasts = false;
    } else {
        page->SetActive(false);
    }
}

void PageNavigation::NavigateToPage(int newPageIndex) {
    if (newPageIndex == activePageIndex_ || isInTransition_) return;  // dropped, not queued
    if (newPageIndex < 0 || static_cast<std::size_t>(newPageIndex) >= pages.size())
        throw std::out_of_range("page index out of range");

    if (activePageIndex_ == NOT_ASSIGNED_PAGE_INDEX) {
        activePageIndex_ = newPageIndex;
        ShowPage(activePage());
        onPageShowing.Raise(activePageIndex_);
        return;
    }

    Send(activePage(), "PageNavigation_OnPageHide");
    onPageHide.Raise(previousPageIndex_, activePageIndex_);
    previousPageIndex_ = activePageIndex_;
    activePageIndex_ = newPageIndex;
    ShowPage(activePage());
    Send(activePage(), "PageNavigation_OnPageShowing");
    onPageShowing.Raise(activePageIndex_);
    if (motion_ && isActiveAndEnabled()) {
        isInTransition_ = true;
        motion_->PlayNavigateMotion();
    } else {
        OnEndTransition();
    }
}

void PageNavigation::OnEndTransition() {
    isInTransition_ = false;
    GameObject* active = activePage();
    HidePage(previousPage(), active);
    Send(active, "PageNavigation_OnPageShowed");
    onPageShowed.Raise(previousPageIndex_, activePageIndex_);
}

}  // namespace Palquin::Core::Views::PageNavigations
