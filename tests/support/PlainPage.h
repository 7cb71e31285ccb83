#pragma once

// A page of no kind: a parent for the page under test, or a page that no table
// of the shell names. Main thread only.

#include "Core/Page/Page.h"

namespace Palquin::Testing {

class PlainPage : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(PlainPage)
};

}  // namespace Palquin::Testing
