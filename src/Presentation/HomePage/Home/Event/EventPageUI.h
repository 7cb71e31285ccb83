#pragma once

// The page of the one timed event the server runs, opened by the game list's
// event button. It loads the active event, then the player's state in it, and
// leads the player through three phases: the intro videos (played one after
// another in the shared video panel and reported as watched), enrolment (the
// profile form first when the event requires a profile, then the server's
// prerequisites call), and the missions: the map (`EventLevelsUIHandler`) with
// its popups, the tasks routed to the features that do them, and the
// leaderboards. When the player comes back from a task the page reloads the
// state, reopens the task's mission and polls the server every 3 s for at most
// 30 s until the task's count moves.
//
//   auto* page = EventPageUI::Build(homeTab, {.videoPlayer = panel, .invitersUI = inviters,
//                                            .readyRecordGameUI = start, .gameMenuUI = gameMenu});
//   container.Inject(*page);
//   gameMenu->eventPageUI = page;
//
// The page is shown and hidden by its canvas group, never by deactivating its
// object. While a record game of a task runs, a return does nothing and the
// page refuses to close. A failed banner load shows the empty map; other
// failures prompt once (state, enrolment, leaderboards without retry; a task's
// video or record-game lookups with retry). "Already enrolled" is told by the
// server's result code, never by words of its message. Main thread only; owned
// by the home scene.

#include <cstdint>
#include "Presentation/Texts/Strings.h"
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Page/Page.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Routine.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/HomePage/Home/Event/EventLeaderboard.h"
#include "Presentation/HomePage/Home/Event/EventLevelsUIHandler.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IAccountService.h"
#include "Services/IGameEventsService.h"
#include "Services/IRecordGameService.h"
#include "Services/IStartupService.h"
#include "Services/IVideoService.h"

namespace Palquin::Platform::UI {
class Button;
class Canvas;
class CanvasGroup;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Presentation::HomePage::Home::Video {
class OrlixVideoPlayer;
}
namespace Palquin::Presentation::HomePage::Home::RecordGame {
class ReadyRecordGameUI;
}
namespace Palquin::Presentation::HomePage::Home::GameMenu {
class GameMenuUI;
}
namespace Palquin::Presentation::HomePage::Settings {
class AccountSettingUI;
}

namespace Palquin::Presentation::HomePage::Home::Event {

class EventInfoData;

class EventPageUI : public Core::Page::Page, public IEventMapPage {
public:
    PALQUIN_PAGE_NAME(EventPageUI)
    static constexpr const char* VideoTaskLogTag = "[EventVideoTask]";
    static constexpr const char* dailyLimitTitle = "محدودیت گام در روز";
    static constexpr const char* dailyLimitText =
        "تبریک! شما امروز حداکثر گام‌های ممکن را با موفقیت طی کردید. ادامه گام‌ها را فردا انجام دهید.\r\n"
        "اگر فرصت دارید فعالیت‌های گام‌های قبل را دوباره تکرار کنید تا محفوظات شما تثبیت شود.";
    static constexpr const char* rewardTitle = Texts::Strings::RewardTitle;
    static constexpr const char* rewardText = Texts::Strings::RewardSeeVideo;
    static constexpr int leaderboardTake = 50;
    static constexpr int rankedTurnMinutes = 10;
    static constexpr int pollIntervalSeconds = 3;
    static constexpr int pollMaxWaitSeconds = 30;

    struct Links {
        Platform::Engine::Weak<Video::OrlixVideoPlayer> videoPlayer{};
        Platform::Engine::Weak<Core::Page::Page> invitersUI{};
        Platform::Engine::Weak<RecordGame::ReadyRecordGameUI> readyRecordGameUI{};
        Platform::Engine::Weak<GameMenu::GameMenuUI> gameMenuUI{};
        Platform::Engine::Weak<Settings::AccountSettingUI> accountSettingUI{};  // optional: the settings' profile form
    };

    void InjectServices(Services::IGameEventsService& gameEventsService, Services::IRecordGameService& recordGameService,
                        Applications::IApplicationService& applicationService, Services::IVideoService& videoService,
                        Services::IStartupService& startupService, ServiceRunners::ServiceRunner& serviceRunner,
                        Platform::DI::DiContainer& container, Services::IAccountService& accountService);

    // The page operations.
    void OnOpen(bool initial) override;
    void CloseQuery() override;

    // The map's side (IEventMapPage).
    void PlayIntroVideoInternal(const EventLevelsUIHandler::Video& video) override;
    void ContinueAfterIntroVideos() override;
    void NavigateToTask(const Models::EventProgressTaskServiceModel& task) override;
    void OpenMissionLeaderboardForSlot(int slot) override;
    bool IsCurrentlyDisplayed() const override;
    void InjectDialogObject(Platform::Engine::Component& object) override;
    void TryShowInvalidMissionStateWarning(const Models::PlayerEventStateServiceModel* state) override;

    void PlayIntroVideo(const EventLevelsUIHandler::Video& video) {
        if (video) PlayIntroVideoInternal(video);
    }
    void OpenEventLeaderboard();
    void OpenMissionCategoryLeaderboard(std::int64_t missionCategoryId);
    void RefreshMissionTaskUi(std::int64_t taskId);
    void StopActivePoll();

    // The profile rule: a form is asked for only while the event requires a
    // profile the server has not seen complete, and not again once submitted here.
    bool ShouldPromptProfileCompletion(bool profileCompleted, bool requiresProfileCompletion) const;
    static bool IsIntroVideoPhase(const EventLevelsUIHandler::Videos& videos);

    bool isPlaying() const { return isPlaying_; }
    std::int64_t currentEventId() const { return _currentEventId; }
    bool prerequisiteCompleted() const { return _prerequisiteCompleted; }
    bool pollRunning() const { return activePoll_.IsRunning(); }
    EventLevelsUIHandler* map() const { return eventLevelsUIHandler; }
    Platform::UI::Button* leaderboardButtonWidget() const { return leaderboardButton; }

    // The page under `parent`, hidden, with its map and buttons.
    static EventPageUI* Build(Platform::Engine::GameObject* parent, Links links);

protected:
    void Start() override;
    void OnClose() override;

private:
    using Banner = std::optional<Models::GetActiveBannerServiceOutput>;
    using State = std::optional<Models::GetPlayerStateServiceOutput>;
    using StateResponse = Services::Infrastructure::ServiceResponse<State>;
    struct PrerequisiteFlags {
        bool prerequisiteCompleted = false, requiresProfileCompletion = false, profileCompleted = false,
             canCompletePrerequisites = false;
    };

    void Show();
    void Hide();
    void EnableCanvas(bool enabled);
    void LoadEventData();
    void LoadPlayerState(std::int64_t eventId);
    void ApplyPlayerStateToEventUI(const Models::PlayerEventStateServiceModel& state);
    void EnterMissionPhase();
    void TakeIntroVideos(const Services::Models::GameEvents::List<Models::EventIntroVideoServiceModel>& videos);
    void OnIntroVideoFinished(const EventLevelsUIHandler::Video& video);
    Platform::Engine::Routine MarkIntroVideoWatchedFlow(EventLevelsUIHandler::Video video);
    Platform::Engine::Routine SyncIntroVideosFromPlayerStateAfterWatch();
    void ApplyIntroVideoWatchProgress(std::int32_t watchedCount, std::int32_t totalIntroVideos);
    void RefreshIntroVideoSteps();
    void ProceedAfterAllIntroVideosWatched();
    void HandlePrerequisiteState(const PrerequisiteFlags& flags);
    static PrerequisiteFlags FlagsOf(const Models::PlayerEventStateServiceModel& state);
    void DoCompleteEventPrerequisites(std::int64_t eventId);
    void OpenProfileCompletionUI();
    void OnProfileSubmitted();
    void TryOpenMissionPopupAfterStateLoad();
    void SwapVideoEndHandler(std::function<void()> handler);

    // Tasks.
    void BeginTaskProgressTracking(const Models::EventProgressTaskServiceModel& task);
    void NavigateToVideo(const Models::EventProgressTaskServiceModel& task);
    void FetchEventTaskVideos(Models::EventProgressTaskServiceModel task);
    void FetchVideoCategories(Models::EventProgressTaskServiceModel task);
    void FetchSubCategories(Models::EventProgressTaskServiceModel task, std::int32_t categoryId);
    void FetchVideosForTask(Models::EventProgressTaskServiceModel task, std::int32_t subCategoryId);
    void PlayVideoItem(const Services::Models::Video::GetVideosServiceOutput& video,
                       const Models::EventProgressTaskServiceModel& task);
    void EventRewardedVideoWereSeen(Services::Models::Video::GetVideosServiceOutput video,
                                    Models::EventProgressTaskServiceModel task);
    void NavigateToRecordGame(Models::EventProgressTaskServiceModel task);
    void StartRecordGame(Services::Models::RecordGame::GetCategoriesServiceOutput category,
                         Models::EventProgressTaskServiceModel task);
    void CompleteInstructions(Models::EventProgressTaskServiceModel task);
    void RunPendingTaskRefresh(const Models::PlayerEventStateServiceModel& state);
    void PollAfterTaskUpdated(std::int64_t taskId, std::int64_t previousCurrentCount);
    void ClosePlayer();
    void RefreshPlayerStateAndOpenCategoryLeaderboard(int slot);
    void ShowLeaderboardDialog(const Models::GetLeaderboardServiceOutput& output);
    void PromptRetryOrQuit(const Services::Infrastructure::ServiceResponse<>& response, std::function<void()> again);

    // Scene parts.
    Platform::UI::CanvasGroup* canvasGroup = nullptr;
    EventLevelsUIHandler* eventLevelsUIHandler = nullptr;
    Platform::UI::Button* leaderboardButton = nullptr;
    Platform::UI::Button* infoButton_ = nullptr;
    Platform::UI::Text* heading_ = nullptr;  // the event's title once known
    EventInfoData* infoData_ = nullptr;
    Links links_;
    Platform::UI::Canvas* canvas_ = nullptr;

    Services::IGameEventsService* _gameEventsService = nullptr;
    Services::IRecordGameService* _recordGameService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    Services::IVideoService* videoService_ = nullptr;
    Services::IStartupService* _startupService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    EventLeaderboard::Parts parts_;  // the leaderboard dialogs it opens
    Services::IAccountService* _accountService = nullptr;

    bool isPlaying_ = false;
    std::int64_t _currentEventId = 0;
    EventLevelsUIHandler::Videos _introVideos;
    bool _prerequisiteCompleted = false;
    bool _profileCompleted = false;
    bool _requiresProfileCompletion = false;
    bool _profileSubmittedThisSession = false;
    bool _markIntroVideoInFlight = false;
    bool _openMissionPopupAfterNextStateLoad = false;
    bool _invalidMissionStateWarningShown = false;
    bool _resumeAfterProfileSubmit = false;
    std::int64_t _pendingRefreshTaskId = 0;
    std::int64_t _pendingRefreshPreviousCount = -1;
    std::int64_t _eventTaskIdAwaitingRefresh = 0;
    Platform::Engine::Subscription _currentVideoEndHandler;
    Platform::Engine::Subscription leaderboardClick_, infoClick_;
    Platform::Engine::Subscription recordLeft_;
    // Held while a task's record game or the profile form works for this page; dropped
    // when the page no longer waits for it (it went on, or closed).
    Platform::Engine::Subscription recordFinished_, profileSubmitted_;
    Platform::Engine::Coroutine activePoll_;
};

}  // namespace Palquin::Presentation::HomePage::Home::Event
