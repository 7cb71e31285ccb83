// The news and rating dialogs, opened from the game list's main panel against the
// local world: the news lists the server's items and counts the inbox as read; the
// rating's stars light up to the pressed one, ask for a text only after a low
// rating, and send the count (four or five also open the store's review page).

#include "MatchScreenFixture.h"

#include "Platform/Engine/Application.h"
#include "Platform/UI/InputField.h"
#include "Presentation/HomePage/Dialogs/NewsDialogBox.h"
#include "Presentation/HomePage/Dialogs/ReviewDialogBox.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/MainPanelView.h"
#include "Services/IAccountService.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/OffscreenShot.h"

using namespace Palquin;
using Platform::Engine::Application;
using Platform::UI::UiDriver;
using Presentation::HomePage::Dialogs::NewsDialogBox;
using Presentation::HomePage::Dialogs::NewsItemView;
using Presentation::HomePage::Dialogs::ReviewDialogBox;

namespace {

// Drives the news and rating dialogs from the open game list and compares what they show with the
// requests the local world recorded. A press on a panel or dialog button is followed by a wait
// until the service runner is quiet; the dialog is then fetched from the top of the dialog manager
// by its type. A closed dialog may already be destroyed, so the tests take a Weak handle before
// the closing step and accept either a gone or a no longer opened dialog. The picture address test
// stands apart: it needs no world and checks one static function against a table.
class NewsAndReviewTest : public Testing::MatchScreenFixture {
protected:
    // Both dialog types are registered with the manager before a test can press a panel button.
    // OpenHome runs three frames after opening the list and two more follow here, so the panel is
    // looked up only after five.
    void SetUp() override {
        NewsDialogBox::Register(*manager);
        ReviewDialogBox::Register(*manager);
        OpenHome();
        RunFrames(2);
    }

    // Looked up from the canvas on each call instead of being kept. Callers use the result without
    // a null check, so the list has to be open first.
    Presentation::HomePage::Home::GameMenu::Scroller::MainPanelView* Panel() {
        return canvas->GetComponentInChildren<Presentation::HomePage::Home::GameMenu::Scroller::MainPanelView>();
    }
    // Null when the top dialog is of another type or is not opened, so one null check in the test
    // covers both.
    template <class D>
    D* Top() const {
        auto* box = dynamic_cast<D*>(manager->top());
        return box && box->opened() ? box : nullptr;
    }
    // An empty queue without a progress box has to hold for three checks in a row, since one
    // operation can end just before the next is queued. Quiet, quiet, busy puts the count back to
    // 0, and three more quiet checks are needed.
    bool Settled() {
        auto& runner = Get<Presentation::ServiceRunners::ServiceRunner>();
        int quiet = 0;
        return RunUntil([&] {
            quiet = Idle() && runner.currentProgressBox() == nullptr ? quiet + 1 : 0;
            return quiet >= 3;
        }, 3000);
    }
    // A failed ASSERT leaves only this helper, not the calling test, which is why tests still
    // check the dialog they fetch afterwards.
    void Press(Platform::UI::Button* button) {
        ASSERT_EQ(UiDriver::Press(button), UiDriver::PressResult::Pressed);
        ASSERT_TRUE(Settled());
    }
    // Without the environment variable this does nothing. When no offscreen window can be opened
    // the picture is skipped and the test goes on; a failed shot in an open window does count as a
    // failure.
    void ShootIfAsked(const std::string& name) {
        if (!std::getenv("PALQUIN_SCREENSHOT_DIR")) return;
        std::string error;
        if (auto window = Testing::OpenOffscreenWindow(&error)) {
            RunFrame();
            EXPECT_TRUE(Testing::Shoot(*window, name));
        }
    }
    // The bodies of the ratings the world got, in order.
    std::vector<std::string> Ratings() const {
        std::vector<std::string> bodies;
        // The world's request log grows through the whole test, so a test that submits more than
        // once compares with the size it noted before.
        for (const auto& r : world->server().Requests())
            if (r.path.ends_with("Supports/Rate")) bodies.push_back(r.body);
        return bodies;
    }
    ReviewDialogBox* OpenReview() {
        Press(Panel()->reviewButton);
        return Top<ReviewDialogBox>();
    }
    // One entry per star, so comparing with a five-entry row also checks the number of stars. An
    // empty star reference counts as unlit.
    static std::vector<bool> Lit(const ReviewDialogBox& box) {
        std::vector<bool> lit;
        for (const auto& star : box.stars) lit.push_back(star.Get() && star.Get()->selected());
        return lit;
    }
    // The index counts from zero and is not range-checked: 3 presses the fourth star.
    void PressStar(ReviewDialogBox& box, int index) { Press(box.stars[index].Get()->button.Get()); }
};

TEST_F(NewsAndReviewTest, TheNewsButtonListsTheItemsCountsTheInboxReadAndClosesByButtonOrBackKey) {
    auto* account = Get<Services::IAccountService>().data();
    ASSERT_NE(account, nullptr);
    // The zero expected after the press proves something only if the count starts above zero.
    ASSERT_GT(account->newInboxMessageCount(), 0) << "the seeded inbox is unread";
    // Noted before the press, so that only the request made by opening the dialog is counted.
    const auto before = Sent("Inboxes/GetMessages");

    Press(Panel()->newsDialogButton);
    auto* box = Top<NewsDialogBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Sent("Inboxes/GetMessages"), before + 1);
    EXPECT_EQ(account->newInboxMessageCount(), 0);
    // The fixture's world was built from these same default tables, so a fresh copy gives the
    // expected number of items and the first description.
    const auto inbox = Testing::LocalServer::DefaultTables().inbox;
    const auto items = box->GetComponentsInChildren<NewsItemView>();
    EXPECT_EQ(items.size(), inbox.size());
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front()->contents().description, std::optional<std::string>(inbox.front().description));
    ShootIfAsked("news_dialog");

    Platform::Engine::Weak<NewsDialogBox> first(box);
    Press(box->cancelButton.Get());
    EXPECT_TRUE(first.IsGone() || !first->opened());

    Press(Panel()->newsDialogButton);
    auto* again = Top<NewsDialogBox>();
    ASSERT_NE(again, nullptr) << "a fresh dialog each time";
    Platform::Engine::Weak<NewsDialogBox> second(again);
    // Escape is called on the dialog directly, without Press, so the wait for the runner has to be
    // written out.
    again->Escape();
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(second.IsGone() || !second->opened());
}

TEST(NewsPictureAddressTest, APathIsResolvedOnTheServerAndAnythingElseIsRefused) {
    struct Case {
        const char* host;
        const char* image;
        std::optional<std::string> address;
    };
    // Host and path are joined by exactly one slash, whether both, one or neither brings it. An
    // address that starts with two slashes is refused although it begins like a path, because it
    // would name another host. An empty image or an empty host gives no address.
    const Case cases[] = {
        {"http://127.0.0.1:5000", "/images/news/1.png", "http://127.0.0.1:5000/images/news/1.png"},
        {"http://127.0.0.1:5000", "images/news/1.png", "http://127.0.0.1:5000/images/news/1.png"},
        {"http://127.0.0.1:5000/", "/a.png", "http://127.0.0.1:5000/a.png"},
        {"http://127.0.0.1:5000", "", std::nullopt},
        {"http://127.0.0.1:5000", "https://elsewhere.example/a.png", std::nullopt},
        {"http://127.0.0.1:5000", "//elsewhere.example/a.png", std::nullopt},
        {"http://127.0.0.1:5000", "file:/etc/passwd", std::nullopt},
        {"", "/a.png", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " + " + c.image);
        EXPECT_EQ(NewsItemView::PictureAddress(c.host, c.image), c.address);
    }
}

TEST_F(NewsAndReviewTest, StarsLightUpToThePressedOneAndOnlyALowRatingAsksForAText) {
    auto* box = OpenReview();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->submitButton->gameObject()->activeSelf()) << "no star yet";
    EXPECT_FALSE(box->reviewInputField->gameObject()->activeSelf());
    ShootIfAsked("review_dialog");

    // The pressed index counts from zero and the stars up to and including it are lit: 1 lights
    // two. The text field shows for indexes 0 to 2, that is one to three stars.
    struct Case {
        int pressed;
        std::vector<bool> lit;
        bool asksText;
    };
    // Pressed one after another on the same dialog.
    const Case cases[] = {
        {3, {true, true, true, true, false}, false},
        {1, {true, true, false, false, false}, true},
        {1, {true, true, false, false, false}, true},  // the lit star pressed again stays lit
        {0, {true, false, false, false, false}, true},
        {2, {true, true, true, false, false}, true},
        {4, {true, true, true, true, true}, false},
    };
    // The order of the rows matters, as each starts from the state the last one left: going from
    // index 3 to 1 shows that stars also go out, and the last row that the text field is hidden
    // again.
    for (const auto& c : cases) {
        SCOPED_TRACE("star " + std::to_string(c.pressed + 1));
        PressStar(*box, c.pressed);
        EXPECT_EQ(Lit(*box), c.lit);
        EXPECT_EQ(box->selectedStar(), c.pressed);
        EXPECT_EQ(box->reviewInputField->gameObject()->activeSelf(), c.asksText);
        EXPECT_TRUE(box->submitButton->gameObject()->activeSelf());
    }
    EXPECT_TRUE(Ratings().empty()) << "stars alone send nothing";
}

TEST_F(NewsAndReviewTest, SubmitSendsTheStarCountAndOnlyFourOrFiveOpenTheStorePage) {
    struct Case {
        // The first press comes before the typing and the others after it, so {2, 4} types at
        // three stars and submits at five.
        std::vector<int> presses;
        const char* typed;
        std::string stars;
        bool store;
        const char* text;  // in the body, or null for none
    };
    const Case cases[] = {
        {{2}, "کند است", "\"stars\":3", false, "کند است"},
        {{3}, "", "\"stars\":4", true, nullptr},
        // Typed while three stars were chosen, then raised to five: still sent.
        {{2, 4}, "سوال تکراری", "\"stars\":5", true, "سوال تکراری"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        auto* box = OpenReview();
        ASSERT_NE(box, nullptr);
        bool done = false;
        auto sub = box->onSubmitDone.AddListener([&] { done = true; });
        PressStar(*box, c.presses.front());
        box->reviewInputField->SetText(c.typed);
        for (std::size_t i = 1; i < c.presses.size(); ++i) PressStar(*box, c.presses[i]);
        // Opened addresses and ratings both pile up over the rows, so their sizes are taken right
        // before the submit and only growth is judged.
        const auto urls = Application::openedUrls().size();
        const auto sent = Ratings().size();
        Platform::Engine::Weak<ReviewDialogBox> alive(box);
        Press(box->submitButton.Get());
        ASSERT_EQ(Ratings().size(), sent + 1);
        const auto body = Ratings().back();
        EXPECT_NE(body.find(c.stars), std::string::npos) << body;
        if (c.text) {
            EXPECT_NE(body.find(c.text), std::string::npos) << body;
        }
        EXPECT_EQ(Application::openedUrls().size() > urls, c.store);
        if (c.store) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // check.
            EXPECT_EQ(Application::openedUrls().back().rfind("myket://comment?id=", 0), 0u);
        }
        EXPECT_TRUE(alive.IsGone() || !alive->opened()) << "closed after the send";
        EXPECT_TRUE(done);
    }
    EXPECT_TRUE(Get<Services::ISupportService>().reviewStatus().reviewed);
}

TEST_F(NewsAndReviewTest, CloseButtonAndBackKeyCloseWithoutSendingAndTheBackKeyNeedsTheCloseButton) {
    auto* box = OpenReview();
    ASSERT_NE(box, nullptr);
    // With five stars chosen there is a rating that could be sent, so the empty list at the end
    // shows that closing discards it.
    PressStar(*box, 4);
    Platform::Engine::Weak<ReviewDialogBox> first(box);
    // No button has been reported yet; if the handler were not called, -1 would remain and the
    // comparison below would fail.
    int closedWith = -1;
    box->AddCloseHandler([&](Core::Dialogs::DialogBox* d) {
        closedWith = static_cast<ReviewDialogBox*>(d)->selectedButton();
    });
    Press(box->cancelButton.Get());
    EXPECT_EQ(closedWith, ReviewDialogBox::BTN_CANCEL);
    EXPECT_TRUE(first.IsGone() || !first->opened());

    auto* second = OpenReview();
    ASSERT_NE(second, nullptr);
    second->SetButtons(ReviewDialogBox::BTN_SUBMIT);
    EXPECT_FALSE(second->cancelButton->gameObject()->activeSelf());
    second->Escape();
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(second->opened()) << "no close button, no way back";
    second->SetButtons(ReviewDialogBox::BTN_ALL_BUTTONS);
    // Taken only now because the Escape before was expected to leave the dialog open; this one
    // closes it.
    Platform::Engine::Weak<ReviewDialogBox> alive(second);
    second->Escape();
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(alive.IsGone() || !alive->opened());
    EXPECT_TRUE(Ratings().empty());
}

}  // namespace
