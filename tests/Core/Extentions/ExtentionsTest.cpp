#include "Core/Extentions/ListExtentions.h"
#include "Core/Extentions/StringExtensions.h"

#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace {

using Palquin::Core::Extentions::ListExtentions;
using Palquin::Core::Extentions::StringExtensions;

TEST(StringExtensions, RemoveTashdid) {
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"inverted exclamation dropped", "ب\u00A1ت", "بت"},
        {"doubling mark kept", "محمّد", "محمّد"},
        {"presentation forms to base letters", "\uFE91\uFEE0\uFEE8\uFEAA", "بلند"},
        {"lam-alef ligature split", "\uFEFB", "لا"},
        {"compatibility forms folded", "ﬁ ①", "fi 1"},
        {"empty", "", ""},
        {"plain text unchanged", "پرسش چهارم؟", "پرسش چهارم؟"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringExtensions::RemoveTashdid(c.input), c.expected);
    }
}

struct ScriptedRange {
    std::deque<int> answers;
    std::vector<std::pair<int, int>> calls;
    int operator()(int min, int max) {
        calls.emplace_back(min, max);
        int v = answers.front();
        answers.pop_front();
        return v;
    }
};

TEST(ListExtentions, ShuffleDrawsOncePerItemButOne) {
    struct Case {
        std::vector<int> list;
        std::deque<int> draws;
        std::vector<std::pair<int, int>> expectedCalls;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{}, {}, {}, {}},
        {{7}, {}, {}, {7}},
        {{1, 2}, {0}, {{0, 2}}, {2, 1}},
        {{1, 2}, {1}, {{0, 2}}, {1, 2}},
        {{1, 2, 3, 4}, {0, 2, 0}, {{0, 4}, {0, 3}, {0, 2}}, {2, 4, 3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list.size());
        auto list = c.list;
        ScriptedRange range{c.draws, {}};
        auto& result = ListExtentions::Shuffle(list, range);
        EXPECT_EQ(&result, &list);
        EXPECT_EQ(range.calls, c.expectedCalls);
        EXPECT_EQ(list, c.expected);
    }
}

}  // namespace

namespace {

TEST(ListExtentions, ShuffleWithTheSharedGeneratorKeepsTheItems) {
    Palquin::Testing::VirtualRuntime engine;
    Palquin::Platform::Engine::Random::InitState(7);
    std::vector<int> list{1, 2, 3, 4, 5, 6};
    ListExtentions::Shuffle(list);
    auto sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
