// The match chat against the local world: the page opened from the match
// page's chat button, texts typed on the on-screen keyboard, stickers, the
// block menu, clearing on this device and switching chat on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/PopupMenu.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "MatchScreenFixture.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TouchScreenKeyboard.h"
#include "Platform/UI/UiDriver.h"
#include "Presentation/HomePage/Home/GameStatus/ChatViews/GameEventItemView.h"
#include "Presentation/HomePage/Dialogs/StickerDialogBox.h"
#include "Presentation/HomePage/Home/GameStatus/GameChatUI.h"
#include "Platform/UI/Button.h"
#include "Services/IMessagingService.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin {
namespace {

using Platform::UI::UiDriver;
using Presentation::HomePage::Home::GameStatus::GameChatUI;
using Presentation::HomePage::Home::GameStatus::ChatViews::GameStickerMessageView;
using Presentation::HomePage::Home::GameStatus::ChatViews::GameTextMessageView;
using Services::Infrastructure::ServerTime;
using Services::Models::Account::ChatServiceOutput;
using Testing::LocalServer::MatchSeed;

// The other side of the seeded match. Message compares the sender with it to decide who receives,
// and the block tests expect it in the list of blocked users.
constexpr std::int64_t opponent = 2001;

class MatchChatTest : public Testing::MatchScreenFixture {
protected:
    // The world's tables go to the base constructor, before SetUp runs. Tables is static because
    // no part of the fixture exists yet at that point.
    MatchChatTest() : MatchScreenFixture(Tables()) {}
    static Testing::LocalServer::WorldTables Tables() {
        auto t = Testing::LocalServer::DefaultTables();
        // Replaces the default matches with a single one, so the first game SetUp takes is certain
        // to be the one against this opponent.
        t.matches = {{701, opponent, Domain::Enums::GameType::RankedMatch, MatchSeed::PlayerPlays, 1, true}};
        return t;
    }

    // The home page has to be open before the games are read, and the match page needs its game
    // before a chat can be opened on it. The chat itself stays closed, so a test can open it by
    // the button or with a history of its own.
    void SetUp() override {
        OpenHome();
        gameStatus->Open(gameMenu);
        gameStatus->game(Get<Services::IGameHelperService>().games().value()[0]);
        RunFrame();
        chat = dynamic_cast<GameChatUI*>(gameStatus->chatUI);
        ASSERT_NE(chat, nullptr);
    }

    void PressChatButton() {
        ASSERT_EQ(ui.Press("GameStatusUI/ChatButton"), UiDriver::PressResult::Pressed);
        // Waits for the page to report itself open instead of counting frames, since a fixed
        // number would tie the tests to how long opening takes.
        ASSERT_TRUE(RunUntil([&] { return chat->isChatOpen(); }, 3000));
    }

    // Types a text on the keyboard the message button opens and sends it.
    void Type(const std::string& text) {
        // The same button opens the keyboard and, while it is up, sends. The keyboard must
        // therefore be closed when Type is called.
        ASSERT_EQ(ui.Press(chat->messageButton), UiDriver::PressResult::Pressed);
        RunFrame();
        auto keyboard = Platform::UI::TouchScreenKeyboard::current();
        ASSERT_TRUE(keyboard);
        // Checked on each use, so a change to the limit or to the single-line setting shows in
        // every test that types.
        EXPECT_EQ(keyboard->characterLimit(), 512);
        EXPECT_FALSE(keyboard->options().multiline) << "one line: the return key sends";
        keyboard->SimulateType(text);
        keyboard->SimulateDone();
        RunFrame();
    }

    // Encoded by the app's own service, so a message made here has the form the chat expects to
    // decode.
    std::string Envelope(const std::string& text) { return Get<Services::IMessagingService>().EncodeText(text); }
    ChatServiceOutput Message(std::int64_t sender, const std::string& text, Core::Utils::DateTime when) {
        ChatServiceOutput m;
        m.message = Envelope(text);
        m.senderUserId = sender;
        // The receiver is whichever side did not send: 2001 writes to the player, anyone else
        // writes to 2001.
        m.receiverUserId = sender == opponent ? Get<Services::IAccountService>().userId() : opponent;
        m.createdDate = when;
        return m;
    }
    // Oldest first, one minute apart, with the player on even indexes and the opponent on odd
    // ones. With a count of 5, message 0 is five minutes old and message 4 one minute old, so all
    // lie in the past, which the clearing test needs.
    std::vector<ChatServiceOutput> History(int count) {
        std::vector<ChatServiceOutput> out;
        const auto me = Get<Services::IAccountService>().userId();
        for (int i = 0; i < count; ++i)
            out.push_back(Message(i % 2 ? opponent : me, "پیام " + std::to_string(i),
                                  ServerTime::now() - std::chrono::minutes(count - i)));
        return out;
    }
    // The texts the list shows, oldest first.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < chat->listViewContainer->childCount(); ++i) {
            // Child order is list order. A row that is neither a text nor a sticker is skipped, so
            // the result counts messages and not children.
            auto* row = chat->listViewContainer->GetChild(i);
            if (auto* t = row->GetComponent<GameTextMessageView>()) out.push_back(t->messageText->text());
            else if (row->GetComponent<GameStickerMessageView>()) out.push_back("sticker");
        }
        return out;
    }
    // Counts the requests whose path ends in the operation, over the whole life of the world. The
    // length test comes first because the sizes are unsigned and the subtraction would wrap on a
    // shorter path. Keep the "Users/" part: "Users/Block" does not match a path ending in
    // "Users/Unblock".
    std::size_t Sent(const std::string& operation) {
        std::size_t n = 0;
        for (const auto& r : world->server().Requests())
            if (r.path.size() >= operation.size() &&
                r.path.compare(r.path.size() - operation.size(), operation.size(), operation) == 0)
                ++n;
        return n;
    }
    // Null while no message box is there, so tests use it both to wait for a box and to assert
    // one.
    Core::Dialogs::WarningMessageBox* Box() {
        return UiDriver::FindComponent<Core::Dialogs::WarningMessageBox>("WarningMessageBox");
    }
    // A missing dialog or button is passed on as null instead of being dereferenced here, so
    // callers have to check the result.
    UiDriver::PressResult PressOnTopDialog(const std::string& button) {
        auto* top = Core::Dialogs::DialogBoxManager::current()->top();
        auto* o = top ? top->gameObject()->FindChild("Form/" + button) : nullptr;
        return UiDriver::Press(o ? o->GetComponent<Platform::UI::Button>() : nullptr);
    }

    GameChatUI* chat = nullptr;
};

// The text makes the full round: keyboard, request, list, and after reopening, the history the
// server returns.
TEST_F(MatchChatTest, ATypedTextIsSentListedAndComesBackFromTheServer) {
    PressChatButton();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(chat->competitorUserInfo->displayNameView.text(), std::optional<std::string>("رایان"));
    Type("سلام 😀 <b>بازی</b>");
    // The row is waited for because the message goes to the server first; a refused one never
    // reaches the list.
    ASSERT_TRUE(RunUntil([&] { return Shown().size() == 1; }, 3000));
    // The emoji is dropped when drawn, the markup is shown as typed.
    EXPECT_EQ(Shown()[0], "سلام  <b>بازی</b>");
    auto* view = chat->listViewContainer->GetChild(0)->GetComponent<GameTextMessageView>();
    ASSERT_NE(view, nullptr);
    // The row's object name tells the side: this one for the player, CompetitorTextMessage for the
    // opponent.
    EXPECT_EQ(view->gameObject()->name(), "CurrentUserTextMessage");
    EXPECT_EQ(view->dateText->text(), "لحظاتی پیش");
    EXPECT_EQ(Sent("Users/SendMessage"), 1u);

    // Closing and reopening fills the list afresh, so what appears next comes from the server.
    chat->Close();
    RunFrame();
    PressChatButton();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"سلام  <b>بازی</b>"})) << "the world kept it";
}

// On the desktop the return key reaches the keyboard as a line feed; the
// message button, captioned "send" while the keyboard is up, sends as well.
TEST_F(MatchChatTest, ALineIsSentByTheReturnKeyAndByTheMessageButton) {
    // Both ways of sending must end alike: keyboard gone, label back to writing, one request and
    // one new row.
    enum class By { ReturnKey, Button };
    struct Case {
        const char* name;
        By by;
    };
    const Case cases[] = {{"return key", By::ReturnKey}, {"message button", By::Button}};
    PressChatButton();
    // The request count runs on across both rows, so it is compared with a running total. A text
    // sent twice in the first round would upset the second.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ui.Press(chat->messageButton), UiDriver::PressResult::Pressed);
        RunFrame();
        auto keyboard = Platform::UI::TouchScreenKeyboard::current();
        ASSERT_TRUE(keyboard);
        EXPECT_EQ(ui.ReadText(*chat->messageButton->gameObject()), GameChatUI::sendLabel);
        // The case's name doubles as the message, so the last row shows which way of sending
        // produced it.
        keyboard->SimulateType(c.name);
        if (c.by == By::ReturnKey) keyboard->SimulateType("\n");
        else ASSERT_EQ(ui.Press(chat->messageButton), UiDriver::PressResult::Pressed);
        RunFrame();
        EXPECT_FALSE(Platform::UI::TouchScreenKeyboard::visible());
        EXPECT_EQ(ui.ReadText(*chat->messageButton->gameObject()), GameChatUI::writeLabel);
        ASSERT_TRUE(RunUntil([&] { return Sent("Users/SendMessage") == sent + 1; }, 3000));
        ++sent;
        ASSERT_TRUE(RunUntil([&] { return !Shown().empty() && Shown().back() == c.name; }, 3000));
    }
    // Closing the page takes the keyboard with it.
    ASSERT_EQ(ui.Press(chat->messageButton), UiDriver::PressResult::Pressed);
    RunFrame();
    ASSERT_TRUE(Platform::UI::TouchScreenKeyboard::visible());
    chat->Close();
    RunFrame();
    EXPECT_FALSE(Platform::UI::TouchScreenKeyboard::visible());
}

TEST_F(MatchChatTest, TheCompetitorsTextIsShownWithoutMarkup) {
    PressChatButton();
    // Handed straight to the chat as an arriving message, with no request involved, so the row
    // depends only on how the envelope is decoded and drawn.
    chat->OnNewMessage(77, Envelope("<color=red>بردم</color>"));
    ASSERT_EQ(Shown().size(), 1u);
    auto* view = chat->listViewContainer->GetChild(0)->GetComponent<GameTextMessageView>();
    EXPECT_EQ(view->gameObject()->name(), "CompetitorTextMessage");
    // With rich text off the tags stay plain characters, so a player cannot colour or resize text
    // on the other's screen.
    EXPECT_FALSE(view->messageText->richText());
    EXPECT_EQ(view->messageText->displayText(), "<color=red>بردم</color>");
    // An envelope this client cannot read is an empty text, not a crash.
    chat->OnNewMessage(78, "{not an envelope");
    // The unreadable message still takes up a row, and the one before it is untouched.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"<color=red>بردم</color>", ""}));
}

// A history is shown whole, however long. Only an added message drops the oldest, and then just
// one: 150 becomes 151 and goes back to 150, 100 stays 100, and 50 grows to 51. A long list is not
// cut down to a hundred.
TEST_F(MatchChatTest, TheListKeepsAHundredOnceSomethingIsAdded) {
    struct Case {
        int history, shownAtFirst, afterOne;
    } cases[] = {{150, 150, 150}, {100, 100, 100}, {50, 50, 51}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.history);
        // Opened with a ready history instead of through the button, because the world's own chat
        // holds no such number of messages.
        chat->Open(gameStatus, gameStatus->game(), History(c.history), {});
        RunFrame();
        ASSERT_EQ(Shown().size(), static_cast<std::size_t>(c.shownAtFirst));
        EXPECT_EQ(Shown().front(), "پیام 0");
        chat->OnNewMessage(1, Envelope("تازه"));
        RunFrame();
        EXPECT_EQ(Shown().size(), static_cast<std::size_t>(c.afterOne));
        EXPECT_EQ(Shown().back(), "تازه");
        // The rows are numbered from 0, so with one gone the list has to begin at 1. This also
        // shows that the front was dropped and not the new message.
        if (c.afterOne == c.shownAtFirst) { EXPECT_EQ(Shown().front(), "پیام 1") << "the oldest left"; }
        // Closed so that the next history starts on a freshly opened page.
        chat->Close();
        RunFrame();
    }
}

TEST_F(MatchChatTest, ClearingHidesEverythingOlderOnThisDevice) {
    // Kept in a variable because the same five messages are handed in again after the clearing.
    auto history = History(5);
    chat->Open(gameStatus, gameStatus->game(), history, {});
    RunFrame();
    ASSERT_EQ(Shown().size(), 5u);
    ASSERT_EQ(ui.Press(chat->popupMenuButton), UiDriver::PressResult::Pressed);
    RunFrame();
    ASSERT_TRUE(chat->popupMenu->opened());
    // The second menu item clears the chat; the first one blocks or frees the competitor.
    ASSERT_EQ(ui.Press(chat->popupMenu->menuItems()[1].Get()), UiDriver::PressResult::Pressed);
    RunFrames(2);
    EXPECT_TRUE(Shown().empty());
    chat->Close();
    RunFrame();
    // The server still sends the old ones; a newer one shows.
    history.push_back(Message(opponent, "بعد از پاک کردن", ServerTime::now() + std::chrono::minutes(1)));
    chat->Open(gameStatus, gameStatus->game(), history, {});
    RunFrame();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"بعد از پاک کردن"}));
}

TEST_F(MatchChatTest, TheMenuBlocksOrFreesTheCompetitor) {
    // The last argument lists the blocked users, so the chat opens with the competitor already
    // blocked.
    chat->Open(gameStatus, gameStatus->game(), {}, {opponent});
    RunFrame();
    // Looks the label up anew on each call, because its text depends on the block state when the
    // menu opens.
    auto firstLabel = [&] {
        return chat->popupMenu->menuItems()[0].Get()->gameObject()->GetComponentInChildren<Platform::UI::Text>()->text();
    };
    ASSERT_EQ(ui.Press(chat->popupMenuButton), UiDriver::PressResult::Pressed);
    RunFrame();
    EXPECT_EQ(firstLabel(), "آزاد کردن");
    ASSERT_EQ(ui.Press(chat->popupMenu->menuItems()[0].Get()), UiDriver::PressResult::Pressed);
    // The list changes with the server's answer, so the menu may be opened again only after this
    // wait; its label would otherwise be read too early.
    ASSERT_TRUE(RunUntil([&] { return chat->blockedUsers().empty(); }, 3000));
    EXPECT_EQ(Sent("Users/Unblock"), 1u);
    ASSERT_EQ(ui.Press(chat->popupMenuButton), UiDriver::PressResult::Pressed);
    RunFrame();
    EXPECT_EQ(firstLabel(), "مسدود کردن");
    ASSERT_EQ(ui.Press(chat->popupMenu->menuItems()[0].Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return chat->blockedUsers() == std::vector<std::int64_t>{opponent}; }, 3000));
    // Dismissing the menu does nothing.
    ASSERT_EQ(ui.Press(chat->popupMenuButton), UiDriver::PressResult::Pressed);
    RunFrame();
    // Closed without a choice. The two counts below must stay at the one request each choice made.
    chat->popupMenu->Escape();
    RunFrames(2);
    EXPECT_EQ(Sent("Users/Block"), 1u);
    EXPECT_EQ(Sent("Users/Unblock"), 1u);
}

// The switch is checked for texts and stickers alike. Saying no keeps chat off, and saying yes
// turns it on but does not send what was held back.
TEST_F(MatchChatTest, WithChatOffNothingIsSentUntilThePlayerSwitchesItOn) {
    auto* data = Get<Services::IAccountService>().data();
    // Set on the account data before the chat is opened, without telling the server.
    data->chatEnabled = false;
    // Stands in for the picker and chooses sticker 3 at once, so a press on the sticker button
    // leads directly to sending.
    chat->Link({.openStickerDialog = [](std::function<void(std::optional<std::int32_t>)> chosen) { chosen(3); }});
    PressChatButton();
    Type("سلام");
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->message(), std::optional<std::string>("گفتگو برای تو غیر فعاله.\nمی‌خوای فعال بشه؟"));
    ASSERT_EQ(PressOnTopDialog("No"), UiDriver::PressResult::Pressed);
    RunFrames(2);
    ASSERT_EQ(ui.Press(chat->stickerButton), UiDriver::PressResult::Pressed);
    RunFrame();
    ASSERT_NE(Box(), nullptr) << "a sticker asks too";
    // Covers both attempts so far, the text answered with no and the sticker still waiting for an
    // answer.
    EXPECT_EQ(Sent("Users/SendMessage"), 0u);
    ASSERT_EQ(PressOnTopDialog("Yes"), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return data->chatEnabled; }, 3000));
    EXPECT_EQ(Sent("Settings/SetChatStatus"), 1u);
    EXPECT_TRUE(Shown().empty()) << "the player sends again";
    // The same press as before now goes through without a question, which leaves one request in
    // all.
    ASSERT_EQ(ui.Press(chat->stickerButton), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return Shown().size() == 1; }, 3000));
    EXPECT_EQ(Shown()[0], "sticker");
    EXPECT_EQ(Sent("Users/SendMessage"), 1u);
}

TEST_F(MatchChatTest, ARefusedMessageShowsTheServersWordsAndIsNotListed) {
    PressChatButton();
    // Called directly, past the keyboard, so the empty text reaches the server and the refusal is
    // the server's own.
    chat->SendMessage("");
    ASSERT_TRUE(RunUntil([&] { return Box() != nullptr; }, 3000));
    EXPECT_EQ(Box()->message(), std::optional<std::string>("پیام خالی است"));
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace Palquin

namespace Palquin {
namespace {

using Presentation::HomePage::Dialogs::StickerDialogBox;

// The match chat's sticker button opens the same picker as the group chat.
TEST_F(MatchChatTest, AStickerPickedInThePickerIsSentInTheMatchChat) {
    // The dialog type has to be known to the manager before OpenPicker asks for it.
    StickerDialogBox::Register(*manager);
    chat->Link({.openStickerDialog = [this](std::function<void(std::optional<std::int32_t>)> done) {
        StickerDialogBox::OpenPicker(root->container(), std::move(done));
    }});
    // Loaded before the picker opens, since its rows come from the loaded stickers.
    Get<Services::IMessagingService>().LoadStickers();
    PressChatButton();
    ASSERT_TRUE(chat->stickerButton->gameObject()->activeSelf()) << "a chat with a picker offers stickers";
    ASSERT_EQ(ui.Press(chat->stickerButton), UiDriver::PressResult::Pressed);
    RunFrames(3);
    auto* picker = dynamic_cast<StickerDialogBox*>(manager->top());
    ASSERT_NE(picker, nullptr);
    auto rows = picker->stickerScroller.Get()->scroller()->activeCellViews();
    ASSERT_FALSE(rows.empty());
    // Index 1 of the data belongs to Cell1 of the first row, as the cells count from 0. It is
    // copied before the press because choosing may close the picker and take its data along.
    const auto sticker = picker->stickerScroller.Get()->data().at(1);
    auto* cell = rows.front()->gameObject()->FindChild("Cell1");
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(ui.Press(cell->GetComponent<Platform::UI::Button>()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return Shown().size() == 1; }, 3000));
    EXPECT_EQ(Shown()[0], "sticker");
    EXPECT_EQ(Sent("Users/SendMessage"), 1u);
    const auto sent = world->server().RequestsTo("/api/v2/Users/SendMessage");
    ASSERT_EQ(sent.size(), 1u);
    // The row only says "sticker", so the request's body is searched for the id to prove that the
    // chosen one was sent.
    EXPECT_NE(sent.front().body.find(std::to_string(sticker.id)), std::string::npos) << sent.front().body;
}

TEST_F(MatchChatTest, ClosingThePickerWithoutAPickSendsNothing) {
    StickerDialogBox::Register(*manager);
    chat->Link({.openStickerDialog = [this](std::function<void(std::optional<std::int32_t>)> done) {
        StickerDialogBox::OpenPicker(root->container(), std::move(done));
    }});
    Get<Services::IMessagingService>().LoadStickers();
    PressChatButton();
    ASSERT_EQ(ui.Press(chat->stickerButton), UiDriver::PressResult::Pressed);
    RunFrames(3);
    ASSERT_NE(dynamic_cast<StickerDialogBox*>(manager->top()), nullptr);
    UiDriver::PressBack();
    // Several frames pass so that a message sent by mistake on closing would have time to appear
    // in the log.
    RunFrames(5);
    EXPECT_EQ(manager->top(), nullptr);
    EXPECT_EQ(Sent("Users/SendMessage"), 0u);
}

}  // namespace
}  // namespace Palquin
