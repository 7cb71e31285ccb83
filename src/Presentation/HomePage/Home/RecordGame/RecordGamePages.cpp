#include "Presentation/HomePage/Home/RecordGame/RecordGamePages.h"

#include <algorithm>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Presentation/HomePage/Home/League/RecordGameLeagueUI.h"
#include "Presentation/HomePage/Home/RecordGame/ReadyRecordGameUI.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGameGameplayUI.h"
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
    pages.start = ReadyRecordGameUI::Build(parent);
    pages.play = RecordGameGameplayUI::Build(parent);
    pages.subjects->recordGameUI = pages.categories;
    pages.subjects->recordGameRankingUI = pages.topUsers;
    pages.categories->recordGameLeagueUI = pages.league;
    pages.categories->readyRecordGameUI = pages.start;
    pages.categories->recordGameplayUI = pages.play;
    pages.start->recordGameplayUI = pages.play;
    pages.play->recordGameUI = pages.categories;
    container.Inject(*pages.subjects);
    container.Inject(*pages.categories);
    container.Inject(*pages.league);
    container.Inject(*pages.topUsers);
    container.Inject(*pages.start);
    container.Inject(*pages.play, &RecordGameGameplayUI::InjectApp);
    if (auto* dialogs = Core::Dialogs::DialogBoxManager::current()) {
        const bool known = std::any_of(dialogs->dialogs.begin(), dialogs->dialogs.end(), [](const auto& d) {
            return d.name == RecordGameDialogbox::templateName;
        });
        if (!known) RecordGameDialogbox::Register(*dialogs);
    }
    return pages;
}

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
