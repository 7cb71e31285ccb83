// The runner's error prompt: text, buttons, every retry mode and button, the
// back key, and the text resolved from a failed response.

#include "Presentation/ServiceRunners/ServiceRunner.h"

#include "Core/Dialogs/DialogFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Palquin::Presentation::ServiceRunners;
using Palquin::Core::Dialogs::MessageType;
using Palquin::Core::Dialogs::WarningMessageBox;
using Palquin::Domain::Enums::ApiResultCode;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::UI::Button;
using Palquin::Platform::UI::UiDriver;
using Palquin::Services::Infrastructure::ServiceResponse;

namespace {

class PromptTest : public Palquin::Testing::DialogFixture {
protected:
    ServiceRunner* runner = GameObject::Create("ServiceRunner")->AddComponent<ServiceRunner>();
    std::vector<std::string> ran;

    void Record(MessageBoxResult& result) {
        result.onCancel = [this] { ran.push_back("cancel"); };
        result.onOK = [this] { ran.push_back("ok"); };
        result.onQuit = [this] { ran.push_back("quit"); };
        result.onRetry = [this] { ran.push_back("retry"); };
        result.onClose = [this] { ran.push_back("close"); };
    }
};

}  // namespace

TEST_F(PromptTest, TextAndButtonsFollowTheRetryMode) {
    struct Case {
        RetryMode mode;
        const char* message;
        int buttons;
    };
    for (const Case& c : {Case{RetryMode::NoRetry, "سکه کافی نداری", WarningMessageBox::BTN_OK_CANCEL},
                          Case{RetryMode::RetryOrCancel, "سکه کافی نداری\nتلاش مجدد؟", WarningMessageBox::BTN_YES_NO_CANCEL},
                          Case{RetryMode::RetryOrQuit, "سکه کافی نداری\nتلاش مجدد؟", WarningMessageBox::BTN_YES_NO_CANCEL}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto result = runner->Prompt("سکه کافی نداری", c.mode, MessageType::Warning);
        auto* box = result->messageBox.Get();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->title(), std::optional<std::string>("خطا"));
        EXPECT_EQ(box->message(), std::optional<std::string>(c.message));
        EXPECT_EQ(box->buttonFlags(), c.buttons);
        EXPECT_EQ(box->messageType(), MessageType::Warning);
        EXPECT_EQ(result->retryMode, c.mode);
        box->Close();
        RunFrames(2);
    }
}

TEST_F(PromptTest, ThePressedButtonPicksTheCallback) {
    struct Case {
        RetryMode mode;
        const char* press;  // "Ok", "Yes", "No", "Cancel" or "back"
        ButtonType selected;
        const char* callback;
    };
    const std::vector<Case> cases = {
        {RetryMode::RetryOrQuit, "Yes", ButtonType::Retry, "retry"},
        {RetryMode::RetryOrQuit, "No", ButtonType::Quit, "quit"},
        {RetryMode::RetryOrQuit, "Cancel", ButtonType::Quit, "quit"},
        {RetryMode::RetryOrQuit, "back", ButtonType::Quit, "quit"},
        {RetryMode::RetryOrCancel, "Yes", ButtonType::Retry, "retry"},
        {RetryMode::RetryOrCancel, "No", ButtonType::Cancel, "cancel"},
        {RetryMode::RetryOrCancel, "back", ButtonType::Cancel, "cancel"},
        {RetryMode::NoRetry, "Ok", ButtonType::OK, "ok"},
        {RetryMode::NoRetry, "Cancel", ButtonType::Cancel, "cancel"},
        {RetryMode::NoRetry, "back", ButtonType::Cancel, "cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.press) + " in mode " + std::to_string(static_cast<int>(c.mode)));
        ran.clear();
        std::weak_ptr<MessageBoxResult> watch;
        {
            auto result = runner->Prompt("خطای آزمایشی", c.mode, MessageType::Error);
            Record(*result);
            watch = result;
        }  // the caller keeps nothing; the box keeps the result
        RunFrame();
        auto result = watch.lock();
        ASSERT_TRUE(result);
        if (std::string(c.press) == "back") {
            EXPECT_TRUE(Back());
        } else {
            auto* box = result->messageBox.Get();
            auto* button = box->gameObject()->FindChild(std::string("Form/") + c.press)->GetComponent<Button>();
            ASSERT_EQ(ui.Press(button), UiDriver::PressResult::Pressed);
        }
        RunFrames(2);
        EXPECT_EQ(result->selectedButton, c.selected);
        EXPECT_EQ(ran, (std::vector<std::string>{c.callback, "close"}));
        result.reset();
        EXPECT_TRUE(watch.expired()) << "released with its box";
    }
}

TEST_F(PromptTest, UnsetCallbacksAreSkipped) {
    auto result = runner->Prompt("x", RetryMode::RetryOrQuit, MessageType::Error);
    result->onClose = [this] { ran.push_back("close"); };
    result->messageBox->OnButtonClick(result->messageBox->yesButton.Get());
    RunFrames(2);
    EXPECT_EQ(result->selectedButton, ButtonType::Retry);
    EXPECT_EQ(ran, (std::vector<std::string>{"close"}));
}

TEST_F(PromptTest, AResponsePromptShowsTheResolvedTextAsAnError) {
    ServiceResponse<int> response;
    response.isNetworkError = true;
    response.isInternetNotReachable = true;
    auto result = runner->Prompt(response, RetryMode::RetryOrCancel);
    EXPECT_EQ(result->messageBox->message(), std::optional<std::string>("ارتباط با اینترنت نداری\nتلاش مجدد؟"));
    EXPECT_EQ(result->messageBox->messageType(), MessageType::Error);
}

TEST(ErrorMessageResolver, FirstMatchingRuleGivesTheText) {
    struct Case {
        const char* what;
        bool network, unreachable, http;
        std::int64_t status;
        ApiResultCode code;
        std::optional<std::string> message;
        const char* expected;
    };
    const char* apology = "متاسفانه خطایی رخ داده";
    const std::vector<Case> cases = {
        {"unreachable wins over 503", true, true, false, 503, ApiResultCode::Ok, std::nullopt, "ارتباط با اینترنت نداری"},
        {"network error", true, false, false, 0, ApiResultCode::Ok, std::nullopt, "ارتباط با سرور ممکن نیست"},
        {"503", false, false, true, 503, ApiResultCode::Error, "پیام", "سرور قادر به پاسخگویی نیست"},
        {"500 with code -1 and a message", false, false, true, 500, ApiResultCode::Error, "سرور پیام داد", "سرور پیام داد"},
        {"500 with code -1 and a blank message", false, false, true, 500, ApiResultCode::Error, "  \n", apology},
        {"500 with code 5", false, false, true, 500, static_cast<ApiResultCode>(5), "سرور پیام داد", apology},
        {"not http, code 24", false, false, false, 200, ApiResultCode::ServerStopped, "سرور متوقف است", "سرور متوقف است"},
        {"not http, another code", false, false, false, 200, static_cast<ApiResultCode>(5), "پیام", apology},
    };
    ErrorMessageResolver resolver;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServiceResponse<> r;
        r.isNetworkError = c.network;
        r.isInternetNotReachable = c.unreachable;
        r.isHttpError = c.http;
        r.httpStatusCode = c.status;
        r.resultCode = c.code;
        r.errorMessage = c.message;
        r.isServiceError = !c.network;  // these messages are the server's own
        EXPECT_EQ(resolver.Resolve(r), c.expected);
    }
    EXPECT_THROW(resolver.Resolve(ServiceResponse<>::CreateSucceededResponse()), std::invalid_argument);
}

TEST(MessageBoxResult, OutcomeTable) {
    struct Case {
        RetryMode mode;
        int pressed;
        ButtonType outcome;
    };
    using W = WarningMessageBox;
    for (const Case& c : {Case{RetryMode::RetryOrQuit, W::BTN_YES, ButtonType::Retry},
                          Case{RetryMode::RetryOrQuit, W::BTN_NONE, ButtonType::Quit},
                          Case{RetryMode::RetryOrQuit, W::BTN_OK, ButtonType::Quit},
                          Case{RetryMode::RetryOrCancel, W::BTN_YES, ButtonType::Retry},
                          Case{RetryMode::RetryOrCancel, W::BTN_CANCEL, ButtonType::Cancel},
                          Case{RetryMode::NoRetry, W::BTN_OK, ButtonType::OK},
                          Case{RetryMode::NoRetry, W::BTN_YES, ButtonType::Cancel},
                          Case{RetryMode::NoRetry, W::BTN_NONE, ButtonType::Cancel}}) {
        SCOPED_TRACE(c.pressed);
        EXPECT_EQ(MessageBoxResult::Outcome(c.mode, c.pressed), c.outcome);
    }
}
