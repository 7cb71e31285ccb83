#include "Presentation/HomePage/Dialogs/MatchDialogs.h"

#include "Core/Dialogs/SinglePlayPopup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Dialogs/FullGameDialogBox.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Dialogs {

using Platform::Engine::GameObject;
using namespace Presentation::Theme;

namespace {

// A hidden full-screen root with a dim, and its form card.
GameObject* Root(GameObject* parent, const char* name, Platform::UI::Vector2 formSize, GameObject*& form) {
    auto* root = GameObject::Create(name, parent, /*active=*/false);
    Platform::UI::RectGeometry::Stretch(root->rectTransform());
    root->AddComponent<Platform::UI::Image>()->color = Palette::dim;
    form = GameObject::Create("Form", root);
    PlaceAt(*form, {0, 0}, formSize);
    form->AddComponent<Platform::UI::Image>();
    return root;
}

Platform::UI::Button* Button(GameObject* form, const char* name, const char* caption, Platform::UI::Vector2 position,
                             Platform::UI::Vector2 size, const ButtonStyle& style) {
    auto* button = MakeButton(name, form, caption, style);
    PlaceAt(*button->gameObject(), position, size);
    return button;
}

Platform::UI::Text* Text(GameObject* form, const char* name, Platform::UI::Vector2 position, Platform::UI::Vector2 size,
                         float fontSize) {
    auto* text = MakeLabel(name, form, "", fontSize, Palette::text, Platform::UI::TextAlignment::Center);
    PlaceAt(*text->gameObject(), position, size);
    return text;
}

GameObject* BuildSinglePlayPopup(GameObject* parent) {
    GameObject* form = nullptr;
    auto* root = Root(parent, Core::Dialogs::SinglePlayPopup::templateName, {900, 620}, form);
    auto* title = Text(form, "Title", {0, 220}, {820, 80}, FontSize::title);
    title->SetText("رقابت امتیازی");
    auto* message = Text(form, "Message", {0, 110}, {820, 100}, FontSize::body);
    message->SetText("زمان هر نوبت رو انتخاب کن");
    auto* popup = root->AddComponent<Core::Dialogs::SinglePlayPopup>();
    popup->form = form;
    popup->titleText = title;
    popup->messageText = message;
    popup->fastPlayBtn = Button(form, "FastPlay", "سریع\n۱ ساعت", {190, -70}, {340, 160}, Styles::primaryButton);
    popup->longPlayBtn = Button(form, "LongPlay", "آرام\n۸ ساعت", {-190, -70}, {340, 160}, Styles::primaryButton);
    popup->closeBtn = Button(form, "Close", "بستن", {0, -230}, {300, 90}, Styles::secondaryButton);
    return root;
}

GameObject* BuildFullGameDialogBox(GameObject* parent) {
    GameObject* form = nullptr;
    auto* root = Root(parent, FullGameDialogBox::templateName, {940, 760}, form);
    auto* box = root->AddComponent<FullGameDialogBox>();
    box->form = form;
    box->titleText = Text(form, "Title", {0, 300}, {860, 80}, FontSize::title);
    box->messageText = Text(form, "Message", {0, 120}, {860, 260}, FontSize::body);
    box->unlimitedButton = Button(form, "Unlimited", "رقابت بی‌نهایت", {220, -130}, {400, 110}, Styles::primaryButton);
    box->singleGameButton = Button(form, "SingleGame", "یک رقابت", {-220, -130}, {400, 110}, Styles::primaryButton);
    box->cancelButton = Button(form, "Cancel", "انصراف", {0, -280}, {300, 90}, Styles::secondaryButton);
    return root;
}

}  // namespace

void RegisterMatchDialogs(Core::Dialogs::DialogBoxManager& manager) {
    auto add = [&](const char* name, GameObject* (*build)(GameObject*)) {
        manager.AddTemplate(name, [build](GameObject* parent) -> GameObject* {
            auto* made = build(parent);
            if (made) StyleDialog(*made);
            return made;
        });
    };
    add(Core::Dialogs::SinglePlayPopup::templateName, &BuildSinglePlayPopup);
    add(FullGameDialogBox::templateName, &BuildFullGameDialogBox);
}

}  // namespace Palquin::Presentation::HomePage::Dialogs
