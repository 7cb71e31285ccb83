#include "Platform/Http/RequestHeaders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Palquin::Platform::Http {
namespace {

// One step on a request's headers: a header of its own, or a shared block.
struct SetOne {
    std::string name, value;
};
using Step = std::variant<SetOne, HeaderList>;

// A shared block must give exactly what setting its headers one by one gives: the
// same list in the same order, the same names as first spelled, the same lookups.
TEST(RequestHeaders, ASharedBlockActsAsItsHeadersSetOneByOne) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const HeaderList hook = {{"Authorization", "Bearer a"}, {"Content-type", "json"}, {"User-Agent", "P"}};
    const HeaderList renewed = {{"Authorization", "Bearer b"}, {"Content-type", "json"}, {"User-Agent", "P"}};
    const Case cases[] = {
        {"a block alone", {hook}},
        {"a block, then the request's own", {hook, SetOne{"RequestId", "1"}, SetOne{"IsRetry", "false"}}},
        {"own ones first, then a block", {SetOne{"RequestId", "1"}, hook}},
        {"the block's name set again", {hook, SetOne{"authorization", "Bearer c"}, SetOne{"RequestId", "1"}}},
        {"a renewed block over the old", {hook, renewed}},
        {"a renewed block after own ones", {hook, SetOne{"RequestId", "1"}, renewed}},
        {"a block over a smaller one", {HeaderList{{"User-Agent", "Q"}}, hook}},
        {"a smaller block over a bigger", {hook, HeaderList{{"User-Agent", "Q"}}}},
        {"other letter case in a block", {hook, HeaderList{{"AUTHORIZATION", "x"}, {"content-type", "y"}, {"user-agent", "z"}}}},
        {"a block naming a header twice", {HeaderList{{"A", "1"}, {"B", "2"}, {"a", "3"}}, SetOne{"C", "4"}}},
        {"an empty block", {HeaderList{}, SetOne{"A", "1"}}},
        {"own ones replaced", {SetOne{"A", "1"}, SetOne{"B", "2"}, SetOne{"a", "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RequestHeaders shared, oneByOne;
        std::vector<SharedHeadersPtr> blocks;
        for (const Step& step : c.steps) {
            if (const auto* one = std::get_if<SetOne>(&step)) {
                shared.Set(one->name, one->value);
                oneByOne.Set(one->name, one->value);
            } else {
                const auto& list = std::get<HeaderList>(step);
                blocks.push_back(std::make_shared<const SharedHeaders>(list));
                shared.SetShared(blocks.back());
                for (const auto& [name, value] : list) oneByOne.Set(name, value);
            }
        }
        EXPECT_EQ(shared.All(), oneByOne.All());
        for (const char* name : {"Authorization", "content-TYPE", "User-Agent", "RequestId", "IsRetry", "A", "B", "C", "X"})
            EXPECT_EQ(shared.Find(name), oneByOne.Find(name)) << name;
        // Whatever was done, the blocks themselves are as they were made.
        std::size_t b = 0;
        for (const Step& step : c.steps)
            if (const auto* list = std::get_if<HeaderList>(&step)) {
                RequestHeaders made;
                for (const auto& [name, value] : *list) made.Set(name, value);
                EXPECT_EQ(blocks[b++]->list(), made.All());
            }
    }
}

TEST(RequestHeaders, ABlockIsHeldNotCopiedWhileTheRequestHasNoneOfItsOwn) {
    auto block = std::make_shared<const SharedHeaders>(HeaderList{{"Authorization", "Bearer a"}});
    RequestHeaders headers;
    headers.SetShared(block);
    EXPECT_EQ(headers.shared(), block);
    headers.Set("RequestId", "1");
    EXPECT_EQ(headers.shared(), block);  // a name the block lacks is the request's own
    EXPECT_EQ(headers.own(), (HeaderList{{"RequestId", "1"}}));
    headers.Set("Authorization", "Bearer b");
    EXPECT_EQ(headers.shared(), nullptr);  // now a copy of its own
    EXPECT_EQ(headers.own(), (HeaderList{{"Authorization", "Bearer b"}, {"RequestId", "1"}}));
    EXPECT_EQ(block->list(), (HeaderList{{"Authorization", "Bearer a"}}));
}

TEST(RequestHeaders, ProblemsAreNamedAsTheWireRefusesThem) {
    struct Case {
        HeaderList headers;
        std::string problem;
    };
    const Case cases[] = {
        {{{"A", "1"}}, ""},
        {{{"A", ""}}, ""},
        {{{"", "v"}}, "Header name is empty"},
        {{{"A", "1"}, {"X: y", "v"}}, "Header name \"X: y\" is not a valid header name"},
        {{{"X y", "v"}}, "Header name \"X y\" is not a valid header name"},
        {{{"X\r\n", "v"}}, "Header name \"X\r\n\" is not a valid header name"},
        {{{"X", "v\r\nInjected: 1"}, {"", ""}}, "Header value of \"X\" holds a line break"},
        {{{"X", std::string("a\0b", 3)}}, "Header value of \"X\" holds a line break"},
        // Breaks at either end of short and long texts.
        {{{"RequestId", std::string(47, 'a') + "\n"}}, "Header value of \"RequestId\" holds a line break"},
        {{{"RequestId", "\r" + std::string(48, 'a')}}, "Header value of \"RequestId\" holds a line break"},
        {{{"Authorization", "Bearer " + std::string(600, 't') + '\0'}}, "Header value of \"Authorization\" holds a line break"},
        {{{"Authorization", "Bearer " + std::string(600, 't')}}, ""},
        {{{std::string(60, 'N') + "\n", "v"}}, "Header name \"" + std::string(60, 'N') + "\n\" is not a valid header name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        EXPECT_EQ(SharedHeaders(c.headers).problem(), c.problem);
        // The same headers as a request's own are named alike.
        RequestHeaders own;
        for (const auto& [name, value] : c.headers) own.Set(name, value);
        EXPECT_EQ(own.Problem(), c.problem);
    }

    // A request's block is named before its own headers.
    RequestHeaders both;
    both.SetShared(std::make_shared<const SharedHeaders>(HeaderList{{"A b", "1"}}));
    both.Set("X: y", "v");
    EXPECT_EQ(both.Problem(), "Header name \"A b\" is not a valid header name");
}

}  // namespace
}  // namespace Palquin::Platform::Http
