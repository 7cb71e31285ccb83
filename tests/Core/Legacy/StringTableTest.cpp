#include "Core/Legacy/StringTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/Engine/Application.h"
#include "Platform/Engine/Resources.h"
#include "support/RuntimeFixture.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using Palquin::Core::Legacy::StringTable;
using Palquin::Platform::Engine::Application;
using Palquin::Platform::Engine::LogType;
using Palquin::Platform::Engine::Resources;

// An asset folder of the test's own, with string tables written into its resources.
class StringTableTest : public Palquin::Testing::RuntimeFixture {
protected:
    StringTableTest() {
        fs::create_directories(folder / "Resources" / "StringTables");
        Application::state().streamingAssetsPath = folder.path.string();
    }

    void Write(const std::string& name, const std::string& json) {
        std::ofstream(folder / "Resources" / "StringTables" / (name + ".json")) << json;
    }

    Palquin::Testing::ScratchFolder folder{"palquin-strings"};
};

TEST_F(StringTableTest, GetGivesANonEmptyDefaultElseTheEntryIgnoringCase) {
    Write("Menu", R"({"defaultKey":"fallback","entries":[
        {"key":"Hello","value":"سلام"},{"key":"HELLO","value":"second"},
        {"key":"fallback","value":"پیش‌فرض"}]})");
    StringTable table("Menu");
    struct Case {
        const char* key;
        const char* defaultValue;
        const char* expected;
    };
    const Case cases[] = {
        {"Hello", "", "سلام"},
        {"hello", "", "سلام"},          // first entry whose key matches ignoring case
        {"HELLO", "", "سلام"},
        {"Hello", "given", "given"},    // a non-empty default wins over the table
        {"missing", "given", "given"},
        {"missing", "", "پیش‌فرض"},     // no entry: the default key's value
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "/" + c.defaultValue);
        EXPECT_EQ(table.Get(c.key, c.defaultValue), c.expected);
    }
    EXPECT_EQ(table.Get("Hello"), "سلام");
}

TEST_F(StringTableTest, LoadsOnFirstUseAndSurvivesBadResources) {
    StringTable late("Late");
    EXPECT_EQ(late.Get("k", "d"), "d") << "a given default needs no table";
    Write("Late", R"({"entries":[{"key":"k","value":"v"}]})");
    EXPECT_EQ(late.Get("k"), "v") << "read at the first lookup, not at construction";
    EXPECT_EQ(late.Get("other"), "") << "no entry and no default key";

    Write("Broken", R"({"entries":[{"key":)");
    StringTable broken("Broken"), absent("Absent");
    EXPECT_EQ(broken.Get("k"), "");
    EXPECT_EQ(absent.Get("k"), "");
    EXPECT_EQ(Logs(LogType::Warning).size(), 2u);
}

TEST_F(StringTableTest, ResourcesStayInsideTheirFolder) {
    std::ofstream(folder / "outside.json") << "secret";
    std::ofstream(folder / "Resources" / "inside.txt") << "text";
    EXPECT_EQ(Resources::LoadText("inside.txt"), "text");
    EXPECT_EQ(Resources::LoadText("StringTables/../inside.txt"), "text");
    for (const char* name : {"../outside.json", "StringTables/../../outside.json", "/etc/hostname", "", "StringTables"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Resources::LoadText(name), std::nullopt);
    }
}

}  // namespace
