#include "Core/Extentions/StringExtensions.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace Palquin::Core::Extentions {

std::string StringExtensions::RemoveTashdid(std::string_view input) {
    auto text = icu::UnicodeString::fromUTF8(icu::StringPiece(input.data(), static_cast<int32_t>(input.size())));
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    icu::UnicodeString normalized = U_SUCCESS(status) ? nfkc->normalize(text, status) : text;
    if (U_FAILURE(status)) normalized = text;
    icu::UnicodeString kept;
    for (int32_t i = 0; i < normalized.length(); ++i) {
        char16_t unit = normalized.charAt(i);
        if (unit != u'\u00A1') kept.append(unit);
    }
    std::string out;
    kept.toUTF8String(out);
    return out;
}

}  // namespace Palquin::Core::Extentions
