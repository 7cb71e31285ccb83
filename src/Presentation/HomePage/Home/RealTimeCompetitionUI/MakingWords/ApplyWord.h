#pragma once

// Letter variants that count as equal when words are compared: alef with
// madda as plain alef, the Persian yeh and kaf as the Arabic ones. Both
// operations also trim white space from the ends; a missing or empty text
// gives "".
//
//   ApplyWord::ApplyCorrectYeKe(ApplyWord::ApplyCorrectAAlef(word));
//
// Pure.

#include <string>
#include <string_view>

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class ApplyWord {
public:
    static constexpr char32_t ArabicYeChar = 1610;   // U+064A
    static constexpr char32_t PersianYeChar = 1740;  // U+06CC
    static constexpr char32_t ArabicKeChar = 1603;   // U+0643
    static constexpr char32_t PersianKeChar = 1705;  // U+06A9

    static std::string ApplyCorrectAAlef(std::string_view data) {
        if (data.empty()) return {};
        return Trim(Replace(std::string(data), "\u0622", "\u0627"));
    }
    static std::string ApplyCorrectYeKe(std::string_view data) {
        if (data.empty()) return {};
        return Trim(Replace(Replace(std::string(data), "\u06CC", "\u064A"), "\u06A9", "\u0643"));
    }
    // Both, as words are compared.
    static std::string Normalize(std::string_view word) { return ApplyCorrectYeKe(ApplyCorrectAAlef(word)); }

private:
    static std::string Replace(std::string s, std::string_view from, std::string_view to) {
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
            s.replace(at, from.size(), to);
        }
        return s;
    }
    // White space at the ends: ASCII, the no-break space and the other Unicode spaces.
    static std::string Trim(std::string s) {
        auto spaceAt = [&](std::size_t i, bool back) -> std::size_t {
            static constexpr std::string_view spaces[] = {" ", "\t", "\n", "\r", "\v", "\f", "\u00A0", "\u2000",
                                                          "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
                                                          "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029",
                                                          "\u202F", "\u205F", "\u3000", "\u0085"};
            for (auto sp : spaces) {
                if (!back && s.compare(i, sp.size(), sp) == 0) return sp.size();
                if (back && i >= sp.size() && s.compare(i - sp.size(), sp.size(), sp) == 0) return sp.size();
            }
            return 0;
        };
        std::size_t begin = 0;
        while (begin < s.size()) {
            auto n = spaceAt(begin, false);
            if (!n) break;
            begin += n;
        }
        std::size_t end = s.size();
        while (end > begin) {
            auto n = spaceAt(end, true);
            if (!n) break;
            end -= n;
        }
        return s.substr(begin, end - begin);
    }
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
