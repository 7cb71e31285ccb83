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

RecordGamePages RecordGamePages::Build(Platform::Engine::GameObject* parent, Platform::DI::DiContainer& container,
                                       Links links) {
    RecordGamePages pages;
    // In opening order, so a page lies in front of the one it was opened from;
    // a page that opens one built after it takes it through Link.
    pages.subjects = RecordGameSubjectSelectionUI::Build(parent);
    pages.categories = RecordGameUI::Build(parent);
    pages.league = League::RecordGameLeagueUI::Build(parent, {.openUserDialogBox = links.openUserDialogBox});
    pages.topUsers = RecordGameRanking::RecordGameRankingUI::Build(parent, {.openUserDialogBox = links.openUserDialogBox});
    pages.start = ReadyRecordGameUI::Build(parent);
    pages.play = RecordGameGameplayUI::Build(parent, {.recordGameUI = pages.categories, .backButtonUI = links.backButtonUI});
    pages.subjects->Link({.recordGameUI = pages.categories, .recordGameRankingUI = pages.topUsers});
    pages.categories->Link({.readyRecordGameUI = pages.start, .recordGameLeagueUI = pages.league});
    pages.start->Link({.recordGameplayUI = pages.play});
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
