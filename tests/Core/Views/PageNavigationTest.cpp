/*
 * Drives a PageNavigation over a few pages on a test canvas and checks which page is active, how
 * the page left is hidden, and in what order messages and events arrive. Build makes the pages,
 * the chosen motion and the event subscriptions, so it has to run before nav or pages is used. The
 * probes on the pages and the subscribed lambdas write into one shared log, which tests compare as
 * text and clear after their own set-up navigations. Without a running motion a transition ends
 * inside NavigateToPage; with one, the test has to run frames or fire the clip event first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/UiFixture.h"

#include "Core/Views/PageNavigations/PageNavigation.h"
#include "Core/Views/PageNavigations/PageNavigationMotion.h"
#include "Platform/Animation/Animator.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"

using namespace Palquin::Core::Views::PageNavigations;
using namespace Palquin::Testing;
using Palquin::Platform::Animation::Animator;
using Palquin::Platform::Animation::AnimatorController;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Engine::MessageTable;
using Palquin::Platform::Engine::Subscription;
using Palquin::Platform::UI::Canvas;
using Palquin::Platform::UI::CanvasGroup;

namespace {

// Points at the log of the living PageNav. Probes are added without arguments and reach the log
// through this pointer, so page messages may be sent only while a PageNav lives.
std::vector<std::string>* journal = nullptr;

// A tab page that answers the three messages by name.
class PageProbe : public Palquin::Platform::Engine::Component {
public:
    static void DeclareMessages(MessageTable& t) {
        // Messages are bound by text: these names must equal the ones the navigation sends, or the
        // "msg" entries go missing from the log.
        t.Add("PageNavigation_OnPageHide", &PageProbe::OnHide);
        t.Add("PageNavigation_OnPageShowing", &PageProbe::OnShowing);
        t.Add("PageNavigation_OnPageShowed", &PageProbe::OnShowed);
    }
    void OnHide() { journal->push_back("hide msg " + name()); }
    void OnShowing() { journal->push_back("showing msg " + name()); }
    void OnShowed() { journal->push_back("showed msg " + name()); }
};

// None ends a transition within the call, Tween after enough frames, Animate on a clip event.
enum class MotionKind { None, Tween, Animate };

class PageNav : public UiFixture {
protected:
    PageNav() { journal = &log; }
    // Runs while log still exists, and before the base class is torn down, so that teardown must
    // not send page messages.
    ~PageNav() override { journal = nullptr; }

    // Appends to pages and replaces nav. A test that builds twice has to clear pages first, or the
    // second navigation would also be given the pages of the first.
    void Build(MotionKind kind, bool canvases = true, int count = 3) {
        GameObject* host = UiBuild::Object(canvas, "Navigation");
        for (int i = 0; i < count; ++i) {
            GameObject* page = UiBuild::Object(canvas, "Page" + std::to_string(i));
            if (canvases) page->AddComponent<Canvas>();
            page->AddComponent<CanvasGroup>();
            page->AddComponent<PageProbe>();
            pages.push_back(page);
        }
        // The motion is put on the host ahead of the navigation, so it is already there when
        // PageNavigation is created.
        if (kind == MotionKind::Tween) host->AddComponent<TweenPageNavigationMotion>();
        if (kind == MotionKind::Animate) {
            auto controller = std::make_shared<AnimatorController>();
            // One state, one trigger and no clip: no clip here can raise the end event, so a test
            // fires it by hand.
            controller->AddState("Idle").AddTrigger("Navigate");
            host->AddComponent<Animator>()->SetController(controller);
            host->AddComponent<AnimatePageNavigationMotion>();
        }
        nav = host->AddComponent<PageNavigation>(pages);
        // The pair is the previous index and the index being left, both taken before the change:
        // going from 2 to 0 after a first navigation logs (-1,2).
        subs.push_back(nav->onPageHide.Subscribe(
            [this](int a, int b) { log.push_back("onPageHide(" + std::to_string(a) + "," + std::to_string(b) + ")"); }));
        subs.push_back(nav->onPageShowing.Subscribe(
            [this](int a) { log.push_back("onPageShowing(" + std::to_string(a) + ")"); }));
        // Here the pair is read after the change, as page left and page now active: the same step
        // logs (2,0).
        subs.push_back(nav->onPageShowed.Subscribe(
            [this](int a, int b) { log.push_back("onPageShowed(" + std::to_string(a) + "," + std::to_string(b) + ")"); }));
    }

    // Needs pages built with canvases, as the component is used without a null check.
    bool CanvasOn(int i) const { return pages[i]->GetComponent<Canvas>()->enabled(); }

    std::vector<std::string> log;
    std::vector<GameObject*> pages;
    PageNavigation* nav = nullptr;
    std::vector<Subscription> subs;
};

TEST_F(PageNav, CreationHidesEveryPage) {
    Build(MotionKind::None);
    for (auto* p : pages) EXPECT_FALSE(p->activeSelf());
    EXPECT_EQ(nav->activePageIndex(), -1);
    EXPECT_EQ(nav->activePage(), nullptr);
    EXPECT_EQ(nav->previousPage(), nullptr);
}

TEST_F(PageNav, FirstNavigationOnlyShowsAndRaisesShowing) {
    Build(MotionKind::Tween);
    // Switched off beforehand, so the check below proves that navigating turns the canvas on.
    pages[2]->GetComponent<Canvas>()->SetEnabled(false);
    nav->NavigateToPage(2);
    EXPECT_EQ(log, (std::vector<std::string>{"onPageShowing(2)"}));
    EXPECT_TRUE(pages[2]->activeSelf());
    EXPECT_TRUE(CanvasOn(2));
    EXPECT_FALSE(nav->isInTransition()) << "no motion on the first page";
    EXPECT_EQ(nav->previousPageIndex(), -1);
}

TEST_F(PageNav, LaterNavigationSendsMessagesAndEventsInOrder) {
    Build(MotionKind::None);
    nav->NavigateToPage(2);
    log.clear();
    nav->NavigateToPage(0);
    EXPECT_EQ(log, (std::vector<std::string>{"hide msg Page2", "onPageHide(-1,2)", "showing msg Page0",
                                             "onPageShowing(0)", "showed msg Page0", "onPageShowed(2,0)"}));
    EXPECT_TRUE(pages[0]->activeSelf());
    EXPECT_TRUE(pages[2]->activeSelf()) << "the previous page's object stays active";
    EXPECT_FALSE(CanvasOn(2));
    EXPECT_TRUE(CanvasOn(0));

    log.clear();
    nav->NavigateToPage(1);
    // The pairs have moved on by one step: 2 was previous and 0 active when page 0 was left.
    EXPECT_EQ(log.at(1), "onPageHide(2,0)");
    EXPECT_EQ(log.back(), "onPageShowed(0,1)");
}

// The home shell's tab pages have a fade group and no canvas: the tab left must
// not stay drawn over the one shown, nor keep taking its touches.
TEST_F(PageNav, ThePageLeftIsHiddenByWhatItHasAndComesBackWhole) {
    enum class Has { Canvas, FadeGroup, Nothing };
    struct Case {
        const char* name;
        Has has;
        bool activeAfter;
    };
    const Case cases[] = {
        {"own canvas: switched off", Has::Canvas, true},
        {"fade group: emptied and untouchable, still running", Has::FadeGroup, true},
        {"plain panel: deactivated", Has::Nothing, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pages.clear();
        Build(MotionKind::None, /*canvases=*/false);
        GameObject* left = pages[0];
        // This page keeps its CanvasGroup as well, so the case shows that a page with both gets
        // its canvas switched off.
        if (c.has == Has::Canvas) left->AddComponent<Canvas>();
        // Removed at once, because the navigations below follow in the same frame and must find no
        // group.
        if (c.has == Has::Nothing) Palquin::Platform::Engine::Object::DestroyImmediate(left->GetComponent<CanvasGroup>());
        nav->NavigateToPage(0);
        nav->NavigateToPage(1);
        EXPECT_EQ(left->activeSelf(), c.activeAfter);
        if (c.has == Has::Canvas) { EXPECT_FALSE(left->GetComponent<Canvas>()->enabled()); }
        if (auto* group = left->GetComponent<CanvasGroup>(); group && c.has == Has::FadeGroup) {
            EXPECT_EQ(group->alpha, 0.0f);
            EXPECT_FALSE(group->blocksRaycasts);
        }
        EXPECT_EQ(pages[1]->GetComponent<CanvasGroup>()->alpha, 1.0f);

        nav->NavigateToPage(0);
        EXPECT_TRUE(left->activeInHierarchy());
        if (c.has == Has::Canvas) { EXPECT_TRUE(left->GetComponent<Canvas>()->enabled()); }
        if (auto* group = left->GetComponent<CanvasGroup>()) {
            EXPECT_EQ(group->alpha, 1.0f);
            EXPECT_TRUE(group->blocksRaycasts);
        }
        EXPECT_EQ(pages[1]->GetComponent<CanvasGroup>()->alpha, 0.0f) << "the page left in turn";
    }
}

TEST_F(PageNav, TheActiveIndexAndNavigationsDuringATransitionAreDropped) {
    Build(MotionKind::Tween);
    nav->NavigateToPage(0);
    log.clear();
    nav->NavigateToPage(0);
    EXPECT_TRUE(log.empty());

    nav->NavigateToPage(2);
    EXPECT_TRUE(nav->isInTransition());
    // The showing event comes within the call; the showed message and event wait for the motion's
    // end.
    EXPECT_EQ(log.back(), "onPageShowing(2)");
    log.clear();
    nav->NavigateToPage(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(nav->activePageIndex(), 2);

    ASSERT_TRUE(RunUntil([&] { return !nav->isInTransition(); }));
    EXPECT_EQ(log, (std::vector<std::string>{"showed msg Page2", "onPageShowed(0,2)"}));
    EXPECT_EQ(nav->activePageIndex(), 2) << "nothing was queued";
}

TEST_F(PageNav, TweenMotionFadesOutFastThenZoomsAndFadesIn) {
    Build(MotionKind::Tween);
    // Frames of 5 ms, so the 20 ms fade of the old page spans several frames and the test can stop
    // between the two phases.
    SetFrameDelta(1.0 / 200);
    nav->NavigateToPage(0);
    nav->NavigateToPage(1);
    auto* oldGroup = pages[0]->GetComponent<CanvasGroup>();
    auto* newGroup = pages[1]->GetComponent<CanvasGroup>();
    EXPECT_FALSE(oldGroup->blocksRaycasts);
    EXPECT_FALSE(newGroup->blocksRaycasts);
    EXPECT_EQ(newGroup->alpha, 0.0f);

    RunFor(0.02 + 0.006);  // the old page is gone in d/10 = 0.02 s
    EXPECT_NEAR(oldGroup->alpha, 0.0f, 1e-5f);
    // About 6 ms into the second phase the new page has barely grown from its starting scale of
    // 0.8.
    EXPECT_LT(pages[1]->rectTransform().localScale.x, 0.85f);
    EXPECT_GE(pages[1]->rectTransform().localScale.x, 0.8f);
    EXPECT_TRUE(nav->isInTransition());

    // Makes 0.226 s in all, by which time the motion is over.
    RunFor(0.2);
    EXPECT_FALSE(nav->isInTransition());
    EXPECT_EQ(newGroup->alpha, 1.0f);
    EXPECT_TRUE(newGroup->blocksRaycasts);
    EXPECT_FALSE(oldGroup->blocksRaycasts) << "the old page stays faded and untouchable";
    EXPECT_FLOAT_EQ(pages[1]->rectTransform().localScale.x, 1.0f);
}

TEST_F(PageNav, AnimatorMotionEndsOnlyOnItsClipEvent) {
    Build(MotionKind::Animate);
    nav->NavigateToPage(0);
    nav->NavigateToPage(1);
    EXPECT_TRUE(nav->isInTransition());
    // Frames alone must not end this transition, and the navigation to page 2 is still dropped
    // after them.
    RunFrames(30);
    nav->NavigateToPage(2);
    EXPECT_EQ(nav->activePageIndex(), 1);
    nav->GetComponent<Animator>()->FireEvent("OnAnimationEvent_EndNavigation");
    EXPECT_FALSE(nav->isInTransition());
    EXPECT_EQ(log.back(), "onPageShowed(0,1)");
}

TEST_F(PageNav, AnInactiveNavigationEndsAtOnceWithoutItsMotion) {
    for (bool disableOnlyComponent : {false, true}) {
        SCOPED_TRACE(disableOnlyComponent);
        pages.clear();
        Build(MotionKind::Tween);
        nav->NavigateToPage(0);
        // Switched off after the first page is shown, as a first navigation runs no motion anyway
        // and would prove nothing.
        if (disableOnlyComponent) nav->SetEnabled(false);
        else nav->gameObject()->SetActive(false);
        log.clear();
        nav->NavigateToPage(1);
        EXPECT_FALSE(nav->isInTransition());
        EXPECT_EQ(log.back(), "onPageShowed(0,1)");
        EXPECT_EQ(pages[1]->GetComponent<CanvasGroup>()->alpha, 1.0f) << "no fade was started";
    }
}

TEST_F(PageNav, AnIndexOutsideThePagesIsACallerFault) {
    Build(MotionKind::None);
    // With three pages, 3 is the first index past the end. The throw must leave the active index
    // as it was.
    EXPECT_THROW(nav->NavigateToPage(3), std::out_of_range);
    EXPECT_THROW(nav->NavigateToPage(-2), std::out_of_range);
    EXPECT_EQ(nav->activePageIndex(), -1);
}

}  // namespace

namespace {

TEST_F(PageNav, DevelopmentTraceTimesTheTransitionInTheMotionsColour) {
    Build(MotionKind::Tween);
    // A static switch reached by reference, which outlives the fixture; it is turned off again
    // below so that other tests log nothing extra.
    Palquin::Core::Views::ViewMotionBase::developmentTrace() = true;
    nav->NavigateToPage(0);
    nav->NavigateToPage(1);
    ASSERT_TRUE(RunUntil([&] { return !nav->isInTransition(); }));
    Palquin::Core::Views::ViewMotionBase::developmentTrace() = false;
    auto lines = Logs(Palquin::Platform::Engine::LogType::Log);
    // Two navigations but one line, since the first page is shown without a motion.
    ASSERT_EQ(lines.size(), 1u);
    // A prefix test: rfind from position 0 gives 0 only if the line starts so. The digits after
    // 0.2 are left open because the end falls on a frame boundary.
    EXPECT_EQ(lines[0].rfind("<color=#FF00FFFF>TweenPageNavigationMotion\t\tTime: 0.2", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("\t\tframe: "), std::string::npos);
}

}  // namespace
