#pragma once

// The score header of a group match, shared by the match page's panels, the
// round board and the history rows: each group's badge, name and points side by
// side (the player's group on the right), an optional press on the whole
// header, and an optional countdown to the match's end.
//
//   header->Set(3, "دانایان", 9, 6, "رقیبان", 6);
//   header->EnableTimer(match.startDate, 26);   // "زمان باقیمانده\n25:59", each frame
//
// Missing pieces (points text, button, timer) are skipped. Main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Core/Utils/DateTime.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Platform::UI {
class Button;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Presentation::GroupViews {
struct GroupBadgeDescriptor;
class GroupBadgeView;
}  // namespace Palquin::Presentation::GroupViews

namespace Palquin::Presentation::HomePage::Groups::Games {

// One group's side of the header.
class GroupGameInfoView : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<GroupViews::GroupBadgeView> badgeView;
    Platform::Engine::Weak<Platform::UI::Text> displayNameText;
    Platform::Engine::Weak<Platform::UI::Text> totalPointsText;  // may be missing

    void Set(std::int32_t badgeId, const std::optional<std::string>& displayName, std::int32_t totalPoints);
    // Badge and name; the points keep what they show.
    void Set(std::int32_t badgeId, const std::optional<std::string>& displayName);
};

class GroupGameTotalStatus : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<GroupGameInfoView> currentGroup;
    Platform::Engine::Weak<GroupGameInfoView> opponentGroup;
    Platform::Engine::Weak<Platform::UI::Button> button;                  // may be missing
    Platform::Engine::Weak<Platform::Engine::GameObject> timerContainer;  // may be missing
    Platform::Engine::Weak<Platform::UI::Text> timerText;                 // may be missing

    // Hands both badges the badge table.
    void InjectServices(const GroupViews::GroupBadgeDescriptor& groupBadgeDescriptor);

    void Set(std::int32_t currentGroupBadgeId, const std::optional<std::string>& currentGroupDisplayName,
             std::int32_t currentGroupTotalPoints, std::int32_t opponentGroupBadgeId,
             const std::optional<std::string>& opponentGroupDisplayName, std::int32_t opponentGroupTotalPoints);
    void Set(std::int32_t currentGroupBadgeId, const std::optional<std::string>& currentGroupDisplayName,
             std::int32_t opponentGroupBadgeId, const std::optional<std::string>& opponentGroupDisplayName);
    void EnableTimer(Core::Utils::DateTime startDate, std::int32_t durationHours);
    void DisableTimer();
    // Every earlier listener of the button goes; a press then calls `listener`.
    void SetOnClickListener(std::function<void()> listener);

    const std::optional<Core::Utils::DateTime>& startDate() const { return startDate_; }
    std::int32_t durationHours() const { return durationHours_; }

    // "زمان باقیمانده\n" and the remainder as total hours, a colon and two-digit
    // minutes; a negative remainder shows as 0:00.
    static std::string CountdownText(std::chrono::seconds remaining);

    // Built under `parent`, filling it: a card with both sides, points, a timer
    // and a clear button over it when asked for.
    struct Parts {
        bool points = true;
        bool timer = false;
        bool button = false;
    };
    static GroupGameTotalStatus* Build(Platform::Engine::GameObject* parent, Parts parts);

protected:
    void Awake() override;
    void Update() override;

private:
    std::optional<Core::Utils::DateTime> startDate_;
    std::int32_t durationHours_ = 0;
    Platform::Engine::Subscription click_;
};

}  // namespace Palquin::Presentation::HomePage::Groups::Games
