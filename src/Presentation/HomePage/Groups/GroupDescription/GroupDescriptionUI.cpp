#include "Presentation/HomePage/Groups/GroupDescription/GroupDescriptionUI.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Groups::GroupDescription {

void GroupDescriptionUI::Start() {
    auto* b = button.Get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    click_ = b->onClick.AddListener([this] { OpenGroupAccountSettingUI(); });
    b->gameObject()->SetActive(links_.nextPage.Get() != nullptr);
}

void GroupDescriptionUI::OpenGroupAccountSettingUI() {
    Close();
    if (auto* next = links_.nextPage.Get()) next->Open(this);
}

void GroupDescriptionUI::OnOpen(bool initial) {
    if (initial) {
        gameObject()->SetActive(true);
        if (auto* b = button.Get()) b->gameObject()->SetActive(links_.nextPage.Get() != nullptr);
        return;
    }
    // The page above closed and showed this one: it steps aside again (it is closed already).
    Close();
}

void GroupDescriptionUI::OnClose() {
    gameObject()->SetActive(false);
    Page::OnClose();
}

GroupDescriptionUI* GroupDescriptionUI::Build(Platform::Engine::GameObject* parent) {
    using namespace Theme;
    auto* root = MakePanel("GroupDescriptionUI", parent, Palette::background);
    root->SetActive(false);
    auto* card = MakeCard("Card", root);
    PlaceBetween(*card, Spacing::page + Size::headerHeight, Spacing::page + Size::bottomBarHeight);
    card->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* title = MakeLabel("Title", card, "گروه‌ها", Styles::titleText);
    title->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*title->gameObject(), Size::buttonHeight, Spacing::large);
    auto* body = GameObject::Create("Body", card);
    PlaceBetween(*body, Size::buttonHeight + Spacing::large * 2, Size::buttonHeight + Spacing::large * 2);
    body->rectTransform().sizeDelta.x = -2 * Spacing::medium;
    MakeLabel("Text", body,
              "با دوستانت گروه بساز یا به یک گروه بپیوند: در گروه گفتگو کن، به هم‌گروهی‌ها سکه اهدا کن و در "
              "رقابت‌های گروهی با گروه‌های دیگر مسابقه بده.",
              Styles::bodyText);
    auto* go = MakeButtonFromBottom("Button", card, "ساخت یا پیوستن به گروه", Styles::primaryButton, Spacing::large);
    auto* page = root->AddComponent<GroupDescriptionUI>();
    page->button = go;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Groups::GroupDescription
