#include "Core/Utils/EmailValidator.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

namespace Palquin::Core::Utils {

namespace {

// ICU's \w also takes every mark and the joiners; the word class the pattern means
// is letters, non-spacing marks, decimal digits and connectors, spelled out here.
// Every \w of the pattern sits inside a bracket class.
std::string TranslatedPattern() {
    std::string pattern(EmailValidator::EMAIL_PATTERN);
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '\\' && i + 1 < pattern.size() && pattern[i + 1] == 'w') {
            out += R"(\p{L}\p{Mn}\p{Nd}\p{Pc})";
            ++i;
        } else if (pattern[i] == '\\' && i + 1 < pattern.size()) {
            out += pattern[i];
            out += pattern[++i];
        } else {
            out += pattern[i];
        }
    }
    return out;
}

const icu::RegexPattern* CompiledPattern() {
    static const std::unique_ptr<icu::RegexPattern> compiled = [] {
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError;
        std::unique_ptr<icu::RegexPattern> p(
            icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(TranslatedPattern()), 0, parseError, status));
        return U_SUCCESS(status) ? std::move(p) : nullptr;
    }();
    return compiled.get();
}

}  // namespace

bool EmailValidator::Verifies(const std::optional<std::string>& email) {
    return email.has_value() && Verifies(std::string_view(*email));
}

bool EmailValidator::Verifies(std::string_view email) {
    const auto* pattern = CompiledPattern();
    if (pattern == nullptr) return false;
    UErrorCode status = U_ZERO_ERROR;
    auto text = icu::UnicodeString::fromUTF8(icu::StringPiece(email.data(), static_cast<int32_t>(email.size())));
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(text, status));
    if (U_FAILURE(status)) return false;
    // Bounded work for hostile input typed into the field.
    matcher->setTimeLimit(200, status);
    bool matched = matcher->matches(status);
    return U_SUCCESS(status) && matched;
}

}  // namespace Palquin::Core::Utils
