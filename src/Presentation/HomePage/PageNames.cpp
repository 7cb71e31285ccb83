/*
 * Finds the top page through the root's stack on each call, so the name follows whatever page is
 * on top now.
 */
#include "Presentation/HomePage/PageNames.h"

#include "Core/Page/IPage.h"
#include "Core/Page/PageStack.h"

namespace Palquin::Presentation::HomePage {

std::string_view TopPageName(const Core::Page::IPage& root) {
    auto* stack = root.stack();
    if (!stack || stack->depth() == 0 || !stack->Peek()) return {};
    return stack->Peek()->GetPageName();
}

}  // namespace Palquin::Presentation::HomePage
