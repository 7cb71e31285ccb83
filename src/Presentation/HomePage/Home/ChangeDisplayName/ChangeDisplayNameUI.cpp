#include "Presentation/HomePage/Home/ChangeDisplayName/ChangeDisplayNameUI.h"

#include <fmt/format.h>

#include <memory>
#include <utility>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Core/Utils/StringUtils.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/ServiceRunners/RetryOrRestart.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"
#include "Services/IShopService.h"
#include "Services/IStartupService.h"

namespace Palquin::Presentation::HomePage::Home::ChangeDisplayName {

using Core::Dialogs::DialogBox;
using Core::Dialogs::DialogBoxManager;
using Core::Dialogs::MessageType;
using Core::Dialogs::WarningMessageBox;
using Core::Utils::StringUtils;
using Platform::Engine::Weak;
using ServiceRunners::RetryMode;
using ServiceRunners::RunScreenCall;
using Services::Infrastructure::ServiceResponse;

void ChangeDisplayNameUI::InjectServices(ServiceRunners::ServiceRunner& serviceRunner,
                                         Services::IAccountService& accountService,
                                         Applications::IApplicationService& applicationService,
                                         Services::IStartupService& startupService,
                                         Services::IShopService& shopService) {
    _serviceRunner = &serviceRunner;
    _accountService = &accountService;
    _applicationService = &applicationService;
    _startupService = &startupService;
    shopService_ = &shopService;
}

void ChangeDisplayNameUI::Awake() {
    if (auto* b = applyButton.Get()) {
        applyClick_ = b->onClick.AddListener([this] {
            ApplyChange();
            if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
        });
    }
    if (auto* b = backButton.Get()) backClick_ = b->onClick.AddListener([this] { Close(); });
}

void ChangeDisplayNameUI::OnOpen(bool initial) {
    if (initial) ResetPage();
    gameObject()->SetActive(true);
}

void ChangeDisplayNameUI::OnClose() {
    gameObject()->SetActive(false);
    Page::OnClose();
}

int ChangeDisplayNameUI::RenameCoins() const {
    const auto& gameData = _startupService ? _startupService->gameData() : nullptr;
    return gameData ? gameData->settings.renameCoins : 0;
}

std::optional<std::string> ChangeDisplayNameUI::CandidateName() const {
    auto* field = displayNameInputField.Get();
    auto* data = _accountService ? _accountService->data() : nullptr;
    if (!field || !data) return std::nullopt;
    const std::string name = StringUtils::Trim(StringUtils::StripSurrogatePairs(field->text()).value_or(""));
    if (name.empty() || name == data->displayName().value_or("")) return std::nullopt;
    return name;
}

// A count below zero (a server's slip) is read as no free rename anywhere, so
// the page never renames "for free" what it shows as paid.
void ChangeDisplayNameUI::ResetPage() {
    auto* data = _accountService ? _accountService->data() : nullptr;
    if (!data) return;
    const int free = data->renameAbilityCount();
    const int price = RenameCoins();
    if (auto* text = remainingChangeCountText.Get())
        text->SetText(free <= 0 ? fmt::format(fmt::runtime(paidRenameText), price)
                                : fmt::format(fmt::runtime(freeRenameText), free));
    if (auto* field = displayNameInputField.Get()) field->SetText("");
    if (auto* b = applyButton.Get()) b->SetInteractable(free > 0 || data->coins() >= price);
    if (auto* text = applyButtonPriceText.Get()) text->SetText(free > 0 ? "0" : std::to_string(price));
}

void ChangeDisplayNameUI::ApplyChange() {
    auto* data = _accountService ? _accountService->data() : nullptr;
    if (!data) return;
    const int price = RenameCoins();
    if (data->renameAbilityCount() <= 0 && data->coins() < price) {
        _serviceRunner->Prompt(fmt::format(fmt::runtime(paidRenameText), price), RetryMode::NoRetry,
                               MessageType::Error);
        return;
    }
    if (!CandidateName()) return;
    auto* box = DialogBoxManager::Get<WarningMessageBox>();
    if (!box) return;
    box->AddCloseHandler([self = Weak<ChangeDisplayNameUI>(this)](DialogBox* closed) {
        auto* page = self.Get();
        auto* answer = static_cast<WarningMessageBox*>(closed);
        if (!page || answer->selectedButton() != WarningMessageBox::BTN_YES) return;
        auto* account = page->_accountService->data();
        if (!account) return;
        if (account->renameAbilityCount() > 0) page->Rename();
        else page->BuyRenameAbility();
    });
    box->Open(messageTitle, confirmText,
              WarningMessageBox::BTN_YES | WarningMessageBox::BTN_NO | WarningMessageBox::BTN_CANCEL,
              MessageType::Warning);
}

void ChangeDisplayNameUI::BuyRenameAbility() {
    if (!CandidateName()) return;
    RunScreenCall<void>(
        *_serviceRunner, this, false, [shop = shopService_](auto callback) { return shop->BuyRenameAbility(callback); },
        [self = Weak<ChangeDisplayNameUI>(this)](const ServiceResponse<>& response) {
            auto* page = self.Get();
            if (!page || response.isHandled) return;
            if (response.isSucceeded) {
                page->Rename();
                return;
            }
            ServiceRunners::RetryOrRestart(*page->_serviceRunner->Prompt(response, RetryMode::RetryOrQuit),
                                           response.isInternetNotReachable, page->_applicationService, [self] {
                if (auto* again = self.Get()) again->BuyRenameAbility();
            });
        });
}

void ChangeDisplayNameUI::Rename() {
    auto name = CandidateName();
    if (!name) return;
    RunScreenCall<void>(
        *_serviceRunner, this, false,
        [account = _accountService, name = *name](auto callback) { return account->ChangeDisplayName(name, callback); },
        [self = Weak<ChangeDisplayNameUI>(this)](const ServiceResponse<>& response) {
            auto* page = self.Get();
            if (!page || response.isHandled) return;
            if (response.isSucceeded) {
                page->Close();
                if (auto* done = DialogBoxManager::Get<WarningMessageBox>())
                    done->Open(messageTitle, renamedText, WarningMessageBox::BTN_OK | WarningMessageBox::BTN_CANCEL,
                               MessageType::Info);
                return;
            }
            ServiceRunners::RetryOrRestart(*page->_serviceRunner->Prompt(response, RetryMode::RetryOrQuit),
                                           response.isInternetNotReachable, page->_applicationService, [self] {
                if (auto* again = self.Get()) again->ApplyChange();
            });
        });
}

// ---- the page's tree

ChangeDisplayNameUI* ChangeDisplayNameUI::Build(Platform::Engine::GameObject* parent) {
    using namespace Theme;
    using Platform::Engine::GameObject;
    auto* root = MakePanel("ChangeDisplayNameUI", parent, Palette::background);
    auto* header = MakePanel("Header", root, Styles::header.background);
    PlaceTop(*header, Styles::header.height);
    auto* title = MakeLabel("Title", header, "تغییر نام", Styles::header.title);
    (void)title;
    auto* back = MakeButton("Back", header, "بازگشت", Styles::iconButton);
    PlaceAt(*back->gameObject(), {-(Size::designWidth / 2 - 120), 0}, {200, Size::icon});

    auto* card = MakeCard("Card", root);
    PlaceAt(*card, {0, 200}, {Size::dialogWidth, 620});
    auto* remaining = MakeLabel("RemainingChangeCount", card, "", Styles::bodyText);
    remaining->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*remaining->gameObject(), 140, Spacing::medium);
    auto* fieldPlace = GameObject::Create("DisplayNamePlace", card);
    PlaceAt(*fieldPlace, {0, 20}, {Size::dialogWidth - 2 * Spacing::large, 120});
    auto* field = MakeInputField("DisplayName", fieldPlace);
    field->SetCharacterLimit(20);
    if (auto* hint = dynamic_cast<Platform::UI::Text*>(field->placeholder.Get())) hint->SetText("نام تازه");

    auto* applyPlace = GameObject::Create("ApplyPlace", card);
    PlaceAt(*applyPlace, {0, -200}, {Styles::primaryButton.width, Styles::primaryButton.height});
    auto* apply = MakeButton("Apply", applyPlace, "تغییر نام", Styles::primaryButton);
    auto* price = MakePanel("Price", apply->gameObject(), Palette::accent, Radius::pill);
    PlaceAt(*price, {-Styles::primaryButton.width / 2 + 90, 0}, {130, 70});
    auto* priceText = MakeLabel("Value", price, "", FontSize::body, Palette::text, Platform::UI::TextAlignment::Center);

    root->SetActive(false);
    auto* page = root->AddComponent<ChangeDisplayNameUI>();
    page->applyButton = apply;
    page->applyButtonPriceText = priceText;
    page->displayNameInputField = field;
    page->remainingChangeCountText = remaining;
    page->backButton = back;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::ChangeDisplayName
