#pragma once

// The bar above the home scene's pages: the player's coins (a button that
// opens the coin shop), the experience bar with the level, a back and a help
// button, and the coins and help balloons. It redraws itself from the account
// data whenever the coins or the experience change or the data is replaced,
// and shows or hides as a whole through its canvas group and motion.
//
//   header->SetButtonsVisibility(HeaderButtonVisibility::Back | HeaderButtonVisibility::Help);
//   header->SetVisibility(true);                       // motion, then touches reach it
//   Subscription s = header->onHelpButtonClick.Subscribe([&] { header->OpenHelpBalloonBox(t, m); });
//
// Starts hidden; the home shell shows it, then the header state updater decides.
// The scene owns every widget; the header only holds them. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Presentation/HomePage/HomePageParts.h"
#include "Services/IAccountService.h"

namespace Palquin::Core::Dialogs {
class BalloonBox;
}
namespace Palquin::Core::Dialogs::ProgressBar {
class ProgressBar;
}
namespace Palquin::Platform::UI {
class Button;
class CanvasGroup;
class Graphic;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Services {
class ILevelService;
}

namespace Palquin::Presentation::HomePage::Header {

enum class HeaderButtonVisibility : std::int32_t {
    None = 0,
    Coins = 1,
    XP = 2,
    Vip = 4,  // no button of its own
    Back = 8,
    Help = 16,
    AllExceptHelp = 15,
    AllExceptBack = 7,
};
constexpr HeaderButtonVisibility operator|(HeaderButtonVisibility a, HeaderButtonVisibility b) {
    return static_cast<HeaderButtonVisibility>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasFlag(HeaderButtonVisibility flags, HeaderButtonVisibility flag) {
    return (static_cast<std::int32_t>(flags) & static_cast<std::int32_t>(flag)) != 0;
}

// A button with an amount and an "add" button beside it (the coins).
class HeaderButton : public Platform::Engine::Component {
public:
    Platform::UI::Button* addButton = nullptr;
    Platform::UI::Text* amountText = nullptr;
    Platform::UI::Button* button = nullptr;
    // The button's first child when not set.
    Platform::UI::Graphic* iconImage = nullptr;

    Platform::Engine::Event<> onAddClick;
    Platform::Engine::Event<> onClick;

protected:
    void Awake() override;

private:
    std::vector<Platform::Engine::Subscription> clicks_;
};

class HeaderMotion;

class Header : public Platform::Engine::Component {
public:
    Platform::UI::Button* backButton = nullptr;
    Platform::UI::CanvasGroup* canvasGroup = nullptr;
    Platform::Engine::Weak<Core::Dialogs::BalloonBox> coinsBalloonBox;
    HeaderButton* coinsButton = nullptr;
    Core::Dialogs::ProgressBar::ProgressBar* xpButton = nullptr;
    Platform::UI::Text* levelText = nullptr;
    Platform::Engine::Weak<Core::Dialogs::BalloonBox> helpBalloonBox;
    Platform::UI::Button* helpButton = nullptr;

    Platform::Engine::Event<> onHelpButtonClick;
    Platform::Engine::Event<ShopGroupType> onOpenShop;
    // The back button and the coin amount; the home shell answers both.
    Platform::Engine::Event<> onBackButtonClick;
    Platform::Engine::Event<> onCoinsButtonClick;

    void InjectServices(Services::IAccountService& accountService, Services::ILevelService& levelService);

    bool isVisible() const { return isVisible_; }
    HeaderMotion* motion() const { return motion_; }
    // The level label's text; none without a label.
    std::optional<std::string> level() const;
    void level(const std::string& value);

    void Refresh();
    void RebindAccountDataEvents();
    void SetButtonsVisibility(HeaderButtonVisibility flags);
    void SetVisibility(bool value);
    void OnEndTransition();

    void OpenHelpBalloonBox(const std::string& title, const std::string& message);
    void OpenCoinsBalloonBox();
    void OpenShop(ShopGroupType group) { onOpenShop.Raise(group); }
    void CoinsButton_OnAddClick() { onOpenShop.Raise(ShopGroupType::Coin); }
    void BackButton_OnClick() { onBackButtonClick.Raise(); }
    void HelpButton_OnClick() { onHelpButtonClick.Raise(); }
    // Removes every subscriber of the help button.
    void SetNullHelpButton() { onHelpButtonClick.Clear(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void AccountDataChanged();

    Services::IAccountService* _accountService = nullptr;
    Services::ILevelService* _levelService = nullptr;
    bool isVisible_ = false;
    HeaderMotion* motion_ = nullptr;
    Platform::Engine::Subscription coinsChanged_, experienceChanged_, dataChanged_;
    std::vector<Platform::Engine::Subscription> clicks_;
};

}  // namespace Palquin::Presentation::HomePage::Header
