#include "Services/PlatformVersion.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using Palquin::Services::PlatformVersion;
using Palquin::Services::VersionCheck;

TEST(PlatformVersion, ComparesNumbersPieceByPieceNotAsText) {
    struct Case {
        const char* current;
        const char* required;
        VersionCheck expected;
    };
    const Case cases[] = {
        {"1.10.0", "1.9.9", VersionCheck::UpToDate},
        {"1.9.9", "1.10.0", VersionCheck::Outdated},
        {"2.0.0", "1.99.99", VersionCheck::UpToDate},
        {"1.99.99", "2.0.0", VersionCheck::Outdated},
        {"1.2.3", "1.2.4", VersionCheck::Outdated},
        {"1.2.4", "1.2.3", VersionCheck::UpToDate},
        {"1.2.3", "1.2.3", VersionCheck::UpToDate},
        {"1.3.0", "1.2.9", VersionCheck::UpToDate},
        {"1.2.3.7", "1.2.3", VersionCheck::UpToDate},  // the fourth piece is ignored
        {"1.2.3", "1.2.3.9", VersionCheck::UpToDate},
        {"0.0.0", "0.0.1", VersionCheck::Outdated},
        {"01.02.03", "1.2.3", VersionCheck::UpToDate},  // leading zeros are numbers too
        // Texts that do not parse are a value, never an exception.
        {"1.2", "1.2.3", VersionCheck::Unreadable},
        {"1.2.3", "", VersionCheck::Unreadable},
        {"1.2.3-beta", "1.2.3", VersionCheck::Unreadable},
        {"v1.2.3", "1.2.3", VersionCheck::Unreadable},
        {"1.2.3", "1..3", VersionCheck::Unreadable},
        {"1.2.3", "1.2.99999999999", VersionCheck::Unreadable},
        {"1.2.3", "-1.2.3", VersionCheck::Unreadable},
        {"1.2.3", " 1.2.3", VersionCheck::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " against " + c.required);
        VersionCheck got = VersionCheck::Unreadable;
        EXPECT_NO_THROW(got = PlatformVersion::IsUpToDate(c.current, c.required));
        EXPECT_EQ(got, c.expected);
    }
}

TEST(PlatformVersion, FromStringReadsThreePiecesAndThrowsVersionWithoutThem) {
    EXPECT_EQ(PlatformVersion::FromString("1.2.3.7"), PlatformVersion(1, 2, 3));
    EXPECT_EQ(PlatformVersion::FromString("10.0.25"), PlatformVersion(10, 0, 25));

    try {
        PlatformVersion::FromString("1.2");
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "version");
    }
    // Matches the pattern, but the third piece is not a plain number.
    EXPECT_THROW(PlatformVersion::FromString("1.2.3-beta"), std::invalid_argument);
    EXPECT_FALSE(PlatformVersion::TryParse("1.2.3-beta").has_value());
    EXPECT_EQ(PlatformVersion::TryParse("4.5.6"), PlatformVersion(4, 5, 6));
}

TEST(PlatformVersion, TheNumericComparisonTreatsEqualVersionsAsUpToDate) {
    EXPECT_TRUE(PlatformVersion::IsUpToDate(PlatformVersion(3, 1, 4), PlatformVersion(3, 1, 4)));
    EXPECT_TRUE(PlatformVersion::IsUpToDate(PlatformVersion(3, 0, 0), PlatformVersion(2, 9, 9)));
    EXPECT_FALSE(PlatformVersion::IsUpToDate(PlatformVersion(3, 1, 3), PlatformVersion(3, 1, 4)));
}
