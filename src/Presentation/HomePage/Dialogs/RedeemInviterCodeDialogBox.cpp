#include "Presentation/HomePage/Dialogs/RedeemInviterCodeDialogBox.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "Core/Dialogs/WarningMessageBox.h"
#include "Core/Utils/StringUtils.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/HomePage/Dialogs/InvitationShare.h"
#include "Presentation/ServiceRunners/RetryOrRestart.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"
#include "Services/IStartupService.h"
#include "Services/Infrastructure/AppSettings.h"

namespace Palquin::Presentation::HomePage::Dialogs {

using Core::Dialogs::DialogBox;
using Core::Dialogs::MessageType;
using Core::Dialogs::WarningMessageBox;
using Domain::Enums::ApiResultCode;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using ServiceRunners::RetryMode;
using Services::Infrastructure::ServiceResponse;

void RedeemInviterCodeDialogBox::InjectServices(ServiceRunners::ServiceRunner& serviceRunner,
                                                Services::IAccountService& accountService,
                                                Services::IStartupService& startupService,
                                                Applications::IApplicationService& applicationService,
                                                Services::Infrastructure::AppSettings& appSettings,
                                                Platform::Http::HttpClient& http,
                                                Platform::Share::ShareSheet& shareSheet) {
    _serviceRunner = &serviceRunner;
    _accountService = &accountService;
    _startupService = &startupService;
    _applicationService = &applicationService;
    _appSettings = &appSettings;
    http_ = &http;
    shareSheet_ = &shareSheet;
}

void RedeemInviterCodeDialogBox::OnCreate() {
    DialogBox::OnCreate();
    Weak<RedeemInviterCodeDialogBox> self(this);
    for (auto* b : {RedeemButton.Get(), cancelButton.Get()}) {
        if (!b) continue;
        Keep(b->onClick.AddListener([self, b = Weak<Platform::UI::Button>(b)] {
            if (auto* box = self.Get()) box->OnButtonClick(b.Get());
        }));
    }
    if (auto* send = submitCodeButton.Get())
        Keep(send->onClick.AddListener([self] {
            if (auto* box = self.Get()) box->RedeemInviterCode();
        }));
    if (auto* field = inviterCodeInputField.Get())
        Keep(field->onSubmit.AddListener([self](const std::string&) {
            if (auto* box = self.Get()) box->RedeemInviterCode();
        }));
}

RedeemInviterCodeDialogBox* RedeemInviterCodeDialogBox::Open() {
    DialogBox::Open();
    return this;
}

void RedeemInviterCodeDialogBox::OnButtonClick(Platform::UI::Button* sender) {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
    if (sender && sender == RedeemButton.Get()) {
        selectedButton_ = BTN_REDEEM;
        InviteFriend();
    } else if (sender && sender == cancelButton.Get()) {
        selectedButton_ = BTN_CANCEL;
        Close();
    } else {
        selectedButton_ = BTN_NONE;
    }
}

void RedeemInviterCodeDialogBox::Escape() {
    DialogBox::Escape();
    OnButtonClick(cancelButton.Get());
}

void RedeemInviterCodeDialogBox::InviteFriend() {
    if (!_serviceRunner || !_accountService) return;
    using Output = std::optional<Services::Models::Account::InviteCodeServiceOutput>;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false, [this](auto callback) { return _accountService->GetReferralLinks(std::move(callback)); },
        [this](const ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            if (!r.isSucceeded) {
                _serviceRunner->Prompt(r, RetryMode::NoRetry);
                return;
            }
            if (!http_ || !shareSheet_) return;
            ShareInvitation(*this, r.output.value_or(Services::Models::Account::InviteCodeServiceOutput{}),
                            _appSettings ? _appSettings->marketModule.name : std::string(), *http_, *shareSheet_);
        });
}

void RedeemInviterCodeDialogBox::RedeemInviterCode() {
    if (!_serviceRunner || !_accountService) return;
    auto* field = inviterCodeInputField.Get();
    const auto code = Core::Utils::StringUtils::StripSurrogatePairs(
        field ? std::optional<std::string>(field->text()) : std::nullopt);
    const bool blank = !code || std::all_of(code->begin(), code->end(), [](unsigned char c) { return std::isspace(c); });
    if (blank) {
        _serviceRunner->Prompt(Texts::Strings::EnterInviterCode, RetryMode::NoRetry, MessageType::Error);
        return;
    }
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [this, code = *code](auto callback) { return _accountService->RedeemInviterCode(code, std::move(callback)); },
        [self = Weak<RedeemInviterCodeDialogBox>(this)](const ServiceResponse<>& r) {
            auto* box = self.Get();
            if (!box || r.isHandled) return;
            if (r.isSucceeded) {
                const auto& data = box->_startupService ? box->_startupService->gameData() : nullptr;
                const int reward = data ? data->settings.inviteCoinsReward : 0;
                auto* won = Core::Dialogs::DialogBoxManager::Get<WarningMessageBox>();
                if (!won) {
                    box->Close();
                    return;
                }
                won->AddCloseHandler([self](DialogBox*) {
                    auto* dialog = self.Get();
                    if (!dialog) return;
                    dialog->AddCloseHandler([self](DialogBox*) {
                        if (auto* closed = self.Get()) closed->onRedeemedInviterCode.Raise();
                    });
                    dialog->Close();
                });
                won->Open(Texts::Strings::SuccessfulRedeem, fmt::format(Texts::Strings::YouWonCoins, reward),
                          WarningMessageBox::BTN_OK_CANCEL, MessageType::Info);
                return;
            }
            std::shared_ptr<ServiceRunners::MessageBoxResult> prompt;
            if (r.resultCode == ApiResultCode::PermissionNotAllowed)
                prompt = box->_serviceRunner->Prompt(Texts::Strings::InvalidInviterCode, RetryMode::NoRetry,
                                                     MessageType::Error);
            else if (r.resultCode == ApiResultCode::NotFound)
                prompt = box->_serviceRunner->Prompt(Texts::Strings::InviterCodeNotFound, RetryMode::NoRetry,
                                                     MessageType::Error);
            else
                prompt = box->_serviceRunner->Prompt(r, RetryMode::RetryOrQuit);
            ServiceRunners::RetryOrRestart(*prompt, r.isInternetNotReachable, box->_applicationService, [self] {
                if (auto* again = self.Get()) again->RedeemInviterCode();
            });
        });
}

// ---- the dialog's tree

namespace {

using namespace Theme;

constexpr float formHeight = 1000;

GameObject* BuildTemplate(GameObject* parent) {
    auto [root, form, title] = MakeDialogFrame(RedeemInviterCodeDialogBox::templateName, parent, formHeight, "دعوت از دوستان");
    auto* description = MakeLabel("Description", form,
                                  "دوستانت رو به بازی دعوت کن و با ثبت‌نام هر کدوم سکه جایزه بگیر", Styles::bodyText);
    description->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*description->gameObject(), 150, 140);
    auto* message = MakeLabel("Message", form, "اگه کسی دعوتت کرده، کدش رو اینجا بنویس", Styles::mutedText);
    message->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*message->gameObject(), 60, 420);
    auto* fieldPlace = GameObject::Create("InviterCodePlace", form);
    PlaceTop(*fieldPlace, 110, 500);
    fieldPlace->rectTransform().sizeDelta.x = -320;
    fieldPlace->rectTransform().anchoredPosition.x = 110;
    auto* field = MakeInputField("InviterCode", fieldPlace);
    const ButtonStyle send{Palette::secondary, Palette::onSecondary, FontSize::caption, 200, 110, Radius::pill};
    auto* sendPlace = GameObject::Create("SubmitCodePlace", form);
    PlaceTop(*sendPlace, 110, 500);
    sendPlace->rectTransform().sizeDelta.x = -(Size::dialogWidth - 220);
    sendPlace->rectTransform().anchoredPosition.x = -(Size::dialogWidth / 2 - 150);
    auto* submit = MakeButton("SubmitCode", sendPlace, "ثبت کد", send);

    const ButtonStyle wide{Styles::primaryButton.background, Styles::primaryButton.label, FontSize::button, 700, 110,
                           Radius::pill};
    const ButtonStyle second{Styles::secondaryButton.background, Styles::secondaryButton.label, FontSize::button, 700,
                             110, Radius::pill};
    auto* share = MakeButtonFromBottom("Redeem", form, "دعوت از دوستان", wide, 170);
    auto* cancel = MakeButtonFromBottom("Cancel", form, "بستن", second, 40);

    auto* box = root->AddComponent<RedeemInviterCodeDialogBox>();
    box->form = form;
    box->titleText = title;
    box->RedeemButton = share;
    box->cancelButton = cancel;
    box->submitCodeButton = submit;
    box->inviterCodeInputField = field;
    box->Description = description;
    box->Message = message;
    return root;
}

}  // namespace

void RedeemInviterCodeDialogBox::Register(Core::Dialogs::DialogBoxManager& manager) {
    manager.AddTemplate(templateName, BuildTemplate);
}

}  // namespace Palquin::Presentation::HomePage::Dialogs
