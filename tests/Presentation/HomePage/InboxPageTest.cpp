// The inbox against the local world: the game menu's inbox button fetches the
// messages and opens the page with them (rows as tall as their texts, the
// see-more mark only for a linked message), a linked message opens its page in
// the web view, and an unlinked one does nothing.

#include "MatchScreenFixture.h"

#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/MainPanelView.h"
#include "Presentation/HomePage/Home/Inbox/InboxUI.h"
#include "Presentation/WebView/WebViewUI.h"

#include <gtest/gtest.h>

#include "support/OffscreenShot.h"

using namespace Palquin;
using Platform::UI::UiDriver;
namespace Inbox = Presentation::HomePage::Home::Inbox;

namespace {

// Puts a real inbox page on the canvas beside the home menu and links the two, so a test can go
// from the menu's button through the fetched messages to the web view.
class InboxPageTest : public Testing::MatchScreenFixture {
protected:
    void SetUp() override {
        OpenHome();
        inbox = Inbox::InboxUI::Build(canvas);
        {
            // Works on a copy of the menu's present links and changes two of them, so whatever
            // OpenHome linked before stays in place when the whole set is handed back.
            auto links = gameMenu->links();
            links.inboxUI = inbox;
            // The messages the menu fetched reach the page through this callback, which is why a
            // press on the button can fill the scroller.
            links.showInbox = [this](const auto& messages) { inbox->ReloadScroller(messages); };
            gameMenu->Link(std::move(links));
        }
        RunFrames(2);
    }
    // Searches the row views on the canvas, not the scroller's data, so a message without a view
    // gives nullptr. With equal titles the first one found is returned.
    Inbox::InboxScrollMessageView* Row(const std::string& title) {
        for (auto* v : canvas->GetComponentsInChildren<Inbox::InboxScrollMessageView>())
            if (v->titleText->text() == title) return v;
        return nullptr;
    }
    Inbox::InboxUI* inbox = nullptr;
};

TEST_F(InboxPageTest, TheInboxButtonOpensTheMessagesAndALinkedOneOpensItsPage) {
    auto* panel = canvas->GetComponentInChildren<Presentation::HomePage::Home::GameMenu::Scroller::MainPanelView>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(UiDriver::Press(panel->newsButton), UiDriver::PressResult::Pressed);
    // Waits for the page and its data together; an open page alone could still be empty when the
    // rows are looked up.
    ASSERT_TRUE(RunUntil([&] { return inbox->isOpen() && inbox->scroller->data.size() == 2; }, 3000));
    RunFrames(2);
    EXPECT_FALSE(gameMenu->gameObject()->activeSelf()) << "the menu hides under the inbox";

    auto* linked = Row("به‌روزرسانی تازه");
    auto* plain = Row("جایزه هفته");
    ASSERT_NE(linked, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(linked->seeMoreText->activeSelf());
    EXPECT_FALSE(plain->seeMoreText->activeSelf());
    EXPECT_FALSE(plain->createDateText->text().empty());
    Testing::ShootIfAsked([&] { RunFrame(); }, "inbox");

    // A message without a page does nothing.
    ASSERT_EQ(UiDriver::Press(plain->button), UiDriver::PressResult::Pressed);
    RunFrames(2);
    EXPECT_TRUE(inbox->gameObject()->activeSelf());
    EXPECT_FALSE(inbox->webViewUI->isOpen());

    ASSERT_EQ(UiDriver::Press(linked->button), UiDriver::PressResult::Pressed);
    RunFrames(2);
    EXPECT_FALSE(inbox->gameObject()->activeSelf()) << "the inbox hides under the page";
    EXPECT_TRUE(inbox->webViewUI->isOpen());
    EXPECT_EQ(inbox->webViewUI->url(), "https://palquin.test/news/1");
}

// Measures the row heights directly, then checks the laid-out rows against them, and at the end
// reopens the page with no messages.
TEST_F(InboxPageTest, RowsGrowWithTheirTextShareTheHeightOfEqualTextsAndKeepTheMinimum) {
    auto message = [](std::string text) {
        Services::Models::Inbox::InboxServiceOutput m;
        m.title = "t";
        m.description = std::move(text);
        return m;
    };
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "متنی بلند برای اندازه‌گیری ارتفاع ردیف ";
    // Index 0 is short, 1 and 2 share the same long text, and 3 is empty. The equal pair is what
    // the size comparison below uses.
    inbox->Open(gameMenu, {message("کوتاه"), message(longText), message(longText), message("")});
    RunFrames(2);
    auto& list = *inbox->scroller;
    const float shortRow = list.HeightOf("کوتاه");
    const float longRow = list.HeightOf(longText);
    // Even one short word must give a row of at least 100 units.
    EXPECT_GE(shortRow, 100.0f) << "never below the minimum";
    EXPECT_GT(longRow, shortRow * 2) << "a long text makes a tall row";
    EXPECT_EQ(list.GetCellViewSize(*list.scroller, 1), list.GetCellViewSize(*list.scroller, 2));
    // In every row the title stands above the text and the text above the date line.
    using Platform::UI::RectGeometry::GetWorldBounds;
    int rows = 0;
    for (auto* v : canvas->GetComponentsInChildren<Inbox::InboxScrollMessageView>()) {
        SCOPED_TRACE(v->descriptionText->text().substr(0, 20));
        const auto title = GetWorldBounds(v->titleText->gameObject()->rectTransform());
        const auto text = GetWorldBounds(v->descriptionText->gameObject()->rectTransform());
        const auto date = GetWorldBounds(v->createDateText->gameObject()->rectTransform());
        // Heights grow upwards here, so an element stands above another when its lower edge is not
        // below the other's upper edge.
        EXPECT_GE(title.yMin(), text.yMax());
        EXPECT_GE(text.yMin(), date.yMax());
        // The one unit of slack absorbs rounding between the measured and the laid-out height.
        EXPECT_GE(text.height, v->descriptionText->GetPreferredHeight(text.width) - 1) << "the text fits its row";
        ++rows;
    }
    // Guards against the loop passing because it found no rows. Three of the four are enough, so
    // the test does not depend on the last row having a view.
    EXPECT_GE(rows, 3);

    // Reopening with nothing must clear the four earlier messages as well as the scroller's cell
    // count.
    inbox->Open(gameMenu, {});
    RunFrames(1);
    EXPECT_TRUE(list.data.empty());
    EXPECT_EQ(list.scroller->NumberOfCells(), 0);
}

}  // namespace

// Needs no scene, since OpensPage decides from the address alone.
TEST(InboxLinkTest, AServerAddressOpensOnlyWhenHttpsAndAPackagedPageByItsName) {
    struct Case {
        const char* pageUrl;
        bool opens;
    };
    // The second row shows that surrounding spaces and the letter case of the scheme do not
    // matter. A name without a scheme opens, other schemes do not, and an address of spaces only
    // is treated like an empty one.
    const Case cases[] = {
        {"https://palquin.test/news/1", true},
        {"  HTTPS://palquin.test/news/1 ", true},
        {"http://palquin.test/news/1", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"rules", true},  // a packaged page: the web view looks it up
        {"", false},
        {"   ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageUrl);
        EXPECT_EQ(Inbox::InboxUI::OpensPage(c.pageUrl), c.opens);
    }
}
