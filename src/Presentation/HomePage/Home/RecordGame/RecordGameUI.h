#pragma once

// The categories of one record-game subject, each with a start button (a new
// game, charged by the server, then the start page) and a ranking button (the
// category's league page). The page a game returns to: while a game started
// here runs, the page refuses to close, until the play page calls `Show`.
//
//   categoryPage->categories = ofSubject;
//   categoryPage->Open(subjectPage);
//
// A start press while a new game is still being created is ignored, so a
// double tap is charged once. Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "Core/Page/Page.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGameItemView.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IRecordGameService.h"

namespace Palquin::Platform::UI {
class CanvasGroup;
}

namespace Palquin::Presentation::HomePage::Home::League {
class RecordGameLeagueUI;
}

namespace Palquin::Presentation::HomePage::Home::RecordGame {

class RecordGameScrollController;

class RecordGameUI : public Core::Page::Page {
public:
    RecordGameScrollController* recordGameScrollController = nullptr;
    // The start page, opened over this page once a game was created.
    Core::Page::Page* readyRecordGameUI = nullptr;
    // Hands the created game to the start page, right after it opened.
    std::function<void(const Category& category, std::int64_t gameId)> setReadyRecordGameData;
    League::RecordGameLeagueUI* recordGameLeagueUI = nullptr;
    Platform::UI::CanvasGroup* canvasGroup = nullptr;
    std::vector<Category> categories;
    bool isPlaying = false;

    void InjectServices(Applications::IApplicationService& applicationService,
                        ServiceRunners::ServiceRunner& serviceRunner, Services::IRecordGameService& recordGameService);

    void OnOpen(bool initial) override;
    void SetCategories();
    void NewRecordGame(const Category& data);
    void ShowRanking(const Category& data);
    // A game ended: shown again, and it may close.
    void Show();
    void Hide();

    static RecordGameUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;
    void CloseQuery() override;
    void OnClose() override;

private:
    Applications::IApplicationService* _applicationService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IRecordGameService* _recordGameService = nullptr;
    bool _creating = false;
};

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
