#include "Platform/SignalR/HubArgument.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Palquin::Platform::SignalR {
namespace {

enum class ReportType { Content = 0, Bug = 1, Payment = 4 };

// Decodes `json` as T and writes the result back as text, or "none".
template <typename T>
std::string RoundTrip(std::string_view json) {
    auto value = boost::json::parse(json);
    auto decoded = HubArgument<T>::Decode(value);
    if (!decoded) return "none";
    return boost::json::serialize(HubArgument<T>::Encode(*decoded));
}

TEST(HubArgument, PlainValuesDecodeOnlyWhenTheyFit) {
    struct Case {
        const char* name;
        std::function<std::string(std::string_view)> decode;
        std::string json;
        std::string expected;
    };
    const Case cases[] = {
        {"int32", RoundTrip<std::int32_t>, "42", "42"},
        {"int32 negative", RoundTrip<std::int32_t>, "-7", "-7"},
        {"int32 max", RoundTrip<std::int32_t>, "2147483647", "2147483647"},
        {"int32 min", RoundTrip<std::int32_t>, "-2147483648", "-2147483648"},
        {"int32 overflow", RoundTrip<std::int32_t>, "2147483648", "none"},
        {"int32 underflow", RoundTrip<std::int32_t>, "-2147483649", "none"},
        {"int32 from an integral double", RoundTrip<std::int32_t>, "5.0", "5"},
        {"int32 from a fraction", RoundTrip<std::int32_t>, "5.5", "none"},
        {"int32 from a huge double", RoundTrip<std::int32_t>, "2147483648.0", "none"},
        {"int32 from text", RoundTrip<std::int32_t>, "\"5\"", "none"},
        {"int32 from null", RoundTrip<std::int32_t>, "null", "none"},
        {"int32 from bool", RoundTrip<std::int32_t>, "true", "none"},
        {"int64 beyond double precision", RoundTrip<std::int64_t>, "9007199254740993", "9007199254740993"},
        {"int64 max", RoundTrip<std::int64_t>, "9223372036854775807", "9223372036854775807"},
        {"int64 overflow", RoundTrip<std::int64_t>, "9223372036854775808", "none"},
        {"int64 from 2^63 as double", RoundTrip<std::int64_t>, "9.223372036854775808e18", "none"},
        {"optional int32 null", RoundTrip<std::optional<std::int32_t>>, "null", "null"},
        {"optional int32 value", RoundTrip<std::optional<std::int32_t>>, "3", "3"},
        {"optional int32 wrong kind", RoundTrip<std::optional<std::int32_t>>, "\"3\"", "none"},
        {"bool", RoundTrip<bool>, "false", "false"},
        {"bool from number", RoundTrip<bool>, "1", "none"},
        {"float", RoundTrip<float>, "2.5", "2.5E0"},
        {"float from integer", RoundTrip<float>, "3", "3E0"},
        {"float from text", RoundTrip<float>, "\"2.5\"", "none"},
        {"text", RoundTrip<std::string>, "\"\u0633\u0644\u0627\u0645\"", "\"\u0633\u0644\u0627\u0645\""},
        {"text from null is empty", RoundTrip<std::string>, "null", "\"\""},
        {"text from number", RoundTrip<std::string>, "5", "none"},
        {"enumeration", RoundTrip<ReportType>, "4", "4"},
        {"enumeration value this build does not know", RoundTrip<ReportType>, "9", "9"},
        {"enumeration from name", RoundTrip<ReportType>, "\"Bug\"", "none"},
        {"enumeration out of range", RoundTrip<ReportType>, "4294967296", "none"},
        {"raw value", RoundTrip<boost::json::value>, "{\"a\":[1]}", "{\"a\":[1]}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.decode(c.json), c.expected);
    }
}

}  // namespace
}  // namespace Palquin::Platform::SignalR
