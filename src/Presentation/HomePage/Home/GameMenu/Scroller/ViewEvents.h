#pragma once

// How the rows of the home match list report presses to their page. The list
// page implements all three; a view holds its listener as a plain pointer
// that the page keeps valid (the page outlives its list).

#include "Presentation/HomePage/Home/GameMenu/Scroller/GameMenuModels.h"

namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller {

class IMainPanelViewEvents {
public:
    virtual ~IMainPanelViewEvents() = default;
    virtual void OnAvatarViewClick() = 0;
    virtual void OnDisplayNameClick() = 0;
    virtual void OnFriendsAndRequestersButtonClick() = 0;
    virtual void OnInvitersButtonClick() = 0;
    virtual void OnLeaugeButtonClick() = 0;
    virtual void OnNewsButtonClick() = 0;
    virtual void OnNewsDialogButtonClick() = 0;
    virtual void OnReviewButtonClick() = 0;
    virtual void OnRanksButtonClick() = 0;
    virtual void OnRecordGameClick() = 0;
    virtual void OnShareButtonClick() = 0;
    virtual void OnTopQustionDesignersButtonClick() = 0;
    virtual void OnRealTimeGameButtonClick() = 0;
    virtual void OnVideoButtonClick() = 0;
    virtual void OnEventClick() = 0;
    virtual void OnTableSelectionClick() = 0;
};

class IGameViewEvents {
public:
    virtual ~IGameViewEvents() = default;
    virtual void OnClick(const GameModel& gameModel) = 0;
};

class IHeaderViewEvents {
public:
    virtual ~IHeaderViewEvents() = default;
    virtual void OnClearButtonClick(const HeaderModel& headerModel) = 0;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller
