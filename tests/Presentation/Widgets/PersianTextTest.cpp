// The Persian texts of the app as a reader meets them: every Persian string
// literal of the sources uses the Persian yeh and kaf (ی ک), never the Arabic
// ones (ي ك), and writes the zero-width non-joiner (U+200C) where Persian
// orthography keeps a prefix or suffix apart from its word: the verb prefixes
// می and نمی, the plural and indefinite suffixes ها, های and ای after a letter
// that would join them, and است after a word ending in ه. Without it the parts
// run together on screen ("میخوای" for "می‌خوای").

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr char32_t zwnj = 0x200C;

std::u32string Decode(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        char32_t cp = length == 1 ? c : c & (0xFF >> (length + 1));
        for (int k = 1; k < length && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::string Encode(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool IsLetter(char32_t c) { return c >= 0x0621 && c <= 0x06FF && !(c >= 0x064B && c <= 0x065F); }
// Letters that never join the letter after them.
bool JoinsNothingAfter(char32_t c) { return std::u32string_view(U"اآأإدذرزژوؤ").find(c) != std::u32string_view::npos; }

// Words whose own letters look like a prefix or suffix.
const std::set<std::u32string>& Exceptions() {
    static const std::set<std::u32string> words{U"میز", U"میزها", U"تنها"};
    return words;
}

bool EndsWith(const std::u32string& s, std::u32string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// What one Persian word (its letters and joiners) gets wrong, or nothing.
std::vector<std::string> Faults(std::u32string word) {
    std::vector<std::string> faults;
    if (word.find(U'\u064A') != std::u32string::npos || word.find(U'\u0643') != std::u32string::npos)
        faults.push_back("Arabic yeh or kaf in place of the Persian letter");
    // The joins are judged on the Persian letters.
    for (auto& c : word) c = c == U'\u064A' ? U'\u06CC' : c == U'\u0643' ? U'\u06A9' : c;
    if (Exceptions().count(word)) return faults;
    // The word's first and last parts between joiners.
    const auto firstEnd = word.find(zwnj);
    const std::u32string first = word.substr(0, firstEnd);
    const auto lastStart = word.rfind(zwnj);
    const std::u32string last = lastStart == std::u32string::npos ? word : word.substr(lastStart + 1);
    for (std::u32string_view prefix : {U"نمی", U"می"}) {
        if (first.size() > prefix.size() && first.compare(0, prefix.size(), prefix) == 0 && IsLetter(first[prefix.size()])) {
            faults.push_back("the prefix " + Encode(std::u32string(prefix)) + " joined to its verb");
            break;
        }
    }
    for (std::u32string_view suffix : {U"هایی", U"های", U"ها"}) {
        if (last.size() > suffix.size() && EndsWith(last, suffix) && !JoinsNothingAfter(last[last.size() - suffix.size() - 1])) {
            faults.push_back("the suffix " + Encode(std::u32string(suffix)) + " joined to its word");
            break;
        }
    }
    if (last.size() > 4 && EndsWith(last, U"هاست")) faults.push_back("است joined to a word ending in ه");
    return faults;
}

// The Persian words of a text, with their joiners.
std::vector<std::u32string> Words(const std::u32string& text) {
    std::vector<std::u32string> words;
    std::u32string current;
    for (char32_t c : text) {
        if (IsLetter(c) || (c == zwnj && !current.empty())) {
            current.push_back(c);
            continue;
        }
        if (!current.empty()) words.push_back(current);
        current.clear();
    }
    if (!current.empty()) words.push_back(current);
    return words;
}

// The string literals of one line of C++ (plain and prefixed ones; a literal does not span lines).
std::vector<std::string> Literals(const std::string& line) {
    std::vector<std::string> out;
    bool inside = false;
    std::string current;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (!inside) {
            if (c == '\'' && i + 2 < line.size()) {
                i += line[i + 1] == '\\' ? 3 : 2;  // a character literal
                continue;
            }
            if (c == '"') inside = true;
            continue;
        }
        if (c == '\\' && i + 1 < line.size()) {
            current += line.substr(i, 2);
            ++i;
        } else if (c == '"') {
            out.push_back(current);
            current.clear();
            inside = false;
        } else {
            current += c;
        }
    }
    return out;
}

}  // namespace

TEST(PersianText, TheRulesFindTheJoinsAndLettersTheyAreFor) {
    struct Case {
        const char* text;
        std::size_t faults;
    };
    const Case cases[] = {
        {"می‌خوای", 0},     {"میخوای", 1},        {"نمیتونی", 1},       {"نمی‌تونی", 0},   {"میز", 0},
        {"می شود", 0},       {"سوالهای", 1},       {"سوال‌های", 0},      {"رقابتها", 1},    {"کارهای", 0},
        {"تجربهای", 1},      {"تجربه‌ای", 0},      {"شدهاست", 1},        {"شده است", 0},    {"دانستنی‌هاست", 0},
        {"تنها", 0},         {"بيش از اين", 2},    {"كتاب", 1},          {"بیش از این", 0}, {"نميتوني", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::size_t faults = 0;
        for (const auto& word : Words(Decode(c.text))) faults += Faults(word).size();
        EXPECT_EQ(faults, c.faults);
    }
    EXPECT_EQ(Literals(R"(f("سلام", 'x', "a\"b") // "c")"), (std::vector<std::string>{"سلام", "a\\\"b", "c"}));
}

TEST(PersianText, EveryPersianLiteralOfTheSourcesFollowsTheRules) {
    const std::filesystem::path src = std::filesystem::path(PALQUIN_SOURCE_DIR) / "src";
    ASSERT_TRUE(std::filesystem::is_directory(src)) << src;
    std::vector<std::string> faults;
    std::size_t persian = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const auto& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
        // The shaping tables of the legacy text code name the Arabic letters on purpose.
        if (path.parent_path().filename() == "Persian" && path.parent_path().parent_path().filename() == "Legacy") continue;
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            for (const auto& literal : Literals(line)) {
                const auto words = Words(Decode(literal));
                if (words.empty()) continue;
                ++persian;
                for (const auto& word : words)
                    for (const auto& fault : Faults(word))
                        faults.push_back(std::filesystem::relative(path, src).string() + ":" + std::to_string(number) +
                                         ": " + Encode(word) + ": " + fault);
            }
        }
    }
    EXPECT_GT(persian, 100u) << "the scan found the app's texts";
    std::ostringstream list;
    for (const auto& f : faults) list << f << "\n";
    EXPECT_TRUE(faults.empty()) << list.str();
}
