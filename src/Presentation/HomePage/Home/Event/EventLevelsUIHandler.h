#pragma once

// Draws and runs the map the event page shows. Each intro video gets a step of
// its own ahead of the missions; the missions follow as a path, sorted by their
// category's order and id and then by their own; an arrow marks where the player
// goes next; each category has a leaderboard button that also shows whether the
// category is finished. This component owns the rule for which steps are
// locked, finished or tappable, fills the mission popup (a row for each task),
// and passes every tap on to the page through `IEventMapPage`.
//
//   map->UpdateIntroVideos(videos);    // before enrolment
//   map->SetPrerequisiteCompleted(true);
//   map->UpdateMissions(state);        // redraws every step; may ask for the day's-limit notice
//
// Before enrolment only the intro-video steps change; watching the last of those
// videos opens the path's first step. After enrolment, completed and current
// missions and the playable one are unlocked; while a mission is parked (current
// and completed: the day's limit is reached) only completed ones are. Step
// listeners are replaced on every redraw. Missing scene elements are skipped.
// Main thread only; a component of the event page.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Math.h"
#include "Platform/Engine/Routine.h"
#include "Platform/UI/Sprite.h"
#include "Services/Models/GameEvents/GameEventsServiceModels.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::Event {

namespace Models = Services::Models::GameEvents;
class EventMissionPopup;

// What the map asks of the event page.
class IEventMapPage {
public:
    virtual ~IEventMapPage() = default;
    virtual void PlayIntroVideoInternal(const std::shared_ptr<Models::EventIntroVideoServiceModel>& video) = 0;
    virtual void ContinueAfterIntroVideos() = 0;
    virtual void NavigateToTask(const Models::EventProgressTaskServiceModel& task) = 0;
    virtual void OpenMissionLeaderboardForSlot(int slot) = 0;
    virtual bool IsCurrentlyDisplayed() const = 0;
    virtual void InjectDialogObject(Platform::Engine::Component& object) = 0;
    virtual void TryShowInvalidMissionStateWarning(const Models::PlayerEventStateServiceModel* state) = 0;
};

// A category slot's completion flag: a board and a waving flag drawn frame by frame.
class MissionGroupFlagAnimator : public Platform::Engine::Component {
public:
    Platform::UI::Image* woodImage = nullptr;
    Platform::UI::Image* flagImage = nullptr;
    std::vector<Platform::UI::SpritePtr> flagFrames;
    float framesPerSecond = 12;

    void Show();
    void Hide();
    void HideImmediate();
    bool HasFrames() const { return !flagFrames.empty(); }
    bool shown() const { return _shown; }
    bool animating() const { return animation_.IsRunning(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartAnimation();
    void StopAnimation();
    Platform::Engine::Routine Animate();
    bool _shown = false;
    Platform::Engine::Coroutine animation_;
};

class EventLevelsUIHandler : public Platform::Engine::Component {
public:
    using Video = std::shared_ptr<Models::EventIntroVideoServiceModel>;
    using Videos = std::vector<Video>;

    std::vector<Platform::UI::Image*> preEventLockedSteps;
    std::vector<Platform::UI::Image*> preEventDoneSteps;
    std::vector<Platform::UI::Image*> lockedSteps;
    std::vector<Platform::UI::Image*> doneSteps;
    std::vector<Platform::UI::Text*> indexes;
    IEventMapPage* eventPageUI = nullptr;
    std::vector<Platform::UI::Button*> missionLeaderboardButtons;
    std::vector<MissionGroupFlagAnimator*> missionLeaderboardDoneFlags;
    std::vector<Platform::UI::SpritePtr> missionLeaderboardDoneMosqueSprites;
    Platform::Engine::GameObject* stepPointer = nullptr;
    Platform::Engine::Vector2 pointerOffset{0, 40};

    void ResetPreEventVisualState();
    void SetPrerequisiteCompleted(bool completed);
    void UpdateIntroVideos(const Videos& videos);
    void UpdateMissions(const Models::PlayerEventStateServiceModel& state);
    void Clear();
    void OpenPlayableMissionPopup();
    void ReopenPopupForTask(std::int64_t taskId);
    void CloseMissionPopup();
    bool TryGetCategoryIdForSlot(int slot, std::int64_t& categoryId) const;
    bool IsDailyMissionLimitReached() const { return GetParkedMissionIndex() >= 0; }

    // The rules, for the page and the tests.
    static Videos SortIntroVideos(const Videos& videos);
    static std::vector<Models::EventProgressMissionServiceModel> GetFlatMissions(
        const Models::PlayerEventStateServiceModel* state);
    static std::vector<Models::EventProgressCategoryServiceModel> GetOrderedCategories(
        const Models::PlayerEventStateServiceModel* state);
    static bool AreAllRequiredTasksCompleted(const Models::EventProgressMissionServiceModel* mission);
    static bool IsMissionGroupCompleted(const Models::EventProgressCategoryServiceModel* category);
    int GetParkedMissionIndex() const;
    int GetCurrentMissionStepIndex() const;
    int GetPlayableMissionStepIndex() const;
    int GetCurrentIntroVideoIndex() const;
    bool AreAllIntroVideosWatched() const;

    const std::vector<Models::EventProgressMissionServiceModel>& flatMissions() const { return _flatMissions; }
    const Videos& introVideos() const { return _introVideos; }
    EventMissionPopup* currentPopup() const;
    // The index the pointer stands on among the mission steps (true) or the pre-event steps; -1 hidden.
    std::pair<bool, int> pointerTarget() const { return pointed_; }

protected:
    void Awake() override;

private:
    void RefreshPreEventSteps();
    void ApplyPreEventStepState(int i, bool unlocked, bool completed);
    void ApplyAllMissionStepStates();
    void ApplyMissionStepState(int i, bool unlocked, bool done);
    void LockAllPreEventSteps();
    void LockAllMissionSteps();
    void RefreshPointer();
    void PointAt(const std::vector<Platform::UI::Image*>& steps, int i, bool missions);
    void RefreshMissionLeaderboardFlags();
    void HandleMissionStepClick(int i);
    void OnMissionButtonClick(const Models::EventProgressMissionServiceModel* mission);
    void OnSelfReportTaskClick(const Models::EventProgressTaskServiceModel& task);
    Platform::UI::Button* StepButton(Platform::UI::Image* lockImage) const;
    bool IsLeaderboardButton(const Platform::UI::Button* button) const;

    std::vector<Models::EventProgressMissionServiceModel> _flatMissions;
    std::vector<Models::EventProgressCategoryServiceModel> _orderedCategories;
    Videos _introVideos;
    bool _prerequisiteCompleted = false;
    Platform::Engine::Weak<Platform::Engine::Component> _currentEventPopup;
    std::vector<Platform::UI::SpritePtr> _missionLeaderboardDefaultMosqueSprites;
    int _lastReportedMissionCountWithoutSlots = -1;
    std::map<const Platform::UI::Button*, Platform::Engine::Subscription> stepClicks_;
    std::vector<Platform::Engine::Subscription> slotClicks_;
    Platform::Engine::Subscription popupClose_;
    std::pair<bool, int> pointed_{false, -1};
};

}  // namespace Palquin::Presentation::HomePage::Home::Event
