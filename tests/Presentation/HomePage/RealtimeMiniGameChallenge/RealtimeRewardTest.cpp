// The real-time match's reward page over the lobby: the popup of the outcome
// with its numbers and place, the outcome's animation flag and sound, and the
// close at the end of the hide animation.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/OffscreenShot.h"
#include "support/UiFixture.h"

#include "Core/Page/Page.h"
#include "Presentation/Settings/SettingsService.h"
#include "Services/DeviceStorage.h"
#include "support/ScratchFolder.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/AudioDatabase.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/HomePage/Home/GameReward/GameRewardPopup.h"
#include "Presentation/HomePage/Home/RealtimeMiniGameChallenge/RealtimeMiniGameChallengeRewardUI.h"

namespace Palquin::Testing {
namespace {

using Platform::UI::UiDriver;
using Presentation::HomePage::Home::GameReward::GameRewardPopup;
using Presentation::HomePage::Home::RealtimeMiniGameChallenge::RealtimeMiniGameChallengeRewardUI;

// The lobby under the reward page: counts its reopenings.
class Lobby : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(Lobby)
    int reopened = 0;
    // The first opening is passed as initial and is not counted, so the counter stays at 0 until a
    // page above the lobby closes.
    void OnOpen(bool initial) override {
        if (!initial) ++reopened;
    }
};

// The real page and audio player are used. A test reads the outcome from the active popup, the
// animator's flags and the log of played sounds.
class RealtimeRewardTest : public UiFixture {
protected:
    RealtimeRewardTest() {
        // The click is registered beside the two outcome sounds because pressing OK plays it, and
        // the tests compare the whole log.
        for (const char* name : {"AudioWin", "AudioLose", "AudioClick"}) {
            database.audioDescriptors.push_back(
                {name, Platform::Audio::AudioClip::Create(name, 0.5), false, Presentation::Audio::AudioType::SoundEffect});
        }
        player = Platform::Engine::GameObject::Create("AudioPlayer")->AddComponent<Presentation::Audio::AudioPlayer>();
        player->InjectServices(database, settings);
        lobby = Platform::Engine::GameObject::Create("Lobby", canvas)->AddComponent<Lobby>();
        // The lobby has to be open first, since Show opens the reward page over it and closing
        // that page returns to it.
        lobby->OpenAsPrimary();
        page = RealtimeMiniGameChallengeRewardUI::Build(canvas);
        RunFrame();
    }

    // The page is opened before the popup is filled. The score 12 and the experience 30 are fixed,
    // which is why the tests expect "+12" and "+30".
    void Show(std::optional<std::int32_t> prize, std::optional<bool> youWin, std::int32_t rank) {
        page->Open(lobby);
        page->RewardPopup(12, 30, prize, youWin, rank);
    }
    // The log keeps growing for the whole test, so callers compare either the complete list or its
    // growth since an earlier call.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const auto& played : player->sfxAudioSource->playLog()) out.push_back(played.clipName);
        return out;
    }
    // The scan does not stop at the first active popup, so a second one is reported as a failure.
    // The result is null when none is shown. EXPECT is used because a googletest ASSERT cannot
    // return from a function that has a result.
    GameRewardPopup* ShownPopup() const {
        GameRewardPopup* shown = nullptr;
        for (auto* p : {page->rewardPopup, page->loseRewardPopup, page->tieRewardPopup}) {
            if (p->gameObject()->activeSelf()) {
                EXPECT_EQ(shown, nullptr) << "two popups shown";
                shown = p;
            }
        }
        return shown;
    }
    Platform::Animation::Animator& animator() const {
        return *page->gameObject()->GetComponent<Platform::Animation::Animator>();
    }
    // A popup must be showing, because the result of ShownPopup is used without a null check.
    UiDriver::PressResult PressOk() const { return UiDriver::Press(ShownPopup()->OkButton); }

    Presentation::Audio::AudioDatabase database;
    // Members are built in the order they are declared: the storage needs the folder's path and
    // the settings need the storage's repository, so these three lines must keep their order.
    ScratchFolder folder{"palquin-realtime-reward"};
    DeviceStorage storage{folder.path};
    Presentation::Settings::SettingsService settings{storage.repository};
    Presentation::Audio::AudioPlayer* player = nullptr;
    Lobby* lobby = nullptr;
    RealtimeMiniGameChallengeRewardUI* page = nullptr;
};

// A missing youWin is a placing among several players: it takes the tie popup but the losing flag
// and sound. The rank counts from 0, so 2 reads as third and 5 as sixth, while with a win or a
// loss the text is the outcome itself. A prize of 0 and a missing prize both show "0" without a
// plus.
TEST_F(RealtimeRewardTest, TheOutcomePicksThePopupTheFlagTheSoundAndThePlace) {
    struct Case {
        const char* name;
        std::optional<bool> youWin;
        std::int32_t rank;
        std::optional<std::int32_t> prize;
        std::string popup, flag, sound, rankText, coins;
    };
    const Case cases[] = {
        {"win", true, 0, 40, "RewardPopup", "ShowWon", "AudioWin", "بردی", "+40"},
        {"loss of two", false, 1, 0, "LoseRewardPopup", "ShowLost", "AudioLose", "باختی", "0"},
        {"third of four", std::nullopt, 2, 5, "TieRewardPopup", "ShowLost", "AudioLose", "نفر سوم", "+5"},
        {"no prize", std::nullopt, 5, std::nullopt, "TieRewardPopup", "ShowLost", "AudioLose", "نفر ششم", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The page and its log are shared by the cases, so the sound is checked as exactly one
        // more than before.
        const auto before = Sounds().size();
        Show(c.prize, c.youWin, c.rank);
        auto* popup = ShownPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->gameObject()->name(), c.popup);
        EXPECT_TRUE(animator().GetBool(c.flag));
        ASSERT_EQ(Sounds().size(), before + 1);
        EXPECT_EQ(Sounds().back(), c.sound);
        EXPECT_EQ(popup->rankText->text(), c.rankText);
        EXPECT_EQ(popup->coinsText->text(), c.coins);
        EXPECT_EQ(popup->scoreText->text(), "+12");
        EXPECT_EQ(popup->experienceText->text(), "+30");
        EXPECT_FALSE(popup->progressiveMode());
        EXPECT_TRUE(page->gameObject()->GetComponent<Platform::UI::Canvas>()->enabled());
        // Half a second lets the show finish before OK, and the same again lets the hide close the
        // page, so the next case starts from a closed one.
        RunFor(0.5);
        ASSERT_EQ(PressOk(), UiDriver::PressResult::Pressed);
        RunFor(0.5);
        EXPECT_FALSE(page->isOpen());
    }
}

TEST_F(RealtimeRewardTest, OkHidesWithTheSoundAgainAndTheEndOfTheHideClosesThePage) {
    Show(40, true, 0);
    RunFor(0.5);  // shown
    EXPECT_TRUE(page->isOpen());
    ASSERT_EQ(PressOk(), UiDriver::PressResult::Pressed);
    // OK lowers the flag at once, while the page itself stays open until the animation is over.
    EXPECT_FALSE(animator().GetBool("ShowWon"));
    // The outcome's sound plays at the show and again at OK, followed by the button's click.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"AudioWin", "AudioWin", "AudioClick"}));
    EXPECT_TRUE(page->isOpen());  // until the hide animation ends
    // The extra tenth of a second carries the run past the end of the hide clip, which is what
    // closes the page.
    RunFor(RealtimeMiniGameChallengeRewardUI::clipLength + 0.1);
    EXPECT_FALSE(page->isOpen());
    EXPECT_FALSE(page->gameObject()->activeSelf());
    EXPECT_FALSE(page->gameObject()->GetComponent<Platform::UI::Canvas>()->enabled());
    EXPECT_EQ(lobby->reopened, 1);
}

// A rank of -1 names no place, so the text keeps the empty string it was built with. The popup and
// the sound are still chosen from the missing youWin.
TEST_F(RealtimeRewardTest, WithoutAnOwnRowThePlaceTextIsLeftAsItWas) {
    Show(0, std::nullopt, -1);
    EXPECT_EQ(ShownPopup(), page->tieRewardPopup);
    EXPECT_EQ(page->tieRewardPopup->rankText->text(), "");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"AudioLose"});
}

// A page left by the back key while its win was showing must still hide and
// close on OK for the next result: the win's flag does not stay raised.
TEST_F(RealtimeRewardTest, APageClosedBeforeItsHideStillHidesAndClosesNextTime) {
    Show(40, true, 0);
    // This is shorter than the half second other tests give the show, so the page is closed early
    // and without OK.
    RunFor(0.2);
    page->Close();  // the back key: the base close
    EXPECT_FALSE(page->isOpen());
    // The base close has to lower the flag itself, because the hide that OK starts did not run.
    EXPECT_FALSE(animator().GetBool("ShowWon"));

    Show(0, false, 1);
    EXPECT_EQ(ShownPopup(), page->loseRewardPopup);
    RunFor(0.5);
    ASSERT_EQ(PressOk(), UiDriver::PressResult::Pressed);
    RunFor(0.5);
    EXPECT_FALSE(page->isOpen());
    // One return to the lobby comes from the early close and one from OK.
    EXPECT_EQ(lobby->reopened, 2);
}

TEST_F(RealtimeRewardTest, Screenshot) {
    std::string error;
    auto window = OpenOffscreenWindow(&error);
    // Where no window can be made the test is skipped, not failed, and the error says why.
    if (!window) GTEST_SKIP() << "no off-screen drawing here: " << error;
    Show(25, std::nullopt, 2);
    RunFor(0.5);
    EXPECT_TRUE(Shoot(*window, "realtime_reward_third"));
}

}  // namespace
}  // namespace Palquin::Testing
