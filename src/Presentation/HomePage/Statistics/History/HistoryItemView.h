#pragma once

// One finished match of the game history: the opponent (or the placeholder
// player when the opponent's account is gone), the outcome in its colour
// (won green, lost red, tied the tie colour), both players' points or the
// time-up mark, the coins and score received, the kind of match and how long
// ago it ended. A press raises `onClick` with the cell. Every `Set` sets all
// it shows for the entry's state, so a recycled cell keeps nothing of its last row.
//
//   cell->Inject(container, placeholder);
//   cell->Set(entry);
//
// Main thread only.

#include <functional>
#include <string>

#include "Core/Utils/DateTime.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Math.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Template.h"
#include "Presentation/Avatars/UnspecifiedCompetitor.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Services/Models/Games/GameServiceOutputs.h"

namespace Palquin::Platform::UI {
class Button;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Statistics::History {

class HistoryItemView : public Platform::UI::ScrollerCellView {
public:
    // A text of the cell: the one coloured, the object shown or hidden, the one written.
    struct Text {
        Platform::UI::Text* Color = nullptr;
        Platform::Engine::GameObject* Object = nullptr;
        Platform::UI::Text* Value = nullptr;
    };

    Platform::UI::Button* button = nullptr;
    Avatars::UserInfoView* userInfoView = nullptr;
    Platform::UI::Text* CoinsText = nullptr;
    Platform::UI::Text* EndDate = nullptr;
    Platform::Engine::GameObject* GoldObject = nullptr;
    Platform::Engine::GameObject* ScoreObject = nullptr;
    Platform::Engine::GameObject* FriendlyObject = nullptr;
    Platform::UI::Text* underLine = nullptr;
    Platform::Engine::Color Tie;
    Text UserPoint, OtherUserPoint, Result, TimeIsUp;
    std::function<void(HistoryItemView*)> onClick;

    // The injector of the parts the cell injects once, on its first call.
    using Parts = Platform::DI::PartInjector<Avatars::UserInfoView>;
    void Inject(const Parts& container, const Avatars::UnspecifiedCompetitor& unspecifiedCompetitor);
    void Set(const Services::Models::Games::GameHistoryServiceOuput& output);
    static std::string GetElapsedTime(const Core::Utils::DateTime& sinceWhen);

    // The cell template ("HistoryItemView"), 240 units tall.
    static Platform::UI::Template MakeTemplate();

private:
    Avatars::UnspecifiedCompetitor unspecifiedCompetitor_;
    bool injected_ = false;
    Platform::Engine::Subscription click_;
};

}  // namespace Palquin::Presentation::HomePage::Statistics::History
