#include "Core/Page/Page.h"

namespace Palquin::Core::Page {

using Platform::Engine::Event;

Event<Page*>& Page::onEachPageOpened() {
    static Event<Page*> event;
    return event;
}

Event<Page*>& Page::onEachPageClosed() {
    static Event<Page*> event;
    return event;
}

bool Page::hasChild() const { return stack_ && stack_->depth() > 1; }

bool Page::isHead() const { return stack_ && stack_->depth() > 0 && stack_->Peek() == this; }

void Page::Open(IPage* parent) {
    if (parent == this) return;
    parent_ = parent;
    PageStack* parentStack = parent ? parent->stack() : nullptr;
    // A parent that was never opened has no stack: the page starts one of its own.
    stack_ = parentStack ? parentStack->shared_from_this() : std::make_shared<PageStack>();
    stack_->Push(this);
    onOwnStack_ = true;
    isOpen_ = true;
    OnOpen(true);
    onEachPageOpened().Raise(this);
}

void Page::OpenAsPrimary() {
    stack_ = std::make_shared<PageStack>();
    onOwnStack_ = false;
    isOpen_ = true;
    OnOpen(true);
    onEachPageOpened().Raise(this);
}

void Page::Close() {
    if (!isOpen_) return;
    CloseQuery();
}

void Page::CloseQuery() { AllowClose(); }

void Page::AllowClose() {
    // A close that was agreed to late (after a question) may find the page closed already.
    if (!isOpen_) return;
    OnClose();
    onEachPageClosed().Raise(this);
}

void Page::OnClose() {
    isOpen_ = false;
    onClose.Raise();
    // A primary page is not on its own stack; the pages above it close themselves.
    if (onOwnStack_ && stack_ && stack_->depth() > 0) stack_->Pop();
    ReopenParent();
}

void Page::ReopenParent() {
    if (parent_) parent_->OnOpen(false);
}

Page* Page::GetRoot() const {
    if (!stack_ || stack_->depth() == 0) return nullptr;
    return dynamic_cast<Page*>(stack_->Peek());
}

void Page::OnDestroy() {
    if (stack_) stack_->Forget(this);
}

}  // namespace Palquin::Core::Page
