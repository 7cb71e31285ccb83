#pragma once

// The list of the group's finished group matches, newest first as the match
// page passes them: both groups with their points, the result in its colours
// and how long ago it ended. A press on a row loads that match and shows it
// on the round board in history mode; closing the board comes back here.
//
//   history->Open(groupGamePage);
//   history->Initialize(matches);
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Core/Page/Page.h"
#include "Core/Utils/DateTime.h"
#include "Core/Views/ListViews/IItemView.h"
#include "Core/Views/ListViews/ListView.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Template.h"
#include "Services/Models/GroupGames/GroupGameModels.h"

namespace Palquin::Platform::UI {
class Button;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Services {
class IGroupGameService;
}
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::HomePage::Groups::Games {
class GroupGameTotalStatus;
namespace Status {
class GroupGameStatusUI;
}
}  // namespace Palquin::Presentation::HomePage::Groups::Games

namespace Palquin::Presentation::HomePage::Groups::Games::History {

using Services::Models::GroupGames::GroupGameHistoryServiceOutput;

class GroupGameHistoryItemView : public Platform::Engine::Component, public Core::Views::ListViews::IItemView {
public:
    Platform::Engine::Weak<Platform::UI::Button> button;
    Platform::Engine::Weak<GroupGameTotalStatus> totalStatus;
    Platform::Engine::Weak<Platform::UI::Text> endTimeText;
    Platform::Engine::Weak<Platform::UI::Text> resultText;
    Platform::UI::Color wonForegroundColor, wonOutlineColor, tiedForegroundColor, tiedOutlineColor, lostForegroundColor,
        lostOutlineColor;
    // The result label's two colours as drawn: the text in the foreground colour on the outline's.
    Platform::UI::Color resultTextForeground, resultTextOutline;
    Core::Utils::DateTime endTime{};

    void Set(std::int32_t currentGroupBadgeId, const std::optional<std::string>& currentGroupDisplayName,
             std::int32_t currentGroupTotalPoints, std::int32_t opponentGroupBadgeId,
             const std::optional<std::string>& opponentGroupDisplayName, std::int32_t opponentGroupTotalPoints,
             Core::Utils::DateTime endTime);
    void RegisterOnClick(std::function<void()> onClick) override;

    static GroupGameHistoryItemView* Build(Platform::Engine::GameObject* content);

protected:
    void Update() override;

private:
    Platform::Engine::Subscription click_;
};

class GroupGameHistoryUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(GroupGameHistoryUI)
    // The board a finished match opens on.
    struct Links {
        Platform::Engine::Weak<Status::GroupGameStatusUI> groupGameStatusUI{};
    };
    Platform::UI::Template rowTemplate;
    Platform::Engine::Weak<Platform::Engine::GameObject> rowsContainer;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Platform::DI::DiContainer& container,
                        Services::IGroupGameService& groupGameService);

    void Initialize(const std::vector<GroupGameHistoryServiceOutput>& groupGameHistories);
    void GetGameHistory(std::int64_t gameId);
    void Hide();
    std::vector<GroupGameHistoryItemView*> rows() const;

    void OnOpen(bool initial) override;
    static GroupGameHistoryUI* Build(Platform::Engine::GameObject* parent, Links links);

protected:
    void OnClose() override;

private:
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Platform::DI::PartInjector<GroupGameTotalStatus> parts_;  // the rows' scores
    Services::IGroupGameService* groupGameService_ = nullptr;
    Links links_;
    std::unique_ptr<Core::Views::ListViews::ListView<GroupGameHistoryServiceOutput, GroupGameHistoryItemView>> list_;
};

}  // namespace Palquin::Presentation::HomePage::Groups::Games::History
