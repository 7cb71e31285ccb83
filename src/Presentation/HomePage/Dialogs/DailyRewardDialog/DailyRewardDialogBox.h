#pragma once

// The daily reward: the ladder of rewards of the game data, today's step
// highlighted (and shining), a claim button and a close button. The home shell
// opens it on entry when there is a day to claim; its start-up goes on at once.
//
//   auto* box = DialogBoxManager::Get<DailyRewardDialogBox>(DailyRewardDialogBox::templateName);
//   container.Inject(*box);
//   box->Open();
//
// A claim that succeeds credits today's coins (when it has any) and closes; a
// claim the server no longer has ("not found") tells the player the time is up
// and closes; other failures offer retry or quit. The back key does nothing.
// Main thread only; owned by the dialog manager.

#include <cstdint>
#include "Presentation/Texts/Strings.h"
#include <string>
#include <vector>

#include "Core/Dialogs/DialogBox.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Math.h"
#include "Services/Models/Startup/GameDataServiceOutput.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class ShineEffect;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Core::Dialogs {
class DialogBoxManager;
}
namespace Palquin::Services {
class IAccountService;
class IDailyRewardsService;
}  // namespace Palquin::Services
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}

namespace Palquin::Presentation::HomePage::Dialogs {

enum class DailyRewardCategory : std::int32_t { Coin = 0 };

// One step of the ladder: its reward and its look, highlighted or not.
class DailyRewardView : public Platform::Engine::Component {
public:
    struct CategoryModel {
        DailyRewardCategory category = DailyRewardCategory::Coin;
        std::string unitName;  // "{0}" stands for the amount
    };
    struct ViewState {
        Platform::Engine::Color backgroundColor;
        Platform::Engine::Color textColor;  // kept, not applied
        Platform::Engine::Color iconColor;
    };

    Platform::UI::Image* backgroundImage = nullptr;
    std::vector<CategoryModel> categories;
    Platform::UI::Image* singleIconImage = nullptr;
    Platform::Engine::GameObject* compositeIconContainer = nullptr;
    Platform::UI::Text* rewardText = nullptr;
    ViewState highlightViewState, normalViewState;
    Platform::UI::Text* dayText = nullptr;
    Platform::UI::Image* coinCompositeIconImage = nullptr;

    void Set(const Services::Models::Startup::DailyRewardServiceModel& reward, bool highlight);
    bool highlighted() const { return highlighted_; }

protected:
    void Awake() override;

private:
    Platform::UI::ShineEffect* shine_ = nullptr;
    bool highlighted_ = false;
};

class DailyRewardDialogBox : public Core::Dialogs::DialogBox {
public:
    static constexpr const char* templateName = "DailyRewardDialogBox";
    static constexpr const char* title = Texts::Strings::DailyRewardDialogBoxTitle;
    static constexpr const char* timeIsUp = Texts::Strings::DailyRewardTimeIsUp;
    static constexpr int BTN_NONE = 0;
    static constexpr int BTN_CLAIM = 1;
    static constexpr int BTN_ALL_BUTTONS = 1;

    Platform::UI::Button* claimButton = nullptr;
    Platform::UI::Button* closeButton = nullptr;
    std::vector<DailyRewardView*> dailyRewardViews;  // in ladder order
    Platform::UI::Text* description = nullptr;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IAccountService& accountService,
                        Services::IDailyRewardsService& dailyRewardsService,
                        Applications::IApplicationService& applicationService);

    DialogBox* Open() override;
    void OnButtonClick(Platform::UI::Button* sender);
    void Escape() override {}
    int selectedButton() const { return selectedButton_; }

    static void Register(Core::Dialogs::DialogBoxManager& manager);

protected:
    void OnCreate() override;

private:
    void Claim();

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IAccountService* _accountService = nullptr;
    Services::IDailyRewardsService* _dailyRewardsService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    int selectedButton_ = BTN_NONE;
    Platform::Engine::Subscription claim_;
    Platform::Engine::Subscription close_;
};

}  // namespace Palquin::Presentation::HomePage::Dialogs
