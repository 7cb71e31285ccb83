#pragma once

// Purpose: drives the login scene. It opens the sign-in form, hooks the guest
// button, keeps the list of known accounts hidden and clears what a previous
// account left on the device. A login that succeeds restarts the app, whose
// start-up then carries the fresh tokens to the home scene.
//
//   auto* ui = AccountUI::Build(canvas);      // the scene's buttons and panels
//   container.Inject(*ui);
//
// A code requested less than ten minutes ago survives a restart (the client
// service keeps the number enciphered and the login id): the form then opens
// unfolded with that number. Server calls go through the service runner at
// High priority with its progress box; the guest account is made by this
// controller behind the runner's box. Every box this controller opens is closed
// on every way out of its call. Owned by scene 1; completion checks hold weak
// handles. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Dialogs/ProgressBar/ProgressBox.h"
#include "Core/Views/ListViews/IItemView.h"
#include "Core/Views/ListViews/ListView.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Routine.h"
#include "Platform/UI/Template.h"
#include "Services/Models/Client/ClientServiceOutputs.h"
#include "Platform/DI/PartInjector.h"

namespace Palquin::Platform::DI {
class DiContainer;
}
namespace Palquin::Platform::UI {
class Button;
}
namespace Palquin::Services {
class IAccountService;
class IAdsService;
class IClientService;
class IGameHelperService;
class IGroupGameService;
class IOneTimeRunService;
class IShopService;
class ISupportService;
class ITutorialService;
}  // namespace Palquin::Services
namespace Palquin::WebApi::Infrastructure {
class IPendingRequestService;
}
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}
namespace Palquin::Presentation::Settings {
class SettingsService;
}
namespace Palquin::Presentation::Avatars {
class AvatarService;
class UserInfoView;
}  // namespace Palquin::Presentation::Avatars

namespace Palquin::Presentation::Account {

class AuthenticationDialogBox;

// One row of this device's accounts.
class AccountItemView : public Platform::Engine::Component, public Core::Views::ListViews::IItemView {
public:
    Platform::Engine::Weak<Platform::UI::Button> button;
    Platform::Engine::Weak<Avatars::UserInfoView> userInfoView;

    void InjectServices(const Avatars::AvatarService& avatarService);
    void Set(std::int64_t userId, const std::optional<std::string>& displayName,
             const std::optional<std::string>& avatarPartIds, std::int32_t level, std::int32_t score);
    void RegisterOnClick(std::function<void()> onClick) override;

    // The row template's tree.
    static Platform::Engine::GameObject* BuildTemplate(Platform::Engine::GameObject* parent);

private:
    Platform::Engine::Subscription click_;
};

class AccountUI : public Platform::Engine::Component {
public:
    using DeviceAccount = Services::Models::Client::AccountsByDeviceIdServiceOutput;

    static constexpr const char* dialogTitle = "ورود";
    static constexpr const char* numberPlaceholder = "09*********";
    static constexpr const char* sendCaption = "درخواست کد ورود";
    static constexpr const char* codeSentCaption = "کد تائید به موبایلت پیامک شد!";
    static constexpr const char* balloonText =
        "کد تائید به شماره همراهی که وارد کردی\nپیامک شد.\nکدی که بهت پیامک شده رو اینجا وارد کن.";
    static constexpr const char* rulesTitle = "قوانین";
    static constexpr const char* rulesText =
        "به منظور ورود به برنامه، نیاز به ارائه شماره همراه دارید که بتوانیم خدمات را به شما ارائه داده و تجربه بهتری "
        "را برای شما فراهم کنیم. اطلاعات شماره همراه و سایر اطلاعات جمع‌آوری‌شده، تنها جهت بهبود عملکرد داخلی برنامه "
        "استفاده می‌شود و هیچ‌گونه انتقال به افراد یا سازمان‌های خارجی صورت نخواهد گرفت. ما تعهد می‌دهیم که این "
        "اطلاعات به صورت محرمانه و با رعایت قوانین حفظ حریم خصوصی نگهداری می‌شوند و به هیچ شکلی برای مقاصد دیگر "
        "استفاده نخواهند شد. با آگاهی و پذیرش شرایط فوق، می‌توانید وارد برنامه شوید و از خدمات آن بهره‌برداری نمایید.";
    static constexpr const char* errorTitle = "خطا";
    static constexpr const char* rulesNotAcceptedText = "قوانین رو مطالعه و تایید کنید";
    static constexpr const char* emptyNumberText = "شماره تلفن همراهت رو وارد کن";
    static constexpr const char* invalidNumberText = "شماره تلفن همراهت رو درست وارد کن";
    static constexpr const char* invalidEmailText = "ایمیل وارد شده اشتباهه";
    static constexpr const char* noCodeRequestedText = "لطفا ایمیلت رو وارد کن";
    static constexpr const char* emptyCodeText = "کد رو وارد کن";
    static constexpr const char* invalidCodeText = "کد رو درست وارد کن";
    static constexpr const char* invalidUserText = "نام کاربری یا کلمه عبور معتبر نیست";

    Platform::UI::Template guestAccountTemplate;
    Platform::Engine::Weak<Platform::Engine::GameObject> guestAccountListViewContainer;
    Platform::Engine::Weak<Platform::Engine::GameObject> guestAccountListViewPanel;
    Platform::Engine::Weak<Platform::UI::Button> loginAsRegisteredUserButton;
    Platform::Engine::Weak<Platform::UI::Button> registerAsGuestButton;
    // The progress box this controller opened itself (the runner's shared box), or none.
    Platform::Engine::Weak<Core::Dialogs::ProgressBar::ProgressBox> sharedProgressBox;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Platform::DI::DiContainer& container,
                        Services::IAccountService& accountService, Services::IClientService& clientService,
                        Services::IShopService& shopService, Services::IGameHelperService& gameHelperService,
                        WebApi::Infrastructure::IPendingRequestService& pendingRequestService,
                        Services::ISupportService& supportService, Settings::SettingsService& settingsService,
                        Services::IOneTimeRunService& oneTimeRunService, Services::IAdsService& adsService,
                        Services::ITutorialService& tutorialService, Services::IGroupGameService& groupGameService,
                        Applications::IApplicationService& applicationService);

    // The sign-in form, made anew (the scene shows it at start; the template's
    // registered-user button shows it again after a cancel).
    AuthenticationDialogBox* ShowAuthenticationDialogBox();
    void RegisterAsGuest();
    void FetchGuestAccounts(std::function<void(const std::vector<DeviceAccount>&)> onDone);
    void PopulateGuestAccountsListView(const std::vector<DeviceAccount>& accounts);
    void LoadShops(std::function<void()> onDone);
    Platform::Engine::Routine LoadHomeScene();
    void LoginByUserId(std::int64_t userId);

    AuthenticationDialogBox* authenticationDialogBox() const { return dialog_.Get(); }
    std::int64_t loginId() const { return loginId_; }
    const Core::Views::ListViews::ListView<DeviceAccount, AccountItemView>* guestAccountListView() const {
        return guestAccountListView_.get();
    }

    // The scene's tree on `canvas`: the buttons, the device-account panel and its row template.
    static AccountUI* Build(Platform::Engine::GameObject* canvas);

protected:
    void Start() override;

private:
    void ClearCaches();
    void RequestCode();
    void SubmitCode();
    void CompleteLogin();
    Platform::Engine::Routine GuestRegistration();
    void LoginByCode(std::int64_t loginId, std::string code, bool retried);
    void OpenSharedProgressBox();
    void CloseSharedProgressBox(std::function<void()> onClosed);

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Platform::DI::PartInjector<AccountItemView> parts_;  // the guest account rows it makes
    Services::IAccountService* _accountService = nullptr;
    Services::IClientService* _clientService = nullptr;
    Services::IShopService* shopService_ = nullptr;
    Services::IGameHelperService* _gameHelperService = nullptr;
    WebApi::Infrastructure::IPendingRequestService* _pendingRequestService = nullptr;
    Services::ISupportService* supportService_ = nullptr;
    Settings::SettingsService* _settingsService = nullptr;
    Services::IOneTimeRunService* oneTimeRunService_ = nullptr;
    Services::IAdsService* adsService_ = nullptr;
    Services::ITutorialService* _tutorialService = nullptr;
    Services::IGroupGameService* groupGameService_ = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;

    Platform::Engine::Weak<AuthenticationDialogBox> dialog_;
    std::int64_t loginId_ = -1;
    bool loginSucceeded_ = false;
    std::unique_ptr<Core::Views::ListViews::ListView<DeviceAccount, AccountItemView>> guestAccountListView_;
    Platform::Engine::Subscription guestClick_;
    std::vector<Platform::Engine::Subscription> templateBindings_;  // what the scene's tree wires
};

}  // namespace Palquin::Presentation::Account
