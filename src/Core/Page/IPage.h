#pragma once

// Purpose: the face a page shows to the stack and to its children. Parents are
// held through it, so a page that contains other pages stacks like any other.
// Main thread only.
//
// Every page declares its name, once, with PALQUIN_PAGE_NAME as the first line
// of its public part; code that tells pages apart compares against the class's
// constant, never against a type name worked out at run time:
//
//   class GameMenuUI : public Core::Page::Page {
//   public:
//       PALQUIN_PAGE_NAME(GameMenuUI)
//       ...
//   if (page.GetPageName() == GameMenuUI::pageName) ...

#include <string_view>
#include <type_traits>

// Declares `pageName` (the class's name, a constant) and the accessor that
// returns it. The argument must be the enclosing class: any other name, a
// rename included, fails to compile.
#define PALQUIN_PAGE_NAME(Class)                                                 \
    static constexpr std::string_view pageName = #Class;                         \
    std::string_view GetPageName() const override { return pageName; }           \
    void PalquinPageNameNamesItsClass() const {                                  \
        static_assert(std::is_same_v<Class, std::remove_cvref_t<decltype(*this)>>, \
                      "PALQUIN_PAGE_NAME must name the class it stands in");     \
    }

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
    // The page's declared name (PALQUIN_PAGE_NAME): its class's name.
    virtual std::string_view GetPageName() const = 0;
};

}  // namespace Palquin::Core::Page
