#include "Presentation/HomePage/Home/Event/EventLevelsUIHandler.h"

#include <algorithm>
#include <climits>
#include <fmt/format.h>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/YesNoDialog.h"
#include "Core/Dialogs/DefaultDialogs.h"
#include "Domain/Enums/AccountEnums.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/LogText.h"
#include "Platform/Engine/Time.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Home/Event/EventMissionPopup.h"

namespace Palquin::Presentation::HomePage::Home::Event {

using Platform::Engine::Debug;
using Platform::Engine::Weak;
using Platform::UI::Button;
using Platform::UI::Image;
using Domain::Enums::EventTaskType;

namespace {

template <class T>
const T* At(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? &v[static_cast<std::size_t>(i)] : nullptr;
}
template <class T>
T* PtrAt(const std::vector<T*>& v, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : nullptr;
}
int Count(std::size_t n) { return static_cast<int>(n); }

}  // namespace

// ---- the category flag

void MissionGroupFlagAnimator::Awake() {
    if (woodImage) woodImage->raycastTarget = false;
    if (flagImage) flagImage->raycastTarget = false;
    HideImmediate();
}

void MissionGroupFlagAnimator::HideImmediate() {
    _shown = false;
    StopAnimation();
    if (woodImage) woodImage->SetEnabled(false);
    if (flagImage) {
        flagImage->SetEnabled(false);
        if (!flagFrames.empty()) flagImage->sprite = flagFrames.front();
    }
}

void MissionGroupFlagAnimator::Show() {
    _shown = true;
    if (woodImage) woodImage->SetEnabled(true);
    if (flagImage) flagImage->SetEnabled(true);
    if (!animation_.IsRunning()) StartAnimation();
}

void MissionGroupFlagAnimator::Hide() {
    _shown = false;
    StopAnimation();
    if (woodImage) woodImage->SetEnabled(false);
    if (flagImage) flagImage->SetEnabled(false);
}

void MissionGroupFlagAnimator::OnEnable() {
    if (_shown && !animation_.IsRunning()) StartAnimation();
}

void MissionGroupFlagAnimator::OnDisable() { animation_ = {}; }

void MissionGroupFlagAnimator::StartAnimation() {
    StopAnimation();
    if (!flagImage || flagFrames.empty() || !isActiveAndEnabled()) return;
    animation_ = StartCoroutine(Animate());
}

void MissionGroupFlagAnimator::StopAnimation() {
    if (animation_.IsRunning()) StopCoroutine(animation_);
    animation_ = {};
}

Platform::Engine::Routine MissionGroupFlagAnimator::Animate() {
    const double period = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.08;
    for (std::size_t frame = 0;; ++frame) {
        const auto& sprite = flagFrames[frame % flagFrames.size()];
        if (sprite && flagImage) flagImage->sprite = sprite;
        co_await Platform::Engine::WaitForSeconds(period);
    }
}

// ---- orders and queries

EventLevelsUIHandler::Videos EventLevelsUIHandler::SortIntroVideos(const Videos& videos) {
    Videos out;
    for (const auto& v : videos)
        if (v) out.push_back(v);
    std::stable_sort(out.begin(), out.end(), [](const Video& a, const Video& b) {
        const int oa = a->order.value_or(INT_MAX), ob = b->order.value_or(INT_MAX);
        if (oa != ob) return oa < ob;
        return a->id < b->id;
    });
    return out;
}

std::vector<Models::EventProgressCategoryServiceModel> EventLevelsUIHandler::GetOrderedCategories(
    const Models::PlayerEventStateServiceModel* state) {
    std::vector<Models::EventProgressCategoryServiceModel> out;
    if (!state || !state->categories) return out;
    out = *state->categories;
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.categoryId < b.categoryId;
    });
    return out;
}

std::vector<Models::EventProgressMissionServiceModel> EventLevelsUIHandler::GetFlatMissions(
    const Models::PlayerEventStateServiceModel* state) {
    std::vector<Models::EventProgressMissionServiceModel> out;
    for (const auto& category : GetOrderedCategories(state)) {
        if (!category.missions) continue;
        auto missions = *category.missions;
        std::stable_sort(missions.begin(), missions.end(), [](const auto& a, const auto& b) {
            if (a.order != b.order) return a.order < b.order;
            return a.missionId < b.missionId;
        });
        out.insert(out.end(), missions.begin(), missions.end());
    }
    return out;
}

bool EventLevelsUIHandler::AreAllRequiredTasksCompleted(const Models::EventProgressMissionServiceModel* mission) {
    if (!mission) return false;
    if (!mission->tasks || mission->tasks->empty()) return mission->isCompleted;
    return std::all_of(mission->tasks->begin(), mission->tasks->end(),
                       [](const auto& t) { return t.isOptional || t.isCompleted; });
}

bool EventLevelsUIHandler::IsMissionGroupCompleted(const Models::EventProgressCategoryServiceModel* category) {
    if (!category || !category->missions || category->missions->empty()) return false;
    return std::all_of(category->missions->begin(), category->missions->end(),
                       [](const auto& m) { return m.isCompleted || AreAllRequiredTasksCompleted(&m); });
}

int EventLevelsUIHandler::GetParkedMissionIndex() const {
    for (int i = 0; i < Count(_flatMissions.size()); ++i)
        if (_flatMissions[static_cast<std::size_t>(i)].isCurrent && _flatMissions[static_cast<std::size_t>(i)].isCompleted)
            return i;
    return -1;
}

int EventLevelsUIHandler::GetCurrentMissionStepIndex() const {
    const int n = std::min(Count(_flatMissions.size()), Count(lockedSteps.size()));
    if (const int parked = GetParkedMissionIndex(); parked >= 0 && parked < n) return parked;
    for (int i = 0; i < n; ++i)
        if (_flatMissions[static_cast<std::size_t>(i)].isCurrent) return i;
    for (int i = 0; i < n; ++i) {
        const auto& m = _flatMissions[static_cast<std::size_t>(i)];
        if (!m.isCompleted && !AreAllRequiredTasksCompleted(&m)) return i;
    }
    for (int i = 0; i < n; ++i)
        if (!_flatMissions[static_cast<std::size_t>(i)].isCompleted) return i;
    return n > 0 ? n - 1 : -1;
}

int EventLevelsUIHandler::GetPlayableMissionStepIndex() const {
    const int current = GetCurrentMissionStepIndex();
    if (current >= 0) return current;
    return _flatMissions.empty() ? -1 : 0;
}

int EventLevelsUIHandler::GetCurrentIntroVideoIndex() const {
    const int n = std::min(Count(_introVideos.size()), Count(preEventLockedSteps.size()));
    for (int i = 0; i < n; ++i)
        if (!_introVideos[static_cast<std::size_t>(i)]->isWatched) return i;
    return -1;
}

bool EventLevelsUIHandler::AreAllIntroVideosWatched() const {
    if (_introVideos.empty()) return preEventLockedSteps.empty();
    return std::all_of(_introVideos.begin(), _introVideos.end(), [](const Video& v) { return v->isWatched; });
}

EventMissionPopup* EventLevelsUIHandler::currentPopup() const {
    return dynamic_cast<EventMissionPopup*>(_currentEventPopup.Get());
}

// ---- creation

void EventLevelsUIHandler::Awake() {
    for (int i = 0; i < Count(indexes.size()); ++i)
        if (indexes[static_cast<std::size_t>(i)]) indexes[static_cast<std::size_t>(i)]->SetText(std::to_string(i + 1));
    _missionLeaderboardDefaultMosqueSprites.clear();
    for (auto* button : missionLeaderboardButtons) {
        Image* image = button ? dynamic_cast<Image*>(button->targetGraphic.Get()) : nullptr;
        if (button && !image) image = button->GetComponent<Image>();
        _missionLeaderboardDefaultMosqueSprites.push_back(image ? image->sprite : nullptr);
    }
    slotClicks_.clear();
    for (int slot = 0; slot < Count(missionLeaderboardButtons.size()); ++slot) {
        auto* button = missionLeaderboardButtons[static_cast<std::size_t>(slot)];
        if (!button) continue;
        slotClicks_.push_back(Platform::UI::ReplaceClickListeners(Weak<Button>(button), [this, slot] {
            if (eventPageUI) eventPageUI->OpenMissionLeaderboardForSlot(slot);
        }));
    }
    RefreshMissionLeaderboardFlags();
}

// ---- pre-event steps

Button* EventLevelsUIHandler::StepButton(Image* lockImage) const {
    if (!lockImage) return nullptr;
    Button* button = lockImage->GetComponent<Button>();
    if (!button) button = lockImage->GetComponentInParent<Button>();
    return button && !IsLeaderboardButton(button) ? button : nullptr;
}

bool EventLevelsUIHandler::IsLeaderboardButton(const Button* button) const {
    return std::find(missionLeaderboardButtons.begin(), missionLeaderboardButtons.end(), button) !=
           missionLeaderboardButtons.end();
}

void EventLevelsUIHandler::RefreshPreEventSteps() {
    const int current = _prerequisiteCompleted ? -1 : GetCurrentIntroVideoIndex();
    for (int i = 0; i < Count(preEventLockedSteps.size()); ++i) {
        const bool inVideos = i < Count(_introVideos.size());
        const bool completed = inVideos && _introVideos[static_cast<std::size_t>(i)]->isWatched;
        const bool unlocked = completed || (inVideos && !_prerequisiteCompleted && i == current);
        ApplyPreEventStepState(i, unlocked, completed);
    }
}

void EventLevelsUIHandler::ApplyPreEventStepState(int i, bool unlocked, bool completed) {
    auto* lock = PtrAt(preEventLockedSteps, i);
    if (!lock) return;
    lock->color.a = unlocked ? 0.0f : 1.0f;
    if (auto* done = PtrAt(preEventDoneSteps, i)) {
        done->SetEnabled(completed);
        done->raycastTarget = false;
    }
    auto* button = StepButton(lock);
    if (!button) return;
    lock->raycastTarget = !(unlocked && button->targetGraphic.Get() != lock);
    button->SetInteractable(unlocked);
    std::function<void()> action;
    if (i < Count(_introVideos.size())) {
        action = [this, video = _introVideos[static_cast<std::size_t>(i)]] {
            if (eventPageUI) eventPageUI->PlayIntroVideoInternal(video);
        };
    }
    stepClicks_[button] = Platform::UI::ReplaceClickListeners(Weak<Button>(button), action ? action : [] {});
}

void EventLevelsUIHandler::LockAllPreEventSteps() {
    for (int i = 0; i < Count(preEventLockedSteps.size()); ++i) ApplyPreEventStepState(i, false, false);
}

// ---- mission steps

void EventLevelsUIHandler::ApplyAllMissionStepStates() {
    const bool enrolled = _prerequisiteCompleted;
    const bool noParked = GetParkedMissionIndex() < 0;
    const bool allWatched = !enrolled && AreAllIntroVideosWatched();
    const int playable = GetPlayableMissionStepIndex();
    const int missions = Count(_flatMissions.size());
    for (int i = 0; i < Count(lockedSteps.size()); ++i) {
        bool unlocked = false;
        if (i >= missions) {
            unlocked = !enrolled && allWatched && i == 0;
        } else if (enrolled) {
            const auto& m = _flatMissions[static_cast<std::size_t>(i)];
            unlocked = noParked ? (m.isCompleted || m.isCurrent || i == playable) : m.isCompleted;
        } else {
            unlocked = allWatched && i == playable;
        }
        bool done = false;
        if (enrolled && unlocked && i < missions) {
            const auto& m = _flatMissions[static_cast<std::size_t>(i)];
            done = m.isCompleted || AreAllRequiredTasksCompleted(&m);
        }
        ApplyMissionStepState(i, unlocked, done);
    }
}

void EventLevelsUIHandler::ApplyMissionStepState(int i, bool unlocked, bool done) {
    auto* lock = PtrAt(lockedSteps, i);
    if (!lock) return;
    lock->color.a = unlocked ? 0.0f : 1.0f;
    if (auto* mark = PtrAt(doneSteps, i)) {
        mark->SetEnabled(done);
        mark->raycastTarget = false;
    }
    auto* button = StepButton(lock);
    if (!button) return;
    lock->raycastTarget = !(unlocked && button->targetGraphic.Get() != lock);
    button->SetInteractable(unlocked);
    std::function<void()> action = [] {};
    if (i < Count(_flatMissions.size())) {
        action = [this, i] { HandleMissionStepClick(i); };
    } else if (i == 0 && unlocked && !_prerequisiteCompleted && AreAllIntroVideosWatched()) {
        action = [this] {
            if (eventPageUI) eventPageUI->ContinueAfterIntroVideos();
        };
    }
    stepClicks_[button] = Platform::UI::ReplaceClickListeners(Weak<Button>(button), std::move(action));
}

void EventLevelsUIHandler::LockAllMissionSteps() {
    for (int i = 0; i < Count(lockedSteps.size()); ++i) ApplyMissionStepState(i, false, false);
}

void EventLevelsUIHandler::HandleMissionStepClick(int i) {
    if (i < 0) return;
    if (i >= Count(_flatMissions.size())) {
        if (eventPageUI) eventPageUI->ContinueAfterIntroVideos();
        return;
    }
    OnMissionButtonClick(&_flatMissions[static_cast<std::size_t>(i)]);
}

// ---- pointer and flags

void EventLevelsUIHandler::RefreshPointer() {
    if (!_prerequisiteCompleted && !AreAllIntroVideosWatched()) {
        PointAt(preEventLockedSteps, GetCurrentIntroVideoIndex(), false);
    } else if (!_prerequisiteCompleted) {
        PointAt(lockedSteps, std::max(GetCurrentMissionStepIndex(), 0), true);
    } else {
        PointAt(lockedSteps, GetCurrentMissionStepIndex(), true);
    }
}

void EventLevelsUIHandler::PointAt(const std::vector<Image*>& steps, int i, bool missions) {
    if (!stepPointer) return;
    auto* step = PtrAt(steps, i);
    if (!step) {
        stepPointer->SetActive(false);
        pointed_ = {missions, -1};
        return;
    }
    stepPointer->SetActive(true);
    // The step's place: the step's own rectangle, or that of the button holding its lock.
    auto* anchor = &step->rectTransform();
    auto& p = stepPointer->rectTransform();
    while (anchor && anchor->parent() != p.parent()) anchor = anchor->parent();
    if (anchor) {
        p.anchorMin = anchor->anchorMin;
        p.anchorMax = anchor->anchorMax;
        p.anchoredPosition = {anchor->anchoredPosition.x + pointerOffset.x, anchor->anchoredPosition.y + pointerOffset.y};
    }
    stepPointer->rectTransform().SetAsLastSibling();
    pointed_ = {missions, i};
}

void EventLevelsUIHandler::RefreshMissionLeaderboardFlags() {
    const int slots = std::max(Count(missionLeaderboardDoneFlags.size()), Count(missionLeaderboardButtons.size()));
    for (int slot = 0; slot < slots; ++slot) {
        const auto* category = At(_orderedCategories, slot);
        const bool completed = category && IsMissionGroupCompleted(category);
        if (auto* flag = PtrAt(missionLeaderboardDoneFlags, slot)) completed ? flag->Show() : flag->Hide();
        auto* button = PtrAt(missionLeaderboardButtons, slot);
        if (!button) continue;
        Image* image = dynamic_cast<Image*>(button->targetGraphic.Get());
        if (!image) image = button->GetComponent<Image>();
        if (!image) continue;
        const auto* doneSprite = At(missionLeaderboardDoneMosqueSprites, slot);
        const auto* defaultSprite = At(_missionLeaderboardDefaultMosqueSprites, slot);
        if (completed && doneSprite && *doneSprite) image->sprite = *doneSprite;
        else if (defaultSprite && *defaultSprite) image->sprite = *defaultSprite;
    }
}

// ---- operations of the page

void EventLevelsUIHandler::UpdateIntroVideos(const Videos& videos) {
    _introVideos = SortIntroVideos(videos);
    RefreshPreEventSteps();
    if (!_flatMissions.empty()) ApplyAllMissionStepStates();
    else if (!_prerequisiteCompleted) ApplyAllMissionStepStates();
    RefreshPointer();
}

void EventLevelsUIHandler::SetPrerequisiteCompleted(bool completed) {
    _prerequisiteCompleted = completed;
    if (!_introVideos.empty()) RefreshPreEventSteps();
    else if (!completed) LockAllPreEventSteps();
    ApplyAllMissionStepStates();
    RefreshPointer();
}

void EventLevelsUIHandler::UpdateMissions(const Models::PlayerEventStateServiceModel& state) {
    _flatMissions = GetFlatMissions(&state);
    const int missions = Count(_flatMissions.size());
    if (Count(lockedSteps.size()) < missions || Count(doneSteps.size()) < missions || Count(indexes.size()) < missions) {
        if (_lastReportedMissionCountWithoutSlots != missions) {
            _lastReportedMissionCountWithoutSlots = missions;
            Debug::LogError(fmt::format("[EventLevelsUIHandler] The event has {0} missions, but the scene has ", missions) +
                            fmt::format("{0} locked steps, {1} done steps, and {2} indexes. ", lockedSteps.size(),
                                        doneSteps.size(), indexes.size()) +
                            "Add the missing mission steps to the event map of the home scene.");
        }
    } else {
        _lastReportedMissionCountWithoutSlots = -1;
    }
    _orderedCategories = GetOrderedCategories(&state);
    ApplyAllMissionStepStates();
    RefreshMissionLeaderboardFlags();
    RefreshPreEventSteps();
    RefreshPointer();
    if (eventPageUI) eventPageUI->TryShowInvalidMissionStateWarning(&state);
}

void EventLevelsUIHandler::Clear() {
    _flatMissions.clear();
    _orderedCategories.clear();
    _lastReportedMissionCountWithoutSlots = -1;
    _introVideos.clear();
    _prerequisiteCompleted = false;
    LockAllPreEventSteps();
    LockAllMissionSteps();
    RefreshMissionLeaderboardFlags();
    if (stepPointer) stepPointer->SetActive(false);
    pointed_ = {false, -1};
}

void EventLevelsUIHandler::ResetPreEventVisualState() {
    _prerequisiteCompleted = false;
    _introVideos.clear();
    LockAllPreEventSteps();
    if (stepPointer) stepPointer->SetActive(false);
    pointed_ = {false, -1};
}

bool EventLevelsUIHandler::TryGetCategoryIdForSlot(int slot, std::int64_t& categoryId) const {
    categoryId = 0;
    const auto* category = At(_orderedCategories, slot);
    if (!category || category->categoryId <= 0) return false;
    categoryId = category->categoryId;
    return true;
}

void EventLevelsUIHandler::OpenPlayableMissionPopup() {
    const int playable = GetPlayableMissionStepIndex();
    if (playable < 0 || playable >= Count(_flatMissions.size())) {
        Debug::LogWarning(fmt::format("[EventLevelsUIHandler] OpenPlayableMissionPopup: no mission data (flatMissions={0}). ",
                                      _flatMissions.size()) +
                          "Server returns Categories only when PrerequisiteCompleted=true.");
        return;
    }
    OnMissionButtonClick(&_flatMissions[static_cast<std::size_t>(playable)]);
}

void EventLevelsUIHandler::ReopenPopupForTask(std::int64_t taskId) {
    for (const auto& mission : _flatMissions) {
        if (!mission.tasks) continue;
        for (const auto& task : *mission.tasks)
            if (task.taskId == taskId) return OnMissionButtonClick(&mission);
    }
}

void EventLevelsUIHandler::CloseMissionPopup() {
    auto* popup = currentPopup();
    _currentEventPopup = {};
    popupClose_ = {};
    if (popup && popup->opened()) popup->Close();
}

// ---- the popup

void EventLevelsUIHandler::OnMissionButtonClick(const Models::EventProgressMissionServiceModel* given) {
    if (!given) return;
    // The record may belong to the list a redraw replaces below: keep a copy.
    const Models::EventProgressMissionServiceModel mission = *given;
    CloseMissionPopup();
    if (!eventPageUI || !eventPageUI->IsCurrentlyDisplayed()) return;
    std::vector<EventMissionPopup::TaskData> rows;
    for (const auto& task : mission.tasks.value_or(std::vector<Models::EventProgressTaskServiceModel>{})) {
        EventMissionPopup::TaskData row;
        row.title = task.title.value_or("");
        row.isCompleted = task.isCompleted;
        if (task.isCompleted) {
            row.progressFillAmount = 1;
        } else if (task.requiredCount > 0) {
            row.progressFillAmount = std::clamp(static_cast<float>(task.currentCount) / static_cast<float>(task.requiredCount), 0.0f, 1.0f);
            row.progressText = fmt::format("{0}    از    {1}", task.currentCount, task.requiredCount);
        }
        const bool selfReport = task.taskType == static_cast<std::int32_t>(EventTaskType::ReadInstructions);
        if (selfReport) {
            row.onClick = [this, task] { OnSelfReportTaskClick(task); };
        } else {
            row.onClick = [this, task] {
                CloseMissionPopup();
                if (eventPageUI) eventPageUI->NavigateToTask(task);
            };
        }
        row.useSelfReportSprite = selfReport;
        row.instructionsText = task.instructionsText;
        row.totalScore = task.requiredCount * task.scorePerStep;
        row.isOptional = task.isOptional;
        rows.push_back(std::move(row));
    }
    if (!Core::Dialogs::DialogBoxManager::current()) return;
    EventMissionPopup* popup = nullptr;
    try {
        popup = Core::Dialogs::DialogBoxManager::Get<EventMissionPopup>(EventMissionPopup::templateName);
    } catch (const std::exception&) {
        popup = nullptr;
    }
    if (!popup) {
        Debug::LogError(std::string("[EventLevelsUIHandler] The dialog template \"") + EventMissionPopup::templateName +
                        "\" is missing from the dialog manager.");
        return;
    }
    eventPageUI->InjectDialogObject(*popup);
    popup->Setup(mission.title.value_or(""), rows);
    popup->Open();
    popupClose_ = popup->onClose.Subscribe([this](Core::Dialogs::DialogBox* closed) {
        if (_currentEventPopup.Get() == closed) _currentEventPopup = {};
    });
    _currentEventPopup = Weak<Platform::Engine::Component>(popup);
}

void EventLevelsUIHandler::OnSelfReportTaskClick(const Models::EventProgressTaskServiceModel& task) {
    if (!Core::Dialogs::DialogBoxManager::current()) return;
    auto* dialog = Core::Dialogs::DialogBoxManager::Get<Core::Dialogs::YesNoDialog>(
        Core::Dialogs::DefaultDialogs::yesNoDialogName);
    dialog->SetTitle(task.title.value_or(""));
    dialog->SetMessage(task.instructionsText.value_or(""));
    if (eventPageUI) eventPageUI->InjectDialogObject(*dialog);
    if (auto* yes = dialog->yesBtn.Get()) {
        dialog->Keep(Platform::UI::ReplaceClickListeners(Weak<Button>(yes), [this, dialog, task] {
            dialog->OnClose();
            if (!task.isCompleted && eventPageUI) eventPageUI->NavigateToTask(task);
        }));
    }
    if (auto* no = dialog->noBtn.Get()) dialog->Keep(Platform::UI::ReplaceClickListeners(Weak<Button>(no), [dialog] { dialog->OnClose(); }));
    if (auto* close = dialog->closeBtn.Get())
        dialog->Keep(Platform::UI::ReplaceClickListeners(Weak<Button>(close), [dialog] { dialog->OnClose(); }));
    dialog->Open();
}

}  // namespace Palquin::Presentation::HomePage::Home::Event
