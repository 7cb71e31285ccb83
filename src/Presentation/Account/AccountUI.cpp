#include "Presentation/Account/AccountUI.h"

#include <utility>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/LayoutGroup.h"
#include "Presentation/Account/AuthenticationDialogBox.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/ServiceRunners/RetryOrRestart.h"
#include "Presentation/ServiceRunners/FailedReply.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Settings/SettingsService.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"
#include "Services/IAdsService.h"
#include "Services/IClientService.h"
#include "Services/IGameHelperService.h"
#include "Services/IGroupGameService.h"
#include "Services/IOneTimeRunService.h"
#include "Services/IShopService.h"
#include "Services/ISupportService.h"
#include "Services/ITutorialService.h"
#include "WebApi/Infrastructure/IPendingRequestService.h"

namespace Palquin::Presentation::Account {

using Core::Dialogs::DialogBox;
using Core::Dialogs::DialogBoxManager;
using Core::Dialogs::MessageType;
using Core::Dialogs::WarningMessageBox;
using Platform::Engine::Debug;
using Platform::Engine::GameObject;
using Platform::Engine::Routine;
using Platform::Engine::Weak;
using ServiceRunners::AsFailure;
using ServiceRunners::RetryMode;
using ServiceRunners::RunScreenCall;
using Services::Infrastructure::ServiceResponse;
using Domain::Enums::ApiResultCode;

// ---- one row of this device's accounts

void AccountItemView::InjectServices(const Avatars::AvatarService& avatarService) {
    if (auto* view = userInfoView.Get()) view->InjectServices(avatarService);
}

void AccountItemView::Set(std::int64_t userId, const std::optional<std::string>& displayName,
                          const std::optional<std::string>& avatarPartIds, std::int32_t level, std::int32_t score) {
    if (auto* view = userInfoView.Get()) view->Set(userId, displayName, avatarPartIds, 0, level, score);
}

void AccountItemView::RegisterOnClick(std::function<void()> onClick) {
    click_.Reset();
    if (auto* b = button.Get()) click_ = b->onClick.AddListener(std::move(onClick));
}

// ---- the scene's controller

void AccountUI::InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Platform::DI::DiContainer& container,
                               Services::IAccountService& accountService, Services::IClientService& clientService,
                               Services::IShopService& shopService, Services::IGameHelperService& gameHelperService,
                               WebApi::Infrastructure::IPendingRequestService& pendingRequestService,
                               Services::ISupportService& supportService, Settings::SettingsService& settingsService,
                               Services::IOneTimeRunService& oneTimeRunService, Services::IAdsService& adsService,
                               Services::ITutorialService& tutorialService,
                               Services::IGroupGameService& groupGameService,
                               Applications::IApplicationService& applicationService) {
    _serviceRunner = &serviceRunner;
    parts_ = Platform::DI::PartInjector<AccountItemView>(container);
    _accountService = &accountService;
    _clientService = &clientService;
    shopService_ = &shopService;
    _gameHelperService = &gameHelperService;
    _pendingRequestService = &pendingRequestService;
    supportService_ = &supportService;
    _settingsService = &settingsService;
    oneTimeRunService_ = &oneTimeRunService;
    adsService_ = &adsService;
    _tutorialService = &tutorialService;
    groupGameService_ = &groupGameService;
    _applicationService = &applicationService;
}

void AccountUI::Start() {
    ShowAuthenticationDialogBox();
    if (auto* b = registerAsGuestButton.Get()) guestClick_ = b->onClick.AddListener([this] { RegisterAsGuest(); });
    if (auto* panel = guestAccountListViewPanel.Get()) panel->SetActive(false);
    ClearCaches();
    Platform::Engine::Application::SetSleepTimeout(Platform::Engine::SleepTimeout::NeverSleep);
}

// What a previous account left on the device goes, even when no login follows.
void AccountUI::ClearCaches() {
    _gameHelperService->ClearCache();
    _pendingRequestService->ClearCache();
    supportService_->ClearCache();
    _settingsService->ClearCache();
    oneTimeRunService_->ClearCache();
    adsService_->ClearCache();
    _tutorialService->ClearCache();
    groupGameService_->ClearCache();
}

AuthenticationDialogBox* AccountUI::ShowAuthenticationDialogBox() {
    auto* box = DialogBoxManager::Get<AuthenticationDialogBox>(AuthenticationDialogBox::templateName);
    if (!box) return nullptr;
    dialog_ = box;
    loginSucceeded_ = false;
    // Loading drops a credential of ten minutes or more, so a stale login id is never used.
    _clientService->LoadTempLoginCredential();
    const auto& credential = _clientService->tempLoginCredential();
    loginId_ = credential ? credential->loginId : -1;
    const std::string number = credential ? credential->email.value_or("") : "";

    Weak<AccountUI> self(this);
    box->onSendVerificationCodeButtonClick = [self] {
        if (auto* ui = self.Get()) ui->RequestCode();
    };
    box->onRulesButtonClick = [] {
        if (auto* rules = DialogBoxManager::Get<WarningMessageBox>())
            rules->Open(rulesTitle, rulesText, WarningMessageBox::BTN_OK);
    };
    box->dontAcceptRules = [] {
        if (auto* error = DialogBoxManager::Get<WarningMessageBox>())
            error->Open(errorTitle, rulesNotAcceptedText, WarningMessageBox::BTN_OK, MessageType::Error);
    };
    box->onSubmitButtonClick = [self] {
        if (auto* ui = self.Get()) ui->SubmitCode();
    };
    box->AddCloseHandler([self, box = Weak<AuthenticationDialogBox>(box)](DialogBox*) {
        auto* ui = self.Get();
        // Only the form of this opening completes a login.
        if (!ui || ui->dialog_.Get() != box.Get() || !ui->loginSucceeded_) return;
        ui->_clientService->DeleteTempLoginCredential();
        ui->CompleteLogin();
    });
    const bool blank = number.find_first_not_of(" \t\r\n") == std::string::npos;
    box->Open(AuthenticationType::Mobile, dialogTitle, numberPlaceholder, sendCaption, codeSentCaption, balloonText,
              number, !blank);
    return box;
}

void AccountUI::RequestCode() {
    auto* box = dialog_.Get();
    if (!box) return;
    const std::string number = box->id();
    if (number.empty()) {
        _serviceRunner->Prompt(emptyNumberText, RetryMode::NoRetry, MessageType::Error);
        return;
    }
    if (!box->IsIdValid()) {
        _serviceRunner->Prompt(invalidNumberText, RetryMode::NoRetry, MessageType::Error);
        return;
    }
    using Output = std::optional<Services::Models::Client::RequestLoginVerificationCodeServiceOutput>;
    RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [client = _clientService, number](auto callback) {
            return client->RequestLoginVerificationCodeByEmail(number, std::move(callback));
        },
        [self = Weak<AccountUI>(this), number](const ServiceResponse<Output>& response) {
            auto* ui = self.Get();
            if (!ui || response.isHandled) return;
            if (response.isSucceeded && response.output) {
                ui->loginId_ = response.output->loginId;
                ui->_clientService->SaveTempLoginCredentail(number, ui->loginId_);
                if (auto* form = ui->dialog_.Get()) form->Expand();
                return;
            }
            if (!response.isSucceeded && response.resultCode == ApiResultCode::InvalidEmailFormat) {
                ui->_serviceRunner->Prompt(invalidEmailText, RetryMode::NoRetry, MessageType::Error);
                return;
            }
            ServiceRunners::RetryOrRestart(*ui->_serviceRunner->Prompt(AsFailure(response), RetryMode::RetryOrQuit),
                                           response.isInternetNotReachable, ui->_applicationService, [self] {
                if (auto* again = self.Get()) again->RequestCode();
            });
        });
}

void AccountUI::SubmitCode() {
    auto* box = dialog_.Get();
    if (!box) return;
    const char* refusal = nullptr;
    if (loginId_ == -1) refusal = noCodeRequestedText;
    else if (box->verificationCode().empty()) refusal = emptyCodeText;
    else if (!box->IsVerificationCodeValid()) refusal = invalidCodeText;
    if (refusal) {
        _serviceRunner->Prompt(refusal, RetryMode::NoRetry, MessageType::Error);
        return;
    }
    LoginByCode(loginId_, box->verificationCode(), false);
}

// A retry sends the same login again behind the shared box; the runner closes
// that box when the login ends, and its answer forgets it, whatever the answer.
void AccountUI::LoginByCode(std::int64_t loginId, std::string code, bool retried) {
    if (retried) OpenSharedProgressBox();
    using Output = std::optional<Domain::OAuthTokens>;
    RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [client = _clientService, loginId, code](auto callback) {
            return client->LoginByVerificationCode(loginId, code, std::move(callback));
        },
        [self = Weak<AccountUI>(this), loginId, code](const ServiceResponse<Output>& response) {
            auto* ui = self.Get();
            if (!ui) return;
            ui->CloseSharedProgressBox({});
            if (response.isHandled) return;
            if (response.isSucceeded) {
                ui->loginSucceeded_ = true;
                if (auto* form = ui->dialog_.Get()) form->Close();
                return;
            }
            if (response.resultCode == ApiResultCode::InvalidUser) {
                ui->_serviceRunner->Prompt(invalidUserText, RetryMode::NoRetry, MessageType::Error);
                return;
            }
            auto prompt = ui->_serviceRunner->Prompt(response, RetryMode::RetryOrCancel);
            prompt->onRetry = [self, loginId, code] {
                if (auto* again = self.Get()) again->LoginByCode(loginId, code, true);
            };
        });
}

void AccountUI::RegisterAsGuest() { StartCoroutine(GuestRegistration()); }

Routine AccountUI::GuestRegistration() {
    OpenSharedProgressBox();
    using Output = std::optional<Services::Models::Account::CreateServiceOutput>;
    auto reply = std::make_shared<std::optional<ServiceResponse<Output>>>();
    Routine create = _accountService->Create([reply](const ServiceResponse<Output>& r) { *reply = r; });
    co_await create;
    if (!reply->has_value()) {
        CloseSharedProgressBox({});
        co_return;
    }
    const ServiceResponse<Output> response = **reply;
    if (response.isHandled) {
        CloseSharedProgressBox({});
        co_return;
    }
    if (response.isSucceeded && response.output) {
        // The box stays over the sign-in; the login's end closes it.
        LoginByUserId(response.output->userId);
        co_return;
    }
    CloseSharedProgressBox([self = Weak<AccountUI>(this), response] {
        auto* ui = self.Get();
        if (!ui) return;
        ServiceRunners::RetryOrRestart(*ui->_serviceRunner->Prompt(AsFailure(response), RetryMode::RetryOrQuit),
                                           response.isInternetNotReachable, ui->_applicationService, [self] {
            if (auto* again = self.Get()) again->RegisterAsGuest();
        });
    });
}

void AccountUI::LoginByUserId(std::int64_t userId) {
    using Output = std::optional<Domain::OAuthTokens>;
    RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [client = _clientService, userId](auto callback) { return client->LoginByUserId(userId, std::move(callback)); },
        [self = Weak<AccountUI>(this), userId](const ServiceResponse<Output>& response) {
            auto* ui = self.Get();
            if (!ui) return;
            ui->CloseSharedProgressBox({});
            if (response.isHandled) return;
            if (response.isSucceeded) {
                ui->CompleteLogin();
                return;
            }
            if (response.resultCode == ApiResultCode::InvalidUser) {
                ui->_serviceRunner->Prompt(invalidUserText, RetryMode::NoRetry, MessageType::Error);
                return;
            }
            auto prompt = ui->_serviceRunner->Prompt(response, RetryMode::RetryOrCancel);
            prompt->onRetry = [self, userId] {
                if (auto* again = self.Get()) again->LoginByUserId(userId);
            };
        });
}

void AccountUI::CompleteLogin() {
    Debug::Log("Login Done!");
    _applicationService->Restart();
}

// The shared box is the runner's own box, so a call queued behind it opens no
// second one and the first foreground call to end closes it.
void AccountUI::OpenSharedProgressBox() {
    auto* open = _serviceRunner->currentProgressBox();
    sharedProgressBox = open ? open : _serviceRunner->ShowProgressBox();
}

void AccountUI::CloseSharedProgressBox(std::function<void()> onClosed) {
    auto* box = std::exchange(sharedProgressBox, {}).Get();
    if (box && box == _serviceRunner->currentProgressBox()) {
        _serviceRunner->HideProgressBox(std::move(onClosed));
    } else if (box && box->opened()) {
        if (onClosed) box->AddCloseHandler([onClosed = std::move(onClosed)](DialogBox*) { onClosed(); });
        box->Close();
    } else if (onClosed) {
        onClosed();
    }
}

// ---- operations the scene's tree may bind

void AccountUI::FetchGuestAccounts(std::function<void(const std::vector<DeviceAccount>&)> onDone) {
    using Output = std::vector<DeviceAccount>;
    RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [client = _clientService](auto callback) { return client->GetAccountsByDeviceId(std::move(callback)); },
        [self = Weak<AccountUI>(this), onDone](const ServiceResponse<Output>& response) {
            auto* ui = self.Get();
            if (!ui || response.isHandled) return;
            if (response.isSucceeded) {
                if (onDone) onDone(response.output);
                return;
            }
            auto prompt = ui->_serviceRunner->Prompt(response, RetryMode::RetryOrQuit);
            prompt->onRetry = [self, onDone] {
                if (auto* again = self.Get()) again->FetchGuestAccounts(onDone);
            };
            prompt->onQuit = [app = ui->_applicationService] { app->Quit(); };
        });
}

void AccountUI::PopulateGuestAccountsListView(const std::vector<DeviceAccount>& accounts) {
    if (accounts.empty()) return;
    if (auto* panel = guestAccountListViewPanel.Get()) panel->SetActive(true);
    if (guestAccountListView_) guestAccountListView_->Clear();
    Weak<AccountUI> self(this);
    guestAccountListView_ = std::make_unique<Core::Views::ListViews::ListView<DeviceAccount, AccountItemView>>(
        accounts,
        [self](const DeviceAccount& account, AccountItemView* view) -> AccountItemView* {
            auto* ui = self.Get();
            if (!ui) return view;
            if (!view) {
                view = ui->guestAccountTemplate.Instantiate<AccountItemView>(ui->guestAccountListViewContainer.Get());
                if (!view) return nullptr;
                ui->parts_.Inject(*view);
            }
            view->Set(account.userId, account.displayName, account.avatarPartIds, account.level, account.score);
            return view;
        },
        [](const DeviceAccount&, AccountItemView* view) {
            if (view) Platform::Engine::Object::Destroy(view->gameObject());
        },
        [self](const DeviceAccount& account) {
            if (auto* ui = self.Get()) ui->LoginByUserId(account.userId);
        });
    guestAccountListView_->Refresh();
}

void AccountUI::LoadShops(std::function<void()> onDone) {
    using Output = std::optional<Domain::Shops::Shop>;
    RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [shop = shopService_](auto callback) { return shop->GetAll(std::move(callback)); },
        [self = Weak<AccountUI>(this), onDone](const ServiceResponse<Output>& response) {
            Debug::Log("Shop end");
            auto* ui = self.Get();
            if (!ui || response.isHandled) return;
            if (response.isSucceeded) {
                if (onDone) onDone();
                return;
            }
            auto prompt = ui->_serviceRunner->Prompt(response, RetryMode::RetryOrQuit);
            prompt->onRetry = [self, onDone] {
                if (auto* again = self.Get()) again->LoadShops(onDone);
            };
            prompt->onQuit = [app = ui->_applicationService] { app->Quit(); };
        });
}

Routine AccountUI::LoadHomeScene() {
    Debug::Log("Load Home Scene");
    Weak<Core::Dialogs::ProgressBar::ProgressBox> box =
        DialogBoxManager::Get<Core::Dialogs::ProgressBar::ProgressBox>(ServiceRunners::ServiceRunner::progressBoxName);
    if (auto* b = box.Get()) b->Open();
    co_await Platform::Engine::NextFrame{};
    auto loading = Platform::Engine::SceneManager::LoadSceneAsync(2);
    while (loading && !loading->isDone()) co_await Platform::Engine::NextFrame{};
    if (auto* b = box.Get()) b->Close();
}

// ---- the scene's tree

namespace {

using namespace Theme;

constexpr float rowWidth = Size::dialogWidth - 2 * Spacing::medium;

}  // namespace

GameObject* AccountItemView::BuildTemplate(GameObject* parent) {
    auto* row = GameObject::Create("AccountRow", parent);
    row->rectTransform().sizeDelta = {rowWidth, Size::rowHeight};
    auto* element = row->AddComponent<Platform::UI::LayoutElement>();
    element->minHeightValue = element->preferredHeightValue = Size::rowHeight;
    // Rows sit on a card of their own colour.
    auto* card = MakeCard("Card", row, CardStyle{Palette::background, Radius::small, Spacing::medium});
    Stretch(*card, Spacing::tiny);
    auto* button = card->AddComponent<Platform::UI::Button>();
    button->SetTargetGraphic(card->GetComponent<Platform::UI::Image>());
    auto* info = GameObject::Create("UserInfo", card);
    PlaceAt(*info, {Spacing::medium, 0}, {rowWidth - 3 * Spacing::medium, Size::rowHeight - 2 * Spacing::small});
    auto* view = Avatars::UserInfoView::Build(info, Avatars::UserInfoView::Layout::Row);
    auto* item = row->AddComponent<AccountItemView>();
    item->button = button;
    item->userInfoView = view;
    return row;
}

AccountUI* AccountUI::Build(GameObject* canvas) {
    const ButtonStyle wide{Styles::primaryButton.background, Styles::primaryButton.label, FontSize::button, 760,
                           Size::buttonHeight, Radius::pill};
    const ButtonStyle second{Styles::secondaryButton.background, Styles::secondaryButton.label, FontSize::button,
                             760, Size::buttonHeight, Radius::pill};
    auto* registered = MakeButtonFromBottom("LoginAsRegisteredUser", canvas, "ورود با شماره همراه", wide, 560);
    auto* guest = MakeButtonFromBottom("RegisterAsGuest", canvas, "ورود به عنوان مهمان", second, 400);
    auto* accounts = MakeButtonFromBottom("DeviceAccounts", canvas, "حساب‌های این دستگاه", Styles::iconButton, 260);
    accounts->gameObject()->rectTransform().sizeDelta = {760, 100};
    if (auto* label = accounts->gameObject()->GetComponentInChildren<Platform::UI::Text>(true)) {
        label->color = Palette::primary;
        label->SetFontSize(FontSize::body);
    }

    // This device's accounts: a card of rows, shown once there are some.
    // Over the app's name, above the buttons: room for four rows.
    constexpr float panelTop = 300;
    constexpr float panelHeight = 4 * Size::rowHeight + 180;
    auto* panel = MakeCard("GuestAccounts", canvas);
    auto& panelRect = panel->rectTransform();
    panelRect.anchorMin = panelRect.anchorMax = {0.5f, 1};
    panelRect.pivot = {0.5f, 1};
    panelRect.anchoredPosition = {0, -panelTop};
    panelRect.sizeDelta = {Size::dialogWidth, panelHeight};
    auto* heading = MakeLabel("Title", panel, "حساب‌های این دستگاه", Styles::titleText);
    heading->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*heading->gameObject(), 80, Spacing::medium);
    auto* list = GameObject::Create("List", panel);
    PlaceBetween(*list, 140, Spacing::medium);
    list->rectTransform().sizeDelta.x = -2 * Spacing::medium;
    auto* layout = list->AddComponent<Platform::UI::VerticalLayoutGroup>();
    layout->spacing = Spacing::small;
    layout->childAlignment = Platform::UI::TextAnchor::UpperCenter;
    layout->childControlWidth = layout->childControlHeight = true;
    layout->childForceExpandWidth = true;
    layout->childForceExpandHeight = false;

    auto* ui = canvas->AddComponent<AccountUI>();
    ui->guestAccountTemplate = Platform::UI::Template("AccountItemView", AccountItemView::BuildTemplate);
    ui->guestAccountListViewContainer = list;
    ui->guestAccountListViewPanel = panel;
    ui->loginAsRegisteredUserButton = registered;
    ui->registerAsGuestButton = guest;
    // The tree's own bindings: the sign-in form again after a cancel, and this device's accounts.
    ui->templateBindings_.push_back(registered->onClick.AddListener([ui] { ui->ShowAuthenticationDialogBox(); }));
    ui->templateBindings_.push_back(accounts->onClick.AddListener([ui] {
        ui->FetchGuestAccounts([self = Weak<AccountUI>(ui)](const std::vector<DeviceAccount>& found) {
            if (auto* again = self.Get()) again->PopulateGuestAccountsListView(found);
        });
    }));
    return ui;
}

}  // namespace Palquin::Presentation::Account
