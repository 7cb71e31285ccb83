// The in-app web view: which addresses load and how, the links a loaded page may
// follow, and the page that shows an address with its progress box, alert and music.

#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/WebView/WebAddress.h"
#include "Presentation/WebView/WebViewHelper.h"
#include "Presentation/WebView/WebViewUI.h"

#include "Core/Dialogs/DefaultDialogs.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Page/Page.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/Text.h"
#include "support/UiFixture.h"
#include "support/PlainPage.h"

#include <gtest/gtest.h>

using namespace Palquin::Presentation::WebView;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::WebView::WebViewObject;
using Outcome = WebViewObject::LinkOutcome;

// Plays the platform's part by hand: the tests call PageStarted, PageFinished, PageError and
// FollowLink on the view object, run frames, and then read what the helper and the page made of
// it. Addresses are first checked alone, as a table over WebAddress::Prepare, and then through
// WebViewHelper::LoadUrl, which passes accepted ones to the view and reports refusals. The fixture
// wires one helper, its view and one page together with a fixed clock, so loaded addresses are
// predictable. The order of the played events matters, since a finish without a start, or after an
// error, counts as a failed load.
TEST(WebAddressTest, OnlyWebAddressesAndPackagedPagesLoadAsTheRulesSay) {
    // Maps the name a caller may give to the address really loaded. That is how a file: address
    // can load at all: given directly it is refused, and "other.html" is refused because it has no
    // entry here.
    const WebAddress::LocalPages pages{{"help.html", "file:///data/pages/help.html"}};
    struct Case {
        const char* given;
        bool caching;
        const char* loaded;  // null: refused
    };
    // With the flag true, a ts parameter is added: after "?" when there is no query yet, after "&"
    // when there is one, and before the fragment in both cases. In "news#a?b" the question mark
    // belongs to the fragment, so the stamp still opens the query, giving "news?ts=42#a?b".
    const Case cases[] = {
        {"https://korvalen.ir/news/4", false, "https://korvalen.ir/news/4"},
        {"  http://korvalen.ir/a  ", false, "http://korvalen.ir/a"},
        {"HTTPS://Korvalen.ir/", false, "HTTPS://Korvalen.ir/"},
        {"https://korvalen.ir/news/4", true, "https://korvalen.ir/news/4?ts=42"},
        {"https://korvalen.ir/news?id=4", true, "https://korvalen.ir/news?id=4&ts=42"},
        {"https://korvalen.ir/news?id=4#top", true, "https://korvalen.ir/news?id=4&ts=42#top"},
        {"https://korvalen.ir/news#a?b", true, "https://korvalen.ir/news?ts=42#a?b"},
        {"https://korvalen.ir/my news/a b", false, "https://korvalen.ir/my%20news/a%20b"},
        {"help.html", true, "file:///data/pages/help.html?ts=42"},
        {"javascript:alert(1)", false, nullptr},
        {"JavaScript://korvalen.ir/%0Aalert(1)", false, nullptr},
        {"file:///data/data/app/shared_prefs/account.xml", false, nullptr},
        {"intent://scan/#Intent;scheme=zxing;end", false, nullptr},
        {"data:text/html,<script>alert(1)</script>", false, nullptr},
        {"httpx://korvalen.ir/", false, nullptr},
        {"https-evil://korvalen.ir/", false, nullptr},
        {"http:korvalen.ir", false, nullptr},
        {"https:///path-without-host", false, nullptr},
        {"http.korvalen.ir/page", false, nullptr},
        {"other.html", false, nullptr},
        {"file:help.html", false, nullptr},
        {"", false, nullptr},
        {"   ", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // The time is passed in as 42, so the stamp in the expected addresses is fixed.
        const auto prepared = WebAddress::Prepare(c.given, pages, c.caching, 42);
        if (c.loaded) {
            // An assertion, because the next line dereferences the optional; the reason for a
            // refusal is printed if it fails.
            ASSERT_TRUE(prepared.address.has_value()) << prepared.error;
            EXPECT_EQ(*prepared.address, c.loaded);
        } else {
            EXPECT_FALSE(prepared.address.has_value());
            // A refusal must also say why, since LoadUrl's callers get that text with the failed
            // preload.
            EXPECT_FALSE(prepared.error.empty());
        }
    }
}

namespace {

// Builds the whole chain anew for each test: dialog manager for the progress box, helper and view,
// an opened root page, and the web page itself, not yet opened.
class WebViewTest : public Palquin::Testing::UiFixture {
protected:
    WebViewTest() {
        auto* dialogs = GameObject::Create("Dialogs");
        manager = dialogs->AddComponent<Palquin::Core::Dialogs::DialogBoxManager>();
        manager->canvas = canvas;
        Palquin::Core::Dialogs::DefaultDialogs::Register(*manager);

        // Created inactive so that the link pattern and the clock are already set when
        // SetActive(true) wakes the helper. The view is fetched only after that.
        auto* helperObject = GameObject::Create("Browser", nullptr, false);
        helper = helperObject->AddComponent<WebViewHelper>();
        helper->allowedSubHyperLinks = "korvalen\\.ir/";
        // Every stamp becomes ts=7, which the tests below expect at the end of loaded addresses.
        helper->clockTicks = [] { return std::int64_t{7}; };
        helperObject->SetActive(true);
        view = helper->webViewObject();

        root = GameObject::Create("Inbox", canvas)->AddComponent<Palquin::Testing::PlainPage>();
        root->OpenAsPrimary();
        auto* pageObject = GameObject::Create("WebPage", canvas, false);
        auto& rt = pageObject->rectTransform();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        // The anchors stretch the page over the canvas, and -300 takes 150 off the top and 150 off
        // the bottom. Moving it down by 50 then leaves 150 + 50 = 200 above and 150 - 50 = 100
        // below, the margins the view must receive.
        rt.sizeDelta = {0, -300};          // a 100-pixel bar below, a 200-pixel header above
        rt.anchoredPosition = {0, -50};
        page = pageObject->AddComponent<WebViewUI>();
        page->alertImage = GameObject::Create("Alert", pageObject)->AddComponent<Palquin::Platform::UI::Image>();
        page->alertText = GameObject::Create("AlertText", pageObject)->AddComponent<Palquin::Platform::UI::Text>();
    }

    // Leaves the page waiting, with its progress box open and no event played yet. The last
    // argument is the text the alert shows if the load fails.
    void OpenPage(const std::string& url) {
        page->Open(root, url, "خبر مورد نظر پیدا نشد!");
        RunFrame();
    }
    // Runs until the progress box has closed (its close is a frame or two).
    void Settle() { RunFrames(3); }

    // Borrowed pointers: the objects are made through GameObject::Create and AddComponent, and
    // this class deletes none of them.
    Palquin::Core::Dialogs::DialogBoxManager* manager = nullptr;
    WebViewHelper* helper = nullptr;
    WebViewObject* view = nullptr;
    Palquin::Core::Page::Page* root = nullptr;
    WebViewUI* page = nullptr;
};

}  // namespace

TEST_F(WebViewTest, TheHelperIsOneInstanceNamedForTheViewAndSetsTheViewUpOnFirstUse) {
    EXPECT_EQ(WebViewHelper::instance(), helper);
    // The object was created as "Browser", so the helper itself must have renamed it.
    EXPECT_EQ(helper->gameObject()->name(), "WebViewObject");
    EXPECT_FALSE(view->IsInitialized());
    // The first helper keeps the instance. It is checked again after a frame, so that work the
    // second one puts off cannot take the instance over unnoticed.
    auto* second = GameObject::Create("Second")->AddComponent<WebViewHelper>();
    EXPECT_NE(WebViewHelper::instance(), second);
    RunFrame();
    EXPECT_EQ(WebViewHelper::instance(), helper);

    // The view is set up by the first load and not by waking the helper, so zoom and scrollbars
    // are read only after this call.
    ASSERT_TRUE(helper->LoadUrl("https://korvalen.ir/news/1"));
    EXPECT_TRUE(view->IsInitialized());
    EXPECT_EQ(view->textZoom(), 100);
    EXPECT_FALSE(view->scrollbarsVisible());
    EXPECT_EQ(view->loadedUrls().back(), "https://korvalen.ir/news/1?ts=7");
}

TEST_F(WebViewTest, RefusedAddressesNeverReachTheViewAndReportAFailedPreload) {
    // Declared before the subscription, whose callback holds a reference to it, so it is destroyed
    // after the subscription.
    std::vector<std::pair<bool, std::string>> preloads;
    auto subscription = helper->onPagePreloaded.Subscribe(
        [&](bool ok, const std::string& error) { preloads.emplace_back(ok, error); });
    // Drops what the fixture's setup logged, so an error found below comes from the refusals.
    engine.logs.clear();
    EXPECT_FALSE(helper->LoadUrl("javascript:alert(document.cookie)"));
    EXPECT_FALSE(helper->LoadUrl("file:///etc/passwd"));
    EXPECT_TRUE(view->loadedUrls().empty());
    // One report for each refusal, sent during LoadUrl itself, as no frame has run. The count is
    // asserted first because the next check reads element 0.
    ASSERT_EQ(preloads.size(), 2u);
    EXPECT_FALSE(preloads[0].first);
    EXPECT_FALSE(Logs(Palquin::Platform::Engine::LogType::Error).empty());
    EXPECT_TRUE(helper->LoadUrl("https://korvalen.ir/"));
    // Success is reported as soon as the address is accepted; no start or finish has been played
    // yet.
    EXPECT_TRUE(preloads.back().first);
}

TEST_F(WebViewTest, AfterAPageFinishedOnlyAllowedWebLinksAreFollowed) {
    helper->LoadUrl("https://korvalen.ir/news/1");
    // Until the page has finished, even a foreign address may load, which leaves room for
    // redirects on the way to the page.
    EXPECT_EQ(view->FollowLink("https://elsewhere.example/"), Outcome::Loaded) << "open while loading";
    view->PageStarted("https://korvalen.ir/news/1");
    view->PageFinished("https://korvalen.ir/news/1");
    // The finish takes effect for the links and the script once a frame has run, so the checks
    // come after it.
    RunFrame();
    ASSERT_FALSE(view->evaluatedScripts().empty());
    EXPECT_NE(view->evaluatedScripts().back().find("ua="), std::string::npos);
    struct Case {
        const char* link;
        Outcome outcome;
    };
    for (const Case& c : {Case{"https://korvalen.ir/news/2", Outcome::Loaded},
                          Case{"https://elsewhere.example/", Outcome::Blocked},
                          Case{"HTTP://www.korvalen.ir/a", Outcome::Loaded},
                          Case{"javascript:location='https://korvalen.ir/'", Outcome::Blocked},
                          Case{"intent://korvalen.ir/#Intent;end", Outcome::Blocked},
                          Case{"file:///sdcard/https://korvalen.ir/", Outcome::Blocked}}) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(view->FollowLink(c.link), c.outcome);
    }
    // A changed pattern is followed by another finish and a frame, the point at which the page's
    // links are narrowed again.
    helper->allowedSubHyperLinks = "^https://korvalen\\.ir/";
    view->PageFinished("https://korvalen.ir/news/1");
    RunFrame();
    // The allowed address stands only in the query here. An unanchored pattern would find it there
    // and let the link through.
    EXPECT_EQ(view->FollowLink("https://elsewhere.example/?https://korvalen.ir/"), Outcome::Blocked)
        << "an anchored pattern still anchors at the start";
    EXPECT_EQ(view->FollowLink("https://korvalen.ir/b"), Outcome::Loaded);
    // As a bare regular expression an empty pattern would match every link, so the empty case has
    // to be handled apart and mean that nothing is allowed.
    helper->allowedSubHyperLinks.clear();
    view->PageFinished("https://korvalen.ir/news/1");
    RunFrame();
    EXPECT_EQ(view->FollowLink("https://korvalen.ir/b"), Outcome::Blocked) << "no allowed links: none followed";
    helper->LoadUrl("https://korvalen.ir/news/3");
    EXPECT_EQ(view->FollowLink("https://elsewhere.example/"), Outcome::Loaded) << "a new load opens the patterns";
}

// The link patterns are regular expressions; a link of any length a page makes
// is judged without overflowing the matcher: up to the bound as usual, beyond it
// refused with a warning.
TEST_F(WebViewTest, ALinkOfAnyLengthIsJudgedOrRefusedWithoutOverflowing) {
    helper->LoadUrl("https://korvalen.ir/news/1");
    view->PageStarted("https://korvalen.ir/news/1");
    view->PageFinished("https://korvalen.ir/news/1");
    RunFrame();
    // Read from the class, so the cases stay exactly on both sides of the limit if it changes.
    const std::size_t bound = Palquin::Platform::WebView::WebViewObject::maxJudgedLinkLength;
    auto link = [](const std::string& start, std::size_t length) {
        std::string out = start + "?q=";
        out.resize(length, 'a');
        return out;
    };
    struct Case {
        const char* name;
        std::string link;
        Outcome outcome;
    };
    // The allowed link appears at the bound and one character past it, so length alone turns
    // Loaded into Blocked.
    const Case cases[] = {
        {"allowed, at the bound", link("https://korvalen.ir/a", bound), Outcome::Loaded},
        {"elsewhere, at the bound", link("https://elsewhere.example/", bound), Outcome::Blocked},
        {"allowed, one past the bound", link("https://korvalen.ir/a", bound + 1), Outcome::Blocked},
        {"50,000 characters", link("https://korvalen.ir/a", 50000), Outcome::Blocked},
        {"a million characters", link("https://elsewhere.example/", 1000000), Outcome::Blocked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(view->FollowLink(c.link), c.outcome);
    }
    // One warning anywhere in the run is enough for this check; it does not count one for each
    // overlong link.
    EXPECT_FALSE(Logs(Palquin::Platform::Engine::LogType::Warning).empty());
}

TEST_F(WebViewTest, ErrorsAreParsedFromTheViewsMessage) {
    for (const auto& [message, code, description, url] :
         std::vector<std::tuple<std::string, WebPageReceivedError, std::string, std::string>>{
             {"-2\tnet::ERR_NAME_NOT_RESOLVED\thttps://x.ir/", WebPageReceivedError::ERROR_HOST_LOOKUP,
              "net::ERR_NAME_NOT_RESOLVED", "https://x.ir/"},
             {"-6\ta\tb\thttps://x.ir/", WebPageReceivedError::ERROR_CONNECT, "a\tb", "https://x.ir/"},
             {"garbage", WebPageReceivedError::ERROR_UNKNOWN, "", ""},
             {"x\ty\tz", WebPageReceivedError::ERROR_UNKNOWN, "", ""},
             {"-8\tonly one tab", WebPageReceivedError::ERROR_UNKNOWN, "", ""}}) {
        SCOPED_TRACE(message);
        const auto parsed = ParseReceivedError(message);
        EXPECT_EQ(parsed.code, code);
        EXPECT_EQ(parsed.description, description);
        EXPECT_EQ(parsed.failingUrl, url);
    }
}

TEST_F(WebViewTest, ThePageCoversItsRectangleShowsTheLoadedPageAndPausesTheMusic) {
    // Made before the page opens, so there is a player for the page to pause.
    auto* player = GameObject::Create("Audio")->AddComponent<Palquin::Presentation::Audio::AudioPlayer>();
    OpenPage("https://korvalen.ir/news/5");
    EXPECT_TRUE(page->progressBoxOpen());
    EXPECT_EQ(view->margins(), (WebViewObject::Margins{0, 200, 0, 100}));
    // The view stays hidden while the progress box is open and is shown only after a good finish.
    EXPECT_FALSE(helper->visible());
    view->PageStarted("https://korvalen.ir/news/5?ts=7");
    view->PageFinished("https://korvalen.ir/news/5?ts=7");
    Settle();
    EXPECT_FALSE(page->progressBoxOpen());
    EXPECT_TRUE(helper->visible());
    EXPECT_FALSE(page->alertShown());
    EXPECT_TRUE(player->isPaused());

    page->Close();
    RunFrame();
    EXPECT_FALSE(helper->visible());
    EXPECT_TRUE(helper->paused()) << "hiding pauses the view";
    EXPECT_FALSE(player->isPaused()) << "closing gives the music back";
    EXPECT_FALSE(page->gameObject()->activeSelf());
}

// If the page took the later finish for success, it would show the view in place of the alert. The
// second half plays a good load after closing, to which a page still subscribed would answer by
// showing the view.
TEST_F(WebViewTest, AnErrorWinsOverALaterFinishAndClosingUnsubscribes) {
    OpenPage("https://korvalen.ir/news/6");
    view->PageStarted("https://korvalen.ir/news/6");
    view->PageError(-2, "net::ERR_NAME_NOT_RESOLVED", "https://korvalen.ir/news/6");
    view->PageFinished("https://korvalen.ir/news/6");
    Settle();
    EXPECT_TRUE(page->alertShown());
    EXPECT_EQ(page->alertText->text(), "خبر مورد نظر پیدا نشد!");
    EXPECT_FALSE(helper->visible());

    page->Close();
    RunFrame();
    // Closing also clears the alert, so the next opening does not begin with the old failure.
    EXPECT_FALSE(page->alertShown());
    view->PageStarted("https://korvalen.ir/news/6");
    view->PageFinished("https://korvalen.ir/news/6");
    Settle();
    EXPECT_FALSE(helper->visible()) << "a closed page no longer hears the view";
}

// Both failures end in the same alert by different routes: the first through a finish that had no
// start, the second through the failed preload, without a single event from the view.
TEST_F(WebViewTest, APageThatNeverStartsOrARefusedAddressShowsTheAlert) {
    OpenPage("https://korvalen.ir/news/7");
    view->PageFinished("https://korvalen.ir/news/7");  // finished without a start
    Settle();
    EXPECT_TRUE(page->alertShown());
    // The same page object is opened again below, so it has to be closed first.
    page->Close();
    RunFrame();

    OpenPage("javascript:alert(1)");
    Settle();
    EXPECT_FALSE(page->progressBoxOpen()) << "the wait ends at once";
    EXPECT_TRUE(page->alertShown());
    EXPECT_FALSE(helper->visible());
}
