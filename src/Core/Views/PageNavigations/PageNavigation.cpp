#include "Core/Views/PageNavigations/PageNavigation.h"

#include <stdexcept>

#include "Core/Views/PageNavigations/PageNavigationMotion.h"
#include "Platform/UI/Canvas.h"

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
    if (active && active->GetComponent<Platform::UI::Canvas>()) {
        if (GameObject* previous = previousPage()) {
            if (auto* canvas = previous->GetComponent<Platform::UI::Canvas>()) canvas->SetEnabled(false);
        }
    }
    Send(active, "PageNavigation_OnPageShowed");
    onPageShowed.Raise(previousPageIndex_, activePageIndex_);
}

}  // namespace Palquin::Core::Views::PageNavigations
