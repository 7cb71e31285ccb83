#include "Core/Utils/EmailValidator.h"
#include "Core/Utils/IOUtils.h"
#include "Core/Utils/StringUtils.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Palquin::Core::Utils::EmailValidator;
using Palquin::Core::Utils::IOUtils;
using Palquin::Core::Utils::StringUtils;

TEST(EmailValidator, MatchesThePatternOverTheWholeText) {
    struct Case {
        const char* email;
        bool valid;
    };
    const Case cases[] = {
        {"user@example.com", true},
        {"first.last@mail.example.ir", true},
        {"a@example.co", true},
        {"ab-c@example.info", true},
        {"user@192.168.1.20", true},
        {"علی.رضایی@example.com", true},  // \w covers every letter
        {"کاربر@example.com", true},
        {"u_1@example.com", true},
        {"user@example", false},
        {"user@example.c", false},
        {"user@example.museum", false},  // top-level part of 2 to 4 letters
        {"user@@example.com", false},
        {"user example@example.com", false},
        {"@example.com", false},
        {"user@", false},
        {"", false},
        {"user@example.com\n", false},
        {"USER@EXAMPLE.COM", true},
        {"user@ex.ample.com.", false},
        {"user\u200c@example.com", false},  // a joiner is not a word character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.email);
        EXPECT_EQ(EmailValidator::Verifies(std::string_view(c.email)), c.valid);
    }
    EXPECT_FALSE(EmailValidator::Verifies(std::optional<std::string>()));
    EXPECT_TRUE(EmailValidator::Verifies(std::optional<std::string>("a@bc.ir")));
    EXPECT_FALSE(EmailValidator::Verifies(std::optional<std::string>("a@b.ir")));  // a host part needs two letters
}

TEST(EmailValidator, LongHostileInputEndsQuickly) {
    std::string evil(5000, 'a');
    evil += "@";
    evil += std::string(5000, 'a');
    evil += "!";
    EXPECT_FALSE(EmailValidator::Verifies(std::string_view(evil)));
}

TEST(StringUtils, StripSurrogatePairs) {
    struct Case {
        std::optional<std::string> input;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"Ali\xF0\x9F\x98\x80Reza", "AliReza"},
        {"سلام \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD دنیا", "سلام  دنیا"},
        {"plain", "plain"},
        {"\xF0\x9F\x98\x80", ""},
        {"€ and ☺ stay", "€ and ☺ stay"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.value_or("<null>"));
        EXPECT_EQ(StringUtils::StripSurrogatePairs(c.input), c.expected);
    }
}

TEST(StringUtils, TrimTakesEveryUnicodeSpaceOffBothEnds) {
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {" \t\r\n Ali \n", "Ali"},
        {"\xC2\xA0\xE3\x80\x80" "علی رضا" "\xE2\x80\x83", "علی رضا"},  // no-break, ideographic, em spaces
        {"\xE2\x80\x8C" "x" "\xE2\x80\x8C", "\xE2\x80\x8C" "x" "\xE2\x80\x8C"},  // a joiner is no space
        {"a  b", "a  b"},
        {"\xFF a \xFF", "\xFF a \xFF"},  // broken bytes end the trim
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(StringUtils::Trim(c.input), c.expected);
    }
}

TEST(StringUtils, ShrinkCountsUtf16Units) {
    struct Case {
        const char* value;
        int left;
        const char* skip;
        int right;
        const char* expected;
    };
    const Case cases[] = {
        {"abcdefghij", 3, "...", -1, "abc...hij"},
        {"abcdefghij", 2, "~", 4, "ab~ghij"},
        {"abcdef", 3, "...", -1, "abcdef"},
        {"abcdef", 3, "...", 2, "abc...ef"},
        {"abc", 5, "...", -1, "abc"},
        {"سلام دنیای خوب", 2, "…", -1, "سل…وب"},
        {"abcdefgh", 0, "-", 2, "-gh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(StringUtils::Shrink(c.value, c.left, c.skip, c.right), c.expected);
    }
    EXPECT_THROW(StringUtils::Shrink("abc", -1, "", 0), std::invalid_argument);
    EXPECT_EQ(StringUtils::Utf16Length("a\xF0\x9F\x98\x80س"), 4);
}

TEST(IOUtils, CopiesFilesAndAsksForSubfolders) {
    namespace fs = std::filesystem;
    Palquin::Testing::ScratchFolder root{"palquin-ioutils"};
    fs::create_directories(root / "src" / "sub");
    std::ofstream(root / "src" / "a.txt") << "a";
    std::ofstream(root / "src" / "sub" / "b.txt") << "b";

    IOUtils::DirectoryCopy((root / "src").string(), (root / "flat").string(), false);
    EXPECT_TRUE(fs::exists(root / "flat" / "a.txt"));
    EXPECT_FALSE(fs::exists(root / "flat" / "sub"));
    IOUtils::DirectoryCopy((root / "src").string(), (root / "deep").string(), true);
    EXPECT_TRUE(fs::exists(root / "deep" / "sub" / "b.txt"));

    auto missing = (root / "none").string();
    try {
        IOUtils::DirectoryCopy(missing, (root / "x").string(), true);
        ADD_FAILURE();
    } catch (const Palquin::Core::Utils::DirectoryNotFoundError& e) {
        EXPECT_EQ(std::string(e.what()), "Source directory does not exist or could not be found: " + missing);
    }
}

}  // namespace
