#include "Presentation/HomePage/Groups/Browse/BrowseGroupUI.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/HomePage/Groups/Browse/Editor/GroupEditorUI.h"
#include "Presentation/HomePage/Groups/Browse/Search/SearchGroupUI.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Groups::Browse {

using Platform::Engine::GameObject;

void BrowseGroupUI::Start() {
    if (auto* search = searchGroupUI.Get())
        profile_ = search->onGroupProfile.Subscribe([this](bool opened) { opened ? Hide() : Show(); });
    if (auto* b = createGroupButton.Get()) {
        b->gameObject()->SetActive(groupEditorUI != nullptr);
        b->onClick.RemoveAllListeners();
        create_ = b->onClick.AddListener([this] {
            if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
            if (!groupEditorUI) return;
            groupEditorUI->Open(this, 0, Domain::Enums::GroupJoiningState::Open, std::nullopt, std::nullopt);
            groupEditorUI->SetDefaultValues();
        });
    }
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
    auto* create = MakeButton("CreateGroupButton", head, "ساخت گروه",
                              ButtonStyle{Palette::secondary, Palette::onSecondary, FontSize::caption,
                                          Size::buttonWidth / 3, Size::buttonHeight * 0.6f, Radius::pill});
    auto& c = create->gameObject()->rectTransform();
    c.anchorMin = c.anchorMax = {0, 0.5f};
    c.anchoredPosition = {Spacing::page + Size::buttonWidth / 6, 0};
    auto* body = GameObject::Create("Body", root);
    PlaceBetween(*body, Size::headerHeight + Spacing::small, 0);
    auto* search = Search::SearchGroupUI::Build(body);
    auto* page = root->AddComponent<BrowseGroupUI>();
    page->searchGroupUI = search;
    page->createGroupButton = create;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Groups::Browse
