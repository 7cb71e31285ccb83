#include "Core/Legacy/HttpRequestLegacy.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Palquin::Core::Legacy::HttpRequestLegacy;
using Palquin::Platform::Http::WebRequest;

class Recording final : public HttpRequestLegacy {
public:
    std::vector<std::string> prepared;

protected:
    void Prepare(WebRequest& request) override {
        prepared.push_back(request.method() + " " + request.url());
        request.SetRequestHeader("Accept", "application/json");
        request.timeout = 7;
    }
};

TEST(HttpRequestLegacy, BuildsRequestsWithTheQueryRuleAndPreparesEach) {
    Recording legacy;
    auto get = legacy.Get("https://h/api/items", {"page", "2", "q", "a&b=c #"});
    EXPECT_EQ(get->method(), "GET");
    EXPECT_EQ(get->url(), "https://h/api/items?page=2&q=a%26b%3Dc%20%23");
    EXPECT_FALSE(get->uploadData());
    EXPECT_EQ(get->GetRequestHeader("accept"), "application/json");
    EXPECT_EQ(get->timeout, 7);
    EXPECT_FALSE(get->isSent()) << "made, not sent";

    EXPECT_EQ(legacy.Get("https://h/x", {})->url(), "https://h/x");

    auto post = legacy.Post("https://h/api/items", R"({"name":"نام"})");
    EXPECT_EQ(post->method(), "POST");
    EXPECT_EQ(post->uploadData(), R"({"name":"نام"})");

    try {
        legacy.Get("https://h/x", {"lonely"});
        ADD_FAILURE() << "accepted an odd count";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "keyValues has to be even");
    }
    EXPECT_EQ(legacy.prepared, (std::vector<std::string>{"GET https://h/api/items?page=2&q=a%26b%3Dc%20%23",
                                                          "GET https://h/x", "POST https://h/api/items"}))
        << "nothing is made for the refused call";
}

}  // namespace
