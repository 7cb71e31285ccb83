/*
 * Shows a recording step with its count, an optional coin amount and a choice to go on or stop.
 * Open stores the step and binds both buttons, and a click hands that stored step to the matching
 * callback. SetValues paints from the fields as they stand at the call, so a later change shows
 * only when it runs again. The widgets come from the template built at the end.
 */
#include "Presentation/HomePage/RecordGameDialogbox.h"

#include <fmt/format.h>

#include <string>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Template.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage {

using Platform::Engine::GameObject;

RecordGameDialogbox* RecordGameDialogbox::Open(const Step& step) {
    DialogBox::Open();
    model = step;
    if (continueButton) {
        // Drops every listener on the button, even ones added elsewhere, so one click after a
        // reopen leads to one Continue call.
        continueButton->onClick.RemoveAllListeners();
        continueClick_ = continueButton->onClick.AddListener([this] { Continue(); });
    }
    if (cancellButton) {
        cancellButton->onClick.RemoveAllListeners();
        cancellClick_ = cancellButton->onClick.AddListener([this] { Cancell(); });
    }
    return this;
}

void RecordGameDialogbox::SetValues() {
    SetMessage(canContinue ? canContinueText : cannotContinueText);
    if (continueButton) continueButton->gameObject()->SetActive(canContinue);
    if (coinText) {
        // An empty amount hides the label, while an amount of zero still counts as a value and
        // shows "0".
        coinText->gameObject()->SetActive(continueCoin.has_value());
        if (continueCoin) coinText->SetText(std::to_string(*continueCoin));
    }
    // The pattern is parsed at run time, so the compiler can't check it; one that doesn't fit a
    // single count makes fmt throw.
    if (stepCountText) stepCountText->SetText(fmt::format(fmt::runtime(recordFormat), stepCount));
}

void RecordGameDialogbox::Continue() {
    // An unset callback makes the click do nothing, and the dialog isn't closed here either way.
    if (onContinue) onContinue(model);
}

void RecordGameDialogbox::Cancell() {
    if (onCancell) onCancell(model);
}

namespace {

GameObject* BuildTemplate(GameObject* parent) {
    using namespace Theme;
    // Created inactive, so nothing shows while the children and the box's pointers are still being
    // set.
    auto* root = GameObject::Create(RecordGameDialogbox::templateName, parent, /*active=*/false);
    Stretch(*root);
    root->AddComponent<Platform::UI::Image>()->color = Palette::dim;

    auto* form = MakePanel("Form", root, Palette::surface, Radius::large);
    PlaceAt(*form, {0, 0}, {Size::dialogWidth, 760});
    auto* record = GameObject::Create("StepCount", form);
    PlaceTop(*record, 110, Spacing::large);
    auto* stepCountText = MakeLabel("Text", record, "", FontSize::title, Palette::primary,
                                    Platform::UI::TextAlignment::Center);
    auto* messagePlace = GameObject::Create("MessagePlace", form);
    PlaceTop(*messagePlace, 160, 190);
    auto* message = MakeLabel("Message", messagePlace, "", FontSize::body, Palette::text,
                              Platform::UI::TextAlignment::Center);
    auto* coinPlace = GameObject::Create("Coin", form);
    PlaceTop(*coinPlace, 90, 370);
    auto* coinText = MakeLabel("Text", coinPlace, "", FontSize::title, Palette::accentText,
                               Platform::UI::TextAlignment::Center);

    auto* continuePlace = GameObject::Create("ContinuePlace", form);
    // Centres at 190 and -190 with widths of 360 put the inner edges at 10 and -10, leaving a gap
    // of 20 between the buttons.
    PlaceAt(*continuePlace, {190, -280}, {360, Size::buttonHeight});
    auto* continueButton = MakeButton("Continue", continuePlace, "ادامه",
                                      ButtonStyle{Palette::primary, Palette::onPrimary, FontSize::button, 360,
                                                  Size::buttonHeight, Radius::pill});
    auto* cancelPlace = GameObject::Create("CancelPlace", form);
    PlaceAt(*cancelPlace, {-190, -280}, {360, Size::buttonHeight});
    auto* cancelButton = MakeButton("Cancel", cancelPlace, "پایان",
                                    ButtonStyle{Palette::secondary, Palette::onSecondary, FontSize::button, 360,
                                                Size::buttonHeight, Radius::pill});

    auto* box = root->AddComponent<RecordGameDialogbox>();
    box->form = form;
    box->messageText = message;
    // Open skips a null button without any error, so a pointer missed here would leave that button
    // drawn but without a handler.
    box->continueButton = continueButton;
    box->cancellButton = cancelButton;
    box->coinText = coinText;
    box->stepCountText = stepCountText;
    return root;
}

}  // namespace

void RecordGameDialogbox::Register(Core::Dialogs::DialogBoxManager& manager) {
    manager.AddTemplate(templateName, BuildTemplate);
}

}  // namespace Palquin::Presentation::HomePage
