#pragma once

// The countdown under a player league table: the time left in the current
// period, computed on the device from the server-synchronised clock and the
// league type (the next 00:00, the next Saturday 00:00, the next Persian month
// or season), shown as days, hours, minutes and seconds and counted down once
// a second. Earlier periods show zeros and do not tick.
//
//   timer->RemainderTime(LeagueType::Weekly, ServerTime::now(), reply.endDate, PageIndex::Page1);
//   timer->HiddenValues();    // blanks the texts before the next request
//
// The period end a reply carries is accepted and not used. At zero the count
// stops and shows "0"; nothing reloads. Main thread only.

#include <chrono>

#include "Core/Utils/DateTime.h"
#include "Domain/Enums/AccountEnums.h"
#include "Platform/Engine/Component.h"
#include "Presentation/HomePage/Home/League/LeagueModel.h"

namespace Palquin::Platform::UI {
class Text;
}

namespace Palquin::Presentation::HomePage::Home::League {

class LeagueTimer : public Platform::Engine::Component {
public:
    using DateTime = Core::Utils::DateTime;

    struct TimeContainer {
        Platform::UI::Text* days = nullptr;  // its object is the days box, shown or hidden whole
        Platform::UI::Text* hours = nullptr;
        Platform::UI::Text* minutes = nullptr;
        Platform::UI::Text* seconds = nullptr;
        Platform::UI::Text* dots = nullptr;  // the separator beside the days
    };
    TimeContainer timerValues;

    void RemainderTime(LeagueType leagueType, const DateTime& serverTime, const DateTime& endDate,
                       Domain::Enums::PageIndex pageIndex);
    void HiddenValues();
    void ResetValues();
    void StartTimer();
    void Timer();
    void ShowTextTime();
    // Days from the date's weekday to the next Saturday, 1 to 7 (a Saturday gives 7).
    static int RemainingDays(const DateTime& dateTime);
    // The period end of a league type for a server time.
    static DateTime PeriodEnd(LeagueType leagueType, const DateTime& serverTime);

    std::chrono::seconds timeSpan() const { return std::chrono::duration_cast<std::chrono::seconds>(_timeSpan); }
    bool isTicking() const { return IsInvoking("Timer"); }

    // A timer row under `parent` (days, dots, hours, minutes, seconds from the right).
    // The row's height the texts are laid out for: each value over its unit.
    static constexpr float height = 120;
    static LeagueTimer* Build(Platform::Engine::GameObject* parent);

protected:
    // Lays the row of texts out under `row` and points `timer` at them.
    static void BuildTexts(Platform::Engine::GameObject* row, LeagueTimer* timer);

private:
    DateTime::Ticks _timeSpan{0};
};

}  // namespace Palquin::Presentation::HomePage::Home::League
