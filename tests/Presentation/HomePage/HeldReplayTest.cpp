// A replayed step that failed at the network level or with 503 during a match,
// played on in the real home scene against the local world: the next step of the
// turn replays the held request first (once, under its own identifier) and then
// goes on, without a restart.

#include "HomeSceneFixture.h"

#include "Domain/PendingRequests/PendingRequest.h"
#include "Platform/UI/Button.h"
#include "Presentation/HomePage/Home/GameMenu/GameMenuUI.h"
#include "Presentation/HomePage/Home/GameStatus/GameStatusUI.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListUI.h"
#include "Presentation/HomePage/Home/GameStatus/StatusButton.h"
#include "Presentation/HomePage/Home/GetReady/GetReadyUI.h"
#include "Presentation/HomePage/Home/SelectGameCategory/SelectGameCategoryUI.h"
#include "Presentation/MiniGames/QuestionUI.h"
#include "WebApi/Infrastructure/IPendingRequestService.h"

#include <gtest/gtest.h>

using namespace Palquin;
using namespace Palquin::Presentation::HomePage::Home;
using Platform::Engine::GameObject;
using Platform::UI::UiDriver;
using Testing::LocalServer::MatchSeed;
using Testing::LocalServer::RouteFault;

namespace {

constexpr std::int64_t kMatch = 701;

class HeldReplayTest : public Testing::HomeSceneFixture {
protected:
    HeldReplayTest() : HomeSceneFixture(NoRewardDue(OneMatch()), std::chrono::milliseconds(2500)) {}
    static Testing::LocalServer::WorldTables OneMatch() {
        auto t = Testing::LocalServer::DefaultTables();
        t.matches = {{kMatch, 2001, Domain::Enums::GameType::RankedMatch, MatchSeed::PlayerChooses, 4, true}};
        return t;
    }

    GameStatus::GameStatusUI& page() { return *gameStatusPage; }
    GameStatus::RoundListUI& rounds() { return *page().roundListUI; }

    void OpenMatchFromTheList() {
        SignInAndLoad();
        EnterHome(false);
        auto* menu = dynamic_cast<GameMenu::GameMenuUI*>(home().homeUI()->gameMenu());
        ASSERT_NE(menu, nullptr);
        gameStatusPage = menu->links().gameStatusPage.Get();
        GameObject* row = nullptr;
        ASSERT_TRUE(RunUntilDelivered([&] { return (row = UiDriver::Find("CurrentUserTurnGameView-2/Card")) != nullptr; }));
        ASSERT_EQ(ui.Press(row->GetComponent<Platform::UI::Button>()), UiDriver::PressResult::Pressed);
        RunFrame();
        ASSERT_TRUE(page().isOpen());
    }

    std::vector<Testing::LoopbackRequest> Sent(const std::string& apiPath) {
        return world->server().RequestsTo("/api/v2/" + apiPath);
    }

    // The category choice meets `fault`; the player closes the prompt, presses Play
    // again and taps the get-ready page: the question opens, and the server saw the
    // held choice replayed once before the step.
    void FailedChoiceThenPlayOn(RouteFault fault, const std::string& prompt) {
        OpenMatchFromTheList();
        ASSERT_FALSE(HasFatalFailure());
        world->SetFault("TurnBasedGames/SelectCategory", fault);
        ASSERT_EQ(ui.Press(rounds().statusButton->playButtonView.button), UiDriver::PressResult::Pressed);
        RunFrame();
        ASSERT_TRUE(page().selectGameCategoryUI->isOpen());
        ASSERT_EQ(ui.Press("SelectGameCategoryUI/CategoryCard0"), UiDriver::PressResult::Pressed);
        ASSERT_TRUE(RunUntilDelivered([&] { return TopDialogShows("Ok"); })) << UiDriver::Dump();
        EXPECT_EQ(TopDialogMessage(), prompt);
        auto& slot = Resolve<WebApi::Infrastructure::IPendingRequestService>();
        ASSERT_NE(slot.pendingRequest(), nullptr) << "the failed choice waits in the slot";
        const std::string held = *slot.pendingRequest()->id;
        ASSERT_EQ(PressOnTopDialog("Ok"), UiDriver::PressResult::Pressed);
        ASSERT_TRUE(RunUntilDelivered([&] { return !TopDialogShows("Ok"); }));
        const auto stepsBefore = Sent("TurnBasedGames/GetStep").size();

        // Play again: the choice is remembered, so the get-ready page comes next.
        ASSERT_TRUE(RunUntilDelivered([&] { return !rounds().isPlaying; }));
        ASSERT_EQ(ui.Press(rounds().statusButton->playButtonView.button), UiDriver::PressResult::Pressed);
        auto* getReady = page().getReadyUI;
        ASSERT_TRUE(RunUntilDelivered([&] {
            return getReady->isOpen() && getReady->getReadyStatus() == GetReady::GetReadyStatus::Waiting;
        })) << UiDriver::Dump();
        ASSERT_EQ(ui.Press(getReady->clickButton, UiDriver::Cover::Ignore), UiDriver::PressResult::Pressed);
        ASSERT_TRUE(RunUntilDelivered([&] { return page().questionUI->isOpen() && page().questionUI->IsPlaying; }))
            << UiDriver::Dump();
        EXPECT_FALSE(TopDialogShows("Ok")) << TopDialogMessage();

        // The server's log, in order: the choice's replay under its own identifier
        // (exactly once), then the step under a new one.
        std::vector<std::string> road;
        for (const auto& r : world->server().Requests()) {
            if (r.Header("RequestId").value_or("") == held && r.Header("IsRetry").value_or("") == "true")
                road.push_back("replay of the choice");
            else if (r.path == "/api/v2/TurnBasedGames/GetStep")
                road.push_back(r.Header("RequestId").value_or(held) != held ? "step" : "step under the held id");
        }
        EXPECT_EQ(road, (std::vector<std::string>{"replay of the choice", "step"}));
        EXPECT_EQ(Sent("TurnBasedGames/GetStep").size(), stepsBefore + 1);
        EXPECT_TRUE(slot.pendingRequest() == nullptr || *slot.pendingRequest()->id != held);
        EXPECT_EQ(restarts, 0);
    }

    GameStatus::GameStatusUI* gameStatusPage = nullptr;
};

}  // namespace

TEST_F(HeldReplayTest, ACategoryChoiceAnswered503IsReplayedByTheNextStepAndTheTurnGoesOn) {
    FailedChoiceThenPlayOn({.status = 503, .times = 1}, "سرور قادر به پاسخگویی نیست");
}

// A lost connection is met twice: the HTTP library sends a request once more by
// itself when a reused connection dies under it.
TEST_F(HeldReplayTest, ACategoryChoiceWhoseConnectionWasLostIsReplayedByTheNextStepAndTheTurnGoesOn) {
    FailedChoiceThenPlayOn({.drop = true, .times = 2}, "ارتباط با سرور ممکن نیست");
}
