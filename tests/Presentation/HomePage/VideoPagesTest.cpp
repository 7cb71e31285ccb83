// The rewarded-video pages opened from the home list and the video panel they play
// in: a video watched to the end earns its coins once, one closed early earns
// nothing, a claimed one plays again without a reward; the panel's accounting of
// the time watched, its speed cycle and its watched-enough rule, against the local world.
#include <gtest/gtest.h>

#include "Core/Dialogs/WarningMessageBox.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Slider.h"
#include "Platform/Video/VideoClip.h"
#include "Platform/Video/VideoPlayer.h"
#include "Presentation/HomePage/Home/Video/OrlixVideoPlayer.h"
#include "Presentation/HomePage/Home/Video/Scroller/VideoScrollers.h"
#include "Presentation/HomePage/Home/Video/VideoPages.h"
#include "Presentation/HomePage/Home/Video/VideoPlaybackControls.h"
#include "Presentation/HomePage/Home/Video/UIVideoFullscreenController.h"
#include "Platform/UI/RectGeometry.h"
#include "Presentation/Theme/Theme.h"
#include "StandingsFixture.h"

namespace {

using namespace Palquin;
using namespace Palquin::Presentation::HomePage::Home::Video;
using Platform::UI::UiDriver;
using Platform::Video::VideoClip;
using Platform::Video::VideoClipLibrary;

// Checks the rewarded-video flow from the home list to the coins, and the video panel on its own.
// The first fixture builds the category, sub-category and video pages plus one shared panel, links
// them to the game menu, and counts the reward reports sent to the server. The second builds just
// the panel, subscribes to its end event and lets tests move time forward. Clips are registered
// with a fixed length before they are played, so running for a given number of seconds decides
// whether a video ends.
constexpr double kLength = 10;

// The address is built from the video id, so a clip registered here is found when a page plays the
// video with that id.
std::string AddressOf(int id) { return "https://videos.palquin.test/" + std::to_string(id) + ".mp4"; }

class VideoPagesTest : public Testing::StandingsFixture {
protected:
    // Registers the clips, opens home, builds pages and panel, and then links them. Pages are
    // injected before a test opens them.
    void SetUp() override {
        // Ids are the sub-category times ten plus the position: 11 gives 110, 111 and 112. The
        // video at index 2 of sub-category 11 is therefore 112.
        for (int sub : {11, 12, 21})
            for (int i = 0; i < 3; ++i) VideoClipLibrary::Register(VideoClip::Create(AddressOf(sub * 10 + i), kLength));
        OpenHome();
        pages = VideoPages::Build(canvas);
        // The three pages have different types, so the casts to the common base are needed for the
        // list to have one element type.
        for (VideoPageBase* page : {static_cast<VideoPageBase*>(pages.categories),
                                    static_cast<VideoPageBase*>(pages.subCategories),
                                    static_cast<VideoPageBase*>(pages.videos)})
            root->container().Inject(*page);
        panel = OrlixVideoPlayer::Build(canvas);
        pages.videos->Link({.videoPlayer = panel});
        {
            // Takes a copy of the menu's links, changes one and hands the set back. Linking a
            // fresh set instead would drop the others.
            auto links = gameMenu->links();
            links.videoUICategorySelection = pages.categories;
            gameMenu->Link(std::move(links));
        }
    }
    // Home, a category, a sub-category: the videos of "علوم".
    void OpenVideos() {
        // Each press is followed by a check that the next page is open, so a failure names the
        // step that broke. The last check fixes three videos, which lets tests use indexes 0 to 2.
        Press("MainPanelView-0/Card/VideoButton");
        ASSERT_TRUE(pages.categories->isOpen());
        Press("VideoCategoryItemView-0/Card");
        ASSERT_TRUE(pages.subCategories->isOpen());
        Press("VideoSubCategoryItemView-0/Card");
        ASSERT_TRUE(pages.videos->isOpen());
        ASSERT_EQ(pages.videos->videos().size(), 3u);
    }
    // Looks up the cell by its index in the data, not by its place on the screen. It gives null
    // when there is no cell view of this type for that index, and tests call it again after a
    // change to read the current cell.
    Scroller::VideoItemView* Cell(int index) {
        return dynamic_cast<Scroller::VideoItemView*>(
            pages.videos->scrollController->scroller->GetCellViewAtDataIndex(index));
    }
    // Counts every report sent so far in the test, so "not reported again" shows as an unchanged
    // number.
    std::size_t Reports() { return Requests("Ads/RewardedVideoWereSeen"); }

    VideoPages pages;
    OrlixVideoPlayer* panel = nullptr;
};

TEST_F(VideoPagesTest, AVideoWatchedToTheEndEarnsItsCoinsOnceAndTheCellShowsItClaimed) {
    OpenVideos();
    EXPECT_EQ(TextOf("VideoUI/PageTitle"), "علوم");
    auto* cell = Cell(1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->viewText->text(), "پخش");
    EXPECT_TRUE(cell->coinContainer->activeSelf());
    // The reward and the balance are read before the video starts, so the later comparison is with
    // the state before any payment.
    const auto reward = pages.videos->videos()[1].coinReward;
    const auto coins = Get<Services::IAccountService>().data()->coins();

    Press("VideoItemView-1/Card");
    ASSERT_TRUE(panel->gameObject()->activeSelf());
    // An unclaimed video is opened with the full-watch rule on. The claimed one further down is
    // opened with it off.
    EXPECT_TRUE(panel->requireFullWatch());
    RunFrames(3);
    EXPECT_TRUE(panel->videoPlayer->isPlaying());
    Picture("video_panel");
    // Half a second more than the clip's 10 seconds, so the end is passed and not just reached.
    RunFor(kLength + 0.5);
    Settle();
    EXPECT_FALSE(panel->gameObject()->activeSelf()) << "the end closes the panel";
    EXPECT_EQ(Reports(), 1u);
    EXPECT_TRUE(pages.videos->videos()[1].claimed);
    // The cell is fetched again, since the claim changes its text and hides its coins.
    EXPECT_EQ(Cell(1)->viewText->text(), "تماشای دوباره");
    EXPECT_FALSE(Cell(1)->coinContainer->activeSelf());
    EXPECT_NE(TopMessage().find(std::to_string(reward) + " سکه"), std::string::npos) << TopMessage();
    // The balance may follow the report with a delay, so it is polled rather than read once.
    EXPECT_TRUE(RunUntil([&] { return Get<Services::IAccountService>().data()->coins() == coins + reward; }, 600));
    Picture("video_reward");

    // Watched again: no report, no coins.
    manager->top()->Close();
    // The reward message is closed first and a few frames run, so the same cell can be pressed
    // again.
    RunFrames(5);
    Press("VideoItemView-1/Card");
    EXPECT_FALSE(panel->requireFullWatch());
    RunFor(kLength + 0.5);
    Settle();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(Reports(), 1u) << "a claimed video is not reported again";
    // The balance still holds a single reward after the second full viewing.
    EXPECT_EQ(Get<Services::IAccountService>().data()->coins(), coins + reward);
}

TEST_F(VideoPagesTest, AVideoClosedBeforeItsEndEarnsNothingAndOneHandlerStaysOnThePanel) {
    OpenVideos();
    Press("VideoItemView-2/Card");
    // Half of the clip, 5 of 10 seconds, has played when the panel is closed.
    RunFor(kLength / 2);
    Press("OrlixVideoPlayer/Form/CancelPlace/Cancel");
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    // Runs past the moment the clip would have ended, to show that a closed panel does not go on
    // to an end and a late report.
    RunFor(kLength);
    Settle();
    EXPECT_EQ(Reports(), 0u);
    EXPECT_FALSE(pages.videos->videos()[2].claimed);
    // Playing two videos in turn leaves one end handler of the page: one report per end.
    Press("VideoItemView-1/Card");
    Press("OrlixVideoPlayer/Form/CancelPlace/Cancel");
    // Video 1 was opened and cancelled just before. A handler left over from it would also answer
    // the end of this video and make two reports.
    Press("VideoItemView-2/Card");
    RunFor(kLength + 0.5);
    Settle();
    EXPECT_EQ(Reports(), 1u);
    // The one report must name the video that was finished: index 2 of sub-category 11 has id 112,
    // not the cancelled 111.
    EXPECT_NE(world->server().RequestsTo("/api/v2/Ads/RewardedVideoWereSeen").back().body.find("112"), std::string::npos);
}

// ---- the panel on its own

class VideoPanelTest : public Testing::UiFixture {
public:
    // Public because the table's lambdas work on a VideoPanelTest reference. A TEST_F body belongs
    // to a derived class, and C++ does not let it use protected members through a reference to the
    // base.
    void Advance(double seconds) { RunFor(seconds); }
    // Registers a 10-second clip and one of 0.05 seconds, then counts every end event in ended.
    // The count lets a test tell one signal from two.
    void SetUp() override {
        VideoClipLibrary::Register(VideoClip::Create("https://videos.palquin.test/t.mp4", kLength));
        VideoClipLibrary::Register(VideoClip::Create("https://videos.palquin.test/short.mp4", 0.05));
        panel = OrlixVideoPlayer::Build(canvas);
        ends = panel->onEndVideo.Subscribe([this] { ++ended; });
    }
    VideoPlaybackControls& controls() { return *panel->GetComponent<VideoPlaybackControls>(); }
    OrlixVideoPlayer* panel = nullptr;
    // Keeps the end subscription for the whole test, next to the counter it feeds.
    Platform::Engine::Subscription ends;
    int ended = 0;
};

TEST_F(VideoPanelTest, WatchedTimeAndTheWatchedEnoughRuleFollowTheTable) {
    struct Case {
        const char* name;
        bool full;
        std::function<void(VideoPanelTest&)> watch;
        bool enough;
    };
    // Returns an action that plays for the given time, for rows that do nothing else.
    auto play = [](double seconds) { return [seconds](VideoPanelTest& t) { t.Advance(seconds); }; };
    // The rule goes by time watched, not by position. 5 of 10 seconds is too little and 8.6 is
    // enough; a pause of 60 seconds does no harm. Skipping from 1 second to the end leaves about
    // 1.5 seconds watched at most, so it fails although the position is at the end. Without the
    // full-watch demand half a second passes.
    const Case cases[] = {
        {"to the end at 1x", true, play(kLength + 0.5), true},
        {"closed at half", true, play(kLength / 2), false},
        {"85 percent", true, play(kLength * 0.86), true},
        {"paused half way for long, then to the end", true,
         [](VideoPanelTest& t) {
             t.Advance(kLength / 2);
             t.panel->videoPlayer->Pause();
             t.Advance(60);
             t.panel->videoPlayer->Play();
             t.Advance(kLength);
         },
         true},
        {"skipped forward to the end", true,
         [](VideoPanelTest& t) {
             t.Advance(1);
             // The panel is told of the skip before the position jumps, so the jump is not taken
             // for time watched.
             t.panel->NotifyForwardSeek();
             t.panel->videoPlayer->SetTime(kLength);
             t.Advance(0.5);
         },
         false},
        {"no full watch asked", false, play(0.5), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts with a new Play, which has to clear the time watched: the half-watched
        // row comes right after a full one and must still fail.
        panel->Play("https://videos.palquin.test/t.mp4", /*requireFullWatch=*/c.full);
        RunFrames(2);
        c.watch(*this);
        EXPECT_EQ(panel->HasWatchedEnough(), c.enough) << panel->watchedSeconds();
        panel->Close();
    }
}

TEST_F(VideoPanelTest, SpeedCyclesAndCountsTimeByItAndTheEndIsSignalledOnce) {
    panel->Play("https://videos.palquin.test/t.mp4", /*requireFullWatch=*/true);
    RunFrames(2);
    // The speeds go round from 1x to 1.25x, 1.5x and back to 1x. The fourth press shows that the
    // cycle starts over.
    const char* expected[] = {"1.25x", "1.5x", "1x", "1.25x"};
    for (const char* label : expected) {
        ASSERT_EQ(ui.Press(controls().speedButton), UiDriver::PressResult::Pressed);
        EXPECT_EQ(controls().speedLabel->text(), label);
    }
    // The loop ended at 1.25x, so one more press gives the 1.5x that the next measurement needs.
    ASSERT_EQ(ui.Press(controls().speedButton), UiDriver::PressResult::Pressed);  // 1.5x
    // Takes the difference from here, since the frames run above may already have counted some
    // time.
    const double before = panel->watchedSeconds();
    RunFor(2);
    EXPECT_NEAR(panel->watchedSeconds() - before, 3.0, 0.1) << "1.5 seconds watched a second at 1.5x";
    // At 1.5x these 10 seconds cover 15 seconds of video, more than what remains, so the end is
    // surely reached.
    RunFor(kLength);
    EXPECT_EQ(ended, 1) << "the end once, by time and by the player's notice";
    // Signals the end a second time by hand. The counter must stay at 1, or a page listening to
    // this event could report twice.
    panel->videoPlayer->ReachEnd();
    EXPECT_EQ(ended, 1);
    // A new video starts at the first speed.
    panel->Play("https://videos.palquin.test/t.mp4", /*requireFullWatch=*/true);
    // Both the label and the player's own speed must go back, as the last video ended at 1.5x.
    EXPECT_EQ(controls().speedLabel->text(), "1x");
    EXPECT_EQ(panel->videoPlayer->playbackSpeed, 1.0f);
    EXPECT_EQ(VideoPlaybackControls::TimeText(75), "01:15");
}

TEST_F(VideoPanelTest, TheTimelineFollowsThePositionAndSeeksOnlyAVideoNotWatchedInFull) {
    struct Case {
        const char* name;
        bool fullWatch;
        bool seeks;
    };
    const Case cases[] = {{"a reward still to earn", true, false}, {"a video watched again", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel->Play("https://videos.palquin.test/t.mp4", /*requireFullWatch=*/c.fullWatch);
        RunFrames(2);
        RunFor(1);
        auto* bar = UiDriver::Find("OrlixVideoPlayer/Form/Timeline");
        ASSERT_NE(bar, nullptr);
        auto* slider = bar->GetComponent<Platform::UI::Slider>();
        // The slider runs from 0 to 1: after about one second of ten it stands near 0.1. The
        // tolerance of 0.02 is 0.2 seconds of video.
        EXPECT_NEAR(slider->value(), panel->videoPlayer->time() / kLength, 0.02) << "the bar follows the position";
        // The middle of the bar stands for 5 seconds. When seeking is allowed the video jumps
        // there; otherwise it stays a little past 1 second, below the limit of 2.
        ASSERT_TRUE(UiDriver::Tap(*bar));  // released at its middle
        RunFrames(2);
        const double time = panel->videoPlayer->time();
        if (c.seeks) { EXPECT_NEAR(time, kLength / 2, 0.2); }
        else EXPECT_LT(time, 2.0) << "a video that must be watched in full is not skipped";
        // Checked in both rows. In the refused one the slider has to return from the tapped middle
        // to the real position.
        EXPECT_NEAR(slider->value(), time / kLength, 0.02) << "the bar stands where the video plays";
        panel->Close();
    }
    // Rewinding is no skip: it works under a full watch too.
    panel->Play("https://videos.palquin.test/t.mp4", /*requireFullWatch=*/true);
    RunFrames(2);
    // From about 7 seconds one press on rewind leads to about 2, a step of 5 seconds back.
    RunFor(7);
    ASSERT_EQ(ui.Press(controls().rewindButton), UiDriver::PressResult::Pressed);
    EXPECT_NEAR(panel->videoPlayer->time(), 2.0, 0.2);
}

TEST_F(VideoPanelTest, FullScreenTurnsThePictureOverTheScreenAndEveryWayOutPutsItBack) {
    // A second canvas for the picture to move to. It starts with no children, which the check on
    // leaving full screen relies on.
    auto* screen = Presentation::Theme::MakeCanvas("FullScreenCanvas");
    panel->Play("https://videos.palquin.test/t.mp4", /*requireFullWatch=*/false);
    RunFrames(2);
    auto* surface = UiDriver::Find("OrlixVideoPlayer/Form/Surface");
    ASSERT_NE(surface, nullptr);
    // The parent and size are kept from before the first switch, so every way out is compared with
    // the same original layout.
    auto* form = surface->rectTransform().parent();
    const auto size = surface->rectTransform().sizeDelta;
    // The true also finds the button while it is inactive. The name check after it makes sure this
    // is the full-screen switch and no other button.
    auto* toggle = surface->GetComponentInChildren<Platform::UI::Button>(true);
    ASSERT_NE(toggle, nullptr);
    ASSERT_EQ(toggle->gameObject()->name(), "FullScreen");
    auto* full = panel->GetComponent<UIVideoFullscreenController>();
    ASSERT_NE(full, nullptr);

    // Goes to full screen and lets 0.3 seconds pass before looking. The picture must have left the
    // form and hang under the other canvas.
    const auto enter = [&] {
        ASSERT_EQ(ui.Press(toggle), UiDriver::PressResult::Pressed);
        RunFor(0.3);
        ASSERT_TRUE(full->isFullscreen());
        EXPECT_EQ(surface->rectTransform().parent(), &screen->rectTransform());
        EXPECT_FLOAT_EQ(surface->rectTransform().localRotation, -90.0f) << "a quarter turn, clockwise";
        const auto canvas = Platform::UI::RectGeometry::GetSize(screen->rectTransform());
        // After a quarter turn the picture's width runs along the screen's height, so x is
        // compared with y.
        EXPECT_FLOAT_EQ(surface->rectTransform().sizeDelta.x, canvas.y);
        EXPECT_EQ(toggle->gameObject()->rectTransform().parent(), &screen->rectTransform()) << "the switch stays in reach";
    };
    // Shared by all ways out: parent, rotation and size must be as before, and the full-screen
    // canvas must be empty, which also proves that the switch has moved back.
    const auto back = [&](const char* how) {
        SCOPED_TRACE(how);
        EXPECT_FALSE(full->isFullscreen());
        EXPECT_EQ(surface->rectTransform().parent(), form);
        EXPECT_FLOAT_EQ(surface->rectTransform().localRotation, 0.0f);
        EXPECT_EQ(surface->rectTransform().sizeDelta, size);
        EXPECT_EQ(screen->rectTransform().childCount(), 0u) << "nothing left over the screen";
    };
    struct Way {
        const char* name;
        std::function<void()> leave;
    };
    // The ways run one after another on the same panel, so each also tests that full screen can be
    // entered again after the one before.
    const Way ways[] = {
        {"the switch again", [&] { ASSERT_EQ(ui.Press(toggle), UiDriver::PressResult::Pressed); RunFor(0.3); }},
        {"the video's end", [&] { panel->videoPlayer->ReachEnd(); RunFrames(2); }},
        {"the panel closed", [&] { panel->Close(); RunFrames(2); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Starts the video again only when the panel is hidden, so a panel left showing by the
        // previous way is used as it stands.
        if (!panel->gameObject()->activeSelf()) {
            panel->Play("https://videos.palquin.test/t.mp4", /*requireFullWatch=*/false);
            RunFrames(2);
        }
        enter();
        way.leave();
        back(way.name);
    }
}

TEST_F(VideoPanelTest, APreparationThatEndsAfterACloseNeverStartsAndAShortVideoIsNotEnough) {
    // Holds the preparation open, so the test decides when the clip becomes ready.
    panel->videoPlayer->holdPreparation = true;
    panel->Play("https://videos.palquin.test/t.mp4", /*requireFullWatch=*/false);
    // Opening without a video makes the pending preparation outdated. When it completes on the
    // next line it must not start playback on a panel that no longer asks for it.
    panel->Open();  // shown again without a video while the first still prepares
    panel->videoPlayer->CompletePreparation();
    RunFrames(3);
    EXPECT_FALSE(panel->videoPlayer->isPlaying());
    panel->videoPlayer->holdPreparation = false;
    panel->Play("https://videos.palquin.test/short.mp4", /*requireFullWatch=*/true);
    // One second is far more than the clip's 0.05, so it has played to its end and the refusal
    // comes from its length, not from stopping early.
    RunFor(1);
    EXPECT_FALSE(panel->HasWatchedEnough()) << "a video of 0.1 s or less never earns";
}

}  // namespace
