#include "EndpointHarness.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Palquin::WebApi::Testing {

Clients::Clients(Infrastructure::IHttpRequest& r, Infrastructure::IUrlService& u, const Core::Json::IJsonService& j,
                 Infrastructure::IHttpResponseHandler& h, Infrastructure::IPendingRequestService& p)
    : startup(r, u, j, h),
      level(r, u, h),
      locations(r, u, h),
      client(r, u, j, h, p),
      inbox(r, u, h, p),
      game(r, u, j, h, p),
      content(r, u, j, h, p),
      dailyRewards(r, u, h, j),
      support(r, u, j, h, p),
      group(r, u, j, h, p),
      groupGame(r, u, j, h, p),
      account(r, u, j, h, p),
      users(r, u, h),
      league(r, u, h, j),
      recordGame(r, u, j, h, p),
      realtime(r, u, j, h, p),
      gameEvents(r, u, h, j),
      shop(r, u, j, h, p),
      video(r, u, h, j) {}

EndpointFixture::EndpointFixture() { server.SetFallback(Palquin::Testing::LoopbackReply::Envelope(0, "ok")); }

bool EndpointFixture::RunToCallback(Routine task, const Sink& sink) {
    runner.Start(std::move(task));
    return Await([&] { return sink.calls > 0; });
}

bool EndpointFixture::RunToEnd(Routine task) {
    auto coroutine = runner.Start(std::move(task));
    return Await([&] { return !coroutine.IsRunning(); });
}

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool SameNumber(const boost::json::value& a, const boost::json::value& b) {
    if (!a.is_number() || !b.is_number()) return false;
    if (a.is_double() || b.is_double()) return std::abs(a.to_number<double>() - b.to_number<double>()) < 1e-9;
    if (a.is_uint64() || b.is_uint64()) return a.to_number<std::uint64_t>() == b.to_number<std::uint64_t>();
    return a.to_number<std::int64_t>() == b.to_number<std::int64_t>();
}

bool Contains(const boost::json::value& actual, const boost::json::value& expected, std::string& where) {
    if (expected.is_object()) {
        if (!actual.is_object()) return false;
        for (const auto& member : expected.as_object()) {
            const boost::json::value* found = nullptr;
            for (const auto& candidate : actual.as_object()) {
                if (SameName(candidate.key(), member.key())) found = &candidate.value();
            }
            if (!found) {
                where = std::string(member.key()) + " missing";
                return false;
            }
            if (!Contains(*found, member.value(), where)) {
                where = std::string(member.key()) + (where.empty() ? "" : "." + where);
                return false;
            }
        }
        return true;
    }
    if (expected.is_array()) {
        if (!actual.is_array() || actual.as_array().size() != expected.as_array().size()) return false;
        for (std::size_t i = 0; i < expected.as_array().size(); ++i) {
            if (!Contains(actual.as_array()[i], expected.as_array()[i], where)) {
                where = "[" + std::to_string(i) + "]" + (where.empty() ? "" : "." + where);
                return false;
            }
        }
        return true;
    }
    if (expected.is_number()) return SameNumber(actual, expected);
    return actual == expected;
}

}  // namespace

::testing::AssertionResult JsonContains(std::string_view actual, std::string_view expected) {
    boost::json::value a, e;
    try {
        a = boost::json::parse(actual);
        e = boost::json::parse(expected);
    } catch (const std::exception& error) {
        return ::testing::AssertionFailure() << "not JSON: " << error.what() << " in " << actual;
    }
    std::string where;
    if (Contains(a, e, where)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << where << ": " << actual << " does not hold " << expected;
}

::testing::AssertionResult JsonEquals(std::string_view actual, std::string_view expected) {
    boost::json::value a, e;
    try {
        a = boost::json::parse(actual);
        e = boost::json::parse(expected);
    } catch (const std::exception& error) {
        return ::testing::AssertionFailure() << "not JSON: " << error.what() << " in '" << actual << "'";
    }
    // Member order carries no meaning; boost::json compares objects as sets of members.
    if (a == e) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

}  // namespace Palquin::WebApi::Testing
