/*
 * Drives the mobile sign-in dialog by typing and pressing, with no server behind it, and checks
 * what it accepts and reports. The dialog starts collapsed, with the number entry and the rules,
 * and unfolds in about a second into the code entry. Validity is checked in two ways, through the
 * dialog's answer and through the colour of the field. Button presses reach callbacks that append
 * a word to a shared list, so the order of presses can be compared. The dialog has to be
 * registered with the scene's manager before it can be fetched and opened, which the fixture does
 * for every test.
 */
#include "Presentation/Account/AuthenticationDialogBox.h"

#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/Toggle.h"
#include "Platform/Render/DesktopWindow.h"
#include "Platform/Render/Png.h"
#include "Presentation/Scenes/Scenes.h"
#include "Presentation/Theme/Theme.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Palquin;
using Core::Dialogs::DialogBoxManager;
using Platform::UI::UiDriver;
using Presentation::Account::AuthenticationDialogBox;
using Presentation::Account::AuthenticationType;

namespace {

class AuthenticationDialogTest : public Testing::UiFixture {
protected:
    AuthenticationDialogTest() {
        auto* manager = Presentation::Scenes::MakeSceneDialogs();
        AuthenticationDialogBox::Register(*manager);
    }

    std::vector<std::string> calls;

    // Fetches the dialog by its template name and sets the callbacks before opening it, so no
    // press can come before them. The last two arguments imitate a return to the form with a code
    // already requested: the number filled in and the form unfolding at once.
    AuthenticationDialogBox* Open(const std::string& id = "", bool expand = false) {
        auto* box = DialogBoxManager::Get<AuthenticationDialogBox>(AuthenticationDialogBox::templateName);
        box->onSendVerificationCodeButtonClick = [this] { calls.push_back("send"); };
        box->onSubmitButtonClick = [this] { calls.push_back("submit"); };
        box->onRulesButtonClick = [this] { calls.push_back("rules"); };
        box->dontAcceptRules = [this] { calls.push_back("not accepted"); };
        box->Open(AuthenticationType::Mobile, "ورود", "09*********", "درخواست کد ورود", "کد تائید به موبایلت پیامک شد!",
                  "بالون", id, expand);
        RunFrame();
        return box;
    }
    // The unfolding is animated, and 1.1 seconds are enough for it to finish. A failed assertion
    // leaves only this helper, not the test that called it.
    void Unfold(AuthenticationDialogBox* box) {
        box->Expand();
        RunFor(1.1);
        ASSERT_TRUE(box->expanded());
    }
    // The colour belongs to the image on the field's own game object, not to the field.
    static Platform::Engine::Color FrameColor(Platform::UI::InputField* field) {
        return field->gameObject()->GetComponent<Platform::UI::Image>()->color;
    }
};

}  // namespace

TEST_F(AuthenticationDialogTest, TheNumberIsValidWithElevenCharactersFrom09AndTheFieldTurnsRedOtherwise) {
    auto* box = Open();
    auto* field = box->idInputField.Get();
    // Taken before anything is typed, so the comparisons below do not depend on the theme's actual
    // colour.
    const auto normal = FrameColor(field);
    EXPECT_EQ(field->characterLimit(), 11);
    EXPECT_EQ(box->verificationCodeInputField->characterLimit(), 5);
    EXPECT_EQ(box->sendVerificationCodeButtonCaption(), "درخواست کد ورود");
    struct Case {
        const char* typed;
        bool valid;
    };
    // The third number has twelve characters; the field drops the last one and 09123456789
    // remains, which is valid. The others fail on length or on their first two characters.
    const Case cases[] = {
        {"09123456789", true}, {"0912345678", false}, {"091234567890", true},  // the field keeps 11
        {"08123456789", false}, {"19123456789", false}, {"9123456789", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Characters left from the previous row would use up part of the eleven allowed.
        field->SetText("");
        ASSERT_TRUE(UiDriver::Type(field, c.typed));
        EXPECT_EQ(box->IsIdValid(), c.valid);
        EXPECT_EQ(FrameColor(field) == normal, c.valid);
    }
}

TEST_F(AuthenticationDialogTest, TheCodeCountsAfterTrimming) {
    auto* box = Open();
    auto* code = box->verificationCodeInputField.Get();
    // With the limit of 5 still on, the seven characters of " 12345 " would be cut before the
    // trimming could be tested.
    code->SetCharacterLimit(0);  // as a pasted text could reach it
    const std::pair<const char*, bool> cases[] = {{"12345", true}, {" 12345 ", true}, {"1234", false},
                                                   {"123456", false}, {"     ", false}};
    for (const auto& [typed, valid] : cases) {
        SCOPED_TRACE(typed);
        code->SetText(typed);
        EXPECT_EQ(box->IsVerificationCodeValid(), valid);
        // This compares with the colour for invalid input, so the sense is turned round: a match
        // is expected exactly when the code is not valid.
        EXPECT_EQ(FrameColor(code) == box->invalidInputFieldColor, !valid);
    }
    code->SetText(" 12345 ");
    EXPECT_EQ(box->verificationCode(), "12345");
}

TEST_F(AuthenticationDialogTest, SendNeedsTheRulesUntilTheFormHasUnfolded) {
    auto* box = Open();
    // The rules are not ticked yet, so the press is reported as "not accepted" and the send
    // callback stays silent.
    ASSERT_EQ(ui.Press(box->sendVerificationCodeButton.Get()), UiDriver::PressResult::Pressed);
    EXPECT_EQ(calls, (std::vector<std::string>{"not accepted"}));
    ASSERT_EQ(ui.Press(box->rulesButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_EQ(ui.Press(box->rulesToggle.Get()), UiDriver::PressResult::Pressed);
    ASSERT_EQ(ui.Press(box->sendVerificationCodeButton.Get()), UiDriver::PressResult::Pressed);
    EXPECT_EQ(calls, (std::vector<std::string>{"not accepted", "rules", "send"}));
    EXPECT_EQ(box->selectedButton(), AuthenticationDialogBox::BTN_SEND_VERIFICATION_CODE);

    // Unticked again on purpose: after the unfolding neither button asks for the rules. Resending
    // runs the same callback as the first send.
    box->rulesToggle->SetIsOn(false);
    Unfold(box);
    calls.clear();
    ASSERT_EQ(ui.Press(box->resendVerificationCodeButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_EQ(ui.Press(box->submitButton.Get()), UiDriver::PressResult::Pressed);
    EXPECT_EQ(calls, (std::vector<std::string>{"send", "submit"}));
    EXPECT_EQ(box->selectedButton(), AuthenticationDialogBox::BTN_SUBMIT);
}

TEST_F(AuthenticationDialogTest, UnfoldingHidesTheNumberEntryGrowsThePanelAndIgnoresTheBackKey) {
    auto* box = Open();
    ASSERT_TRUE(UiDriver::Type(box->idInputField.Get(), "09123456789"));
    box->Expand();
    EXPECT_TRUE(box->expanding());
    EXPECT_FALSE(box->idInputField->gameObject()->activeSelf());
    EXPECT_FALSE(box->sendVerificationCodeButton->gameObject()->activeSelf());
    EXPECT_FALSE(box->rulesToggle->gameObject()->activeSelf());
    // The panel that is appearing takes no presses until it is fully shown; the flag turns true at
    // the end of the unfolding.
    EXPECT_FALSE(box->expandPanelCanvasGroup->blocksRaycasts);
    // Stops in the middle of the animation, so the back key arrives while the dialog is still
    // unfolding.
    RunFor(0.2);
    DialogBoxManager::current()->EscapeCurrentDialogBox();
    RunFrame();
    EXPECT_TRUE(box->opened()) << "the back key waits for the unfolding";
    RunFor(1);
    EXPECT_TRUE(box->expanded());
    EXPECT_FALSE(box->expanding());
    EXPECT_EQ(box->mainPanelLayout->preferredHeightValue, AuthenticationDialogBox::expandedMainPanelHeight);
    EXPECT_EQ(box->expandPanelCanvasGroup->alpha, 1.0f);
    EXPECT_TRUE(box->expandPanelCanvasGroup->blocksRaycasts);
    // The number was typed into the collapsed form only, so unfolding must have copied it across.
    EXPECT_EQ(box->id(), "09123456789") << "the unfolded state reads its own field";

    int closedWith = 0;
    // The button is copied out while the dialog is closing, because the dialog should not be
    // touched after that.
    box->AddCloseHandler([&](Core::Dialogs::DialogBox* d) {
        closedWith = static_cast<AuthenticationDialogBox*>(d)->selectedButton();
    });
    // Once unfolded, the same key closes the dialog and counts as a cancel.
    DialogBoxManager::current()->EscapeCurrentDialogBox();
    RunFrames(3);
    EXPECT_EQ(DialogBoxManager::current()->depth(), 0u);
    EXPECT_EQ(closedWith, AuthenticationDialogBox::BTN_CANCEL);
}

TEST_F(AuthenticationDialogTest, OpeningWithAStoredNumberAndExpandShowsTheCodeEntryAtOnce) {
    auto* box = Open("  09123456789 ", true);
    // Eleven characters remain after trimming, so the surrounding spaces do not use up the field's
    // limit.
    EXPECT_EQ(box->idInputField->text(), "09123456789") << "written trimmed into the first field";
    EXPECT_TRUE(box->expanding());
    RunFor(1.1);
    EXPECT_TRUE(box->expanded());
    EXPECT_EQ(box->id(), "09123456789");
    EXPECT_TRUE(box->IsIdValid());
}

TEST_F(AuthenticationDialogTest, CancelClosesWithItsButtonAndTheCodeSentHelpOpensTheBalloon) {
    auto* box = Open("", true);
    RunFor(1.1);
    ASSERT_EQ(ui.Press(box->verificationCodeSentButton.Get()), UiDriver::PressResult::Pressed);
    RunFrame();
    // The help balloon lies on top of the form, which makes two open dialogs.
    EXPECT_EQ(DialogBoxManager::current()->depth(), 2u);
    int closedWith = 0;
    box->AddCloseHandler([&](Core::Dialogs::DialogBox* d) {
        closedWith = static_cast<AuthenticationDialogBox*>(d)->selectedButton();
    });
    // The balloon still covers the cancel button, so the press is told to ignore what lies above
    // it.
    ASSERT_EQ(ui.Press(box->cancelButton.Get(), UiDriver::Cover::Ignore), UiDriver::PressResult::Pressed);
    RunFrames(2);
    EXPECT_EQ(closedWith, AuthenticationDialogBox::BTN_CANCEL);
}

// Pictures for a person to look at: with PALQUIN_SCREENSHOT_DIR set and a display
// (xvfb-run), the form collapsed and unfolded is written there as PNG files.
TEST_F(AuthenticationDialogTest, Screenshots) {
    const char* dir = std::getenv("PALQUIN_SCREENSHOT_DIR");
    if (!dir || !Platform::Render::DesktopWindow::DisplayAvailable()) GTEST_SKIP() << "no screenshot folder or display";
    std::string error;
    auto window = Platform::Render::DesktopWindow::Open({}, &error);
    ASSERT_NE(window, nullptr) << error;
    window->Attach();
    auto* backdrop = Presentation::Theme::MakeCanvas("Login");
    Presentation::Theme::MakePanel("Background", backdrop, Presentation::Theme::Palette::background);
    auto* box = Open();
    // Seven characters make an invalid number, so the picture shows the field in its warning
    // colour.
    ASSERT_TRUE(UiDriver::Type(box->idInputField.Get(), "0912345"));
    RunFrames(3);
    EXPECT_TRUE(Platform::Render::Png::Write(std::string(dir) + "/auth-collapsed.png", window->Capture(), &error));
    box->idInputField->SetText("09123456789");
    Unfold(box);
    // Four digits instead of five, to show the code field as invalid in the second picture.
    ASSERT_TRUE(UiDriver::Type(box->verificationCodeInputField.Get(), "1234"));
    RunFrames(3);
    EXPECT_TRUE(Platform::Render::Png::Write(std::string(dir) + "/auth-expanded.png", window->Capture(), &error));
}
