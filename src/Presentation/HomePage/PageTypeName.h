#pragma once

// The class name of a page, without namespaces: the home shell's tables name
// the pages of every tab by it, so a page matches only its exact type (a
// derived page has a name of its own) and a tab page built elsewhere needs no
// header of ours. Main thread only.

#include <string>

namespace Palquin::Core::Page {
class IPage;
}

namespace Palquin::Presentation::HomePage {

std::string PageTypeName(const Core::Page::IPage& page);
// The name of the top page of `root`'s stack; empty without one.
std::string TopPageTypeName(const Core::Page::IPage& root);

}  // namespace Palquin::Presentation::HomePage
