#include "Core/Dialogs/DefaultDialogs.h"

#include "Core/Dialogs/BalloonBox.h"
#include "Core/Dialogs/PopupMenu.h"
#include "Core/Dialogs/ProgressBar/ProgressBox.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Core/Dialogs/YesNoDialog.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/Text.h"

namespace Palquin::Core::Dialogs {

using Platform::Engine::GameObject;
using Platform::Engine::Vector2;
using Platform::UI::Button;
using Platform::UI::Color;
using Platform::UI::Image;
using Platform::UI::Text;

namespace {

GameObject* Node(GameObject* parent, const std::string& name, Vector2 position, Vector2 size) {
    auto* o = GameObject::Create(name, parent);
    o->rectTransform().anchoredPosition = position;
    o->rectTransform().sizeDelta = size;
    return o;
}

// The full-screen root of a dialog: hidden, with a dim that stops touches reaching the screen below.
GameObject* Root(GameObject* parent, const std::string& name) {
    auto* root = GameObject::Create(name, parent, /*active=*/false);
    Platform::UI::RectGeometry::Stretch(root->rectTransform());
    root->AddComponent<Image>()->color = Color(0, 0, 0, 0.5f);
    return root;
}

Text* Label(GameObject* parent, const std::string& name, Vector2 position, Vector2 size, float fontSize) {
    auto* text = Node(parent, name, position, size)->AddComponent<Text>();
    text->isRightToLeftText = true;
    text->SetFontSize(fontSize);
    text->SetAlignment(Platform::UI::TextAlignment::Center);
    return text;
}

Button* MakeButton(GameObject* parent, const std::string& name, const std::string& caption, Vector2 position,
                   Vector2 size = {200, 90}) {
    auto* o = Node(parent, name, position, size);
    auto* image = o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
    button->SetTargetGraphic(image);
    if (!caption.empty()) {
        auto* label = Label(o, "Label", {0, 0}, size, 32);
        label->SetText(caption);
        label->raycastTarget = false;
    }
    return button;
}

GameObject* Form(GameObject* root, Vector2 size) {
    auto* form = Node(root, "Form", {0, 0}, size);
    form->AddComponent<Image>();
    return form;
}

}  // namespace

GameObject* DefaultDialogs::BuildWarningMessageBox(GameObject* parent) {
    auto* root = Root(parent, warningMessageBoxName);
    auto* form = Form(root, {900, 620});
    auto* iconObject = Node(form, "Icon", {0, 220}, {120, 120});
    auto* icon = iconObject->AddComponent<Image>();
    auto* iconButton = iconObject->AddComponent<Button>();
    auto* title = Label(form, "Title", {0, 120}, {820, 70}, 40);
    auto* message = Label(form, "Message", {0, 0}, {820, 180}, 34);
    auto* ok = MakeButton(form, "Ok", "تایید", {300, -220});
    auto* yes = MakeButton(form, "Yes", "بله", {100, -220});
    auto* no = MakeButton(form, "No", "خیر", {-100, -220});
    auto* cancel = MakeButton(form, "Cancel", "انصراف", {-300, -220});

    auto* box = root->AddComponent<WarningMessageBox>();
    box->form = form;
    box->titleText = title;
    box->messageText = message;
    box->okButton = ok;
    box->yesButton = yes;
    box->noButton = no;
    box->cancelButton = cancel;
    box->iconPlaceholder = icon;
    box->iconPlaceHolderButton = iconButton;
    box->infoIcon = Platform::UI::Sprite::Create("IconInfo", {120, 120});
    box->warningIcon = Platform::UI::Sprite::Create("IconWarning", {120, 120});
    box->errorIcon = Platform::UI::Sprite::Create("IconError", {120, 120});
    return root;
}

GameObject* DefaultDialogs::BuildYesNoDialog(GameObject* parent) {
    auto* root = Root(parent, yesNoDialogName);
    auto* form = Form(root, {900, 560});
    auto* title = Label(form, "Title", {0, 170}, {820, 70}, 40);
    auto* message = Label(form, "Message", {0, 30}, {820, 180}, 34);
    auto* yes = MakeButton(form, "Yes", "بله", {150, -190});
    auto* no = MakeButton(form, "No", "خیر", {-150, -190});
    auto* close = MakeButton(form, "Close", "", {400, 230}, {80, 80});

    auto* dialog = root->AddComponent<YesNoDialog>();
    dialog->form = form;
    dialog->titleText = title;
    dialog->messageText = message;
    dialog->yesBtn = yes;
    dialog->noBtn = no;
    dialog->closeBtn = close;
    return root;
}

GameObject* DefaultDialogs::BuildBalloonBox(GameObject* parent) {
    auto* root = Root(parent, balloonBoxName);
    root->GetComponent<Image>()->color = Color(0, 0, 0, 0.01f);
    auto* dim = root->AddComponent<Button>();
    auto* formObject = Form(root, {600, 260});
    auto* formButton = formObject->AddComponent<Button>();
    auto* message = Label(formObject, "Message", {0, 40}, {560, 120}, 32);
    message->raycastTarget = false;
    auto* value = Label(formObject, "Value", {0, -70}, {560, 70}, 36);
    value->raycastTarget = false;

    auto* balloon = root->AddComponent<BalloonBox>();
    balloon->form = formObject;
    balloon->messageText = message;
    balloon->valueText = value;
    balloon->dimButton = dim;
    balloon->formButton = formButton;
    return root;
}

GameObject* DefaultDialogs::BuildProgressBox(GameObject* parent) {
    auto* root = Root(parent, progressBoxName);
    auto* form = Form(root, {300, 300});
    auto* spinnerObject = Node(form, "Spinner", {0, 30}, {160, 160});
    spinnerObject->AddComponent<Image>()->sprite = Platform::UI::Sprite::Create("Spinner", {160, 160});
    auto* spinner = spinnerObject->AddComponent<ProgressBar::InfiniteProgressBar>();
    auto* message = Label(form, "Message", {0, -110}, {280, 60}, 28);

    auto* box = root->AddComponent<ProgressBar::ProgressBox>();
    box->form = form;
    box->messageText = message;
    box->progress = spinner;
    return root;
}

GameObject* DefaultDialogs::BuildPopupMenu(GameObject* parent, const std::vector<std::string>& items) {
    auto* root = Root(parent, "PopupMenu");
    root->GetComponent<Image>()->color = Color(0, 0, 0, 0.01f);
    auto* dim = root->AddComponent<Button>();
    const float height = 100.0f * static_cast<float>(items.size());
    auto* container = Node(root, "Items", {0, 0}, {400, height});
    container->AddComponent<Image>();
    for (std::size_t i = 0; i < items.size(); ++i) {
        MakeButton(container, "Item" + std::to_string(i), items[i],
                   {0, height / 2 - 50.0f - 100.0f * static_cast<float>(i)}, {400, 100});
    }

    auto* menu = root->AddComponent<PopupMenu>();
    menu->form = container;
    menu->container = container;
    menu->dimButton = dim;
    return root;
}

void DefaultDialogs::Register(DialogBoxManager& manager) {
    manager.AddTemplate(warningMessageBoxName, &BuildWarningMessageBox);
    manager.AddTemplate(progressBoxName, &BuildProgressBox);
    manager.AddTemplate(yesNoDialogName, &BuildYesNoDialog);
    manager.AddTemplate(balloonBoxName, &BuildBalloonBox);
    if (manager.defaultDialogName.empty()) manager.defaultDialogName = warningMessageBoxName;
}

}  // namespace Palquin::Core::Dialogs
