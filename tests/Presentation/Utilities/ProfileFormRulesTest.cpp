// The rules both profile forms share: the province drop-down's order, the
// birth date text sent and read back, and the national identification number.

#include <gtest/gtest.h>

#include "Presentation/Utilities/ProfileFormRules.h"

namespace Palquin::Presentation::Utilities {
namespace {

using Domain::Enums::Province;

// Index 0 stands for "no province", so the drop-down's heading can sit there and 1 to 31 follow
// the names. Indexes outside that range, such as -1 and 32, give none as well.
TEST(ProfileFormRules, ProvinceOptionsFollowTheNamesOrderAndOutOfRangeIsNone) {
    struct Case {
        int index;
        std::optional<Province> province;
    };
    const Case cases[] = {{0, std::nullopt},     {1, Province::AzerbaijanEast}, {3, Province::Ardabil},
                          {5, Province::Alborz}, {8, Province::Tehran},         {14, Province::Zanjan},
                          {31, Province::Yazd},  {32, std::nullopt},            {-1, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(GetProvinceByIndex(c.index), c.province);
        // The reverse lookup is checked just for rows with a province: 32 and -1 both give none,
        // and none maps back to 0, so they could not round-trip.
        if (c.province) {
            EXPECT_EQ(GetIndexOfProvince(c.province), c.index);
        }
    }
    EXPECT_EQ(GetIndexOfProvince(static_cast<Province>(99)), 0) << "a value the table lacks reads as none";
    EXPECT_EQ(GetIndexOfProvince(static_cast<Province>(0)), 0);
    EXPECT_EQ(GetIndexOfProvince(std::nullopt), 0);
    const auto options = ProvinceOptions("استان");
    // A fatal check, because the lines below read up to index 31: one heading plus 31 provinces.
    ASSERT_EQ(options.size(), 32u);
    EXPECT_EQ(options[0], "استان");
    EXPECT_EQ(options[1], "آذربایجان شرقی");
    EXPECT_EQ(options[8], "تهران");
    EXPECT_EQ(options[31], "یزد");
}

TEST(ProfileFormRules, TheBirthDateHasTwoDigitMonthAndDayAndReadsBack) {
    struct Case {
        int year, monthIndex, day;
        const char* text;
    };
    // The month goes in as a zero-based index and comes out one-based and padded: index 2 with day
    // 9 gives "03/09".
    const Case cases[] = {{1370, 2, 9, "1370/03/09"}, {1380, 0, 5, "1380/01/05"}, {1399, 11, 31, "1399/12/31"},
                          {1402, 9, 10, "1402/10/10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BirthdateText(c.year, c.monthIndex, c.day), c.text);
        const auto read = ParseBirthdate(c.text);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->year, c.year);
        // Reading back does not return the index that went in: "1370/03/09" gives month 3, while
        // the form's index was 2.
        EXPECT_EQ(read->month, c.monthIndex + 1);
        EXPECT_EQ(read->day, c.day);
    }
    // Rejected are too few or too many parts, an empty part in any position, and a part that is
    // not a number.
    for (const char* bad : {"", "1370", "1370/03", "1370/03/09/01", "1370/x/09", "1370//09", "/03/09", "1370/03/"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseBirthdate(bad).has_value());
    }
}

TEST(ProfileFormRules, TheNationalCodeIsTenDigitsWithItsCheckDigit) {
    struct Case {
        const char* code;
        bool valid;
    };
    // The first nine digits are weighted 10 down to 2. For 0499370899 the sum is 266, which leaves
    // 2 modulo 11, so the last digit has to be 11 - 2 = 9.
    const Case cases[] = {
        {"0499370899", true},   // remainder 2 or more: the check digit is 11 - r
        {"0499370898", false},  // one off
        {"1111111111", true},   // remainder 10: 11 - 10
        {"1111111112", false},
        {"0000000061", true},   // remainder 1, under 2: the check digit is the remainder itself
        {"0000000060", false},
        {"0000000000", true},  // remainder 0
        {"049937089", false},  // nine digits
        {"04993708990", false},
        {"04993708a9", false},
        {"", false},
        {"۰۴۹۹۳۷۰۸۹۹", false},  // Persian digits are not the digits the check reads
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(IsValidNationalCode(c.code), c.valid);
    }
    EXPECT_TRUE(IsAllDigits("0123456789"));
    // Empty text counts as not all digits, so a caller needs no separate check for a blank field.
    EXPECT_FALSE(IsAllDigits(""));
    EXPECT_FALSE(IsAllDigits("12 3"));
}

}  // namespace
}  // namespace Palquin::Presentation::Utilities
