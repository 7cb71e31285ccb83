#include "Core/Legacy/Persian/Farsi.h"

#include <algorithm>
#include <unordered_map>

#include "Platform/UI/TextLayout.h"

namespace Palquin::Core::Legacy::Persian {

namespace {

using Platform::UI::TextLayout::DecodeUtf8;
using Platform::UI::TextLayout::EncodeUtf8;

constexpr char32_t kZeroWidthNonJoiner = U'\u200C';

// {letter, final, initial, medial, isolated}; a letter that joins only to the
// preceding one repeats its isolated and final forms as initial and medial.
constexpr Farsi::struc Dual(char32_t c, char32_t isolated) {
    return {c, static_cast<char32_t>(isolated + 1), static_cast<char32_t>(isolated + 2),
            static_cast<char32_t>(isolated + 3), isolated};
}
constexpr Farsi::struc Right(char32_t c, char32_t isolated) {
    return {c, static_cast<char32_t>(isolated + 1), isolated, static_cast<char32_t>(isolated + 1), isolated};
}

bool IsDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'\u0660' && c <= U'\u0669') || (c >= U'\u06F0' && c <= U'\u06F9');
}

bool IsLatinLetter(char32_t c) { return c >= U'\u0041' && c <= U'\u007A'; }

// Reverses [first, last) by code point, each run of digits kept in reading order.
void ReverseKeepingDigits(std::u32string::iterator first, std::u32string::iterator last) {
    std::reverse(first, last);
    for (auto it = first; it != last;) {
        if (!IsDigit(*it)) {
            ++it;
            continue;
        }
        auto end = std::find_if(it, last, [](char32_t c) { return !IsDigit(c); });
        std::reverse(it, end);
        it = end;
    }
}

const std::unordered_map<char32_t, const Farsi::struc*>& ByLetter() {
    static const auto map = [] {
        std::unordered_map<char32_t, const Farsi::struc*> m;
        for (const auto& s : Farsi::arrStruc) m.emplace(s.character, &s);
        return m;
    }();
    return map;
}

// Display form to letter. Later entries win, so the forms ی shares with ي
// (initial and medial) read back as the Persian letter.
const std::unordered_map<char32_t, char32_t>& ByForm() {
    static const auto map = [] {
        std::unordered_map<char32_t, char32_t> m;
        for (const auto& s : Farsi::arrStruc)
            for (char32_t form : {s.endGlyph, s.iniGlyph, s.midGlyph, s.isoGlyph}) m[form] = s.character;
        return m;
    }();
    return map;
}

void ReplaceAll(std::u32string& text, std::u32string_view from, std::u32string_view to) {
    for (std::size_t at = text.find(from); at != std::u32string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

const std::array<Farsi::struc, 43> Farsi::arrStruc = {{
    {U'\u0621', U'\uFE80', U'\uFE80', U'\uFE80', U'\uFE80'},  // ء joins neither side
    Right(U'\u0622', U'\uFE81'),  // آ
    Right(U'\u0623', U'\uFE83'),  // أ
    Right(U'\u0624', U'\uFE85'),  // ؤ
    Right(U'\u0625', U'\uFE87'),  // إ
    Dual(U'\u0626', U'\uFE89'),   // ئ
    Right(U'\u0627', U'\uFE8D'),  // ا
    Dual(U'\u0628', U'\uFE8F'),   // ب
    Right(U'\u0629', U'\uFE93'),  // ة
    Dual(U'\u062A', U'\uFE95'),   // ت
    Dual(U'\u062B', U'\uFE99'),   // ث
    Dual(U'\u062C', U'\uFE9D'),   // ج
    Dual(U'\u062D', U'\uFEA1'),   // ح
    Dual(U'\u062E', U'\uFEA5'),   // خ
    Right(U'\u062F', U'\uFEA9'),  // د
    Right(U'\u0630', U'\uFEAB'),  // ذ
    Right(U'\u0631', U'\uFEAD'),  // ر
    Right(U'\u0632', U'\uFEAF'),  // ز
    Dual(U'\u0633', U'\uFEB1'),   // س
    Dual(U'\u0634', U'\uFEB5'),   // ش
    Dual(U'\u0635', U'\uFEB9'),   // ص
    Dual(U'\u0636', U'\uFEBD'),   // ض
    Dual(U'\u0637', U'\uFEC1'),   // ط
    Dual(U'\u0638', U'\uFEC5'),   // ظ
    Dual(U'\u0639', U'\uFEC9'),   // ع
    Dual(U'\u063A', U'\uFECD'),   // غ
    Dual(U'\u0641', U'\uFED1'),   // ف
    Dual(U'\u0642', U'\uFED5'),   // ق
    Dual(U'\u0643', U'\uFED9'),   // ك
    Dual(U'\u0644', U'\uFEDD'),   // ل
    Dual(U'\u0645', U'\uFEE1'),   // م
    Dual(U'\u0646', U'\uFEE5'),   // ن
    Dual(U'\u0647', U'\uFEE9'),   // ه
    Right(U'\u0648', U'\uFEED'),  // و
    Right(U'\u0649', U'\uFEEF'),  // ى joins only to the preceding letter here
    Dual(U'\u064A', U'\uFEF1'),   // ي
    Dual(U'\u067E', U'\uFB56'),   // پ
    Dual(U'\u0686', U'\uFB7A'),   // چ
    Right(U'\u0698', U'\uFB8A'),  // ژ
    Dual(U'\u06A9', U'\uFB8E'),   // ک
    Dual(U'\u06AF', U'\uFB92'),   // گ
    // ی: its own isolated and final forms, and the initial and medial of ي, which
    // look the same and which more fonts carry.
    {U'\u06CC', U'\uFBFD', U'\uFEF3', U'\uFEF4', U'\uFBFC'},
    Right(U'\u06C0', U'\uFBA4'),  // ۀ
}};

bool Farsi::isFromTheSet1(char32_t ch) {
    static constexpr std::u32string_view set = U"جحخهعغفقثصضطكمنتلبيسشظپچکگیئ";
    return set.find(ch) != std::u32string_view::npos;
}

bool Farsi::isFromTheSet2(char32_t ch) {
    static constexpr std::u32string_view set = U"اأإآدذرزوؤةىژۀ";
    return set.find(ch) != std::u32string_view::npos;
}

bool Farsi::charIsLTR(char32_t ch) { return (ch >= U'\u0041' && ch <= U'\u007A') || IsDigit(ch); }

bool Farsi::charIsRTL(char32_t ch) {
    return (ch >= U'\u0600' && ch <= U'\u06FF' && !IsDigit(ch)) || (ch >= U'\u0750' && ch <= U'\u077F') ||
           (ch >= U'\uFB50' && ch <= U'\uFDFF') || (ch >= U'\uFE70' && ch <= U'\uFEFF');
}

std::string Farsi::MakeReverse(std::string_view text) {
    std::u32string s = DecodeUtf8(text);
    std::reverse(s.begin(), s.end());
    return EncodeUtf8(s);
}

std::string Farsi::ArabicReverse(std::string_view s) {
    std::u32string text = DecodeUtf8(s);
    ReverseKeepingDigits(text.begin(), text.end());
    return EncodeUtf8(text);
}

std::string Farsi::reorderWords(std::string_view strIn) {
    std::u32string text = DecodeUtf8(strIn);
    for (auto it = text.begin(); it != text.end();) {
        if (!charIsLTR(*it)) {
            ++it;
            continue;
        }
        // The run goes on over spaces between two letters, as a bidirectional
        // renderer joins "hello world"; a number stays a run of its own.
        auto end = it;
        for (auto next = it; next != text.end();) {
            if (charIsLTR(*next)) {
                end = ++next;
                continue;
            }
            auto after = std::find_if(next, text.end(), [](char32_t c) { return c != U' '; });
            if (*next != U' ' || after == text.end() || !IsLatinLetter(*(next - 1)) || !IsLatinLetter(*after)) break;
            next = after;
        }
        ReverseKeepingDigits(it, end);
        it = end;
    }
    return EncodeUtf8(text);
}

std::string Farsi::Convert(std::string_view In) {
    const std::u32string text = DecodeUtf8(In);
    const auto& letters = ByLetter();
    std::u32string shaped;
    shaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto found = letters.find(text[i]);
        if (found == letters.end()) {
            shaped.push_back(text[i] == kZeroWidthNonJoiner ? U' ' : text[i]);
            continue;
        }
        const struc& letter = *found->second;
        const bool joinsBefore = i > 0 && isFromTheSet1(text[i - 1]);
        const bool joinsAfter = i + 1 < text.size() && (isFromTheSet1(text[i + 1]) || isFromTheSet2(text[i + 1]));
        shaped.push_back(joinsBefore && joinsAfter ? letter.midGlyph
                         : joinsBefore             ? letter.endGlyph
                         : joinsAfter              ? letter.iniGlyph
                                                   : letter.isoGlyph);
    }
    ReplaceAll(shaped, szLamAndAlef, szLa);
    ReplaceAll(shaped, szLamStickAndAlef, szLaStick);
    return reorderWords(ArabicReverse(EncodeUtf8(shaped)));
}

std::string Farsi::ConvertBackToRealFarsi(std::string_view In) {
    const auto& forms = ByForm();
    std::u32string out;
    for (char32_t c : DecodeUtf8(In)) {
        if (c == szLa[0] || c == szLaStick[0]) {
            out += U"\u0627\u0644";  // "ال": alef, then lam, as the ligature stands in visual order
            continue;
        }
        auto found = forms.find(c);
        out.push_back(found == forms.end() ? c : found->second);
    }
    return EncodeUtf8(out);
}

}  // namespace Palquin::Core::Legacy::Persian
