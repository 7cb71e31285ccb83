#pragma once

// The page where the player changes the display name, opened from the name on
// the home game list. Free renames (`renameAbilityCount`) go first; without one a
// rename costs the server's `renameCoins`, paid by buying one rename ability just
// before the rename. Every change asks for confirmation; a name that is empty,
// only spaces or emoji, or the current one does nothing.
//
//   auto* page = ChangeDisplayNameUI::Build(tabPage);
//   container.Inject(*page);
//   page->Open(gameMenu);
//
// Stateless: every decision reads the current account data and settings
// afresh. Server calls go through the runner at High priority with
// its progress box. Owned by the home scene. Main thread only.

#include <optional>
#include <string>

#include "Core/Page/Page.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Platform::UI {
class Button;
class InputField;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Services {
class IAccountService;
class IShopService;
class IStartupService;
}  // namespace Palquin::Services
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}

namespace Palquin::Presentation::HomePage::Home::ChangeDisplayName {

class ChangeDisplayNameUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(ChangeDisplayNameUI)
    // {0}: the price of one rename.
    static constexpr const char* paidRenameText =
        "دیگه امکان تغییر نام نداری. برای هر بار تغییر اسم باید {0} تا سکه بپردازی.";
    // {0}: the free renames left.
    static constexpr const char* freeRenameText = "حداکثر {0} بار امکان تغییر نام رایگان داری";
    static constexpr const char* messageTitle = "پیغام";
    static constexpr const char* confirmText = "مطمئنی؟";
    static constexpr const char* renamedText = "نام شما تغییر کرد";

    Platform::Engine::Weak<Platform::UI::Button> applyButton;
    Platform::Engine::Weak<Platform::UI::Text> applyButtonPriceText;
    Platform::Engine::Weak<Platform::UI::InputField> displayNameInputField;
    Platform::Engine::Weak<Platform::UI::Text> remainingChangeCountText;
    Platform::Engine::Weak<Platform::UI::Button> backButton;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IAccountService& accountService,
                        Applications::IApplicationService& applicationService,
                        Services::IStartupService& startupService, Services::IShopService& shopService);

    // The input's text without characters outside the basic plane, trimmed; none
    // when that is empty or the current name.
    std::optional<std::string> CandidateName() const;
    void ResetPage();
    void ApplyChange();

    static ChangeDisplayNameUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Awake() override;
    void OnOpen(bool initial) override;
    void OnClose() override;

private:
    int RenameCoins() const;
    void BuyRenameAbility();
    void Rename();

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IAccountService* _accountService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    Services::IStartupService* _startupService = nullptr;
    Services::IShopService* shopService_ = nullptr;
    Platform::Engine::Subscription applyClick_;
    Platform::Engine::Subscription backClick_;
};

}  // namespace Palquin::Presentation::HomePage::Home::ChangeDisplayName
