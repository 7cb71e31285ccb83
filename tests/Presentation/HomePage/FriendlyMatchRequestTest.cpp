// A friendly-match request the game hub pushes, in the home scene against the local
// world: it shows, through the dialog queue over the match list, as the request dialog with the buttons the
// relation allows, and accepting it starts the match.

#include "HomeSceneFixture.h"

#include "Presentation/HomePage/Dialogs/RequestFriendlyGameDialogBox.h"
#include "Services/IAccountService.h"
#include "Services/IGameHelperService.h"

#include <gtest/gtest.h>

#include "support/OffscreenShot.h"

using namespace Palquin;
using Platform::UI::UiDriver;
using Presentation::HomePage::Dialogs::RequestFriendlyGameDialogBox;

namespace {

// Every test starts on the home page after a second of run time, with nothing pushed yet. A test
// pushes a request, then waits on Shown() until the dialog is up.
class FriendlyMatchRequestTest : public Testing::HomeSceneFixture {
protected:
    void SetUp() override {
        SignInAndLoad();
        EnterHome();
        RunFor(1.0);
    }
    // Returns null while there is no dialog manager, while another kind of dialog is on top, and
    // while the request dialog has not finished opening. That lets the tests poll it and press
    // buttons as soon as it returns a box.
    RequestFriendlyGameDialogBox* Shown() const {
        auto* dialogs = Core::Dialogs::DialogBoxManager::current();
        auto* box = dialogs ? dynamic_cast<RequestFriendlyGameDialogBox*>(dialogs->top()) : nullptr;
        return box && box->opened() ? box : nullptr;
    }
    // Only the sender's id varies between pushes, so a difference in the offered buttons comes
    // from the relation to that id and not from the payload.
    void Push(std::int64_t from) {
        boost::json::object request{{"avatarPartIds", "3,13,23"}, {"displayName", "سارا"}, {"id", from},
                                    {"level", 6}, {"score", 980}};
        ASSERT_TRUE(world->gameHub().Push("RequestFriendlyMatch", boost::json::array{request}));
    }
};

TEST_F(FriendlyMatchRequestTest, APushedRequestShowsItsDialogOfferingAddFriendOnlyToAStranger) {
    struct Case {
        const char* relation;
        std::int64_t from;
        int flags;
    };
    // The two flag values differ only in the lowest bit: 15 is 1111 in binary and 14 is 1110. That
    // bit is the add-friend button, which a friend is not offered.
    const Case cases[] = {{"a friend", 2001, 14}, {"a stranger", 2002, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relation);
        Push(c.from);
        RequestFriendlyGameDialogBox* dialog = nullptr;
        ASSERT_TRUE(RunUntilDelivered([&] { return (dialog = Shown()) != nullptr; }));
        EXPECT_EQ(dialog->buttonFlags(), c.flags);
        EXPECT_EQ(dialog->userId, c.from);
        EXPECT_EQ(dialog->title(), std::optional<std::string>("رقابت دوستانه"));
        if (c.flags == 15) Testing::ShootIfAsked([&] { RunFrame(); }, "friendly_request_dialog");
        // Cancelling destroys the dialog, so its end is watched through a weak handle. Waiting for
        // it also keeps the next case from finding this dialog in Shown().
        Platform::Engine::Weak<RequestFriendlyGameDialogBox> open = dialog;
        ASSERT_EQ(UiDriver::Press(dialog->cancelButton.Get()), UiDriver::PressResult::Pressed);
        ASSERT_TRUE(RunUntilDelivered([&] { return open.IsGone(); }));
    }
}

TEST_F(FriendlyMatchRequestTest, AcceptingThePushedRequestStartsTheMatchAndClosesTheDialog) {
    Push(2002);  // the world's seeded request comes from this player
    RequestFriendlyGameDialogBox* dialog = nullptr;
    ASSERT_TRUE(RunUntilDelivered([&] { return (dialog = Shown()) != nullptr; }));
    bool accepted = false;
    // Subscribed before the press, so the event cannot fire unheard.
    auto sub = dialog->onAcceptDone.Subscribe([&] { accepted = true; });
    Platform::Engine::Weak<RequestFriendlyGameDialogBox> open = dialog;
    ASSERT_EQ(UiDriver::Press(dialog->acceptButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return accepted; }));
    EXPECT_TRUE(open.IsGone()) << "reported once the dialog has closed";
    EXPECT_EQ(world->server().RequestsTo("/api/v2/TurnBasedGames/AcceptFriendlyGame").size(), 1u);
    bool started = false;
    // Looks through match ids 9001 to 9009 and stops at the first friendly match, so the test does
    // not depend on the exact id the world gives out.
    for (std::int64_t id = 9001; id < 9010 && !started; ++id)
        if (auto match = world->Match(id); match && match->type == Domain::Enums::GameType::FriendlyMatch)
            started = true;
    EXPECT_TRUE(started) << "the world made the friendly match";
}

}  // namespace
