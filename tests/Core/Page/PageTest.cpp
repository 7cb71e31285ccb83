#include "Core/Page/Page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Engine/GameObject.h"
#include "support/RuntimeFixture.h"

namespace {

using Palquin::Core::Page::IPage;
using Palquin::Core::Page::Page;
using Palquin::Core::Page::PageStack;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Engine::Subscription;

// Records what happens to it into a shared journal.
class JournalPage : public Page {
public:
    PALQUIN_PAGE_NAME(JournalPage)
    std::vector<std::string>* journal = nullptr;
    bool refuse = false;
    void OnOpen(bool initial) override { Note(std::string("OnOpen(") + (initial ? "true" : "false") + ")"); }
    void Note(const std::string& what) const {
        if (journal) journal->push_back(name() + "." + what);
    }

protected:
    void CloseQuery() override {
        if (!refuse) Page::CloseQuery();
    }
};

class PageTest : public Palquin::Testing::RuntimeFixture {
protected:
    JournalPage* Make(const std::string& name) {
        auto* page = GameObject::Create(name)->AddComponent<JournalPage>();
        page->journal = &journal;
        subscriptions.push_back(page->onClose.Subscribe([this, page] { journal.push_back(page->name() + ".onClose"); }));
        return page;
    }
    void SetUp() override {
        subscriptions.push_back(Page::onEachPageOpened().Subscribe([this](Page* p) {
            journal.push_back("opened(" + p->name() + ")");
        }));
        subscriptions.push_back(Page::onEachPageClosed().Subscribe([this](Page* p) {
            journal.push_back("closed(" + p->name() + ")");
        }));
    }
    std::vector<std::string> journal;
    std::vector<Subscription> subscriptions;
};

TEST_F(PageTest, OpeningAndClosingRaiseEventsInOrder) {
    auto* root = Make("Root");
    auto* child = Make("Child");

    root->Open(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"Root.OnOpen(true)", "opened(Root)"}));
    EXPECT_EQ(root->stack()->depth(), 1);
    EXPECT_FALSE(root->hasChild());
    EXPECT_TRUE(root->isHead());

    journal.clear();
    child->Open(root);
    EXPECT_EQ(journal, (std::vector<std::string>{"Child.OnOpen(true)", "opened(Child)"}));
    EXPECT_EQ(child->stack(), root->stack());
    EXPECT_EQ(root->stack()->depth(), 2);
    EXPECT_TRUE(root->hasChild());
    EXPECT_FALSE(root->isHead());
    EXPECT_TRUE(child->isHead());

    journal.clear();
    child->Close();
    EXPECT_EQ(journal, (std::vector<std::string>{"Child.onClose", "Root.OnOpen(false)", "closed(Child)"}));
    EXPECT_FALSE(child->isOpen());
    EXPECT_EQ(root->stack()->depth(), 1);
    EXPECT_TRUE(root->isHead());
    // It keeps its stack and parent after closing.
    EXPECT_EQ(child->parent(), root);
    EXPECT_EQ(child->stack(), root->stack());
}

TEST_F(PageTest, OpenedHandlerSeesThePagePrepared) {
    struct Prepared : Page {
        std::string_view GetPageName() const override { return "Prepared"; }  // a local class has no static members
        bool loaded = false;
        void OnOpen(bool) override { loaded = true; }
    };
    auto* page = GameObject::Create("P")->AddComponent<Prepared>();
    bool seenLoaded = false;
    auto s = Page::onEachPageOpened().Subscribe([&](Page* p) { seenLoaded = static_cast<Prepared*>(p)->loaded; });
    page->Open(nullptr);
    EXPECT_TRUE(seenLoaded);
}

TEST_F(PageTest, OpeningOnItselfChangesNothing) {
    auto* page = Make("Page");
    page->Open(nullptr);
    journal.clear();
    page->Open(page);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(page->stack()->depth(), 1);
    EXPECT_EQ(page->parent(), nullptr);
}

TEST_F(PageTest, NeverOpenedPageHasNoStackAndIsNotHead) {
    auto* page = Make("Page");
    EXPECT_EQ(page->stack(), nullptr);
    EXPECT_FALSE(page->isHead());
    EXPECT_FALSE(page->hasChild());
    EXPECT_FALSE(page->isOpen());
    EXPECT_EQ(page->GetRoot(), nullptr);
}

// A second close of the same page must not take another page off the stack.
TEST_F(PageTest, ClosingAPageThatIsNotOpenDoesNothing) {
    auto* root = Make("Root");
    auto* a = Make("A");
    auto* b = Make("B");
    root->Open(nullptr);
    a->Open(root);
    a->Close();
    b->Open(root);
    journal.clear();

    a->Close();   // already closed
    a->AllowClose();  // a late agreement, as after a question
    EXPECT_TRUE(journal.empty());
    ASSERT_EQ(root->stack()->depth(), 2);
    EXPECT_EQ(root->stack()->Peek(), b);
    EXPECT_TRUE(b->isOpen());
}

TEST_F(PageTest, NeverOpenedPageIgnoresClose) {
    auto* page = Make("Page");
    page->Close();
    EXPECT_TRUE(journal.empty());
}

TEST_F(PageTest, RefusingCloseQueryKeepsThePageOpenSilently) {
    auto* root = Make("Root");
    auto* child = Make("Child");
    root->Open(nullptr);
    child->Open(root);
    child->refuse = true;
    journal.clear();
    child->Close();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(child->isOpen());
    EXPECT_EQ(root->stack()->depth(), 2);
}

TEST_F(PageTest, StackListsTopFirst) {
    auto* a = Make("A");
    auto* b = Make("B");
    auto* c = Make("C");
    a->Open(nullptr);
    b->Open(a);
    c->Open(b);
    const std::vector<IPage*> expected{c, b, a};
    EXPECT_EQ(a->stack()->ToArray(), expected);
    std::vector<IPage*> enumerated(a->stack()->begin(), a->stack()->end());
    EXPECT_EQ(enumerated, expected);
    EXPECT_EQ(a->GetRoot(), c);
}

TEST_F(PageTest, EmptyStackPeekAndPopThrow) {
    PageStack stack;
    EXPECT_THROW(stack.Peek(), std::logic_error);
    EXPECT_THROW(stack.Pop(), std::logic_error);
}

TEST_F(PageTest, OpeningAnOpenPageAgainPushesItTwice) {
    auto* root = Make("Root");
    auto* child = Make("Child");
    root->Open(nullptr);
    child->Open(root);
    child->Open(root);
    EXPECT_EQ(root->stack()->depth(), 3);
}

TEST_F(PageTest, PrimaryPageOwnsAnEmptyStackAndClosesWithoutPopping) {
    auto* primary = Make("Primary");
    auto* child = Make("Child");
    primary->OpenAsPrimary();
    EXPECT_EQ(journal, (std::vector<std::string>{"Primary.OnOpen(true)", "opened(Primary)"}));
    ASSERT_NE(primary->stack(), nullptr);
    EXPECT_EQ(primary->stack()->depth(), 0);
    child->Open(primary);
    EXPECT_EQ(primary->stack()->depth(), 1);
    EXPECT_EQ(primary->stack()->Peek(), child);
    child->Close();
    EXPECT_EQ(primary->stack()->depth(), 0);
    journal.clear();
    primary->Close();  // its stack is empty: nothing to pop, no error
    EXPECT_EQ(journal, (std::vector<std::string>{"Primary.onClose", "closed(Primary)"}));
    EXPECT_FALSE(primary->isOpen());
}

TEST_F(PageTest, DestroyedPageLeavesItsStack) {
    auto* root = Make("Root");
    auto* child = Make("Child");
    root->Open(nullptr);
    child->Open(root);
    GameObject::Destroy(child->gameObject());
    RunFrame();
    EXPECT_EQ(root->stack()->depth(), 1);
    EXPECT_TRUE(root->isHead());
}

}  // namespace
