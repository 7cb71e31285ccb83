#include "Presentation/HomePage/Home/RecordGame/RecordGamePages.h"

#include "Presentation/HomePage/Home/League/RecordGameLeagueUI.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGameSubjectSelectionUI.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGameUI.h"
#include "Presentation/HomePage/Home/RecordGameRanking/RecordGameRankingUI.h"

namespace Palquin::Presentation::HomePage::Home::RecordGame {

RecordGamePages RecordGamePages::Build(Platform::Engine::GameObject* parent, Platform::DI::DiContainer& container) {
    RecordGamePages pages;
    // In opening order, so a page lies in front of the one it was opened from.
    pages.subjects = RecordGameSubjectSelectionUI::Build(parent);
    pages.categories = RecordGameUI::Build(parent);
    pages.league = League::RecordGameLeagueUI::Build(parent);
    pages.topUsers = RecordGameRanking::RecordGameRankingUI::Build(parent);
    pages.subjects->recordGameUI = pages.categories;
    pages.subjects->recordGameRankingUI = pages.topUsers;
    pages.categories->recordGameLeagueUI = pages.league;
    container.Inject(*pages.subjects);
    container.Inject(*pages.categories);
    container.Inject(*pages.league);
    container.Inject(*pages.topUsers);
    return pages;
}

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
