// The uncaught-error reporter: only exceptions are reported; the report is sent,
// then the box shows the message with the details behind it, and closing it quits.

#include "Presentation/Applications/LogErrorHandler.h"

#include "Core/Dialogs/DialogFixture.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Platform/Engine/Application.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Palquin::Presentation::Applications;
using Palquin::Core::Dialogs::MessageType;
using Palquin::Core::Dialogs::WarningMessageBox;
using Palquin::Platform::Engine::Application;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Engine::LogType;
using Palquin::Platform::Engine::NextFrame;
using Palquin::Platform::Engine::Routine;
using Palquin::Platform::UI::UiDriver;
using Palquin::Services::IClientService;

namespace {

// One LogError call as the handler made it, kept for comparison with what was logged.
struct Report {
    std::string message, stackTrace;
    LogType type;
};

// Answers a report after `framesToAnswer` frames; records everything else as unused.
class FakeClientService final : public IClientService {
public:
    std::vector<Report> reports;
    // Two frames leave a gap in which a test can see that the report has gone out but the box is
    // not open yet.
    int framesToAnswer = 2;
    // Makes the routine itself throw, unlike the normal answer, which reports a network failure
    // through the callback.
    bool uploadThrows = false;
    // Counts routines that got as far as answering; a throwing upload does not raise it.
    int answered = 0;

    const std::optional<Palquin::Domain::Client::TempLoginCredential>& tempLoginCredential() const override {
        return none_;
    }
    void DeleteTempLoginCredential() override {}
    Routine GetAccountsByDeviceId(Palquin::Services::Infrastructure::ServiceCallback<
                                  std::vector<Palquin::Services::Models::Client::AccountsByDeviceIdServiceOutput>>) override {
        return {};
    }
    void LoadTempLoginCredential() override {}
    // The report is stored at the call itself, before the returned routine has waited a frame, so
    // tests can check it right after logging.
    Routine LogError(std::string message, std::string stackTrace, LogType type, Callback callback) override {
        reports.push_back({message, stackTrace, type});
        return Answer(std::move(callback));
    }
    Routine LoginByUserId(std::int64_t, TokensCallback) override { return {}; }
    Routine LoginByVerificationCode(std::int64_t, std::string, TokensCallback) override { return {}; }
    Routine RefreshTokens(TokensCallback) override { return {}; }
    Routine RequestLoginVerificationCodeByEmail(
        std::string, Palquin::Services::Infrastructure::ServiceCallback<
                         std::optional<Palquin::Services::Models::Client::RequestLoginVerificationCodeServiceOutput>>)
        override {
        return {};
    }
    void SaveTempLoginCredentail(std::string, std::int64_t) override {}
    Routine SetNotificationState(bool, Callback) override { return {}; }
    Routine SetNotificationToken(std::string, Callback) override { return {}; }

private:
    // A coroutine that outlives the call that made it, so it takes the callback by value; a
    // reference could dangle by the time the frames have passed.
    Routine Answer(Callback callback) {
        for (int i = 0; i < framesToAnswer; ++i) co_await NextFrame{};
        // Thrown after the wait, so the error surfaces in the middle of the handler's routine and
        // not inside the LogError call.
        if (uploadThrows) throw std::runtime_error("upload broke");
        ++answered;
        Palquin::Services::Infrastructure::ServiceResponse<> failed;
        // The answer is always a failure, so every test that reaches the box also shows that a
        // failed upload does not block it.
        failed.isNetworkError = true;
        if (callback) callback(failed);
    }
    std::optional<Palquin::Domain::Client::TempLoginCredential> none_;
};

// Counts quit requests instead of ending the test process, and ignores restarts.
class RecordingApplication final : public IApplicationService {
public:
    int quits = 0;
    Palquin::Platform::Engine::Event<>& onRestart() override { return restart_; }
    void Quit() override { ++quits; }
    void Restart() override {}

private:
    Palquin::Platform::Engine::Event<> restart_;
};

class LogErrorHandlerTest : public Palquin::Testing::DialogFixture {
protected:
    FakeClientService client;
    RecordingApplication application;
    LogErrorHandler* handler = nullptr;

    LogErrorHandlerTest() {
        // The tests log exceptions on purpose, so the fixture is told to accept them.
        AllowExceptionLogs();
        handler = GameObject::Create("LogErrorHandler")->AddComponent<LogErrorHandler>();
        // Both fakes are handed over before a test logs anything, since the handler needs the
        // client to send and the application to quit.
        handler->InjectServices(client, application);
    }
    // Gives null both when no dialog is open and when the top one is of another type, so a
    // non-null result means the error box is showing.
    WarningMessageBox* OpenBox() const {
        auto* top = manager->top();
        return top ? dynamic_cast<WarningMessageBox*>(top) : nullptr;
    }
};

}  // namespace

TEST_F(LogErrorHandlerTest, OnlyExceptionsAreReported) {
    for (LogType type : {LogType::Error, LogType::Assert, LogType::Warning, LogType::Log}) {
        SCOPED_TRACE(static_cast<int>(type));
        Application::Log(type, "not an exception", "at Somewhere()");
        // Longer than the fake's two-frame answer, so a report or box that came late would still
        // be caught.
        RunFrames(5);
        EXPECT_TRUE(client.reports.empty());
        EXPECT_EQ(OpenBox(), nullptr);
    }
    EXPECT_EQ(application.quits, 0);
}

TEST_F(LogErrorHandlerTest, AnExceptionIsSentThenShownThenTheAppQuits) {
    Application::Log(LogType::Exception, "NullReferenceException: game was null", "at GameMenuUI.RebindUI()");
    ASSERT_EQ(client.reports.size(), 1u);
    EXPECT_EQ(client.reports[0].message, "NullReferenceException: game was null");
    EXPECT_EQ(client.reports[0].stackTrace, "at GameMenuUI.RebindUI()");
    EXPECT_EQ(client.reports[0].type, LogType::Exception);
    // One frame is short of the two the answer takes, so the box must not be there yet.
    RunFrame();
    EXPECT_EQ(OpenBox(), nullptr) << "the box waits for the report's answer";
    ASSERT_TRUE(RunUntil([&] { return OpenBox() != nullptr; }, 10));
    EXPECT_EQ(client.answered, 1) << "a failed report still leads on";

    auto* box = OpenBox();
    EXPECT_EQ(box->title(), std::optional<std::string>("خطا"));
    EXPECT_EQ(box->message(), std::optional<std::string>("متاسفانه خطایی رخ داده")) << "no English in front of the player";
    EXPECT_EQ(box->buttonFlags(), WarningMessageBox::BTN_OK);
    EXPECT_EQ(box->messageType(), MessageType::Error);
    // The raw message and the stack trace, joined by a line break, go into the hidden text; the
    // visible message stays general.
    EXPECT_EQ(box->hiddenMessage(), "NullReferenceException: game was null\nat GameMenuUI.RebindUI()");
    EXPECT_EQ(application.quits, 0);
    // Gives the new box a frame before its button is pressed.
    RunFrame();
    ASSERT_EQ(ui.Press(box->okButton.Get()), UiDriver::PressResult::Pressed);
    // Closing the box, not showing it, is what leads to the quit, so the count is 0 above and 1
    // only after the press.
    RunFrames(2);
    EXPECT_EQ(application.quits, 1);
}

// Here nothing calls Log directly: the exception escapes an Update, and the engine turns it into
// an exception log that reaches the handler.
TEST_F(LogErrorHandlerTest, AnExceptionFromAScreenHookIsCaughtTheSameWay) {
    struct Broken : Palquin::Platform::Engine::Component {
        void Update() override { throw std::runtime_error("update broke"); }
    };
    auto* broken = GameObject::Create("Broken")->AddComponent<Broken>();
    RunFrame();
    // Update would throw again on each frame, so the component is switched off after one to keep
    // the count at a single report.
    broken->SetEnabled(false);
    ASSERT_EQ(client.reports.size(), 1u);
    EXPECT_NE(client.reports[0].message.find("update broke"), std::string::npos);
    ASSERT_TRUE(RunUntil([&] { return OpenBox() != nullptr; }, 10));
}

TEST_F(LogErrorHandlerTest, AReportThatThrowsStillShowsTheBoxAndIsNotReportedAgain) {
    client.uploadThrows = true;
    Application::Log(LogType::Exception, "first", "trace");
    ASSERT_TRUE(RunUntil([&] { return OpenBox() != nullptr; }, 10));
    // Extra frames after the box opens give a second report time to appear. If the handler
    // reported its own failed upload, that upload would throw too and the reports would go on
    // without end.
    RunFrames(5);
    EXPECT_EQ(client.reports.size(), 1u) << "the handler's own failure does not feed it";
}

// Reports are not merged: two exceptions logged in the same frame give two uploads and, once both
// are answered, two boxes stacked in the manager.
TEST_F(LogErrorHandlerTest, EachExceptionStartsItsOwnReport) {
    Application::Log(LogType::Exception, "first", "a");
    Application::Log(LogType::Exception, "second", "b");
    EXPECT_EQ(client.reports.size(), 2u);
    RunFrames(5);
    EXPECT_EQ(manager->depth(), 2u);
}

TEST_F(LogErrorHandlerTest, WithoutADialogManagerTheAppQuitsAtOnce) {
    // Removed at once, so no manager is left to open the box when the exception is logged. With no
    // box to close, the handler has to ask for the quit itself.
    runtime().DestroyImmediate(manager->gameObject());
    Application::Log(LogType::Exception, "late", "trace");
    RunFrames(5);
    EXPECT_EQ(application.quits, 1);
}
