#pragma once

// The login dialog's e-mail check. \w in the pattern covers every Unicode letter,
// non-spacing mark, decimal digit and connector punctuation, so local parts in
// Persian pass; the match is case-sensitive and must cover the whole text.

#include <optional>
#include <string>
#include <string_view>

namespace Palquin::Core::Utils {

struct EmailValidator {
    static constexpr std::string_view EMAIL_PATTERN =
        R"(^(([\w-]+\.)+[\w-]+|([a-zA-Z]{1}|[\w-]{2,}))@((([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])){1}|([a-zA-Z]+[\w-]+\.)+[a-zA-Z]{2,4})$)";

    // False for no text.
    static bool Verifies(const std::optional<std::string>& email);
    static bool Verifies(std::string_view email);
};

}  // namespace Palquin::Core::Utils
