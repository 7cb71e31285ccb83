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
#include <utility>
#include <vector>

#include "Core/Page/Page.h"
#include "Platform/Engine/Event.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/HomePage/Home/RecordGame/IRecordGameCategoryPage.h"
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

class ReadyRecordGameUI;
class RecordGameGameplayUI;
class RecordGameScrollController;

class RecordGameUI : public Core::Page::Page, public IRecordGameCategoryPage {
public:
    PALQUIN_PAGE_NAME(RecordGameUI)
    RecordGameScrollController* recordGameScrollController = nullptr;
    Platform::UI::CanvasGroup* canvasGroup = nullptr;
    std::vector<Category> categories;
    bool isPlaying = false;

    // The pages this one opens, built after it (they lie in front of it) and
    // passed in one call to Link before its first frame: the start page, opened
    // once a game was created (leaving it without a game makes this page
    // closable again), and a category's league.
    struct Links {
        Platform::Engine::Weak<ReadyRecordGameUI> readyRecordGameUI{};
        Platform::Engine::Weak<League::RecordGameLeagueUI> recordGameLeagueUI{};
    };
    void Link(Links links) { links_ = std::move(links); }

    void InjectServices(Applications::IApplicationService& applicationService,
                        ServiceRunners::ServiceRunner& serviceRunner, Services::IRecordGameService& recordGameService);

    // Opens over `parent` on `list`, the categories of one subject.
    void OpenOn(Core::Page::IPage* parent, std::vector<Category> list);
    void OnOpen(bool initial) override;
    void SetCategories();
    void NewRecordGame(const Category& data);
    void ShowRanking(const Category& data);
    // A game ended: shown again, and it may close.
    void Show() override;
    void Hide();

    static RecordGameUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;
    void CloseQuery() override;
    void OnClose() override;

private:
    Links links_;
    Applications::IApplicationService* _applicationService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IRecordGameService* _recordGameService = nullptr;
    bool creating_ = false;
    Platform::Engine::Subscription startLeft_;
};

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
