#include "Core/Legacy/Persian/PersianNumber.h"

#include <gtest/gtest.h>

namespace {

using Palquin::Core::Legacy::Persian::PersianNumber;

TEST(PersianNumber, OnlyAsciiDigitsChange) {
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"", ""},
        {"0123456789", "۰۱۲۳۴۵۶۷۸۹"},
        {"123", "۱۲۳"},
        {"کد 42 و ۷ و ٣", "کد ۴۲ و ۷ و ٣"},
        {"a1b", "a۱b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(PersianNumber::PersianizeNumbers(c.input), c.expected);
    }
}

}  // namespace
