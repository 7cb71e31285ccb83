#pragma once

// Clean-up of question texts before they are shown.

#include <string>
#include <string_view>

namespace Palquin::Core::Extentions {

struct StringExtensions {
    // NFKC (which also turns Arabic presentation forms into base letters), then every
    // U+00A1 removed. The Arabic doubling mark U+0651 stays.
    static std::string RemoveTashdid(std::string_view input);
};

}  // namespace Palquin::Core::Extentions
