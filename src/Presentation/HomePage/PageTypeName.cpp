/*
 * Takes page names from run-time type information, so they follow the object's real class and not
 * the name it declares; the stack lookup reuses the single-page function.
 */
#include "Presentation/HomePage/PageTypeName.h"

#include <typeinfo>

#include "Core/Page/IPage.h"
#include "Core/Page/PageStack.h"
#include "Core/Utils/TypeNames.h"

namespace Palquin::Presentation::HomePage {

std::string PageTypeName(const Core::Page::IPage& page) { return Core::Utils::ShortTypeName(typeid(page)); }

std::string TopPageTypeName(const Core::Page::IPage& root) {
    auto* stack = root.stack();
    if (!stack || stack->depth() == 0 || !stack->Peek()) return {};
    return PageTypeName(*stack->Peek());
}

}  // namespace Palquin::Presentation::HomePage
