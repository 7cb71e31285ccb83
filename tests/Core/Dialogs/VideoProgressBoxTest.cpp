#include <gtest/gtest.h>

#include "Core/Dialogs/ProgressBar/VideoProgressBox.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Video/VideoPlayer.h"
#include "support/RuntimeFixture.h"

namespace {

using Palquin::Core::Dialogs::ProgressBar::VideoProgressBox;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Video::VideoPlayer;

class VideoProgressBoxTest : public Palquin::Testing::RuntimeFixture {};

TEST_F(VideoProgressBoxTest, PlaysWhileShownAndStopsWhenHidden) {
    auto* object = GameObject::Create("VideoProgress");
    object->SetActive(false);
    auto* player = GameObject::Create("Player", object)->AddComponent<VideoPlayer>();
    player->url = "waiting.mp4";
    object->AddComponent<VideoProgressBox>()->_videoPlayer = player;
    EXPECT_FALSE(player->isPlaying());

    object->SetActive(true);
    RunFrame();
    EXPECT_TRUE(player->isPlaying()) << "prepared in the first frame, then playing";
    RunFor(0.5);
    EXPECT_GT(player->time(), 0.0);

    object->SetActive(false);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->time(), 0.0);
}

TEST_F(VideoProgressBoxTest, WithoutAPlayerShowingAndHidingDoNothing) {
    auto* object = GameObject::Create("VideoProgress");
    object->AddComponent<VideoProgressBox>();
    object->SetActive(false);
    object->SetActive(true);
    RunFrame();
}

}  // namespace
