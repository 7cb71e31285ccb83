// A table of the table-selection carousel keeps its Persian title through the JSON service.

#include "Core/Json/JsonService.h"
#include "Services/Models/Games/TableServiceOutput.h"

#include <gtest/gtest.h>

TEST(TableServiceOutput, RoundTripsThroughTheJsonService) {
    using Palquin::Services::Models::Games::TableServiceOutput;
    Palquin::Core::Json::JsonService json;
    const TableServiceOutput table{30, "نیم ساعت"};
    const auto text = json.Serialize(table);
    auto back = json.Deserialize<TableServiceOutput>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, table) << text;
    // With the title key absent from the text, the optional must come back without a value rather
    // than as an empty string, which is why the comparison is with std::nullopt and not with "".
    auto untitled = json.Deserialize<TableServiceOutput>(R"({"turnDuration":5})");
    ASSERT_TRUE(untitled);
    EXPECT_EQ(untitled->title, std::nullopt) << "a table without a title stays without one";
}
