#include "Core/Page/PageStack.h"

#include <algorithm>
#include <stdexcept>

namespace Palquin::Core::Page {

IPage* PageStack::Peek() const {
    if (stack_.empty()) throw std::logic_error("Stack empty.");
    return stack_.back();
}

IPage* PageStack::Pop() {
    if (stack_.empty()) throw std::logic_error("Stack empty.");
    IPage* top = stack_.back();
    stack_.pop_back();
    return top;
}

void PageStack::Forget(const IPage* page) {
    stack_.erase(std::remove(stack_.begin(), stack_.end(), page), stack_.end());
}

}  // namespace Palquin::Core::Page
