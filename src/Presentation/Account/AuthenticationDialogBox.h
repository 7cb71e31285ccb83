#pragma once

// Purpose: collects a sign-in identity and, in its expanded state, the code that
// was sent for it; it validates what was typed and reports each press through a
// callback, and never talks to the server itself.
// Owner: the scene's dialog manager (a template); the caller drives expanding and
// closing from its own replies.
//
//   auto* box = DialogBoxManager::Get<AuthenticationDialogBox>(AuthenticationDialogBox::templateName);
//   box->onSendVerificationCodeButtonClick = [box] { if (box->IsIdValid()) RequestCode(box->id()); };
//   box->Open(AuthenticationType::Mobile, "ورود", "09*********", "درخواست کد ورود", "...", "...", stored, true);
//
// Lengths count UTF-16 units, as the input fields do. Main thread only.

#include <functional>
#include <string>

#include "Core/Dialogs/DialogBox.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/Animation/Ease.h"
#include "Platform/Animation/Tween.h"
#include "Platform/Engine/Math.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Platform::UI {
class Button;
class CanvasGroup;
class InputField;
class LayoutElement;
class Text;
class Toggle;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::Account {

enum class AuthenticationType { Mobile = 0 };

class AuthenticationDialogBox : public Core::Dialogs::DialogBox {
public:
    static constexpr const char* templateName = "AuthenticationDialogBox";
    static constexpr int BTN_CANCEL = 1;
    static constexpr int BTN_SEND_VERIFICATION_CODE = 2;
    static constexpr int BTN_SUBMIT = 4;
    static constexpr int MaxMobileVerificationCodeLength = 5;
    static constexpr int MaxMobileNumberLength = 11;
    static constexpr float expandedMainPanelHeight = 570;

    float expandFoldoutDuration = 0.5f;
    Platform::Animation::Easing expandFoldoutEase = Platform::Animation::Ease::InOutBack;
    float expandFadeInDuration = 0.5f;
    Platform::Animation::Easing expandFadeInEase = Platform::Animation::Ease::OutBack;
    Platform::Engine::Color invalidInputFieldColor{1, 0, 0, 1};
    Platform::Engine::Weak<Platform::UI::LayoutElement> mainPanelLayout;
    Platform::Engine::Weak<Platform::UI::CanvasGroup> expandPanelCanvasGroup;

    std::function<void()> onSendVerificationCodeButtonClick;
    std::function<void()> onSubmitButtonClick;
    std::function<void()> onRulesButtonClick;
    std::function<void()> dontAcceptRules;

    Platform::Engine::Weak<Platform::UI::Button> cancelButton, sendVerificationCodeButton,
        resendVerificationCodeButton, submitButton, verificationCodeSentButton, rulesButton;
    Platform::Engine::Weak<Platform::UI::Toggle> rulesToggle;
    Platform::Engine::Weak<Platform::UI::InputField> idInputField, idInputField2, verificationCodeInputField;
    Platform::Engine::Weak<Platform::UI::Text> sendVerificationCodeButtonText, verificationCodeSentButtonText;

    AuthenticationDialogBox* Open(AuthenticationType type, const std::string& title, const std::string& idCaption,
                                  const std::string& sendVerificationCodeButtonCaption,
                                  const std::string& verificationCodeSentButtonCaption,
                                  const std::string& verificationCodeBalloonBoxText, const std::string& id,
                                  bool expand);
    using DialogBox::Open;

    AuthenticationType authenticationType() const { return authenticationType_; }
    void set_authenticationType(AuthenticationType type);
    // The number of the current state's field, as typed; writing trims it.
    std::string id() const;
    void set_id(const std::string& value);
    // Trimmed.
    std::string verificationCode() const;
    std::string sendVerificationCodeButtonCaption() const;
    void set_sendVerificationCodeButtonCaption(const std::string& value);
    std::string verificationCodeSentButtonCaption() const;
    void set_verificationCodeSentButtonCaption(const std::string& value);
    const std::string& verificationCodeBalloonBoxText() const { return verificationCodeBalloonBoxText_; }

    bool IsIdValid() const;
    bool IsMobileValid() const;
    bool IsVerificationCodeValid() const;
    bool IsEmailValid() const;

    void Expand();
    DialogBox* Close(int selectedButton);
    using DialogBox::Close;
    int selectedButton() const { return selectedButton_; }
    bool expanded() const { return expanded_; }
    bool expanding() const { return expanding_; }

    void Escape() override;

    // Adds the dialog's template, in the app's look, to the scene's dialogs.
    static void Register(Core::Dialogs::DialogBoxManager& manager);

protected:
    void OnCreate() override;
    void OnOpen() override;
    void OnDestroy() override;

private:
    Platform::UI::InputField* CurrentIdField() const;
    void PaintField(Platform::UI::InputField* field, bool valid);
    void SendClicked();

    AuthenticationType authenticationType_ = AuthenticationType::Mobile;
    bool autoExpand_ = false;
    Platform::Engine::Color defaultInputFieldColor_{1, 1, 1, 1};
    bool expanded_ = false;
    bool expanding_ = false;
    int selectedButton_ = 0;
    std::string verificationCodeBalloonBoxText_;
    Platform::Animation::Sequence expandSequence_;
};

}  // namespace Palquin::Presentation::Account
