#pragma once

// Back stack common to pages that were opened one from another; whichever page
// is on top is the visible one. The stack does not own its pages (they are scene
// objects that outlive their time on it). Enumeration and ToArray go from the
// top down.
//
//   stack.Push(&home);
//   for (IPage* page : stack) { ... }   // top first
//
// Peek and Pop on an empty stack throw std::logic_error (an invalid operation);
// callers look at `depth` or the page's `isOpen` first. Main thread only.

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "Core/Page/IPage.h"

namespace Palquin::Core::Page {

// Made with std::make_shared: the pages of one chain share it.
class PageStack : public std::enable_shared_from_this<PageStack> {
public:
    using const_iterator = std::vector<IPage*>::const_reverse_iterator;

    int depth() const { return static_cast<int>(stack_.size()); }
    IPage* Peek() const;
    void Push(IPage* page) { stack_.push_back(page); }
    IPage* Pop();
    std::vector<IPage*> ToArray() const { return {stack_.rbegin(), stack_.rend()}; }

    const_iterator begin() const { return stack_.rbegin(); }
    const_iterator end() const { return stack_.rend(); }

    // Drops every entry of `page` (a page that is being destroyed), so the stack
    // never hands out a dangling page.
    void Forget(const IPage* page);

private:
    std::vector<IPage*> stack_;  // bottom first
};

}  // namespace Palquin::Core::Page
