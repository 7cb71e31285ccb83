#pragma once

// The settings tab: a column of buttons, each opening a page in the detail panel
// that covers the column (audio, chat and notifications, support, frequently
// asked questions, proposing questions, about) or running an action (inviting
// friends through the share sheet, opening the social channel, playing the
// how-to-play video in the app's video panel). It opens itself as the root of its
// own stack; the pages of its buttons open on it one at a time.
//
//   settings->OpenAccountSettingUI();     // the home shell's way to the profile form
//
// Coming back to the tab closes an open page and scrolls the column to the top.
// Main thread only.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Page/Page.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Event.h"
#include "Presentation/HomePage/HomePageParts.h"

namespace Palquin::Platform::Http {
class HttpClient;
}
namespace Palquin::Platform::Share {
class ShareSheet;
}
namespace Palquin::Platform::UI {
class Button;
class ScrollRect;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Core::Views {
class Counter;
}
namespace Palquin::Services {
class IAccountService;
class IStartupService;
}  // namespace Palquin::Services
namespace Palquin::Services::Infrastructure {
struct AppSettings;
}
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::HomePage::Home::Video {
class OrlixVideoPlayer;
}

namespace Palquin::Presentation::HomePage::Settings {

struct ButtonBinding {
    Platform::UI::Button* button = nullptr;
    Platform::UI::Text* buttonText = nullptr;  // its text is the detail panel's title
    Core::Views::Counter* unreadCounter = nullptr;
    Core::Page::Page* boundPage = nullptr;
    std::function<void()> boundAction;
};

class SettingsUI : public Core::Page::Page, public ISettingsUI {
public:
    PALQUIN_PAGE_NAME(SettingsUI)
    static constexpr const char* reportButtonName = "Report SettingButton";
    static constexpr const char* tutorialButtonName = "Tutorial SettingButton";
    static constexpr const char* tutorialVideoTitle = "آموزشی";

    std::vector<ButtonBinding> buttonBindings;
    Platform::Engine::GameObject* contentDetailPanel = nullptr;
    Platform::Engine::GameObject* contentPanel = nullptr;
    Platform::UI::Text* titleText = nullptr;
    Platform::UI::ScrollRect* scrollView = nullptr;
    bool isInTransition = false;

    // The scene's one video panel, where the tutorial plays; it is built over
    // the shell after the tab pages and passed through Link. Without it the
    // tutorial button is hidden.
    struct Links {
        Platform::Engine::Weak<Home::Video::OrlixVideoPlayer> videoPlayer{};
    };
    void Link(Links links) { links_ = std::move(links); }
    Home::Video::OrlixVideoPlayer* videoPlayer() const { return links_.videoPlayer.Get(); }

    void InjectServices(Services::IAccountService& accountService, Services::Infrastructure::AppSettings& appSettings,
                        ServiceRunners::ServiceRunner& serviceRunner, Services::IStartupService& startupService,
                        Platform::Http::HttpClient& http, Platform::Share::ShareSheet& shareSheet,
                        Platform::DI::DiContainer& container);

    bool OpenAccountSettingUI() override;
    void UpdateUnreadReportsCounter() override;
    int UpdateAccountSettingsCounter() { return 0; }
    void OnSettingButtonClick(const ButtonBinding& binding);
    void OnBackButtonClick();
    void OnInviteFriend();
    void OnFollowUs();
    // Plays the game data's how-to-play video; the panel closes at its end.
    void OnTutorial();
    void OnAnimationEvent_EndShowContentDetailPanel() { isInTransition = false; }

    void OnOpen(bool initial) override;
    void PageNavigation_OnPageShowing();
    void PageNavigation_OnPageShowed() {}
    void PageNavigation_OnPageHide() {}
    static void DeclareMessages(Platform::Engine::MessageTable& table);

    // The menu filling the settings tab's panel, with its pages in the detail panel.
    static SettingsUI* Build(Platform::Engine::GameObject* tabPage);

protected:
    void Awake() override;
    void CloseQuery() override;
    void OnClose() override;

private:
    Links links_;
    void OpenSettingButton(const ButtonBinding& binding, bool playClickAudio);
    void SetContentDetailPanelVisibility(bool visible);
    // The video button shows only while the game data names a video.
    void UpdateTutorialButton();
    // The shown buttons one under the other, without gaps for hidden ones.
    void LayOutButtons();

    Services::IAccountService* _accountService = nullptr;
    Services::Infrastructure::AppSettings* _appSettings = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IStartupService* _startupService = nullptr;
    Platform::Http::HttpClient* http_ = nullptr;
    Platform::Share::ShareSheet* shareSheet_ = nullptr;
    std::vector<Platform::Engine::Subscription> clicks_;
    Platform::Engine::Subscription tutorialEnd_, tutorialNext_;
};

}  // namespace Palquin::Presentation::HomePage::Settings
