#include <gtest/gtest.h>

#include "Platform/Engine/GameObject.h"
#include "Platform/Video/VideoPlayer.h"
#include "support/RuntimeFixture.h"

namespace {

using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Video::VideoPlayer;

class VideoPlayerTest : public Palquin::Testing::RuntimeFixture {
protected:
    VideoPlayer* MakePlayer(double length, bool looping) {
        auto* player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
        player->length = length;
        player->isLooping = looping;
        ends_ = player->loopPointReached.Subscribe([this](VideoPlayer&) { ++ends; });
        return player;
    }
    int ends = 0;
    Palquin::Platform::Engine::Subscription ends_;
};

TEST_F(VideoPlayerTest, PlaysToTheEndOnceAndStops) {
    auto* player = MakePlayer(1.0, false);
    player->Play();
    RunFor(0.5);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(ends, 0);
    RunFor(1.0);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player->isPlaying());
    RunFor(1.0);
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, LoopingPlayerStartsOverAtEveryEnd) {
    auto* player = MakePlayer(0.5, true);
    player->Play();
    RunFor(1.6);
    EXPECT_EQ(ends, 3);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_LT(player->time(), 0.5);
}

TEST_F(VideoPlayerTest, PauseKeepsThePlaceAndStopRewinds) {
    auto* player = MakePlayer(10.0, false);
    player->Play();
    RunFor(1.0);
    player->Pause();
    const double at = player->time();
    RunFor(1.0);
    EXPECT_DOUBLE_EQ(player->time(), at);
    EXPECT_TRUE(player->isPaused());
    player->Stop();
    EXPECT_EQ(player->time(), 0.0);
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoPlayerTest, UnknownLengthPlaysUntilStoppedAndTestsCanEndIt) {
    auto* player = MakePlayer(0.0, false);
    player->Play();
    RunFor(30.0);
    EXPECT_TRUE(player->isPlaying());
    player->ReachEnd();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player->isPlaying());
}

}  // namespace
