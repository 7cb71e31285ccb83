#pragma once

// The record game's first page: one tile per subject, a subject being the
// categories of one grade, in grade order. Every time it shows it asks for
// the categories again; a tile opens the category page with that subject's
// categories in the server's order. A button opens the top users.
//
//   subjects->Open(gameMenu);
//
// A failed fetch offers retry (again when the internet was unreachable, else
// a restart) or quit. Main thread only.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Page/Page.h"
#include "Domain/Enums/MatchEnums.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Math.h"
#include "Platform/UI/Sprite.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGameGridPager.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGameItemView.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IRecordGameService.h"

namespace Palquin::Platform::UI {
class Button;
class CanvasGroup;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::RecordGame {

class RecordGameUI;

class RecordGameSubjectSelectionUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(RecordGameSubjectSelectionUI)
    RecordGameGridPager* recordGameGridPager = nullptr;
    Platform::UI::CanvasGroup* canvasGroup = nullptr;
    std::vector<Platform::Engine::Color> _subjectColorList;
    std::vector<Platform::UI::SpritePtr> _subjectIconList;
    Platform::UI::Button* topUsersButton = nullptr;

    // The pages this one opens: a subject's categories, and the record game's
    // top users behind a button. They lie in front of it, so they are built
    // after it and passed in one call to Link; a missing one is not opened.
    struct Links {
        Platform::Engine::Weak<RecordGameUI> recordGameUI{};
        Platform::Engine::Weak<Core::Page::Page> recordGameRankingUI{};
    };
    void Link(Links links) { links_ = std::move(links); }

    void InjectServices(Applications::IApplicationService& applicationService,
                        ServiceRunners::ServiceRunner& serviceRunner, Services::IRecordGameService& recordGameService);

    void OnOpen(bool initial) override;
    void GetCategories();
    void GetRecordGames(const Subject& data);
    static std::string GetSubjectTitle(Domain::Enums::Grade grade);
    static std::string GetSubjectDescription(Domain::Enums::Grade grade);
    Platform::UI::SpritePtr GetSubjectIcon(Domain::Enums::Grade grade) const;
    Platform::Engine::Color GetSubjectColor(Domain::Enums::Grade grade) const;
    void Hide();
    void Show();

    const std::vector<Category>& output() const { return _output; }

    static RecordGameSubjectSelectionUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;
    void OnClose() override;

private:
    Links links_;
    void RegisterOnClick();

    Applications::IApplicationService* _applicationService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IRecordGameService* _recordGameService = nullptr;
    std::vector<Category> _output;
    Platform::Engine::Subscription topUsers_;
};

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
