// The rename page against the local world: opened from the name on the home list,
// a free rename first, then a paid one (the price bought just before the rename),
// the refusal without coins, and the names that do nothing.

#include "MatchScreenFixture.h"

#include "Platform/UI/InputField.h"
#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IShopService.h"
#include "Services/IStartupService.h"
#include "Presentation/HomePage/Home/ChangeDisplayName/ChangeDisplayNameUI.h"
#include "Services/IAccountService.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/OffscreenShot.h"

using namespace Palquin;
using Core::Dialogs::WarningMessageBox;
using Platform::UI::UiDriver;
using Presentation::HomePage::Home::ChangeDisplayName::ChangeDisplayNameUI;

namespace {

class ChangeDisplayNameTest : public Testing::MatchScreenFixture {
protected:
    void SetUp() override {
        OpenHome();
        page = ChangeDisplayNameUI::Build(canvas);
        root->container().Inject(*page);
        {
            auto links = gameMenu->links();
            links.changeDisplayNameUI = page;
            gameMenu->Link(std::move(links));
        }
        data = Get<Services::IAccountService>().data();
        ASSERT_NE(data, nullptr);
    }
    // From the player's name on the list's main panel, as a player would.
    void OpenFromTheList() {
        ASSERT_EQ(UiDriver::Press("MainPanelView-0/Card/UserInfo/DisplayName"), UiDriver::PressResult::Pressed);
        RunFrame();
        ASSERT_TRUE(page->isOpen());
        ASSERT_TRUE(page->gameObject()->activeInHierarchy());
    }
    std::string Remaining() const { return page->remainingChangeCountText->text(); }
    std::string Price() const { return page->applyButtonPriceText->text(); }
    void Apply(const std::string& name) {
        auto* field = page->displayNameInputField.Get();
        field->SetText("");
        ASSERT_TRUE(UiDriver::Type(field, name));
        ASSERT_EQ(UiDriver::Press(page->applyButton.Get()), UiDriver::PressResult::Pressed);
        RunFrame();
    }
    WarningMessageBox* Box() const {
        auto* box = dynamic_cast<WarningMessageBox*>(manager->top());
        return box && box->opened() ? box : nullptr;
    }
    bool WaitForBox() { return RunUntil([&] { return Box() != nullptr; }, 3000); }
    void Answer(int flag) {
        auto* box = Box();
        ASSERT_NE(box, nullptr);
        Platform::Engine::Weak<WarningMessageBox> pressed = box;
        auto* button = flag == WarningMessageBox::BTN_YES  ? box->yesButton.Get()
                       : flag == WarningMessageBox::BTN_NO ? box->noButton.Get()
                       : flag == WarningMessageBox::BTN_OK ? box->okButton.Get()
                                                           : box->cancelButton.Get();
        ASSERT_EQ(UiDriver::Press(button), UiDriver::PressResult::Pressed);
        ASSERT_TRUE(RunUntil([&] { return pressed.IsGone(); }, 120));
    }
    // For a person to look at, when PALQUIN_SCREENSHOT_DIR asks for it.
    void ShootIfAsked(const std::string& name) {
        if (!std::getenv("PALQUIN_SCREENSHOT_DIR")) return;
        std::string error;
        if (auto window = Testing::OpenOffscreenWindow(&error)) {
            RunFrame();
            EXPECT_TRUE(Testing::Shoot(*window, name));
        }
    }
    std::size_t Calls(const std::string& path) const {
        return world->server().RequestsTo("/api/v" + world->apiVersion() + "/" + path).size();
    }
    Testing::LocalServer::PlayerState Server() const { return *world->Player(world->mainPlayerId()); }

    ChangeDisplayNameUI* page = nullptr;
    Services::Models::Startup::AccountDetailsServiceModel* data = nullptr;
};

}  // namespace

TEST_F(ChangeDisplayNameTest, AFreeRenameFirstThenAPaidOneBoughtJustBeforeTheRename) {
    ASSERT_EQ(data->renameAbilityCount(), 1);
    const int coins = data->coins();
    OpenFromTheList();
    EXPECT_EQ(Remaining(), "حداکثر 1 بار امکان تغییر نام رایگان داری");
    EXPECT_EQ(Price(), "0");
    EXPECT_TRUE(page->applyButton->interactable());
    ShootIfAsked("rename_page");

    Apply("  علی  ");
    ASSERT_TRUE(WaitForBox());
    EXPECT_EQ(Box()->title(), std::optional<std::string>("پیغام"));
    EXPECT_EQ(Box()->message(), std::optional<std::string>("مطمئنی؟"));
    EXPECT_TRUE(Box()->yesButton->gameObject()->activeSelf());
    EXPECT_TRUE(Box()->noButton->gameObject()->activeSelf());
    EXPECT_TRUE(Box()->cancelButton->gameObject()->activeSelf());
    ShootIfAsked("rename_confirm");
    Answer(WarningMessageBox::BTN_YES);
    ASSERT_TRUE(WaitForBox());
    EXPECT_EQ(Box()->message(), std::optional<std::string>("نام شما تغییر کرد"));
    EXPECT_FALSE(page->isOpen()) << "the page closes before the notice";
    Answer(WarningMessageBox::BTN_OK);
    EXPECT_EQ(data->displayName(), std::optional<std::string>("علی")) << "sent trimmed";
    EXPECT_EQ(Server().displayName, "علی");
    EXPECT_EQ(data->renameAbilityCount(), 0);
    EXPECT_EQ(data->coins(), coins) << "a free rename costs nothing";
    EXPECT_EQ(Calls("Shops/BuyRenameAbility"), 0u);

    OpenFromTheList();
    EXPECT_EQ(Remaining(), "دیگه امکان تغییر نام نداری. برای هر بار تغییر اسم باید 50 تا سکه بپردازی.");
    EXPECT_EQ(Price(), "50");
    Apply("رضا");
    Answer(WarningMessageBox::BTN_YES);
    ASSERT_TRUE(WaitForBox());
    EXPECT_EQ(Box()->message(), std::optional<std::string>("نام شما تغییر کرد"));
    Answer(WarningMessageBox::BTN_OK);
    EXPECT_EQ(Calls("Shops/BuyRenameAbility"), 1u);
    EXPECT_EQ(Calls("Accounts/ChangeDisplayName"), 2u);
    EXPECT_EQ(data->displayName(), std::optional<std::string>("رضا"));
    EXPECT_EQ(data->coins(), coins - 50);
    EXPECT_EQ(Server().coins, coins - 50);
    EXPECT_EQ(data->renameAbilityCount(), 0) << "the bought rename was spent";
}

TEST_F(ChangeDisplayNameTest, WithoutAFreeRenameAndTooFewCoinsTheChangeIsRefusedBeforeAnyCall) {
    data->renameAbilityCount(0);
    data->coins(50);
    OpenFromTheList();
    EXPECT_TRUE(page->applyButton->interactable()) << "coins exactly the price are enough";
    data->coins(49);  // spent elsewhere while the page shows
    Apply("نام تازه");
    ASSERT_TRUE(WaitForBox());
    EXPECT_EQ(Box()->message(),
              std::optional<std::string>("دیگه امکان تغییر نام نداری. برای هر بار تغییر اسم باید 50 تا سکه بپردازی."));
    EXPECT_FALSE(Box()->yesButton->gameObject()->activeSelf()) << "no retry";
    Answer(WarningMessageBox::BTN_OK);
    EXPECT_EQ(Calls("Shops/BuyRenameAbility") + Calls("Accounts/ChangeDisplayName"), 0u);

    page->Close();
    OpenFromTheList();
    EXPECT_FALSE(page->applyButton->interactable()) << "a fresh opening shows the refusal as a disabled button";
}

TEST_F(ChangeDisplayNameTest, UnusableNamesAndADeclinedConfirmationSendNothing) {
    OpenFromTheList();
    const std::string current = data->displayName().value_or("");
    for (const std::string& name : {std::string(""), std::string("   "), std::string("\xF0\x9F\x98\x80 "), current,
                                   " " + current + " "}) {
        SCOPED_TRACE(name);
        Apply(name);
        RunFrames(2);
        EXPECT_EQ(Box(), nullptr) << "nothing is shown";
    }
    for (int declined : {WarningMessageBox::BTN_NO, WarningMessageBox::BTN_CANCEL}) {
        SCOPED_TRACE(declined);
        Apply("کسی دیگر");
        ASSERT_TRUE(WaitForBox());
        Answer(declined);
        RunFrames(3);
        EXPECT_TRUE(page->isOpen());
    }
    EXPECT_EQ(Calls("Accounts/ChangeDisplayName"), 0u);
    EXPECT_EQ(data->displayName(), std::optional<std::string>(current));
}

TEST_F(ChangeDisplayNameTest, ARenameThatFailsAfterTheBuyKeepsTheBoughtRename) {
    data->renameAbilityCount(0);
    world->SetFault("Accounts/ChangeDisplayName", {.status = 503, .times = 1});
    OpenFromTheList();
    const int coins = data->coins();
    Apply("نام تازه");
    Answer(WarningMessageBox::BTN_YES);
    ASSERT_TRUE(WaitForBox());
    EXPECT_EQ(Box()->message(), std::optional<std::string>("سرور قادر به پاسخگویی نیست\nتلاش مجدد؟"));
    EXPECT_EQ(data->renameAbilityCount(), 1) << "kept as a free rename for the next try";
    EXPECT_EQ(data->coins(), coins - 50);
    Answer(WarningMessageBox::BTN_CANCEL);
    EXPECT_TRUE(Platform::Engine::Application::quitRequested()) << "quit quits";
}
