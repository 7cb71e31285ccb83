#pragma once

// The app rating dialog: one to five stars, a text field for what is wrong
// after one to three, and a submit button that appears once a star is pressed.
//
//   auto* box = CreateDialog<ReviewDialogBox>(ReviewDialogBox::templateName, container);
//   box->onSubmitDone.AddListener(...);   // or Submit's own action
//   box->Open();
//
// A submitted rating goes to the server; four or five stars then open the app
// store's review page. A failed send offers retry or quit. The text typed for a
// low rating is kept (only hidden) when the rating is raised. The back key
// closes the dialog only while its close button is shown. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Core/Dialogs/DialogBox.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Sprite.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class InputField;
class ShineEffect;
}  // namespace Palquin::Platform::UI
namespace Palquin::Services {
class ISupportService;
}
namespace Palquin::Services::Markets {
class IMarketService;
}
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}

namespace Palquin::Presentation::HomePage::Dialogs {

// One star: its own button toggles it, then reports the press.
class ReviewStar : public Platform::Engine::Component {
public:
    Platform::UI::SpritePtr starOffSprite, starOnSprite;
    Platform::Engine::Weak<Platform::UI::Image> image;
    Platform::Engine::Weak<Platform::UI::Button> button;
    Platform::Engine::Weak<Platform::UI::ShineEffect> shine;
    Platform::Engine::Event<> onClick;

    bool selected() const;
    // Shows the matching sprite and plays or stops the shine, while enabled.
    void selected(bool value);

protected:
    void Awake() override;

private:
    Platform::Engine::Subscription press_;
};

class ReviewDialogBox : public Core::Dialogs::DialogBox {
public:
    static constexpr const char* templateName = "ReviewDialogBox";
    static constexpr int BTN_NONE = 0;
    static constexpr int BTN_SUBMIT = 1;
    static constexpr int BTN_CANCEL = 2;
    static constexpr int BTN_ALL_BUTTONS = 3;

    Platform::Engine::Weak<Platform::UI::Button> cancelButton, submitButton;
    Platform::Engine::Weak<Platform::UI::InputField> reviewInputField;
    std::vector<Platform::Engine::Weak<ReviewStar>> stars;  // from the first star on

    Platform::Engine::Event<> onSubmitButtonClick;  // on the press
    Platform::Engine::Event<> onSubmitDone;         // after a successful send, once closed

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::ISupportService& supportService,
                        Services::Markets::IMarketService& marketService,
                        Applications::IApplicationService& applicationService);

    ReviewDialogBox* Open() override;
    ReviewDialogBox* SetButtons(int flags);
    int buttonFlags() const { return buttonFlags_; }
    void buttonFlags(int flags);
    int selectedButton() const { return selectedButton_; }
    // The typed text without surrogate code units; none when empty.
    std::optional<std::string> Review() const;
    // The last selected star's index, searching from the end; 0 when none.
    int selectedStar() const;

    void OnClickStar(int index);
    void Submit(std::function<void()> onDone);
    void OnButtonClick(Platform::UI::Button* sender);
    void Escape() override;

    static void Register(Core::Dialogs::DialogBoxManager& manager);

protected:
    void OnCreate() override;

private:
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::ISupportService* supportService_ = nullptr;
    Services::Markets::IMarketService* marketService_ = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    int buttonFlags_ = BTN_ALL_BUTTONS;
    int selectedButton_ = BTN_NONE;
};

}  // namespace Palquin::Presentation::HomePage::Dialogs
