/*
 * Joins the group editor and the group search as two tabs of one page. A tab selection reaches
 * TabContainer_OnSelect, which moves the page navigation to the same index; the navigation then
 * reports the page being shown, and PageNavigation_OnPageShowing prepares it. Tabs and pages
 * therefore have to keep the same order. Start makes all subscriptions before it initializes the
 * tabs, so that the first selection already travels this path. The editor's results are raised
 * again as this page's own events, and an opened group profile hides the tabs and pages until it
 * closes.
 */
#include "Presentation/HomePage/Groups/Browse/BrowseGroupUI.h"

#include "Core/Views/PageNavigations/PageNavigation.h"
#include "Core/Views/Tabs/TabButton.h"
#include "Core/Views/Tabs/TabContainer.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/HomePage/Groups/Browse/Editor/GroupEditorUI.h"
#include "Presentation/HomePage/Groups/Browse/Search/SearchGroupUI.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/Widgets/TabStrip.h"
#include "Services/IAccountService.h"
#include "Services/IGroupService.h"
#include "Services/IStartupService.h"

namespace Palquin::Presentation::HomePage::Groups::Browse {

using Platform::Engine::GameObject;

// Passes the container on to the two tab pages, which Build must have set by then; one that is not
// set is skipped.
void BrowseGroupUI::InjectServices(Platform::DI::DiContainer& container) {
    if (auto* editor = groupEditorUI.Get()) container.Inject(*editor);
    if (auto* search = searchGroupUI.Get()) container.Inject(*search);
}

void BrowseGroupUI::Start() {
    // The editor's outcomes go on as this page's own, before the tabs first select.
    if (auto* editor = groupEditorUI.Get()) {
        // Founding a group counts as joining it, so listeners of this page need only the one
        // event.
        created_ = editor->onCreatedGroup.Subscribe([this] { onJoinedGroup.Raise(); });
        inAnotherGroup_ = editor->onYouAreInAnotherGroup.Subscribe([this] { onYouAreInAnotherGroup.Raise(); });
    }
    if (auto* search = searchGroupUI.Get())
        profile_ = search->onGroupProfile.Subscribe([this](bool opened) { SearchGroupUI_OnGroupProfile(opened); });
    if (auto* nav = pageNavigation.Get())
        pageShowing_ = nav->onPageShowing.Subscribe([this](int index) { PageNavigation_OnPageShowing(index); });
    if (auto* tabs = tabContainer.Get()) {
        tabSelect_ = tabs->onSelect.Subscribe([this](bool initial, bool skipped) { TabContainer_OnSelect(initial, skipped); });
        // Build turns automatic initialization off so that it can happen here, after the handlers
        // are connected.
        if (!tabs->initialized()) tabs->Initialize();
    }
}

// False also when there is no navigation.
bool BrowseGroupUI::isGroupEditorUIActive() const {
    auto* nav = pageNavigation.Get();
    return nav && nav->activePageIndex() == GroupEditorUIIndex;
}

bool BrowseGroupUI::isSearchGroupUIActive() const {
    auto* nav = pageNavigation.Get();
    return nav && nav->activePageIndex() == SearchGroupUIIndex;
}

// A first opening leads to the search tab; a return keeps the tab that was selected. Before the
// tabs are initialized nothing is selected here, as Start takes care of that.
void BrowseGroupUI::OnOpen(bool initial) {
    if (initial) {
        // Undoes a Hide left over from a group profile, which would otherwise leave the page
        // without tabs or content.
        Show();
        auto* tabs = tabContainer.Get();
        if (tabs && tabs->initialized()) {
            if (tabs->selectedIndex() == SearchGroupUIIndex) {
                // The search tab is already selected, so no tab change is requested; the showing
                // handler is called directly to activate the search afresh.
                if (auto* nav = pageNavigation.Get()) PageNavigation_OnPageShowing(nav->activePageIndex());
            } else {
                // The select handler plays no click for a skipped transition, so opening the page
                // stays silent.
                tabs->Select(SearchGroupUIIndex, /*skipTransition=*/true);
            }
        }
    }
    gameObject()->SetActive(true);
}

void BrowseGroupUI::Show() {
    if (auto* tabs = tabContainer.Get()) tabs->gameObject()->SetActive(true);
    if (auto* area = pageNavigationContainer.Get()) area->SetActive(true);
}

// Hides only the tab strip and the page area; the header and the page's own object stay active.
void BrowseGroupUI::Hide() {
    if (auto* tabs = tabContainer.Get()) tabs->gameObject()->SetActive(false);
    if (auto* area = pageNavigationContainer.Get()) area->SetActive(false);
}

void BrowseGroupUI::TabContainer_OnSelect(bool initial, bool transitionSkipped) {
    auto* tabs = tabContainer.Get();
    auto* nav = pageNavigation.Get();
    if (!tabs || !nav) return;
    const int index = tabs->selectedIndex();
    // The range test keeps a missing selection or a tab without a page from reaching the
    // navigation.
    if (index >= 0 && index < static_cast<int>(nav->pages.size())) nav->NavigateToPage(index);
    // The click is for tab changes with a transition, not for the initial selection or one made by
    // OnOpen.
    if (!initial && !transitionSkipped)
        if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
}

// Runs each time a page is shown, so returning to the editor tab sets its default values again and
// returning to the search activates it again.
void BrowseGroupUI::PageNavigation_OnPageShowing(int activePageIndex) {
    if (activePageIndex == SearchGroupUIIndex) {
        if (auto* search = searchGroupUI.Get()) {
            // The parent is set before activation, so the search already has it when OnActivate
            // runs.
            search->SetParentPage(this);
            search->OnActivate();
        }
    } else if (activePageIndex == GroupEditorUIIndex) {
        if (auto* editor = groupEditorUI.Get()) editor->SetDefaultValues();
    }
}

// The profile takes the place of the tabs and pages while open; the closing event, with false,
// brings them back.
void BrowseGroupUI::SearchGroupUI_OnGroupProfile(bool opened) { opened ? Hide() : Show(); }

void BrowseGroupUI::OnClose() {
    gameObject()->SetActive(false);
    Page::OnClose();
}

// Builds the page hidden, its parts before the component that refers to them, and leaves the tabs
// uninitialized for Start.
BrowseGroupUI* BrowseGroupUI::Build(GameObject* parent) {
    using namespace Theme;
    auto* root = MakePanel("BrowseGroupUI", parent, Palette::background);
    root->SetActive(false);
    PlaceBetween(*root, 0, Size::bottomBarHeight);
    auto* head = MakePanel("Header", root, Palette::header);
    PlaceTop(*head, Size::headerHeight);
    MakeLabel("Title", head, "گروه‌ها", Styles::header.title);

    auto* tabsObject = GameObject::Create("Tabs", root);
    PlaceTop(*tabsObject, Size::buttonHeight * 0.8f, Size::headerHeight + Spacing::small);
    tabsObject->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* pages = GameObject::Create("Pages", root);
    // The top offset adds up the header, the tab strip at 0.8 of a button's height, and one small
    // gap on either side of the strip.
    PlaceBetween(*pages, Size::headerHeight + Size::buttonHeight * 0.8f + 2 * Spacing::small, 0);
    auto* editorPage = GameObject::Create("GroupEditorPage", pages);
    Stretch(*editorPage);
    editorPage->SetActive(false);
    auto* editor = Editor::GroupEditorUI::BuildTab(editorPage);
    auto* searchPage = GameObject::Create("SearchGroupPage", pages);
    Stretch(*searchPage);
    searchPage->SetActive(false);
    auto* search = Search::SearchGroupUI::Build(searchPage);
    // This order fixes the page indexes: the editor is 0 and the search 1. GroupEditorUIIndex and
    // SearchGroupUIIndex must agree with it, as must the tab list below.
    auto* nav = pages->AddComponent<Core::Views::PageNavigations::PageNavigation>(
        std::vector<GameObject*>{editorPage, searchPage});
    // The tabs in the pages' order, read right to left: founding first, then the search, chosen at first.
    std::vector<Core::Views::Tabs::TabButton*> tabs{Widgets::MakeTab(tabsObject, "GroupEditorTab", "ساخت گروه", 0, 2),
                                                    Widgets::MakeTab(tabsObject, "SearchGroupTab", "جستجوی گروه", 1, 2)};
    auto* tabContainer = tabsObject->AddComponent<Core::Views::Tabs::TabContainer>(tabs, tabs[SearchGroupUIIndex],
                                                                                   /*autoInitialize=*/false);

    // Start connects events only for the references set here, so a part left unset would simply
    // stay unconnected.
    auto* page = root->AddComponent<BrowseGroupUI>();
    page->pageNavigation = nav;
    page->pageNavigationContainer = pages;
    page->tabContainer = tabContainer;
    page->groupEditorUI = editor;
    page->searchGroupUI = search;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Groups::Browse
