#include "Presentation/HomePage/Dialogs/ProfileDialogBox.h"

#include "Platform/DI/DiContainer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IAccountService.h"
#include "Services/IUsersService.h"
#include "Presentation/HomePage/Statistics/Stats/StatsUI.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Dialogs {

using Platform::Engine::GameObject;
using Platform::Engine::Weak;

void ProfileDialogBox::InjectServices(Platform::DI::DiContainer& container) {
    if (auto* stats = statsUI.Get()) container.Inject(*stats);
}

void ProfileDialogBox::OnCreate() {
    DialogBox::OnCreate();
    if (auto* b = cancelButton.Get())
        Keep(b->onClick.AddListener([self = Weak<ProfileDialogBox>(this), b = Weak<Platform::UI::Button>(b)] {
            if (auto* box = self.Get()) box->OnButtonClick(b.Get());
        }));
}

void ProfileDialogBox::buttonFlags(int value) {
    buttonFlags_ = value;
    if (auto* b = cancelButton.Get()) b->gameObject()->SetActive((value & BTN_CANCEL) != 0);
}

ProfileDialogBox* ProfileDialogBox::Open(const Services::Models::Users::UserStatsServiceOutput& userProfileData) {
    buttonFlags(BTN_CANCEL);
    DialogBox::Open();
    if (auto* stats = statsUI.Get()) stats->UpdateUI(userProfileData);
    return this;
}

void ProfileDialogBox::OnButtonClick(Platform::UI::Button* sender) {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
    if (sender && sender == cancelButton.Get()) {
        selectedButton_ = BTN_CANCEL;
        Close();
        return;
    }
    selectedButton_ = BTN_NONE;
}

void ProfileDialogBox::Escape() {
    if ((buttonFlags_ & BTN_CANCEL) == 0) return;
    DialogBox::Escape();
    OnButtonClick(cancelButton.Get());
}

namespace {

using namespace Theme;

GameObject* BuildTemplate(GameObject* parent) {
    auto* root = GameObject::Create(ProfileDialogBox::templateName, parent, /*active=*/false);
    Stretch(*root);
    root->AddComponent<Platform::UI::Image>()->color = Palette::dim;
    auto* form = MakeCard("Form", root);
    PlaceAt(*form, {0, 0}, {Size::dialogWidth, 1480});
    auto* body = GameObject::Create("Stats", form);
    PlaceBetween(*body, Spacing::medium, 200);
    auto* stats = Statistics::Stats::StatsUI::Build(body);
    auto* closePlace = GameObject::Create("ClosePlace", form);
    auto& rt = closePlace->rectTransform();
    rt.anchorMin = rt.anchorMax = {0.5f, 0};
    rt.pivot = {0.5f, 0};
    rt.anchoredPosition = {0, Spacing::large};
    rt.sizeDelta = {Styles::secondaryButton.width, Styles::secondaryButton.height};
    auto* close = MakeButton("Close", closePlace, "بستن", Styles::secondaryButton);
    auto* box = root->AddComponent<ProfileDialogBox>();
    box->form = form;
    box->statsUI = stats;
    box->cancelButton = close;
    return root;
}

}  // namespace

void ProfileDialogBox::Register(Core::Dialogs::DialogBoxManager& manager) {
    manager.AddTemplate(templateName, BuildTemplate);
}

}  // namespace Palquin::Presentation::HomePage::Dialogs
