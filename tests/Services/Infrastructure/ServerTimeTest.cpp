#include "Services/Infrastructure/ServerTime.h"

#include <gtest/gtest.h>

#include <chrono>

using Palquin::Core::Utils::DateTime;
using Palquin::Core::Utils::DateTimeKind;
using Palquin::Services::Infrastructure::ServerTime;
using namespace std::chrono_literals;

namespace {

// A device clock the test moves by hand; restores the real clock and a zero
// difference afterwards.
struct ServerTimeFixture : ::testing::Test {
    DateTime device = DateTime::FromParts(2026, 3, 20, 23, 0, 0, 0, DateTimeKind::Local);
    ServerTime::DeviceClock previous;
    void SetUp() override {
        previous = ServerTime::SetDeviceClock([this] { return device; });
        ServerTime::differenceTicks(0);
    }
    void TearDown() override {
        ServerTime::SetDeviceClock(std::move(previous));
        ServerTime::differenceTicks(0);
    }
};

}  // namespace

TEST_F(ServerTimeFixture, BeforeItIsSetItIsTheDeviceTime) {
    EXPECT_EQ(ServerTime::now(), device);
    EXPECT_EQ(ServerTime::differenceTicks(), 0);
}

TEST_F(ServerTimeFixture, RunsAheadByTheLearntDifferenceAndMovesWithTheDevice) {
    ServerTime::now(device + 2h);
    EXPECT_EQ(ServerTime::differenceTicks(), 2 * 3600 * DateTime::TicksPerSecond);
    EXPECT_EQ(ServerTime::now(), device + 2h);

    device = device + 90s;  // time passes
    EXPECT_EQ(ServerTime::now(), device + 2h);

    device = device - 3h;  // the user winds the device clock back: the server clock follows it
    EXPECT_EQ(ServerTime::now(), device + 2h);
}

TEST_F(ServerTimeFixture, TakesTheServerReadingAsPlainTimeWithoutZones) {
    // A UTC reading of 12:00 while the device reads 23:00 local: the difference is
    // the plain gap of the two readings, whatever the zones.
    DateTime server = DateTime::FromParts(2026, 3, 20, 12, 0, 0, 0, DateTimeKind::Utc);
    ServerTime::now(server);
    EXPECT_EQ(ServerTime::now().ticks(), server.ticks());
}

TEST_F(ServerTimeFixture, AWildServerTimeNeverMakesReadingsThrow) {
    ServerTime::now(DateTime(DateTime::MaxTicks));
    device = device + 24h;
    EXPECT_NO_THROW(ServerTime::now());
    EXPECT_EQ(ServerTime::now().ticks(), DateTime::MaxTicks);
}
