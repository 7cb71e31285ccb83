#include "Core/Legacy/Persian/PersianNumber.h"

#include "support/UiFixture.h"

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

class PersianNumberField : public Palquin::Testing::UiFixture {};

TEST_F(PersianNumberField, TypedDigitsShowAsPersianDigits) {
    auto* field = Palquin::Testing::UiBuild::AddInputField(canvas, "Code");
    field->gameObject()->AddComponent<PersianNumber>();
    RunFrame();  // the component starts and takes the field
    ASSERT_TRUE(Palquin::Platform::UI::UiDriver::Type(field, "123"));
    EXPECT_EQ(field->text(), "۱۲۳");
    ASSERT_TRUE(Palquin::Platform::UI::UiDriver::Type(field, "x4"));
    EXPECT_EQ(field->text(), "۱۲۳x۴");
}

}  // namespace
