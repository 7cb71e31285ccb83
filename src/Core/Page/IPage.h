#pragma once

// How pages know each other: a parent is always held as an IPage, so container
// pages and plain pages can be stacked alike. Main thread only.

namespace Palquin::Core::Page {

class PageStack;

class IPage {
public:
    virtual ~IPage() = default;
    // The stack the page belongs to; null before its first opening.
    virtual PageStack* stack() const = 0;
    // The page comes to the front: `initial` when just opened, false when a child above it closed.
    virtual void OnOpen(bool initial) = 0;
    // Asks the page to close; the page may refuse.
    virtual void Close() = 0;
};

}  // namespace Palquin::Core::Page
