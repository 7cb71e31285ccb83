#include "Presentation/HomePage/Home/League/LeagueTimer.h"

#include <string>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Home/League/PersianDate.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::League {

using Domain::Enums::PageIndex;

namespace {

void Write(Platform::UI::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

void ShowObject(Platform::UI::Text* text, bool shown) {
    if (text) text->gameObject()->SetActive(shown);
}

}  // namespace

int LeagueTimer::RemainingDays(const DateTime& dateTime) {
    // Day 0 (0001-01-01) was a Monday; 0 is Sunday here, 6 Saturday.
    const auto dayOfWeek = static_cast<int>((dateTime.ticks() / DateTime::TicksPerDay + 1) % 7);
    const int days = 6 - dayOfWeek;
    return days == 0 ? 7 : days;
}

LeagueTimer::DateTime LeagueTimer::PeriodEnd(LeagueType leagueType, const DateTime& serverTime) {
    const auto date = serverTime.date();
    switch (leagueType) {
        case LeagueType::Daily: return date + std::chrono::hours(24);
        case LeagueType::Weekly: return date + std::chrono::hours(24 * RemainingDays(serverTime));
        case LeagueType::Monthly: return PersianDate::NextPersianMonth(serverTime);
        case LeagueType::Seasonly: return PersianDate::NextPersianSeason(serverTime);
    }
    return date + std::chrono::hours(24);
}

void LeagueTimer::RemainderTime(LeagueType leagueType, const DateTime& serverTime, const DateTime&,
                                PageIndex pageIndex) {
    const auto end = PeriodEnd(leagueType, serverTime);
    _timeSpan = end >= serverTime ? end - serverTime : serverTime - end;
    const bool withDays = leagueType != LeagueType::Daily;
    ShowObject(timerValues.days, withDays);
    ShowObject(timerValues.dots, withDays);
    if (pageIndex == PageIndex::Page2 || pageIndex == PageIndex::Page3 || pageIndex == PageIndex::Page4)
        ResetValues();
    else
        StartTimer();
}

void LeagueTimer::HiddenValues() {
    Write(timerValues.days, "");
    Write(timerValues.hours, "");
    Write(timerValues.minutes, "");
    Write(timerValues.seconds, "");
}

void LeagueTimer::ResetValues() {
    CancelInvoke("Timer");
    Write(timerValues.days, "0");
    Write(timerValues.hours, "0");
    Write(timerValues.minutes, "0");
    Write(timerValues.seconds, "0");
}

void LeagueTimer::StartTimer() {
    ResetValues();
    InvokeRepeating("Timer", 0, 1, [this] { Timer(); });
}

void LeagueTimer::Timer() {
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(_timeSpan);
    if (whole.count() > 0) {
        ShowTextTime();
        _timeSpan = whole - std::chrono::seconds(1);
        return;
    }
    ResetValues();
}

void LeagueTimer::ShowTextTime() {
    const auto total = std::chrono::duration_cast<std::chrono::seconds>(_timeSpan).count();
    Write(timerValues.seconds, std::to_string(total % 60));
    Write(timerValues.minutes, std::to_string(total / 60 % 60));
    Write(timerValues.hours, std::to_string(total / 3600 % 24));
    Write(timerValues.days, std::to_string(total / 86400));
}

LeagueTimer* LeagueTimer::Build(Platform::Engine::GameObject* parent) {
    using namespace Theme;
    auto* row = MakePanel("LeagueTimer", parent, Color::clear());
    auto* timer = row->AddComponent<LeagueTimer>();
    BuildTexts(row, timer);
    return timer;
}

void LeagueTimer::BuildTexts(Platform::Engine::GameObject* row, LeagueTimer* timer) {
    using namespace Theme;
    // Right to left: days, the separator, hours, minutes, seconds; each value over its unit.
    const char* names[] = {"Days", "Dots", "Hours", "Minutes", "Seconds"};
    const char* units[] = {"روز", "", "ساعت", "دقیقه", "ثانیه"};
    Platform::UI::Text* texts[5] = {};
    for (int i = 0; i < 5; ++i) {
        texts[i] = MakeLabel(names[i], row, i == 1 ? "و" : "", FontSize::body, Palette::text,
                             Platform::UI::TextAlignment::Center);
        auto& rt = texts[i]->gameObject()->rectTransform();
        // The value over the top three fifths of the row, its unit under it in the rest.
        rt.anchorMin = {1.0f - 0.2f * static_cast<float>(i + 1), 0.4f};
        rt.anchorMax = {1.0f - 0.2f * static_cast<float>(i), 1};
        rt.sizeDelta = {0, 0};
        rt.anchoredPosition = {0, 0};
        if (*units[i]) {
            auto* unit = MakeLabel("Unit", texts[i]->gameObject(), units[i], FontSize::caption, Palette::textMuted,
                                   Platform::UI::TextAlignment::Center);
            auto& u = unit->gameObject()->rectTransform();
            u.anchorMin = {0, 0};
            u.anchorMax = {1, 0};
            u.pivot = {0.5f, 1};
            u.anchoredPosition = {0, 0};
            u.sizeDelta = {0, height * 0.4f};
        }
    }
    timer->timerValues = {texts[0], texts[2], texts[3], texts[4], texts[1]};
}

}  // namespace Palquin::Presentation::HomePage::Home::League
