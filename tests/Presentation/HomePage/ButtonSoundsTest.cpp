// The sounds of the turn-based screens' presses against the local world, as one
// table of screen, press and the effects heard; and the music, which the
// player's turn on the match page takes away and the closing page hands back.

#include "MatchScreenFixture.h"
#include "support/PlainPage.h"

#include <functional>
#include <string>
#include <vector>

#include "Core/Dialogs/SinglePlayPopup.h"
#include "Platform/Audio/AudioSource.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/HomePage/Dialogs/MatchDialogs.h"
#include "Presentation/HomePage/Dialogs/ProfileDialogBox.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListUI.h"
#include "Presentation/HomePage/Home/GameStatus/StatusButton.h"
#include "Presentation/HomePage/Home/SelectGameCategory/SelectGameCategoryUI.h"
#include "Presentation/HomePage/Home/SelectGameType/FriendlyMatchButton.h"
#include "Presentation/HomePage/Home/SelectGameType/RankedMatchButton.h"
#include "Presentation/MiniGames/QuestionUI.h"
#include "Presentation/Settings/SettingsService.h"

#include <gtest/gtest.h>

using namespace Palquin;
using namespace Palquin::Presentation::HomePage::Home;
using Platform::Engine::GameObject;
using Platform::UI::UiDriver;
using Sounds = std::vector<std::string>;

namespace {

// The world holds a single ranked match in which the player chooses, so the match page opens
// straight on the player's turn. OpenTheMatch presses a fixed row path, so it relies on this seed
// putting the match in that row.
Testing::LocalServer::WorldTables OneMatch() {
    auto t = Testing::LocalServer::DefaultTables();
    t.matches = {{701, 2001, Domain::Enums::GameType::RankedMatch, Testing::LocalServer::MatchSeed::PlayerChooses, 1,
                  true}};
    return t;
}

// Each case presses something, waits until the screens are idle and compares what Heard returns
// with the table, then BackToTheList undoes whatever the press opened. The cases share one home
// scene, so a page or sound left over from one case would spoil the next.
class ButtonSoundsTest : public Testing::MatchScreenFixture {
protected:
    // The dialogs are registered with the manager before the test body runs, so a press that asks
    // for one of them finds its template.
    ButtonSoundsTest() : MatchScreenFixture(OneMatch()) {
        Presentation::HomePage::Dialogs::RegisterMatchDialogs(*manager);
        Presentation::HomePage::Dialogs::ProfileDialogBox::Register(*manager);
    }

    // A page of the list's own, standing in for a feature's page.
    Core::Page::Page* Stand(const char* name) {
        // The page lives under the canvas and the caller gets a plain pointer; the test keeps
        // these pointers in `stands` for closing.
        return GameObject::Create(name, canvas)->AddComponent<Testing::PlainPage>();
    }
    // Closes every dialog and every page over the list, topmost first, without a sound.
    void BackToTheList() {
        // The result is not looked at: the clean-up goes ahead even if the screens are still busy
        // when the limit is reached.
        RunUntil([&] { return Idle(); }, 600);
        // The loop ends only when the stack is empty, so it relies on Close taking the top dialog
        // off within the three frames.
        while (manager->top()) {
            manager->top()->Close();
            RunFrames(3);
        }
        if (gameStatus->questionUI->isOpen()) gameStatus->questionUI->ForceClose();
        auto* category = gameStatus->selectGameCategoryUI;
        // A case can end while the category page is still moving or renewing. Both flags are
        // dropped before the page is closed below, so neither state reaches the next case.
        category->IsAnimating = category->IsRenewing = false;
        // The cast gives null if the chat is not a page, which is why the loop below tests the
        // pointer first.
        auto* chat = dynamic_cast<Core::Page::Page*>(gameStatus->chatUI);
        for (Core::Page::Page* page : {static_cast<Core::Page::Page*>(category), chat,
                                       static_cast<Core::Page::Page*>(gameStatus)})
            if (page && page->isOpen()) page->Close();
        for (auto* page : stands)
            if (page->isOpen()) page->Close();
        RunFrames(3);
        // Heard hands over the effects gathered so far and starts afresh; dropping them here keeps
        // the sounds of closing out of the next case.
        Heard();
    }
    // A failed ASSERT returns from this helper only, so a caller goes on with its own steps even
    // though the test has failed.
    void OpenTheMatch() {
        ASSERT_EQ(ui.Press("CurrentUserTurnGameView-2/Card"), UiDriver::PressResult::Pressed);
        RunFrames(2);
    }

    std::vector<Core::Page::Page*> stands;
};

}  // namespace

TEST_F(ButtonSoundsTest, EachPressPlaysItsSound) {
    OpenHome();
    AddAudio();
    // The pages the main panel opens, as plain pages.
    auto links = gameMenu->links();
    // The link is weak and does not keep the page alive. The same page goes into `stands`, because
    // BackToTheList has no other way to reach it.
    auto stand = [&](Platform::Engine::Weak<Core::Page::Page>& link, const char* name) {
        stands.push_back(Stand(name));
        link = stands.back();
    };
    stand(links.avatarShopUI, "AvatarShopUI");
    stand(links.changeDisplayNameUI, "ChangeDisplayNameUI");
    stand(links.friendsAndRequesters, "FriendsAndRequestersUI");
    stand(links.invitersUI, "InvitersUI");
    stand(links.leagueUI, "LeagueUI");
    stand(links.rankingUI, "RankingUI");
    stand(links.recordGameSubjectSelectionUI, "RecordGameSubjectSelectionUI");
    stand(links.topQuestionDesignersUI, "TopQuestionDesignersUI");
    stand(links.videoUICategorySelection, "VideoUICategorySelection");
    stand(links.eventPageUI, "EventPageUI");
    stand(links.inboxUI, "InboxUI");
    stand(links.realtimeMiniGameChallengeTypePage, "RealtimeMiniGameChallengeTypeUI");
    // The links were edited in a copy and take effect only with this call; the ones not replaced
    // keep the value they had.
    gameMenu->Link(std::move(links));
    // Presses on the match page, the match opened from the list first.
    auto onMatch = [&](std::function<void()> press) {
        // The press is captured by value because the returned function runs later from the table,
        // when the parameter of onMatch is gone.
        return [this, press] {
            OpenTheMatch();
            // Opening the match plays a click of its own, as the "a match row" case shows. It is
            // dropped here so that the case hears its own press alone.
            Heard();
            press();
        };
    };
    // The path is copied into the closure, since the joined string is a temporary, and it is
    // looked up only when the case runs.
    auto pressPath = [&](std::string path) { return [path] { ASSERT_EQ(UiDriver::Press(path), UiDriver::PressResult::Pressed); }; };
    auto* category = gameStatus->selectGameCategoryUI;
    Platform::Engine::Event<> help;
    auto statusLinks = gameStatus->links();
    // The links hold the address of the local event, so it has to outlive the table. The "coin
    // rules" case raises it directly.
    statusLinks.helpButtonClick = &help;
    // The balloon does nothing here, as the table checks the sound of the help press and not what
    // it shows.
    statusLinks.openHelpBalloon = [](const std::string&, const std::string&) {};
    gameStatus->Link(std::move(statusLinks));
    // The game-type buttons, as a screen would wire them.
    auto* friendly = GameObject::Create("FriendlyMatchButton", canvas);
    auto* friendlyButton = friendly->AddComponent<SelectGameType::FriendlyMatchButton>();
    friendlyButton->button = friendly->AddComponent<Platform::UI::Button>();
    // The counters show that a press still reaches its handler besides making a sound.
    int friendlyPressed = 0;
    friendlyButton->Set([&] { ++friendlyPressed; });
    auto* ranked = GameObject::Create("RankedMatchButton", canvas);
    auto* rankedButton = ranked->AddComponent<SelectGameType::RankedMatchButton>();
    rankedButton->button = ranked->AddComponent<Platform::UI::Button>();
    int rankedPressed = 0;
    rankedButton->Set(30, [&] { ++rankedPressed; });

    struct Case {
        const char* screen;
        const char* press;
        // Makes the press, with any steps that must come before it.
        std::function<void()> act;
        // The exact effects in the order heard; an empty list means that the press must stay
        // silent.
        Sounds sounds;
    };
    const std::string panel = "MainPanelView-0/Card/";
    // Two rows stand out: the player's own avatar is silent and the inbox plays "AudioNews". The
    // odd spellings in some paths are the objects' names and must match them as they stand.
    const Case cases[] = {
        {"main panel", "own avatar", pressPath(panel + "UserInfo/Avatar"), {}},
        {"main panel", "display name", pressPath(panel + "UserInfo/DisplayName"), {"AudioClick"}},
        {"main panel", "friends", pressPath(panel + "FriendsAndRequestersButton"), {"AudioClick"}},
        {"main panel", "inviters", pressPath(panel + "InvitersButton"), {"AudioClick"}},
        {"main panel", "league", pressPath(panel + "LeaugeButton"), {"AudioClick"}},
        {"main panel", "inbox", pressPath(panel + "NewsButton"), {"AudioNews"}},
        {"main panel", "ranks", pressPath(panel + "RanksButton"), {"AudioClick"}},
        {"main panel", "record game", pressPath(panel + "RecordGameButton"), {"AudioClick"}},
        {"main panel", "top question designers", pressPath(panel + "TopQustionDesignersButton"), {"AudioClick"}},
        {"main panel", "real-time competitions", pressPath(panel + "RealTimeGameButton"), {"AudioClick"}},
        {"main panel", "videos", pressPath(panel + "VideoButton"), {"AudioClick"}},
        {"main panel", "events", [&] { gameMenu->OnEventClick(); }, {"AudioClick"}},
        {"main panel", "new match", pressPath(panel + "TableSelectionButton"), {"AudioClick"}},
        {"game list", "a match row", [&] { OpenTheMatch(); }, {"AudioClick"}},
        {"match page", "status button", onMatch(pressPath("GameStatusUI/StatusButton/Play")), {"AudioClick"}},
        {"match page", "chat", onMatch(pressPath("GameStatusUI/ChatButton")), {"AudioClick"}},
        {"match page", "coin rules", onMatch([&] { help.Raise(); }), {"AudioClick"}},
        {"match page", "opponent's avatar", onMatch(pressPath("GameStatusUI/Players/CompetitorUser/Avatar")),
         {"AudioClick"}},
        {"category page", "renew",
         onMatch([&] {
             pressPath("GameStatusUI/StatusButton/Play")();
             // The category page is pressed only once its opening animation is over, and the click
             // that opened it is then dropped.
             RunUntil([&] { return category->isOpen() && !category->IsAnimating; }, 300);
             Heard();
             ASSERT_EQ(UiDriver::Press(category->renewButton), UiDriver::PressResult::Pressed);
         }),
         {"AudioClick"}},
        {"category page", "help",
         onMatch([&] {
             pressPath("GameStatusUI/StatusButton/Play")();
             RunUntil([&] { return category->isOpen() && !category->IsAnimating; }, 300);
             Heard();
             ASSERT_EQ(UiDriver::Press(category->helpButton), UiDriver::PressResult::Pressed);
         }),
         {"AudioClick"}},
        {"game type", "friendly match", [&] { ASSERT_EQ(UiDriver::Press(friendlyButton->button, UiDriver::Cover::Ignore), UiDriver::PressResult::Pressed); },
         {"AudioClick"}},
        {"game type", "ranked match", [&] { ASSERT_EQ(UiDriver::Press(rankedButton->button, UiDriver::Cover::Ignore), UiDriver::PressResult::Pressed); },
         {"AudioClick"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + ": " + c.press);
        c.act();
        ASSERT_TRUE(RunUntil([&] { return Idle(); }, 600));
        // A few more frames let a sound that comes slightly after the press be counted too.
        RunFrames(3);
        EXPECT_EQ(Heard(), c.sounds);
        BackToTheList();
    }
    // Each game-type button is pressed by one row of the table, so one call is expected and a
    // second would mean a doubled handler.
    EXPECT_EQ(friendlyPressed, 1);
    EXPECT_EQ(rankedPressed, 1);
}

// The player's turn on the match page pauses the music; going back to the list hands
// it back.
TEST_F(ButtonSoundsTest, ThePlayersTurnPausesTheMusicAndLeavingTheMatchResumesIt) {
    OpenHome();
    AddAudio();
    player->PlayAudioBackgroundMusic();
    RunFrame();
    // Without music playing at this point, the pause expected below would prove nothing.
    ASSERT_FALSE(player->isPaused());
    OpenTheMatch();
    // Mode Play shows that the page really is on the player's turn, the state the pause depends
    // on.
    EXPECT_EQ(gameStatus->roundListUI->statusButton->mode(), GameStatus::StatusButton::Mode::Play);
    EXPECT_TRUE(player->isPaused()) << "the player's turn";
    gameStatus->Close();
    RunFrames(2);
    EXPECT_FALSE(player->isPaused()) << "back on the list";
}
