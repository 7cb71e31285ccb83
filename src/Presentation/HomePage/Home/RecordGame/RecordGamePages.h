#pragma once

// The record game's pages on the home tab, built and injected together: the
// subject page (the game list's record-game button opens it), the category
// page, the category league page, the top users page, the start page and the
// play page, all hidden until opened, wired to each other; the end dialog's
// template joins the scene's dialog manager.
//
//   auto pages = RecordGamePages::Build(homeTab, container, {.backButtonUI = back, .openUserDialogBox = openCard});
//   menuLinks.recordGameSubjectSelectionUI = pages.subjects;   // then gameMenu->Link(menuLinks)
//
// Main thread only.

#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/GameObject.h"
#include "Presentation/HomePage/Home/League/LeagueModel.h"

namespace Palquin::Presentation::HomePage::Home::League {
class RecordGameLeagueUI;
}
namespace Palquin::Presentation::HomePage::Home::RecordGameRanking {
class RecordGameRankingUI;
}

namespace Palquin::Presentation::HomePage::Home::RecordGame {

class ReadyRecordGameUI;
class RecordGameGameplayUI;
class RecordGameSubjectSelectionUI;
class RecordGameUI;

struct RecordGamePages {
    RecordGameSubjectSelectionUI* subjects = nullptr;
    RecordGameUI* categories = nullptr;
    League::RecordGameLeagueUI* league = nullptr;
    RecordGameRanking::RecordGameRankingUI* topUsers = nullptr;
    ReadyRecordGameUI* start = nullptr;
    RecordGameGameplayUI* play = nullptr;

    // What the pages reach outside themselves: the shell's back button, hidden
    // while a game is played, and the card a player's row opens (top users, league).
    struct Links {
        Platform::Engine::Weak<Platform::Engine::GameObject> backButtonUI{};
        League::OpenUserDialogBox openUserDialogBox{};
    };
    static RecordGamePages Build(Platform::Engine::GameObject* parent, Platform::DI::DiContainer& container,
                                 Links links);
};

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
