// The login scene end to end against the local world: a fresh install signs in
// as a guest, by a mobile number and an SMS code (a wrong code, a code held
// across a restart, an expired one), and through an account already made on
// this device; each way reaches the home scene.

#include "../Startup/StartupWorld.h"

#include <cstdlib>

#include "support/OffscreenShot.h"

#include "DataAccess/IRepository.h"
#include "Domain/Client/TempLoginCredential.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/Toggle.h"
#include "Presentation/Account/AccountUI.h"
#include "Presentation/Account/AuthenticationDialogBox.h"
#include "Presentation/Debugging/ConsoleCommands.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Settings/SettingsService.h"
#include "Services/IAccountService.h"
#include "Services/IAdsService.h"
#include "Services/IGameHelperService.h"
#include "Services/IGroupGameService.h"
#include "Services/IOneTimeRunService.h"
#include "Services/ISupportService.h"
#include "Services/ITutorialService.h"
#include "Domain/Games/Game.h"
#include "Domain/GroupGames/GroupGameAnswerCache.h"
#include "Domain/Reviews/ReviewStatus.h"
#include "Domain/Tutorials/TutorialCache.h"
#include "WebApi/Infrastructure/IHttpRequest.h"
#include "WebApi/Infrastructure/IPendingRequestService.h"

using namespace Palquin;
using Domain::Client::TempLoginCredential;
using Platform::Engine::Application;
using Platform::UI::UiDriver;
using Presentation::Account::AccountUI;
using Presentation::Account::AuthenticationDialogBox;
namespace Scenes = Presentation::Scenes;

namespace {

constexpr int Ok = Core::Dialogs::WarningMessageBox::BTN_OK;
constexpr int Yes = Core::Dialogs::WarningMessageBox::BTN_YES;
// Eleven characters beginning with 09, the shape the form accepts.
constexpr const char* number = "09123456789";

// Adds to the startup world the steps a player takes at the sign-in form, and ways to look at what
// is stored and which boxes are open. The helpers use assertions, which on failure end only the
// helper; the calling test runs on.
class LoginSceneTest : public Testing::StartupWorld {
protected:
    // A fresh device at the sign-in form.
    void StartAtTheForm() {
        StartWorld();
        StartApp();
        ASSERT_TRUE(RunToScene(Scenes::login));
        ASSERT_TRUE(WaitForSignInForm());
    }
    // The app wiped from the device (tokens and all) and installed again; the world stays.
    void Reinstall() {
        // The order matters: the scene objects go before the services they use, and the folder is
        // deleted only after both, so nothing is left that could write to it again. The world
        // object is not touched, so its accounts survive the reinstall.
        runtime().DestroyAll();
        root.reset();
        Presentation::Debugging::ConsoleCommands::ResetSharedState();
        std::filesystem::remove_all(folder);
        StartApp();
    }
    // The form exposes its widgets as a common base type, while the driver needs the concrete one.
    // Only buttons and toggles are handled, so callers must pass one of the two.
    static UiDriver::PressResult Press(Platform::UI::Selectable* widget) {
        if (auto* button = dynamic_cast<Platform::UI::Button*>(widget)) return UiDriver::Press(button);
        return UiDriver::Press(dynamic_cast<Platform::UI::Toggle*>(widget));
    }
    // Types the number, accepts the rules and asks for a code; the form unfolds.
    void RequestCode(AuthenticationDialogBox* form) {
        ASSERT_TRUE(UiDriver::Type(form->idInputField.Get(), number));
        // A press flips the toggle, so this helper expects a form whose rules are not ticked yet.
        // The rules must be accepted before the next press, or no code is requested.
        ASSERT_EQ(Press(form->rulesToggle.Get()), UiDriver::PressResult::Pressed);
        ASSERT_EQ(Press(form->sendVerificationCodeButton.Get()), UiDriver::PressResult::Pressed);
        // Waits for the whole chain, from the request and its answer to the end of the unfolding.
        ASSERT_TRUE(RunUntil([&] { return form->expanded(); }, 600)) << LastLogs();
    }
    void Submit(AuthenticationDialogBox* form, const char* code) {
        auto* field = form->verificationCodeInputField.Get();
        // A refused code stays in the field, so it is removed before the next one is typed.
        field->SetText("");
        ASSERT_TRUE(UiDriver::Type(field, code));
        ASSERT_EQ(Press(form->submitButton.Get()), UiDriver::PressResult::Pressed);
    }
    std::vector<TempLoginCredential> StoredCredentials() {
        return Resolve<DataAccess::IRepository>().GetAll<TempLoginCredential>().value;
    }
    // Searches the whole stack and not just the top, because a progress box could lie hidden under
    // a prompt. Without a dialog manager no box can be open.
    bool ProgressBoxOpen() const {
        auto* manager = Core::Dialogs::DialogBoxManager::current();
        if (!manager) return false;
        for (const auto& box : manager->dialogBoxStack())
            if (dynamic_cast<Core::Dialogs::ProgressBar::ProgressBox*>(box.Get())) return true;
        return false;
    }
};

}  // namespace

TEST_F(LoginSceneTest, AFreshInstallClearsTheOldCachesAndSignsInAsAGuest) {
    StartWorld();
    StartApp();
    // Stops in the startup scene, where the services exist but the login scene has not started
    // yet. The muted game is saved in between, so only the login scene's start can have undone it.
    ASSERT_TRUE(RunUntil([] { return Platform::Engine::SceneManager::activeSceneBuildIndex() == Scenes::startup; }, 60));
    // What a previous account left: a muted game.
    auto& settings = Resolve<Presentation::Settings::SettingsService>();
    settings.generalSettings().set_musicVolume(0);
    settings.Save();
    ASSERT_TRUE(RunToScene(Scenes::login));
    ASSERT_TRUE(WaitForSignInForm());
    // The volume was saved as 0 and reads 1 again, through the same settings object that was
    // changed.
    EXPECT_EQ(settings.generalSettings().musicVolume(), 1) << "the scene puts the settings back to their defaults";
    EXPECT_EQ(Application::sleepTimeout(), Platform::Engine::SleepTimeout::NeverSleep);
    auto* form = SignInForm();
    EXPECT_EQ(form->title(), std::optional<std::string>("ورود"));
    EXPECT_FALSE(form->expanded()) << "no code was requested";
    EXPECT_FALSE(UiDriver::Find("Login/GuestAccounts")->activeSelf()) << "this device's accounts are hidden";

    ASSERT_TRUE(ChooseGuest());
    ASSERT_TRUE(RunToScene(Scenes::home));
    // A new guest takes two calls: one creates the account and one signs in with it.
    EXPECT_EQ(Calls("Accounts/Create"), 1u);
    EXPECT_EQ(Calls("Auth/LoginAsGuest"), 1u);
    EXPECT_EQ(Count("Login Done!"), 1);
    EXPECT_FALSE(ProgressBoxOpen());
}

// Every cache a previous account leaves on the device is cleared each time the scene
// starts, whether or not a login follows.
TEST_F(LoginSceneTest, EachStartOfTheSceneClearsEveryCacheThePreviousAccountLeft) {
    // The scene has started once by now, so everything stored below was written after that first
    // clearing. Only the second start can remove it.
    StartAtTheForm();
    auto& repository = Resolve<DataAccess::IRepository>();
    auto& games = Resolve<Services::IGameHelperService>();
    auto& pending = Resolve<WebApi::Infrastructure::IPendingRequestService>();
    auto& support = Resolve<Services::ISupportService>();
    auto& settings = Resolve<Presentation::Settings::SettingsService>();
    auto& once = Resolve<Services::IOneTimeRunService>();
    auto& ads = Resolve<Services::IAdsService>();
    auto& tutorial = Resolve<Services::ITutorialService>();
    auto& groupGame = Resolve<Services::IGroupGameService>();
    const Domain::Enums::Category history{1, "تاریخ", "history"};
    // Matches every ad, so the search returns all that were watched.
    auto anyAd = [](const std::string&) { return true; };

    // What the previous account left.
    Domain::Games::Game match;
    match.id = 99;
    games.Save(match);
    auto held = Resolve<WebApi::Infrastructure::IHttpRequest>().Post(world->BaseUrl() + "/api/v2/Accounts/CompleteTutorial",
                                                                     std::string_view(" "));
    // Stands for a request that the previous account left waiting; sending it later would act for
    // the wrong player.
    pending.Store(*held);
    // Cancelling the review is what leaves a review status behind, as the assertion further down
    // confirms.
    support.CancelReview();
    settings.generalSettings().set_musicVolume(0);
    settings.Save();
    // A once-only question: it answers true the first time and is used up by that. True again
    // after the scene's second start therefore means that the flag was cleared.
    ASSERT_TRUE(once.CheckIfGameHub());
    ads.WatchAd("zone-7");
    // The cache is created first, so that there is something to mark the category as seen in.
    tutorial.CreateCacheIfNotExists();
    tutorial.SetQuestionTutorialAsSeen(history);
    groupGame.SaveAnswerStartDate();
    // These assertions prove that each store really holds something. Without them the checks after
    // the restart would also pass on stores that were never filled.
    ASSERT_FALSE(repository.GetAll<Domain::Games::Game>().value.empty());
    ASSERT_NE(pending.pendingRequest(), nullptr);
    ASSERT_FALSE(repository.GetAll<Domain::Reviews::ReviewStatus>().value.empty());
    ASSERT_FALSE(ads.FindWatchedAds(anyAd).empty());
    ASSERT_TRUE(tutorial.IsSeenQuestionTutorial(history));
    ASSERT_FALSE(repository.GetAll<Domain::Tutorials::TutorialCache>().value.empty());
    // Looks for a start date and not for an empty store: a record that remains without a start
    // date counts as cleared too.
    auto answerStarted = [&] {
        const auto stored = repository.GetAll<Domain::GroupGameAnswerCache>().value;
        return !stored.empty() && stored.front().startDate.has_value();
    };
    ASSERT_TRUE(answerStarted());

    // The scene starts again.
    Platform::Engine::SceneManager::LoadScene(Scenes::login);
    // Gives the scene change time to happen, because the form of the scene being left could
    // otherwise satisfy the wait.
    RunFrames(2);
    ASSERT_TRUE(WaitForSignInForm());
    EXPECT_TRUE(repository.GetAll<Domain::Games::Game>().value.empty()) << "the matches";
    // The service keeps its own list besides the stored one. Either no list or an empty list is
    // accepted, but a match still in memory is not.
    EXPECT_FALSE(games.games().has_value() && !games.games()->empty());
    EXPECT_EQ(pending.pendingRequest(), nullptr) << "the held request";
    EXPECT_TRUE(repository.GetAll<Domain::Reviews::ReviewStatus>().value.empty()) << "the review status";
    EXPECT_EQ(settings.generalSettings().musicVolume(), 1) << "the settings";
    EXPECT_TRUE(once.CheckIfGameHub()) << "the once-only flags";
    EXPECT_TRUE(ads.FindWatchedAds(anyAd).empty()) << "the watched ads";
    EXPECT_TRUE(repository.GetAll<Domain::Tutorials::TutorialCache>().value.empty()) << "the tutorial progress";
    EXPECT_FALSE(answerStarted()) << "the group-match answer";
}

TEST_F(LoginSceneTest, TheFormRefusesWhatItCannotSendWithoutAskingTheServer) {
    StartAtTheForm();
    auto* form = SignInForm();
    // Neither the number nor the rules have been filled in. The prompt names the rules, which
    // shows that they are checked before the number.
    ASSERT_EQ(Press(form->sendVerificationCodeButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(WaitForPrompt());
    EXPECT_EQ(PromptTitle(), "خطا");
    EXPECT_EQ(PromptText(), "قوانین رو مطالعه و تایید کنید") << "the rules come first";
    EXPECT_EQ(Prompt()->okButton->gameObject()->activeSelf(), true);
    Answer(Ok);

    ASSERT_EQ(Press(form->rulesButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(WaitForPrompt());
    EXPECT_EQ(PromptTitle(), "قوانین");
    EXPECT_EQ(PromptText(), AccountUI::rulesText);
    Answer(Ok);

    // Ticked once for all the rows below, so from here on only the number can be the reason for a
    // refusal.
    ASSERT_EQ(Press(form->rulesToggle.Get()), UiDriver::PressResult::Pressed);
    struct Case {
        const char* typed;
        const char* prompt;
    };
    // 0912345678 has ten characters and 08123456789 has the wrong beginning; both lead to the same
    // prompt, since the form does not say which rule was broken.
    const Case cases[] = {
        {"", "شماره تلفن همراهت رو وارد کن"},
        {"0912345678", "شماره تلفن همراهت رو درست وارد کن"},
        {"08123456789", "شماره تلفن همراهت رو درست وارد کن"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        form->idInputField->SetText("");
        ASSERT_TRUE(UiDriver::Type(form->idInputField.Get(), c.typed));
        ASSERT_EQ(Press(form->sendVerificationCodeButton.Get()), UiDriver::PressResult::Pressed);
        ASSERT_TRUE(WaitForPrompt());
        EXPECT_EQ(PromptText(), c.prompt);
        // The Yes button belongs to prompts that offer a retry. Sending the same bad number again
        // would change nothing, so only OK is shown.
        EXPECT_FALSE(Prompt()->yesButton->gameObject()->activeSelf()) << "no retry";
        Answer(Ok);
    }
    // Four presses on the send button, one without the rules and three with a bad number, caused
    // no request.
    EXPECT_EQ(Calls("Auth/GetMobileLoginCode"), 0u);
    EXPECT_FALSE(form->expanded());
}

TEST_F(LoginSceneTest, AMobileNumberAndItsCodeSignInAfterAWrongCode) {
    StartAtTheForm();
    auto* form = SignInForm();
    RequestCode(form);
    EXPECT_EQ(Calls("Auth/GetMobileLoginCode"), 1u);
    ASSERT_EQ(StoredCredentials().size(), 1u) << "the code is held across a restart";
    // The stored field is searched for the number as it was typed; finding it would mean that the
    // number was written out readable.
    EXPECT_EQ(StoredCredentials()[0].email->find(number), std::string::npos) << "never in the clear";

    struct Case {
        const char* code;
        const char* prompt;
    };
    // The form itself turns down a code of the wrong length. 54321 has the right shape, so it is
    // sent, and the refusal comes from the world, which accepts 12345.
    const Case refusals[] = {
        {"", "کد رو وارد کن"},
        {"1234", "کد رو درست وارد کن"},
        {"54321", "نام کاربری یا کلمه عبور معتبر نیست"},  // the server's answer to a wrong code
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.code);
        Submit(form, c.code);
        ASSERT_TRUE(WaitForPrompt());
        EXPECT_EQ(PromptText(), c.prompt);
        EXPECT_FALSE(Prompt()->yesButton->gameObject()->activeSelf()) << "no retry";
        Answer(Ok);
        // The pointer is the same, so the form was kept open and not closed and opened anew.
        // Number and held login stay usable for the next try.
        EXPECT_EQ(SignInForm(), form) << "the form stays for another try";
    }
    // Three codes were submitted, but two of them were stopped in the form.
    EXPECT_EQ(Calls("Auth/LoginByMobile"), 1u) << "only the well-formed code was sent";

    Submit(form, "12345");
    // The login does not go straight home: the app passes through the startup scene again, now
    // with the new account.
    ASSERT_TRUE(RunToScene(Scenes::startup)) << "a login restarts the app";
    EXPECT_EQ(Count("Login Done!"), 1);
    // Checked already in the startup scene, so the credential is gone before the home scene is
    // reached.
    EXPECT_TRUE(StoredCredentials().empty()) << "the held code goes with the login";
    ASSERT_TRUE(RunToScene(Scenes::home));
    EXPECT_EQ(Calls("Accounts/Create"), 0u) << "no guest account on the way";
    EXPECT_FALSE(ProgressBoxOpen());
}

TEST_F(LoginSceneTest, ARequestedCodeIsHeldAcrossARestartForLessThanTenMinutes) {
    StartAtTheForm();
    RequestCode(SignInForm());

    // The player leaves the app and comes back: the form opens unfolded, number filled in.
    Restart();
    ASSERT_TRUE(RunToScene(Scenes::startup));
    ASSERT_TRUE(RunToScene(Scenes::login));
    // There may be no form yet in the first frames, so the pointer is tested before it is asked
    // whether it has unfolded.
    ASSERT_TRUE(RunUntil([&] { return SignInForm() && SignInForm()->expanded(); }, 600));
    auto* form = SignInForm();
    // The id is read from the unfolded part and the next line reads the first field; both must
    // show the stored number.
    EXPECT_EQ(form->id(), number);
    EXPECT_EQ(form->idInputField->text(), number);
    Submit(form, "12345");
    ASSERT_TRUE(RunToScene(Scenes::home));
    // The world counts across the restart. One call in total means that the login used the stored
    // id and that no second code was requested.
    EXPECT_EQ(Calls("Auth/GetMobileLoginCode"), 1u) << "the held login id was used";
    EXPECT_EQ(Calls("Auth/LoginByMobile"), 1u);
}

TEST_F(LoginSceneTest, AnExpiredCodeIsForgottenAndTheFormStartsOver) {
    StartAtTheForm();
    RequestCode(SignInForm());
    auto held = StoredCredentials();
    ASSERT_EQ(held.size(), 1u);
    // The stored time is moved back instead of waiting. With the time that has passed since the
    // request, the credential is at least ten minutes old, and a code is kept only for less than
    // that.
    held[0].modifiedTime = held[0].modifiedTime - std::chrono::minutes(10);
    // Written through the running app, before the restart, so the next start reads the older time.
    ASSERT_TRUE(Resolve<DataAccess::IRepository>().Update(held[0]).ok());

    Restart();
    ASSERT_TRUE(RunToScene(Scenes::startup));
    ASSERT_TRUE(RunToScene(Scenes::login));
    ASSERT_TRUE(WaitForSignInForm());
    RunFor(1);
    auto* form = SignInForm();
    EXPECT_FALSE(form->expanded()) << "the form opens collapsed";
    EXPECT_EQ(form->idInputField->text(), "");
    EXPECT_TRUE(StoredCredentials().empty()) << "the expired code is deleted";
    ASSERT_NE(UiDriver::Find("Login"), nullptr);
    // -1 means that no login id is held, so a code typed now could not be sent with the expired
    // one.
    EXPECT_EQ(UiDriver::Find("Login")->GetComponent<AccountUI>()->loginId(), -1);

    // A new code signs in as before.
    RequestCode(form);
    Submit(form, "12345");
    ASSERT_TRUE(RunToScene(Scenes::home));
    // One request before the restart and one after it.
    EXPECT_EQ(Calls("Auth/GetMobileLoginCode"), 2u);
}

TEST_F(LoginSceneTest, ARetriedCodeLoginClosesItsProgressBoxOnEveryWayOut) {
    StartAtTheForm();
    auto* form = SignInForm();
    RequestCode(form);
    // The first two calls get a 503: the first submit uses up one and the first retry the other.
    // The second retry gets through, which makes three calls in all.
    world->SetFault("Auth/LoginByMobile", {.status = 503, .times = 2});
    Submit(form, "12345");
    ASSERT_TRUE(WaitForPrompt());
    // Unlike a wrong code, a server that cannot answer leads to a prompt with a retry.
    EXPECT_EQ(PromptText(), "سرور قادر به پاسخگویی نیست\nتلاش مجدد؟");
    Answer(Yes);
    EXPECT_TRUE(ProgressBoxOpen()) << "the retry shows its progress";
    ASSERT_TRUE(WaitForPrompt()) << "the retry fails too";
    // The search covers the whole stack, so a progress box left below the new prompt would be
    // found here.
    EXPECT_FALSE(ProgressBoxOpen()) << "its box is closed under the prompt";
    // The runner must forget the box as well as close it; a kept pointer would lead to a box that
    // no longer exists.
    EXPECT_EQ(Resolve<Presentation::ServiceRunners::ServiceRunner>().currentProgressBox(), nullptr);
    Answer(Yes);
    ASSERT_TRUE(RunToScene(Scenes::home));
    EXPECT_EQ(Calls("Auth/LoginByMobile"), 3u);
    EXPECT_FALSE(ProgressBoxOpen());
}

TEST_F(LoginSceneTest, AGuestWithoutInternetIsOfferedARetryThatRegistersAgain) {
    StartAtTheForm();
    // The connection is cut only after the form is up, so the guest registration is the first step
    // to notice it.
    Application::SetInternetReachability(Platform::Engine::NetworkReachability::NotReachable);
    ASSERT_TRUE(ChooseGuest());
    ASSERT_TRUE(WaitForPrompt());
    EXPECT_EQ(PromptText(), "ارتباط با اینترنت نداری\nتلاش مجدد؟");
    EXPECT_FALSE(ProgressBoxOpen()) << "the box closed before the prompt";
    // The missing connection is noticed on the device, before anything is sent.
    EXPECT_EQ(Calls("Accounts/Create"), 0u);
    Application::SetInternetReachability(Platform::Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Yes runs the whole registration again. The failed try never reached the server, so exactly
    // one account is created.
    Answer(Yes);
    ASSERT_TRUE(RunToScene(Scenes::home));
    EXPECT_EQ(Calls("Accounts/Create"), 1u);
}

TEST_F(LoginSceneTest, AnAccountMadeOnThisDeviceSignsInAgainAfterAReinstall) {
    StartWorld();
    ASSERT_TRUE(SignInToHome());
    // Copied into a local value, because the service it comes from is destroyed by the reinstall.
    const std::int64_t guestId = Resolve<Services::IAccountService>().userId();
    ASSERT_NE(guestId, 0);

    Reinstall();
    ASSERT_TRUE(RunToScene(Scenes::login)) << "no tokens on the new install";
    ASSERT_TRUE(WaitForSignInForm());
    // Closing destroys the form, so it is held weakly: the wait below can then ask whether it has
    // gone without touching freed memory.
    Platform::Engine::Weak<AuthenticationDialogBox> form = SignInForm();
    ASSERT_EQ(UiDriver::Press(form->cancelButton.Get()), UiDriver::PressResult::Pressed);
    // The form has to be gone before the scene's own buttons are pressed, since it would lie over
    // them.
    ASSERT_TRUE(RunUntil([&] { return form.IsGone(); }, 120));
    ASSERT_EQ(UiDriver::Press("Login/DeviceAccountsPlace/DeviceAccounts"), UiDriver::PressResult::Pressed);
    // Asks for the state in the hierarchy, so the list counts as shown only when its parents are
    // active too.
    ASSERT_TRUE(RunUntil([] { return UiDriver::Find("Login/GuestAccounts")->activeInHierarchy(); }, 600));
    auto* ui = UiDriver::Find("Login")->GetComponent<AccountUI>();
    ASSERT_NE(ui->guestAccountListView(), nullptr);
    // The app's folder was wiped, so this entry cannot come from local storage; the world still
    // knows which account was made on this device.
    ASSERT_EQ(ui->guestAccountListView()->size(), 1u);
    EXPECT_EQ((*ui->guestAccountListView())[0].userId, guestId);
    // Rows and accounts share their order, so the first row belongs to the account checked just
    // above.
    auto* row = ui->guestAccountListView()->views()[0];
    RunFrame();
    // The dump contains the texts below the row, so the label is found wherever it sits in the
    // row. On a failure the whole dump is printed.
    EXPECT_NE(UiDriver::Dump(row->gameObject()).find("مهمان " + std::to_string(guestId)), std::string::npos)
        << UiDriver::Dump(row->gameObject());
    // For a person to look at, when asked for.
    if (std::getenv("PALQUIN_SCREENSHOT_DIR")) {
        std::string error;
        // Without a window the picture is left out and the test goes on, as the image is an extra
        // and not a check of the login.
        if (auto window = Testing::OpenOffscreenWindow(&error)) {
            RunFrame();
            EXPECT_TRUE(Testing::Shoot(*window, "login_device_accounts"));
        }
    }

    ASSERT_EQ(UiDriver::Press(row->button.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunToScene(Scenes::home));
    // Together with the counts below this separates signing in from registering: still one account
    // created, but two guest logins, one before the reinstall and one after.
    EXPECT_EQ(Resolve<Services::IAccountService>().userId(), guestId) << "the same account, not a new one";
    EXPECT_EQ(Calls("Accounts/Create"), 1u);
    EXPECT_EQ(Calls("Auth/LoginAsGuest"), 2u);
}

TEST_F(LoginSceneTest, TheRegisteredUserButtonShowsTheFormAgainAfterACancel) {
    StartAtTheForm();
    Platform::Engine::Weak<AuthenticationDialogBox> form = SignInForm();
    ASSERT_EQ(UiDriver::Press(form->cancelButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return form.IsGone(); }, 120));
    // The next two checks are about something not happening, so time has to pass first for a wrong
    // login to show itself.
    RunFor(1);
    EXPECT_EQ(Platform::Engine::SceneManager::activeSceneBuildIndex(), Scenes::login) << "a cancel logs nobody in";
    EXPECT_EQ(Count("Login Done!"), 0);
    ASSERT_EQ(UiDriver::Press("Login/LoginAsRegisteredUserPlace/LoginAsRegisteredUser"),
              UiDriver::PressResult::Pressed);
    ASSERT_TRUE(WaitForSignInForm());
    // The form is fetched anew, because the cancelled one was destroyed. The new one starts with
    // the rules unticked, as the helper needs.
    RequestCode(SignInForm());
    Submit(SignInForm(), "12345");
    ASSERT_TRUE(RunToScene(Scenes::home));
}
