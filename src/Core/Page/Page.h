#pragma once

// Every full-screen view: a page opens on a parent page and joins its stack;
// closing asks the page first (CloseQuery, the veto point), then takes the top
// of the stack off and lets the parent know it is on top once more. Every
// opening and closing of any page is also announced on two app-wide events.
//
//   settings->Open(homeRoot);      // pushed on homeRoot's stack, OnOpen(true), onEachPageOpened
//   settings->Close();             // CloseQuery -> AllowClose -> OnClose -> homeRoot->OnOpen(false)
//
// A page that is not open ignores Close and AllowClose: closing twice must not
// take a second page off the stack. The stack is shared by the pages of a chain
// and lives as long as one of them holds it. A page being destroyed leaves every
// stack it is on. Main thread only.

#include <memory>

#include "Core/Page/IPage.h"
#include "Core/Page/PageStack.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Core::Page {

class Page : public Platform::Engine::Component, public IPage {
public:
    // Raised after any page has opened / closed.
    static Platform::Engine::Event<Page*>& onEachPageOpened();
    static Platform::Engine::Event<Page*>& onEachPageClosed();
    // Raised when this page closes (inside its base OnClose).
    Platform::Engine::Event<> onClose;

    bool isOpen() const { return isOpen_; }
    IPage* parent() const { return parent_; }
    PageStack* stack() const final { return stack_.get(); }
    std::shared_ptr<PageStack> sharedStack() const { return stack_; }

    // More than one page on the stack; container pages that keep a child of
    // their own on it count from two.
    virtual bool hasChild() const;
    // The page on top of the stack is this one; false without a stack.
    bool isHead() const;

    // Opens on `parent` (null: the bottom of a new stack). Opening on itself does nothing.
    // An open page opened again is pushed a second time.
    void Open(IPage* parent);
    // Owner of a new, empty stack: the pages opened on it go above it.
    void OpenAsPrimary();
    void Close() final;
    // Performs the close: OnClose, then onEachPageClosed.
    void AllowClose();
    void ReopenParent();
    // The page on top of the stack when it is a Page, else null.
    Page* GetRoot() const;

    void OnOpen(bool /*initial*/) override {}

protected:
    // The veto point: the base agrees at once (AllowClose).
    virtual void CloseQuery();
    // The close step; overrides clean up and call the base, or keep the page open by not calling it.
    virtual void OnClose();

    void OnDestroy() override;

private:
    IPage* parent_ = nullptr;
    std::shared_ptr<PageStack> stack_;
    bool isOpen_ = false;
    bool onOwnStack_ = false;  // pushed on `stack_` (not so after OpenAsPrimary)
};

}  // namespace Palquin::Core::Page
