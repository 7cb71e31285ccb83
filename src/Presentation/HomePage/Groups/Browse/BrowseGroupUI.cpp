#include "Presentation/HomePage/Groups/Browse/BrowseGroupUI.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Groups/Browse/Search/SearchGroupUI.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Groups::Browse {

using Platform::Engine::GameObject;

void BrowseGroupUI::Start() {
    if (auto* search = searchGroupUI.Get())
        profile_ = search->onGroupProfile.Subscribe([this](bool opened) { opened ? Hide() : Show(); });
}

void BrowseGroupUI::OnOpen(bool initial) {
    gameObject()->SetActive(true);
    if (!initial) return;
    Show();
    if (auto* search = searchGroupUI.Get()) {
        search->SetParentPage(this);
        search->OnActivate();
    }
}

void BrowseGroupUI::Show() {
    if (auto* search = searchGroupUI.Get()) search->Show();
}

void BrowseGroupUI::Hide() {
    if (auto* search = searchGroupUI.Get()) search->Hide();
}

void BrowseGroupUI::OnClose() {
    gameObject()->SetActive(false);
    Page::OnClose();
}

BrowseGroupUI* BrowseGroupUI::Build(GameObject* parent) {
    using namespace Theme;
    auto* root = MakePanel("BrowseGroupUI", parent, Palette::background);
    root->SetActive(false);
    PlaceBetween(*root, 0, Size::bottomBarHeight);
    auto* head = MakePanel("Header", root, Palette::header);
    PlaceTop(*head, Size::headerHeight);
    MakeLabel("Title", head, "پیدا کردن گروه", Styles::header.title);
    auto* body = GameObject::Create("Body", root);
    PlaceBetween(*body, Size::headerHeight + Spacing::small, 0);
    auto* search = Search::SearchGroupUI::Build(body);
    auto* page = root->AddComponent<BrowseGroupUI>();
    page->searchGroupUI = search;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Groups::Browse
