// The web view as a screen drives it and a page answers: what it was asked,
// callbacks a frame after the page acts, and the address patterns.

#include "Platform/WebView/WebViewObject.h"

#include "Platform/Engine/GameObject.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::WebView::WebViewObject;
using Outcome = WebViewObject::LinkOutcome;

namespace {

// Every callback of the view ends up in one log with its frame number, so a test can check the
// order across different kinds of callback as well as the frame they arrived in.
class WebViewObjectTest : public Palquin::Testing::RuntimeFixture {
protected:
    WebViewObjectTest() {
        WebViewObject::Callbacks callbacks;
        // Makes one handler per kind. The returned handler copies the pointer to the literal and
        // the fixture pointer, so it stays valid after this local helper has gone.
        auto note = [this](const char* kind) {
            return [this, kind](const std::string& text) { Note(std::string(kind) + " " + text); };
        };
        callbacks.cb = note("message");
        callbacks.err = note("error");
        callbacks.httpErr = note("http");
        callbacks.ld = note("loaded");
        callbacks.started = note("started");
        callbacks.hooked = note("hooked");
        // Progress passes a number and not a text, so the helper above does not fit it.
        callbacks.progress = [this](int percent) { Note("progress " + std::to_string(percent)); };
        view->Init(std::move(callbacks), {.transparent = true, .zoom = false, .ua = ""});
    }
    void Note(const std::string& what) { events.push_back(what + " @" + std::to_string(runtime().time().frameCount)); }

    WebViewObject* view = GameObject::Create("WebViewObject")->AddComponent<WebViewObject>();
    std::vector<std::string> events;
};

}  // namespace

TEST_F(WebViewObjectTest, RecordsWhatTheScreenAsked) {
    EXPECT_TRUE(view->IsInitialized());
    EXPECT_TRUE(view->options().transparent);
    EXPECT_EQ(view->userAgent(), WebViewObject::defaultUserAgent);
    view->SetMargins(10, 200, 20, 0);
    // Four margins are given; the fifth value stays false when the caller leaves it out.
    EXPECT_EQ(view->margins(), (WebViewObject::Margins{10, 200, 20, 0, false}));
    EXPECT_FALSE(view->GetVisibility()) << "created hidden";
    view->SetVisibility(true);
    view->Pause();
    EXPECT_TRUE(view->isPaused());
    view->Resume();
    view->SetTextZoom(100);
    view->SetScrollbarsVisibility(false);
    view->LoadURL("https://example.ir/news/4?ts=1");
    view->EvaluateJS("Unity.call('ua=' + navigator.userAgent)");
    EXPECT_TRUE(view->GetVisibility());
    EXPECT_FALSE(view->isPaused());
    EXPECT_EQ(view->textZoom(), 100);
    EXPECT_FALSE(view->scrollbarsVisible());
    // The address is recorded by LoadURL itself, with no page event needed.
    EXPECT_EQ(view->loadedUrls(), std::vector<std::string>{"https://example.ir/news/4?ts=1"});
    // The script is only recorded, not run: it would call back with a message, yet the log is
    // still empty after a frame.
    EXPECT_EQ(view->evaluatedScripts().size(), 1u);
    EXPECT_EQ(view->url(), "https://example.ir/news/4?ts=1");
    RunFrame();
    EXPECT_TRUE(events.empty()) << "nothing happens until the page acts";
}

TEST_F(WebViewObjectTest, ThePagesCallbacksArriveInTheNextFrameInOrder) {
    view->LoadURL("https://example.ir/news/4");
    view->PageStarted("https://example.ir/news/4");
    view->ReportProgress(40);
    view->PostMessage("ua=Mozilla/5.0");
    view->PageHttpError(404, "https://example.ir/favicon.ico");
    view->PageError(-2, "net::ERR_NAME_NOT_RESOLVED", "https://example.ir/news/4");
    view->PageFinished("https://example.ir/news/4");
    EXPECT_TRUE(events.empty()) << "never inside the call";
    // Six page actions wait in the queue, but seven entries arrive: finishing the page first
    // reports progress 100 and then loaded.
    EXPECT_EQ(view->pendingCallbacks(), 6u);
    RunFrame();
    // Errors arrive as one text with tabs between the parts: code and address for http, code,
    // description and address for a load error. A handler has to split them in that order.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "started https://example.ir/news/4 @1", "progress 40 @1", "message ua=Mozilla/5.0 @1",
                          "http 404\thttps://example.ir/favicon.ico @1",
                          "error -2\tnet::ERR_NAME_NOT_RESOLVED\thttps://example.ir/news/4 @1", "progress 100 @1",
                          "loaded https://example.ir/news/4 @1"}));
    EXPECT_EQ(view->Progress(), 100);
}

// The rows fix the precedence. An allow match overrides deny, a deny match wins over hook, and a
// hook match on a link that was let through gives Hooked instead of Loaded. The third row has the
// allowed address only inside its query, so the anchored pattern does not match it and deny
// applies.
TEST_F(WebViewObjectTest, PatternsDecideWhatALinkDoes) {
    struct Case {
        const char* allow;
        const char* deny;
        const char* hook;
        const char* link;
        Outcome outcome;
    };
    const Case cases[] = {
        {"", "", "", "https://any.example/", Outcome::Loaded},
        {"^https://example\\.ir/", ".*", "", "https://example.ir/news/5", Outcome::Loaded},
        {"^https://example\\.ir/", ".*", "", "https://evil.example/?https://example.ir/", Outcome::Blocked},
        {"", ".*", "", "https://example.ir/news/5", Outcome::Blocked},
        {"", "", "^palquin://", "palquin://shop", Outcome::Hooked},
        {"", ".*", "^palquin://", "palquin://shop", Outcome::Blocked},
        {"^palquin://", ".*", "^palquin://", "palquin://shop", Outcome::Hooked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // Sets all three patterns at once. It is asserted because after a refusal the link would
        // be judged by the previous row's patterns.
        ASSERT_TRUE(view->SetURLPattern(c.allow, c.deny, c.hook));
        EXPECT_EQ(view->FollowLink(c.link), c.outcome);
    }
    events.clear();
    RunFrame();
    // Seven links were followed and three were blocked. Those three leave no entry, so four
    // callbacks remain, in the order of the rows.
    EXPECT_EQ(events, (std::vector<std::string>{"started https://any.example/ @1",
                                                "started https://example.ir/news/5 @1", "hooked palquin://shop @1",
                                                "hooked palquin://shop @1"}));
    ASSERT_TRUE(view->SetURLPattern("^https://example\\.ir/", ".*", ""));
    // The lone bracket does not compile as an expression. The call returns false and changes none
    // of the three patterns, as the next two links show.
    EXPECT_FALSE(view->SetURLPattern("(", "", "")) << "an invalid expression is refused";
    EXPECT_EQ(view->FollowLink("https://example.ir/x"), Outcome::Loaded) << "the patterns in force stay";
    EXPECT_EQ(view->FollowLink("https://other.example/"), Outcome::Blocked);
}

// Uses a runtime of its own because the fixture's constructor would call Init. The runtime is
// declared first, so it is there before the game object is created and outlasts the test's use of
// it.
TEST(WebViewObjectUninitialised, LoadsNothingAndDeliversNothing) {
    Palquin::Testing::VirtualRuntime engine;
    auto* view = GameObject::Create("WebViewObject")->AddComponent<WebViewObject>();
    view->LoadURL("https://example.ir/");
    view->PageStarted("https://example.ir/");
    EXPECT_TRUE(view->loadedUrls().empty());
    EXPECT_EQ(view->pendingCallbacks(), 0u);
    // Two calls were refused, but just one line is logged.
    EXPECT_EQ(engine.Logs().size(), 1u);
}
