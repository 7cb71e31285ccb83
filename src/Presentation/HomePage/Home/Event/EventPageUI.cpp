/*
 * Runs the event screen: it reads the active event and the player's state from the server, feeds
 * them to the step map, and sends the player off to watch, play, invite or read. An event passes
 * through two phases, intro videos and then missions, and `_prerequisiteCompleted` on the page and
 * the map's copy of it say which one holds. State reloads mostly go through `LoadPlayerState` and
 * `ApplyPlayerStateToEventUI`, which can also start enrolment, open the mission popup or begin
 * polling. A task leaves its id and old count in members before the player goes away, and the next
 * load uses them to show what changed. Replies arrive later, so the services must be injected
 * before the first open.
 */
#include "Presentation/HomePage/Home/Event/EventPageUI.h"

#include <algorithm>
#include <climits>
#include <fmt/format.h>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Domain/Enums/AccountEnums.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/HomePage/Home/Event/EventLeaderboard.h"
#include "Presentation/HomePage/Home/Event/EventMissionPopup.h"
#include "Presentation/HomePage/Home/GameMenu/GameMenuUI.h"
#include "Presentation/HomePage/Home/RecordGame/ReadyRecordGameUI.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGameGameplayUI.h"
#include "Presentation/HomePage/Home/Video/OrlixVideoPlayer.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/HomePage/Settings/AccountSettingUI.h"
#include "Presentation/ServiceRunners/RetryOrQuit.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Widgets/PageFrame.h"
#include "Presentation/Theme/Theme.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Domain/Enums/ApiResultCode.h"

namespace Palquin::Presentation::HomePage::Home::Event {

using Platform::Engine::Debug;
using Platform::Engine::Weak;
using ServiceRunners::RetryMode;
using ServiceRunners::RunScreenCall;
using Services::Infrastructure::ServiceResponse;
using Domain::Enums::EventTaskType;
using VideoRow = Services::Models::Video::GetVideosServiceOutput;
using Task = Models::EventProgressTaskServiceModel;
namespace RecordModels = Services::Models::RecordGame;

namespace {

// fmt writes a bool as "true" or "false"; the log lines of this page use the capitalised words
// instead.
std::string Flag(bool value) { return value ? "True" : "False"; }

}  // namespace

// Keeps plain pointers, so the services have to outlive the page. `parts_` is built once from the
// container and handed later to the leaderboard dialog by `InjectDialogObject`. The request
// methods test the pointers they need and return quietly when called before this has run.
void EventPageUI::InjectServices(Services::IGameEventsService& gameEventsService,
                                 Services::IRecordGameService& recordGameService,
                                 Applications::IApplicationService& applicationService,
                                 Services::IVideoService& videoService, Services::IStartupService& startupService,
                                 ServiceRunners::ServiceRunner& serviceRunner, Platform::DI::DiContainer& container,
                                 Services::IAccountService& accountService) {
    _gameEventsService = &gameEventsService;
    _recordGameService = &recordGameService;
    _applicationService = &applicationService;
    videoService_ = &videoService;
    _startupService = &startupService;
    _serviceRunner = &serviceRunner;
    parts_ = EventLeaderboard::Parts(container);
    _accountService = &accountService;
}

void EventPageUI::Start() {
    // The click handles are stored in members because the lambdas hold a bare `this`; they belong
    // to the page and are replaced rather than added to. A button that was not wired is skipped.
    if (leaderboardButton)
        leaderboardClick_ = Platform::UI::ReplaceClickListeners(Weak<Platform::UI::Button>(leaderboardButton),
                                                                [this] { OpenEventLeaderboard(); });
    if (infoButton_)
        infoClick_ = Platform::UI::ReplaceClickListeners(Weak<Platform::UI::Button>(infoButton_), [this] {
            if (infoData_) infoData_->ShowInfo();
        });
}

// ---- showing

void EventPageUI::Show() {
    if (canvasGroup) {
        canvasGroup->alpha = 1;
        canvasGroup->blocksRaycasts = true;
    }
    // A shown page is by definition not waiting for a record game. If the flag stayed set,
    // `CloseQuery` would refuse to close the page and a return to it would end early in `OnOpen`.
    isPlaying_ = false;
}

// Hides by alpha and raycasts alone: the object stays active, the canvas stays enabled and the
// page stays open in its stack. That lets another page be opened on top with this one as its
// parent, and a single `Show` brings it back. The mission popup is a separate dialog, so it has to
// be closed by hand.
void EventPageUI::Hide() {
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        canvasGroup->blocksRaycasts = false;
    }
    if (eventLevelsUIHandler) eventLevelsUIHandler->CloseMissionPopup();
}

// Looks the canvas up on first use and caches it. `IsCurrentlyDisplayed` is const and cannot fill
// the cache, so it repeats the lookup for itself when nothing is stored yet.
void EventPageUI::EnableCanvas(bool enabled) {
    if (!canvas_) canvas_ = GetComponent<Platform::UI::Canvas>();
    if (canvas_) canvas_->SetEnabled(enabled);
}

void EventPageUI::OnOpen(bool initial) {
    // A first opening resets the visit and starts from the banner; a return to the page keeps what
    // it knows and re-reads just the player's state. The two paths must stay apart, since a reset
    // on return would lose the task being tracked.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (initial) {
        // Set by `OnProfileSubmitted` just before it reopens the page. That method carries on with
        // the enrolment itself, so the reset and the banner load below are skipped this once; the
        // flag is cleared first so that the next opening is an ordinary one.
        if (_resumeAfterProfileSubmit) {
            _resumeAfterProfileSubmit = false;
            Show();
            EnableCanvas(true);
            return;
        }
        // What belongs to one visit is cleared before the banner is asked for, so steps and
        // warnings of an earlier visit do not linger. `_currentEventId` is not reset here; it
        // keeps its value until a banner reply brings another.
        _invalidMissionStateWarningShown = false;
        _markIntroVideoInFlight = false;
        _prerequisiteCompleted = false;
        _introVideos.clear();
        if (eventLevelsUIHandler) eventLevelsUIHandler->ResetPreEventVisualState();
        Show();
        EnableCanvas(true);
        LoadEventData();
        return;
    }
    // While a record game runs, the handler made in `StartRecordGame` shows the page and reloads
    // the state at the end, so a return in between must not do it too early.
    if (isPlaying_) return;
    Show();
    EnableCanvas(true);
    // Turns the task the player left for into the one to refresh. For example, `NavigateToTask`
    // stores 42 as awaiting; on return 42 becomes pending, and the load below ends in
    // `RunPendingTaskRefresh`, which reopens that task's popup. A pending id that is already set
    // wins over the awaiting one.
    if (_eventTaskIdAwaitingRefresh != 0 && _pendingRefreshTaskId == 0) _pendingRefreshTaskId = _eventTaskIdAwaitingRefresh;
    // The state is read by event id, so with no id yet (0) the banner has to be fetched first; its
    // reply then loads the state.
    if (_currentEventId != 0) LoadPlayerState(_currentEventId);
    else LoadEventData();
}

void EventPageUI::CloseQuery() {
    if (isPlaying_) return;  // a task's record game runs: the page stays
    Page::CloseQuery();
}

void EventPageUI::OnClose() {
    // The video player and the profile form are shared with other pages and outlive this visit.
    // Ending the poll and dropping the handlers keeps their later events from acting on a closed
    // page.
    StopActivePoll();
    recordFinished_ = {};
    _currentVideoEndHandler = {};
    profileSubmitted_ = {};
    if (eventLevelsUIHandler) eventLevelsUIHandler->CloseMissionPopup();
    EnableCanvas(false);
    Page::OnClose();
}

bool EventPageUI::IsCurrentlyDisplayed() const {
    // True when the player can really see the page: it is open, on top of its stack, not faded
    // out, its canvas is on, the video panel does not cover it, and its stack is the one of the
    // active home tab. The cheap checks come first and also guard the pointers used further down.
    if (!isOpen() || !isHead() || !canvasGroup || canvasGroup->alpha <= 0) return false;
    auto* canvas = canvas_ ? canvas_ : GetComponent<Platform::UI::Canvas>();
    if (!canvas || !canvas->enabled()) return false;
    if (auto* panel = links_.videoPlayer.Get(); panel && panel->gameObject()->activeSelf()) return false;
    auto* home = HomePageUI::instance();
    auto* root = home ? home->GetActiveRootPage() : nullptr;
    return root && root->stack() == stack();
}

void EventPageUI::InjectDialogObject(Platform::Engine::Component& object) {
    // Without parts, that is before `InjectServices`, nothing is handed over. Components other
    // than an `EventLeaderboard` pass through untouched, so it can be called for other dialog
    // objects too.
    if (!parts_) return;
    if (auto* leaderboard = dynamic_cast<EventLeaderboard*>(&object))
        EventLeaderboard::InjectParts(*leaderboard, parts_);
}

// ---- the banner and the state

void EventPageUI::LoadEventData() {
    // First of two requests: the banner gives the event id, the title, the intro videos and the
    // phase, and its reply then asks for the player's state, which carries the missions.
    if (!_serviceRunner || !_gameEventsService) return;
    RunScreenCall<Banner>(
        *_serviceRunner, this, /*silentMode=*/true,
        [this](auto callback) { return _gameEventsService->GetActiveBanner(std::move(callback)); },
        [this](const ServiceResponse<Banner>& r) {
            // A reply marked as handled changes nothing here and raises no second message.
            if (r.isHandled) return;
            if (r.isSucceeded && r.output && r.output->hasActiveEvent && r.output->event) {
                const auto& banner = *r.output->event;
                _currentEventId = banner.eventId;
                // A missing or empty title leaves the heading that `Build` set.
                if (heading_ && banner.title && !banner.title->empty()) heading_->SetText(*banner.title);
                if (banner.introVideos) TakeIntroVideos(banner.introVideos);
                if (banner.prerequisiteCompleted) {
                    // The phase is set on the map before the videos are handed to it, the order
                    // used wherever this page does both. `UpdateIntroVideos` is thus called with
                    // the map already in the right phase.
                    EnterMissionPhase();
                    if (eventLevelsUIHandler) eventLevelsUIHandler->UpdateIntroVideos(_introVideos);
                } else {
                    _prerequisiteCompleted = false;
                    if (eventLevelsUIHandler) {
                        eventLevelsUIHandler->SetPrerequisiteCompleted(false);
                        if (!_introVideos.empty()) eventLevelsUIHandler->UpdateIntroVideos(_introVideos);
                    }
                }
                LoadPlayerState(_currentEventId);
                return;
            }
            // Reached by a failed call and by a reply without an active event alike. Both leave an
            // empty map and show no message.
            _introVideos.clear();
            if (eventLevelsUIHandler) eventLevelsUIHandler->Clear();
        });
}

void EventPageUI::TakeIntroVideos(const Services::Models::GameEvents::List<Models::EventIntroVideoServiceModel>& videos) {
    // Replaces the list with fresh shared copies, so the records do not depend on the reply. An
    // end handler that still holds an older record keeps that one alive but no longer shares it
    // with the list. A null list leaves the page with no videos, which is why the callers test it
    // first when the old ones should stay.
    _introVideos.clear();
    if (!videos) return;
    for (const auto& v : *videos) _introVideos.push_back(std::make_shared<Models::EventIntroVideoServiceModel>(v));
}

void EventPageUI::LoadPlayerState(std::int64_t eventId) {
    // The usual way to refresh the page. A caller that wants a task's popup reopened sets
    // `_pendingRefreshTaskId` before calling; a good reply consumes it in `RunPendingTaskRefresh`,
    // a failed one drops it below.
    if (!_serviceRunner || !_gameEventsService) return;
    RunScreenCall<State>(
        *_serviceRunner, this, /*silentMode=*/true,
        [this, eventId](auto callback) { return _gameEventsService->GetPlayerState(eventId, std::move(callback)); },
        [this](const StateResponse& r) {
            if (r.isHandled) return;
            if (r.isSucceeded && r.output && r.output->found && r.output->state) {
                ApplyPlayerStateToEventUI(*r.output->state);
                return;
            }
            if (_pendingRefreshTaskId != 0)
                Debug::LogWarning(fmt::format("{0} LoadPlayerState failed during task refresh: pendingTaskId={1}, ",
                                              VideoTaskLogTag, _pendingRefreshTaskId) +
                                  fmt::format("succeeded={0}, found={1}", Flag(r.isSucceeded),
                                              Flag(r.output && r.output->found)));
            // Dropped so that a later, unrelated load does not reopen this task's popup.
            // `_eventTaskIdAwaitingRefresh` is left alone, so the next return to the page can ask
            // for the refresh again.
            _pendingRefreshTaskId = 0;
            // The banner may already have delivered videos, and these can be shown even though the
            // player's state did not come.
            if (!_prerequisiteCompleted && !_introVideos.empty() && eventLevelsUIHandler)
                eventLevelsUIHandler->UpdateIntroVideos(_introVideos);
            // A call that succeeded but found no state is not reported to the player; only a
            // failed one is.
            if (!r.isSucceeded) _serviceRunner->Prompt(r, RetryMode::NoRetry);
        });
}

// Applies one state in a fixed order: profile flags, intro videos, phase, missions, and then the
// follow-ups that were waiting for a load. The follow-ups rely on the phase and on the missions,
// so they have to stay last.
void EventPageUI::ApplyPlayerStateToEventUI(const Models::PlayerEventStateServiceModel& state) {
    _profileCompleted = state.profileCompleted;
    _requiresProfileCompletion = state.requiresProfileCompletion;
    // The session flag bridges the time between sending the form and the server confirming it.
    // Once the state reports a complete profile it has done its work.
    if (_profileCompleted) _profileSubmittedThisSession = false;
    // An absent or empty list means no news here, so the videos taken from the banner are kept.
    if (state.introVideos && !state.introVideos->empty()) TakeIntroVideos(state.introVideos);
    if (state.prerequisiteCompleted) {
        EnterMissionPhase();
        if (eventLevelsUIHandler) eventLevelsUIHandler->UpdateIntroVideos(_introVideos);
    } else {
        _prerequisiteCompleted = false;
        if (eventLevelsUIHandler) {
            eventLevelsUIHandler->SetPrerequisiteCompleted(false);
            eventLevelsUIHandler->UpdateIntroVideos(_introVideos);
        }
        // With no unwatched video left, a plain state load goes straight on to the profile form or
        // to enrolment. An event without videos counts as finished too, because
        // `IsIntroVideoPhase` is false for an empty list.
        if (!IsIntroVideoPhase(_introVideos)) HandlePrerequisiteState(FlagsOf(state));
    }
    // These counts serve the log line below. `value_or` returns a temporary whose life the range
    // loop extends, and a missing list simply gives no rounds. Two categories with three missions
    // each are logged as categories=2, missions=6.
    std::size_t categories = 0, missions = 0, tasks = 0;
    for (const auto& c : state.categories.value_or(std::vector<Models::EventProgressCategoryServiceModel>{})) {
        ++categories;
        for (const auto& m : c.missions.value_or(std::vector<Models::EventProgressMissionServiceModel>{})) {
            ++missions;
            tasks += m.tasks ? m.tasks->size() : 0;
        }
    }
    Debug::Log(fmt::format("[EventPageUI] GetPlayerState: prerequisiteCompleted={0}, ", Flag(state.prerequisiteCompleted)) +
               fmt::format("requiresProfileCompletion={0}, profileCompleted={1}, ", Flag(state.requiresProfileCompletion),
                           Flag(state.profileCompleted)) +
               fmt::format("allIntroVideosWatched={0}, canCompletePrerequisites={1}, ", Flag(state.allIntroVideosWatched),
                           Flag(state.canCompletePrerequisites)) +
               fmt::format("categories={0}, missions={1}, tasks={2}", categories, missions, tasks));
    // The map must have the new missions before the next two calls, since both ask it to open a
    // popup for one of them.
    if (eventLevelsUIHandler) eventLevelsUIHandler->UpdateMissions(state);
    TryOpenMissionPopupAfterStateLoad();
    RunPendingTaskRefresh(state);
}

// The page and the map each keep the phase, and this sets both so that they agree. Calling it
// again in the mission phase does no harm.
void EventPageUI::EnterMissionPhase() {
    _prerequisiteCompleted = true;
    if (eventLevelsUIHandler) eventLevelsUIHandler->SetPrerequisiteCompleted(true);
}

bool EventPageUI::IsIntroVideoPhase(const EventLevelsUIHandler::Videos& videos) {
    // One unwatched video is enough: watched, watched, unwatched gives true. A list of watched
    // videos, an empty list and null entries give false.
    return std::any_of(videos.begin(), videos.end(), [](const auto& v) { return v && !v->isWatched; });
}

// ---- intro videos

void EventPageUI::SwapVideoEndHandler(std::function<void()> handler) {
    // Intro videos and task videos share one player, so the old handler goes before the new one is
    // added. Otherwise the end of a task video could also run the handler of an intro video.
    // Without a player the page is left with no handler.
    _currentVideoEndHandler = {};
    if (auto* panel = links_.videoPlayer.Get()) _currentVideoEndHandler = panel->onEndVideo.Subscribe(std::move(handler));
}

void EventPageUI::PlayIntroVideoInternal(const EventLevelsUIHandler::Video& video) {
    auto* panel = links_.videoPlayer.Get();
    if (!video || !panel) return;
    if (!video->videoUrl || video->videoUrl->empty()) {
        Debug::LogWarning(fmt::format("[EventPageUI] IntroVideo id={0} has a null or empty videoUrl — skipping playback.",
                                      video->id));
        return;
    }
    // Subscribed before `Play`, so the end of this playback finds its handler in place. The lambda
    // holds the shared record itself, which stays valid even if a state load replaces
    // `_introVideos` meanwhile.
    SwapVideoEndHandler([this, video] {
        ClosePlayer();
        OnIntroVideoFinished(video);
    });
    panel->SetTitle(video->title.value_or(""));
    // Playback may end early for an intro video, and its end handler does not ask how much was
    // watched; `PlayVideoItem` does both differently for task videos.
    panel->Play(*video->videoUrl, /*requireFullWatch=*/false);
}

void EventPageUI::ClosePlayer() {
    if (auto* panel = links_.videoPlayer.Get()) panel->Close();
}

void EventPageUI::OnIntroVideoFinished(const EventLevelsUIHandler::Video& video) {
    // An id of 0 stands for "none" for the event as well as for the video, and a mark without both
    // could not be sent.
    if (!video || _currentEventId == 0 || video->id == 0) {
        Debug::LogWarning(fmt::format("[EventPageUI] MarkIntroVideoWatched skipped: eventId={0}, introVideoId={1}",
                                      _currentEventId, video ? video->id : 0));
        return;
    }
    // Nothing is sent for a video that is already marked or once the player is enrolled, and one
    // report runs at a time. The flag set below is released by the flow on a failure, or by the
    // sync that follows a success.
    if (video->isWatched || _prerequisiteCompleted || _markIntroVideoInFlight) return;
    if (!_serviceRunner || !_gameEventsService) return;
    _markIntroVideoInFlight = true;
    _serviceRunner->StartCoroutine(MarkIntroVideoWatchedFlow(video));
}

// `video` is taken by value because the coroutine runs on after the caller has returned; the copy
// lives in its frame, as does `reply`, which the callback fills by reference. After the wait the
// page may be gone, so `self` is tested before a member is touched.
Platform::Engine::Routine EventPageUI::MarkIntroVideoWatchedFlow(EventLevelsUIHandler::Video video) {
    Weak<EventPageUI> self(this);
    using Output = std::optional<Models::MarkIntroVideoWatchedServiceOutput>;
    std::optional<ServiceResponse<Output>> reply;
    auto call = _gameEventsService->MarkIntroVideoWatched(_currentEventId, video->id,
                                                          [&reply](const ServiceResponse<Output>& r) { reply = r; });
    co_await call;
    if (!self) co_return;
    if (!reply || reply->isHandled) {
        _markIntroVideoInFlight = false;
        RefreshIntroVideoSteps();
        co_return;
    }
    if (reply->isSucceeded && reply->output && reply->output->success) {
        // Whether the player is enrolled already comes with the state read next, not from the message.
        ApplyIntroVideoWatchProgress(reply->output->watchedCount, reply->output->totalIntroVideos);
        RefreshIntroVideoSteps();
        auto sync = SyncIntroVideosFromPlayerStateAfterWatch();
        co_await sync;
        co_return;
    }
    _markIntroVideoInFlight = false;
    RefreshIntroVideoSteps();
    // The server's own message is preferred when it sent one; otherwise the prompt is made from
    // the response itself.
    if (reply->output && reply->output->message && !reply->output->message->empty())
        _serviceRunner->Prompt(*reply->output->message, RetryMode::NoRetry, Core::Dialogs::MessageType::Error);
    else
        _serviceRunner->Prompt(*reply, RetryMode::NoRetry);
}

// Marks the first videos in sorted order as watched, capped by the total and by the list. Watched
// 2 of 3 with three videos marks the first two; watched 5 with total 3 and a list of two marks
// both. A total of 0 sets no cap. Zero and negative counts leave before the cast to an unsigned
// type, where -1 would become a huge number. Marks are set here, not taken back.
void EventPageUI::ApplyIntroVideoWatchProgress(std::int32_t watchedCount, std::int32_t totalIntroVideos) {
    if (_introVideos.empty() || watchedCount <= 0) return;
    auto sorted = EventLevelsUIHandler::SortIntroVideos(_introVideos);
    std::size_t count = static_cast<std::size_t>(watchedCount);
    if (totalIntroVideos > 0) count = std::min(count, static_cast<std::size_t>(totalIntroVideos));
    count = std::min(count, sorted.size());
    for (std::size_t i = 0; i < count; ++i) sorted[i]->isWatched = true;
}

void EventPageUI::RefreshIntroVideoSteps() {
    // After enrolment the intro steps are no longer redrawn from here, so a late reply cannot put
    // the map back into the intro phase.
    if (_prerequisiteCompleted || !eventLevelsUIHandler) return;
    eventLevelsUIHandler->SetPrerequisiteCompleted(false);
    eventLevelsUIHandler->UpdateIntroVideos(_introVideos);
}

Platform::Engine::Routine EventPageUI::SyncIntroVideosFromPlayerStateAfterWatch() {
    // A shorter form of the state load for the moment after a video. It does not go through
    // `ApplyPlayerStateToEventUI`, so no waiting popup is opened and no task refresh is run by it.
    Weak<EventPageUI> self(this);
    std::optional<StateResponse> reply;
    auto call = _gameEventsService->GetPlayerState(_currentEventId, [&reply](const StateResponse& r) { reply = r; });
    co_await call;
    if (!self) co_return;
    // Released before the reply is looked at, so none of the exits below can leave the page unable
    // to report the next video.
    _markIntroVideoInFlight = false;
    if (!reply || reply->isHandled) co_return;
    if (reply->isSucceeded && reply->output && reply->output->found) {
        const auto& state = reply->output->state;
        if (state && state->introVideos && !state->introVideos->empty()) TakeIntroVideos(state->introVideos);
        if (state && state->prerequisiteCompleted) {
            EnterMissionPhase();
            if (eventLevelsUIHandler) {
                eventLevelsUIHandler->UpdateIntroVideos(_introVideos);
                eventLevelsUIHandler->UpdateMissions(*state);
            }
            co_return;
        }
        if (eventLevelsUIHandler) eventLevelsUIHandler->UpdateIntroVideos(_introVideos);
        // When that was the last unwatched video, the fresh profile flags are stored and the
        // enrolment decision follows at once. The members matter beyond this call, since
        // `ContinueAfterIntroVideos` decides from them.
        if (state && !IsIntroVideoPhase(_introVideos)) {
            _profileCompleted = state->profileCompleted;
            _requiresProfileCompletion = state->requiresProfileCompletion;
            HandlePrerequisiteState(FlagsOf(*state));
        }
        co_return;
    }
    RefreshIntroVideoSteps();
    _serviceRunner->Prompt(*reply, RetryMode::NoRetry);
}

// ---- enrolment

bool EventPageUI::ShouldPromptProfileCompletion(bool profileCompleted, bool requiresProfileCompletion) const {
    // True for an incomplete profile that the event requires, as long as it was not already sent
    // this session and there is a form to open. Incomplete and required gives true before the form
    // is sent and false afterwards, even while the server still reports it incomplete.
    if (profileCompleted || _profileSubmittedThisSession) return false;
    return requiresProfileCompletion && links_.accountSettingUI.Get() != nullptr;
}

EventPageUI::PrerequisiteFlags EventPageUI::FlagsOf(const Models::PlayerEventStateServiceModel& state) {
    // The values are matched to the fields by position. They are flags alike, so a changed order
    // would still compile and quietly swap their meaning.
    return {state.prerequisiteCompleted, state.requiresProfileCompletion, state.profileCompleted,
            state.canCompletePrerequisites};
}

void EventPageUI::ContinueAfterIntroVideos() {
    if (_prerequisiteCompleted) return;
    // Armed before the branch because both ways end in a state load later, and that load opens the
    // mission popup once the player is enrolled.
    _openMissionPopupAfterNextStateLoad = true;
    if (ShouldPromptProfileCompletion(_profileCompleted, _requiresProfileCompletion)) OpenProfileCompletionUI();
    else ProceedAfterAllIntroVideosWatched();
}

void EventPageUI::ProceedAfterAllIntroVideosWatched() {
    if (_prerequisiteCompleted) return LoadPlayerState(_currentEventId);
    if (!_serviceRunner || !_gameEventsService) return;
    // Reads the state anew instead of using the stored flags, since a form sent a moment ago may
    // have changed them. A failed or empty reply is dropped without a message and leaves the page
    // as it was.
    const auto eventId = _currentEventId;
    RunScreenCall<State>(
        *_serviceRunner, this, /*silentMode=*/true,
        [this, eventId](auto callback) { return _gameEventsService->GetPlayerState(eventId, std::move(callback)); },
        [this](const StateResponse& r) {
            if (r.isHandled || !r.isSucceeded || !r.output || !r.output->found || !r.output->state) return;
            const auto& state = *r.output->state;
            if (state.introVideos && !state.introVideos->empty()) TakeIntroVideos(state.introVideos);
            if (eventLevelsUIHandler) eventLevelsUIHandler->UpdateIntroVideos(_introVideos);
            _profileCompleted = state.profileCompleted;
            _requiresProfileCompletion = state.requiresProfileCompletion;
            if (!IsIntroVideoPhase(_introVideos)) HandlePrerequisiteState(FlagsOf(state));
        });
}

// Chooses the next step towards the missions, and the order of the tests matters: enrolled
// already, profile form needed, enrolment not allowed yet, enrol now. For an incomplete but
// required profile with enrolment allowed, the form opens the first time; after it was sent, the
// same flags pass the second test and go on to `DoCompleteEventPrerequisites`.
void EventPageUI::HandlePrerequisiteState(const PrerequisiteFlags& flags) {
    if (flags.prerequisiteCompleted) {
        EnterMissionPhase();
        if (eventLevelsUIHandler) eventLevelsUIHandler->UpdateIntroVideos(_introVideos);
        return;
    }
    if (ShouldPromptProfileCompletion(flags.profileCompleted, flags.requiresProfileCompletion)) {
        OpenProfileCompletionUI();
        return;
    }
    // Here the form was sent but the server has not caught up. The form is not opened again; the
    // server's `canCompletePrerequisites` alone decides whether to enrol now or to stop.
    if (!flags.profileCompleted && flags.requiresProfileCompletion && _profileSubmittedThisSession) {
        Debug::LogWarning("[EventPageUI] HandlePrerequisiteState: profile submitted this session but backend still "
                          "reports profileCompleted=false. Skipping AccountSettingUI reopen.");
        if (!flags.canCompletePrerequisites) return;
    }
    if (!flags.canCompletePrerequisites) {
        Debug::LogWarning(std::string("[EventPageUI] HandlePrerequisiteState: no enrollment action. ") +
                          fmt::format("prerequisiteCompleted={0}, requiresProfile={1}, ", Flag(flags.prerequisiteCompleted),
                                      Flag(flags.requiresProfileCompletion)) +
                          fmt::format("profileCompleted={0}, canCompletePrerequisites={1}", Flag(flags.profileCompleted),
                                      Flag(flags.canCompletePrerequisites)));
        return;
    }
    DoCompleteEventPrerequisites(_currentEventId);
}

void EventPageUI::DoCompleteEventPrerequisites(std::int64_t eventId) {
    if (!_serviceRunner || !_gameEventsService) return;
    using Output = std::optional<Models::CompleteEventPrerequisitesServiceOutput>;
    RunScreenCall<Output>(
        *_serviceRunner, this, /*silentMode=*/false,
        [this, eventId](auto callback) {
            return _gameEventsService->CompleteEventPrerequisites(eventId, std::move(callback));
        },
        [this, eventId](const ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            const bool enrolled = r.isSucceeded && r.output && r.output->success;
            // The server's "already exists" code says the player was enrolled before: the same way on.
            const bool alreadyEnrolled = r.resultCode == Domain::Enums::ApiResultCode::AlreadyExists;
            if (enrolled || alreadyEnrolled) {
                _markIntroVideoInFlight = false;
                // Armed before the load, because `TryOpenMissionPopupAfterStateLoad` reads it
                // while the reply is applied. The phase is entered straight away, so the map
                // changes without waiting for that reply.
                _openMissionPopupAfterNextStateLoad = true;
                EnterMissionPhase();
                LoadPlayerState(eventId);
                return;
            }
            _serviceRunner->Prompt(r, RetryMode::NoRetry);
        });
}

void EventPageUI::OpenProfileCompletionUI() {
    auto* form = links_.accountSettingUI.Get();
    if (!form) return;
    // After a submission the form stays closed for the session even if a later state still asks
    // for it. Without this, a slow server would send the player back to the same form.
    if (_profileSubmittedThisSession) {
        Debug::Log("[EventPageUI] Profile already submitted this session; waiting for server profileCompleted=true.");
        return;
    }
    if (form->isOpen()) return;
    Debug::Log("[EventPageUI] Opening AccountSettingUI for event profile completion.");
    // Subscribed before the form opens, and assigning to the member replaces a handler left from
    // an earlier try. The page is then hidden but stays open, so `OnProfileSubmitted` can usually
    // bring it back with `Show`.
    profileSubmitted_ = form->onSubmited.Subscribe([this] { OnProfileSubmitted(); });
    Hide();
    auto* home = HomePageUI::instance();
    // The home page is asked first, so the form appears in its usual place. If that fails, the
    // form is opened directly as a child of this page.
    if (!home || !home->OpenAccountSettingUI()) {
        Debug::LogWarning("[EventPageUI] HomePageUI.OpenAccountSettingUI failed; falling back to direct AccountSettingUI.Open.");
        form->Open(this);
    }
}

void EventPageUI::OnProfileSubmitted() {
    // Set first, because the steps below can lead back to `HandlePrerequisiteState`, which must
    // see that the form was sent.
    _profileSubmittedThisSession = true;
    profileSubmitted_ = {};
    if (auto* form = links_.accountSettingUI.Get()) {
        if (form->isOpen()) form->Close();
    }
    auto* home = HomePageUI::instance();
    if (auto* menu = links_.gameMenuUI.Get(); home && menu) home->SelectPageContaining(menu->gameObject());
    // If the page is still open, showing it again is enough. If it was closed meanwhile, it is
    // opened anew from the menu page with `_resumeAfterProfileSubmit` set beforehand, so `OnOpen`
    // skips its reset. Either way the enrolment goes on at the end of this method.
    if (isOpen()) {
        gameObject()->SetActive(true);
        EnableCanvas(true);
        Show();
    } else if (auto* menu = links_.gameMenuUI.Get()) {
        _resumeAfterProfileSubmit = true;
        Open(menu);
    }
    if (!_prerequisiteCompleted) ProceedAfterAllIntroVideosWatched();
}

void EventPageUI::TryOpenMissionPopupAfterStateLoad() {
    if (!_openMissionPopupAfterNextStateLoad) return;
    // The request holds for one load: it is cleared before the phase is tested, so a player who is
    // not enrolled yet does not get the popup on some later load.
    _openMissionPopupAfterNextStateLoad = false;
    if (_prerequisiteCompleted) {
        if (eventLevelsUIHandler) eventLevelsUIHandler->OpenPlayableMissionPopup();
    } else {
        Debug::LogWarning("[EventPageUI] Mission popup not opened: PrerequisiteCompleted is still false (enrollment not finished).");
    }
}

void EventPageUI::TryShowInvalidMissionStateWarning(const Models::PlayerEventStateServiceModel* state) {
    // Looks for a mission that is both current and completed, which means the player has finished
    // it but has not moved on. The warning shows once per visit. The flag is set only after the
    // display checks pass, so a call made while the page is covered does not use the warning up.
    if (!state || _invalidMissionStateWarningShown) return;
    bool parked = false;
    for (const auto& c : state->categories.value_or(std::vector<Models::EventProgressCategoryServiceModel>{}))
        for (const auto& m : c.missions.value_or(std::vector<Models::EventProgressMissionServiceModel>{}))
            parked = parked || (m.isCurrent && m.isCompleted);
    if (!parked || !IsCurrentlyDisplayed() || !Core::Dialogs::DialogBoxManager::current()) return;
    _invalidMissionStateWarningShown = true;
    auto* box = Core::Dialogs::DialogBoxManager::Get<Core::Dialogs::WarningMessageBox>();
    box->Open(dailyLimitTitle, dailyLimitText, Core::Dialogs::WarningMessageBox::BTN_OK);
}

// ---- tasks

void EventPageUI::BeginTaskProgressTracking(const Task& task) {
    // Notes the count before the player starts. With 2 stored here, a later count of 3 shows that
    // the server has registered the task, while 2 means that it has not yet.
    _pendingRefreshPreviousCount = task.currentCount;
    _eventTaskIdAwaitingRefresh = task.taskId;
}

void EventPageUI::NavigateToTask(const Task& task) {
    // Tracking of an earlier task is cleared first, so a task of an unknown type leaves no old id
    // behind. The range is tested on the raw number before the cast; a task type added outside
    // these two bounds has to widen the test as well as the switch.
    _pendingRefreshPreviousCount = -1;
    _eventTaskIdAwaitingRefresh = 0;
    if (task.taskType < static_cast<std::int32_t>(EventTaskType::InviteFriends) ||
        task.taskType > static_cast<std::int32_t>(EventTaskType::ReadInstructions))
        return;
    BeginTaskProgressTracking(task);
    switch (static_cast<EventTaskType>(task.taskType)) {
    case EventTaskType::InviteFriends:
        if (auto* inviters = links_.invitersUI.Get()) {
            // The page is hidden, not closed, so it can be returned to. The id stored by
            // `BeginTaskProgressTracking` is then picked up in `OnOpen`. The turn-based game below
            // leaves in the same way and also passes the task id along to the match.
            Hide();
            if (auto* menu = links_.gameMenuUI.Get()) menu->Hide();
            inviters->Open(this);
        }
        break;
    case EventTaskType::WatchRewardedVideo:
        NavigateToVideo(task);
        break;
    case EventTaskType::PlayTurnBasedGame:
        if (auto* menu = links_.gameMenuUI.Get()) {
            Hide();
            menu->Hide();
            menu->NewRankedMatch(rankedTurnMinutes, this, task.taskId);
        }
        break;
    case EventTaskType::PlayRecordGame:
        NavigateToRecordGame(task);
        break;
    case EventTaskType::ReadInstructions:
        CompleteInstructions(task);
        break;
    }
}

// The task is taken by value and copied into the callback, as the caller's record may be replaced
// before the reply arrives. The player does not leave the page here, so the pending id is set
// directly on success instead of waiting for a return.
void EventPageUI::CompleteInstructions(Task task) {
    if (!_serviceRunner || !_gameEventsService) return;
    using Output = std::optional<Models::CompleteInstructionsTaskServiceOutput>;
    RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [this, id = task.taskId](auto callback) { return _gameEventsService->CompleteInstructionsTask(id, std::move(callback)); },
        [this, task](const ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded && r.output && r.output->success) {
                _pendingRefreshTaskId = task.taskId;
                LoadPlayerState(_currentEventId);
                return;
            }
            _serviceRunner->Prompt(r, RetryMode::NoRetry);
        });
}

void EventPageUI::PromptRetryOrQuit(const ServiceResponse<>& response, std::function<void()> again) {
    if (!_serviceRunner) return;
    // The player may answer long after the page is gone. The `again` lambdas of the callers hold a
    // bare `this`, so they are run only while the weak reference still finds the page.
    ServiceRunners::PromptRetryOrQuit(*_serviceRunner, response, _applicationService,
                                      [self = Weak<EventPageUI>(this), again = std::move(again)] {
                                          if (self && again) again();
                                      });
}

void EventPageUI::NavigateToVideo(const Task& task) {
    auto* panel = links_.videoPlayer.Get();
    if (!panel || !_serviceRunner || !videoService_) return;
    // The player opens before a video is known, so the paths below that find none have to close it
    // again. A task with its own video ids asks for those; one without goes from the first
    // category to its first subcategory and takes a video there.
    panel->Open();
    if (task.videoAdIds && !task.videoAdIds->empty()) FetchEventTaskVideos(task);
    else FetchVideoCategories(task);
}

void EventPageUI::FetchEventTaskVideos(Task task) {
    using Output = Services::IVideoService::Videos;
    RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [this, id = task.taskId](auto callback) { return videoService_->GetEventTaskVideos(id, std::move(callback)); },
        [this, task](const ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            if (!r.isSucceeded) {
                ClosePlayer();
                // The player was closed for the prompt, so a retry has to open it again before
                // asking once more. Cancelling leaves it closed.
                _serviceRunner->Prompt(r, RetryMode::RetryOrCancel)->onRetry = [self = Weak<EventPageUI>(this), task] {
                    if (auto* page = self.Get()) {
                        if (auto* panel = page->links_.videoPlayer.Get()) panel->Open();
                        page->FetchEventTaskVideos(task);
                    }
                };
                return;
            }
            // A good reply without videos is not something a retry prompt is shown for: the player
            // closes and the wanted ids go to the log.
            if (r.output.empty()) {
                std::string ids;
                for (auto id : task.videoAdIds.value_or(std::vector<std::int32_t>{}))
                    ids += (ids.empty() ? "" : ",") + std::to_string(id);
                Debug::LogWarning(fmt::format("{0} FetchEventTaskVideos: no playable event video for taskId={1} ",
                                              VideoTaskLogTag, task.taskId) +
                                  "videoAdIds=[" + (ids.empty() ? "none" : ids) + "]");
                ClosePlayer();
                return;
            }
            // Takes the first returned video that the task names, in the order of the reply:
            // wanted 7 and 9 with returned 3 and 9 plays 9. If none matches, the first returned
            // video is played. The reference keeps the temporary from `value_or` alive to the end
            // of the callback.
            const auto& wanted = task.videoAdIds.value_or(std::vector<std::int32_t>{});
            auto it = std::find_if(r.output.begin(), r.output.end(), [&](const VideoRow& v) {
                return std::find(wanted.begin(), wanted.end(), v.id) != wanted.end();
            });
            const VideoRow& video = it != r.output.end() ? *it : r.output.front();
            Debug::Log(fmt::format("{0} FetchEventTaskVideos: playing videoId={1} taskId={2}", VideoTaskLogTag, video.id,
                                   task.taskId));
            PlayVideoItem(video, task);
        });
}

void EventPageUI::FetchVideoCategories(Task task) {
    using Output = Services::IVideoService::Categories;
    RunScreenCall<Output>(
        *_serviceRunner, this, false, [this](auto callback) { return videoService_->GetVideoAdCategories(std::move(callback)); },
        [this, task](const ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            // An empty list is treated like a failure. The retry starts again at
            // `NavigateToVideo`, because the player has to be reopened.
            if (r.isSucceeded && !r.output.empty()) return FetchSubCategories(task, r.output.front().id);
            ClosePlayer();
            PromptRetryOrQuit(r, [this, task] { NavigateToVideo(task); });
        });
}

void EventPageUI::FetchSubCategories(Task task, std::int32_t categoryId) {
    using Output = Services::IVideoService::Categories;
    RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [this, categoryId](auto callback) { return videoService_->GetVideoAdCategories(categoryId, std::move(callback)); },
        [this, task, categoryId](const ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded && !r.output.empty()) return FetchVideosForTask(task, r.output.front().id);
            Debug::LogWarning(fmt::format("{0} FetchSubCategories failed: categoryId={1} ", VideoTaskLogTag, categoryId) +
                              fmt::format("succeeded={0} count={1}", Flag(r.isSucceeded), r.output.size()));
            ClosePlayer();
            PromptRetryOrQuit(r, [this, task] { NavigateToVideo(task); });
        });
}

void EventPageUI::FetchVideosForTask(Task task, std::int32_t subCategoryId) {
    using Output = Services::IVideoService::Videos;
    RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [this, subCategoryId](auto callback) { return videoService_->GetVideos(subCategoryId, std::move(callback)); },
        [this, task, subCategoryId](const ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded && !r.output.empty()) {
                // The first unclaimed video is preferred: claimed, unclaimed, unclaimed plays the
                // second. If all were claimed, the first is played again; `PlayVideoItem` then
                // does not demand a full watch and no coins are added, but the view is still
                // reported for the task.
                auto it = std::find_if(r.output.begin(), r.output.end(), [](const VideoRow& v) { return !v.claimed; });
                const VideoRow& video = it != r.output.end() ? *it : r.output.front();
                Debug::Log(fmt::format("{0} FetchVideosForTask: playing videoId={1} claimed={2} subCategoryId={3}",
                                       VideoTaskLogTag, video.id, Flag(video.claimed), subCategoryId));
                return PlayVideoItem(video, task);
            }
            Debug::LogWarning(fmt::format("{0} FetchVideosForTask failed: subCategoryId={1} ", VideoTaskLogTag, subCategoryId) +
                              fmt::format("succeeded={0} count={1}", Flag(r.isSucceeded), r.output.size()));
            ClosePlayer();
            PromptRetryOrQuit(r, [this, task] { NavigateToVideo(task); });
        });
}

void EventPageUI::PlayVideoItem(const VideoRow& video, const Task& task) {
    auto* panel = links_.videoPlayer.Get();
    if (!panel) return;
    const bool hasUrl = video.videoUrl && !video.videoUrl->empty();
    Debug::Log(fmt::format("{0} PlayVideoItem: start playback videoId={1} claimed={2} ", VideoTaskLogTag, video.id,
                           Flag(video.claimed)) +
               fmt::format("missionTaskId={0} hasUrl={1}", task.taskId, Flag(hasUrl)));
    // The handler keeps its own copies of the video and the task, because the reply they come from
    // is gone by the time playback ends.
    SwapVideoEndHandler([this, video, task] {
        Debug::Log(fmt::format("{0} PlayVideoItem: onEndVideo videoId={1} missionTaskId={2}", VideoTaskLogTag, video.id,
                               task.taskId));
        auto* p = links_.videoPlayer.Get();
        // Asked before the player closes, while it is still on this video. A view that was cut
        // short closes the player and reports nothing.
        const bool enough = p && p->HasWatchedEnough();
        ClosePlayer();
        if (enough) EventRewardedVideoWereSeen(video, task);
    });
    panel->SetTitle(video.title.value_or(""));
    panel->Play(video.videoUrl.value_or(""), /*requireFullWatch=*/!video.claimed);
}

void EventPageUI::EventRewardedVideoWereSeen(VideoRow video, Task task) {
    if (!_serviceRunner || !videoService_) return;
    using Seen = Services::IVideoService::Seen;
    RunScreenCall<Seen>(
        *_serviceRunner, this, false,
        [this, id = video.id, taskId = task.taskId](auto callback) {
            return videoService_->RewardedVideoWereSeen(id, taskId, std::move(callback));
        },
        [this, video, task](const ServiceResponse<Seen>& r) mutable {
            // Success and most failures alike end in a reload of the state for this task, so the
            // popup shows what the server really holds. The missing network is the exception and
            // offers a retry.
            if (r.isHandled) return;
            if (r.isSucceeded) {
                // A video that was claimed before it played earns nothing a second time.
                const bool credit = !video.claimed && video.coinReward > 0;
                video.claimed = true;
                if (credit) {
                    if (auto* data = _accountService ? _accountService->data() : nullptr)
                        data->coins(data->coins() + video.coinReward);
                    if (Core::Dialogs::DialogBoxManager::current())
                        Core::Dialogs::DialogBoxManager::Get<Core::Dialogs::WarningMessageBox>()->Open(
                            rewardTitle, fmt::format(fmt::runtime(rewardText), video.coinReward),
                            Core::Dialogs::WarningMessageBox::BTN_OK_CANCEL);
                }
            } else if (r.isInternetNotReachable) {
                // The view is kept in the retry lambda, so it can be sent again without playing
                // the video once more. Returning here skips the reload.
                _serviceRunner->Prompt(r, RetryMode::RetryOrCancel)->onRetry = [self = Weak<EventPageUI>(this), video, task] {
                    if (auto* page = self.Get()) page->EventRewardedVideoWereSeen(video, task);
                };
                return;
            }
            _pendingRefreshTaskId = task.taskId;
            LoadPlayerState(_currentEventId);
        });
}

void EventPageUI::NavigateToRecordGame(Task task) {
    if (!_serviceRunner || !_recordGameService) return;
    using Output = std::optional<std::vector<RecordModels::GetCategoriesServiceOutput>>;
    RunScreenCall<Output>(
        *_serviceRunner, this, false, [this](auto callback) { return _recordGameService->GetCagetories(std::move(callback)); },
        [this, task](const ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            if (!r.isSucceeded) return PromptRetryOrQuit(r, [this, task] { NavigateToRecordGame(task); });
            const auto categories = r.output.value_or(std::vector<RecordModels::GetCategoriesServiceOutput>{});
            auto it = std::find_if(categories.begin(), categories.end(),
                                   [&](const auto& c) { return c.id == task.recordCategoryId; });
            // The task names its category by id. If the reply does not contain it, no game is
            // started and the page stays as it is.
            if (it != categories.end()) StartRecordGame(*it, task);
        });
}

void EventPageUI::StartRecordGame(RecordModels::GetCategoriesServiceOutput category, Task task) {
    using Output = std::optional<RecordModels::NewGameServiceOutput>;
    RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [this, id = category.id, taskId = task.taskId](auto callback) {
            return _recordGameService->NewRecordGame(id, taskId, std::move(callback));
        },
        [this, category, task](const ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            auto* start = links_.readyRecordGameUI.Get();
            if (!r.isSucceeded || !r.output) return PromptRetryOrQuit(r, [this, category, task] { StartRecordGame(category, task); });
            if (!start) return;
            // Set before the page is hidden and the game opens, so the page can neither be closed
            // nor reload itself while the game runs. `finish` is what clears it.
            isPlaying_ = true;
            // The common end of both ways out of the game. It shows the page again and asks for a
            // refresh of this task, whether the game was played or left. The weak reference covers
            // a page destroyed during the game.
            auto finish = [self = Weak<EventPageUI>(this), taskId = task.taskId] {
                auto* page = self.Get();
                if (!page) return;
                page->isPlaying_ = false;
                page->Show();
                page->EnableCanvas(true);
                page->_pendingRefreshTaskId = taskId;
                page->LoadPlayerState(page->_currentEventId);
            };
            // The game hands back once; leaving the start page without playing must not leave
            // this page waiting for a game.
            recordFinished_ = {};
            // Whichever signal comes first drops the other one's handler, so `finish` runs once
            // per game. Both handlers are in place before the start page opens.
            if (auto* play = start->recordGameplayUI())
                recordFinished_ = play->onGameFinished.Subscribe([this, finish] {
                    recordFinished_ = {};
                    recordLeft_ = {};  // a later start page of this game is none of this page's
                    finish();
                });
            recordLeft_ = start->onLeftWithoutStarting.Subscribe([this, finish] {
                recordLeft_ = {};
                recordFinished_ = {};
                finish();
            });
            Hide();
            start->Open(this);
            start->SetData(category, r.output->gameId, task.recordMinCorrectAnswerCount);
        });
}

void EventPageUI::RefreshMissionTaskUi(std::int64_t taskId) {
    // For a task that changed outside the page's own flows: the id is stored first, as the reply
    // to the load is what uses it.
    _pendingRefreshTaskId = taskId;
    LoadPlayerState(_currentEventId);
}

void EventPageUI::RunPendingTaskRefresh(const Models::PlayerEventStateServiceModel& state) {
    // Runs at the end of each applied state. With no task waiting, the stored count is thrown away
    // so it cannot serve as the baseline of another task.
    if (_pendingRefreshTaskId == 0) {
        _pendingRefreshPreviousCount = -1;
        return;
    }
    const auto taskId = _pendingRefreshTaskId;
    _pendingRefreshTaskId = 0;
    const auto* task = _gameEventsService ? _gameEventsService->FindTask(&state, taskId) : nullptr;
    std::int64_t previous = _pendingRefreshPreviousCount;
    // The baseline is the count from before the task, if there is one. Left at 2 and still 2 now,
    // the poll waits for more than 2. Without a baseline (-1) the count just read is used, so a
    // present 3 means waiting for more than 3; a task that was not found gives 0.
    if (previous < 0) previous = task ? task->currentCount : 0;
    _pendingRefreshPreviousCount = -1;
    _eventTaskIdAwaitingRefresh = 0;
    // The popup is reopened first with what is known now. Polling follows only for a task that was
    // found and is not complete, and its result reopens the popup with newer numbers.
    if (eventLevelsUIHandler) eventLevelsUIHandler->ReopenPopupForTask(taskId);
    if (task && !task->isCompleted) PollAfterTaskUpdated(taskId, previous);
}

void EventPageUI::PollAfterTaskUpdated(std::int64_t taskId, std::int64_t previousCurrentCount) {
    // One poll at a time: a new task replaces the one being waited for, so an older poll cannot
    // reopen its popup over the new one.
    StopActivePoll();
    if (!_serviceRunner || !_gameEventsService) return;
    using Output = std::optional<Models::PollResultServiceOutput>;
    auto done = [self = Weak<EventPageUI>(this), taskId, previousCurrentCount](const ServiceResponse<Output>& r) {
        auto* page = self.Get();
        if (!page) return;
        // The poll is over at this point, so its handle is dropped before anything else can try to
        // stop it.
        page->activePoll_ = {};
        // A poll that ended without a state is let go quietly, as the popup already shows the last
        // known numbers.
        if (r.isHandled || !r.isSucceeded || !r.output || !r.output->state) return;
        const auto& state = *r.output->state;
        // Only the missions are refreshed. The enrolment and popup steps of
        // `ApplyPlayerStateToEventUI` are left out, so a poll cannot start them or begin another
        // poll.
        if (page->eventLevelsUIHandler) page->eventLevelsUIHandler->UpdateMissions(state);
        const auto* task = page->_gameEventsService->FindTask(&state, taskId);
        if (task && (task->isCompleted || task->currentCount > previousCurrentCount)) page->_eventTaskIdAwaitingRefresh = 0;
        if (page->eventLevelsUIHandler) page->eventLevelsUIHandler->ReopenPopupForTask(taskId);
    };
    activePoll_ = _serviceRunner->StartCoroutine(_gameEventsService->PollPlayerStateUntilTaskUpdated(
        _currentEventId, taskId, previousCurrentCount, std::move(done), pollIntervalSeconds, pollMaxWaitSeconds,
        Weak<Platform::Engine::Object>(this)));
}

void EventPageUI::StopActivePoll() {
    // A handle that has already finished is not stopped again, and clearing it makes a second call
    // harmless.
    if (activePoll_.IsRunning() && _serviceRunner) _serviceRunner->StopCoroutine(activePoll_);
    activePoll_ = {};
}

// ---- leaderboards

void EventPageUI::OpenEventLeaderboard() {
    if (_currentEventId == 0 || !_serviceRunner || !_gameEventsService) return;
    using Output = std::optional<Models::GetLeaderboardServiceOutput>;
    RunScreenCall<Output>(
        *_serviceRunner, this, true,
        [this, id = _currentEventId](auto callback) {
            return _gameEventsService->GetLeaderboard(id, leaderboardTake, std::move(callback));
        },
        [this](const ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded && r.output) return ShowLeaderboardDialog(*r.output);
            _serviceRunner->Prompt(r, RetryMode::NoRetry);
        });
}

void EventPageUI::OpenMissionLeaderboardForSlot(int slot) {
    if (_currentEventId == 0) return;
    std::int64_t categoryId = 0;
    // The map knows the category ids once missions are loaded. If it has none for this slot, the
    // state is read and the lookup tried once more; that second try does not come back here, so a
    // slot without a category cannot loop.
    if (eventLevelsUIHandler && eventLevelsUIHandler->TryGetCategoryIdForSlot(slot, categoryId))
        OpenMissionCategoryLeaderboard(categoryId);
    else
        RefreshPlayerStateAndOpenCategoryLeaderboard(slot);
}

void EventPageUI::OpenMissionCategoryLeaderboard(std::int64_t missionCategoryId) {
    if (missionCategoryId <= 0 || !_serviceRunner || !_gameEventsService) return;
    using Output = std::optional<Models::GetLeaderboardServiceOutput>;
    RunScreenCall<Output>(
        *_serviceRunner, this, true,
        [this, missionCategoryId](auto callback) {
            return _gameEventsService->GetMissionCategoryLeaderboard(missionCategoryId, leaderboardTake, std::move(callback));
        },
        [this](const ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded && r.output) return ShowLeaderboardDialog(*r.output);
            _serviceRunner->Prompt(r, RetryMode::NoRetry);
        });
}

void EventPageUI::RefreshPlayerStateAndOpenCategoryLeaderboard(int slot) {
    if (!_serviceRunner || !_gameEventsService) return;
    RunScreenCall<State>(
        *_serviceRunner, this, true,
        [this, id = _currentEventId](auto callback) { return _gameEventsService->GetPlayerState(id, std::move(callback)); },
        [this, slot](const StateResponse& r) {
            if (r.isHandled) return;
            // `Prompt` returns a value while the other exits of this lambda return nothing, and a
            // lambda's return type must be the same throughout, hence the cast to void.
            if (!r.isSucceeded || !r.output || !r.output->found) return (void)_serviceRunner->Prompt(r, RetryMode::NoRetry);
            if (!r.output->state) {
                Debug::LogWarning("[EventPageUI] GetPlayerState returned found=true but state is null.");
                return;
            }
            const auto& state = *r.output->state;
            // The whole state is applied, not just the categories, so this also brings the map up
            // to date and can set off the same follow-ups as an ordinary load.
            ApplyPlayerStateToEventUI(state);
            std::int64_t categoryId = 0;
            if (eventLevelsUIHandler && eventLevelsUIHandler->TryGetCategoryIdForSlot(slot, categoryId))
                return OpenMissionCategoryLeaderboard(categoryId);
            if (state.prerequisiteCompleted)
                Debug::LogWarning(fmt::format("[EventPageUI] GetPlayerState returned no category for slot {0}. ", slot) +
                                  fmt::format("categories={0}", state.categories ? state.categories->size() : 0));
            else
                Debug::LogWarning("[EventPageUI] Mission category leaderboard requires enrollment. Complete intro videos "
                                  "and call CompleteEventPrerequisites first.");
        });
}

void EventPageUI::ShowLeaderboardDialog(const Models::GetLeaderboardServiceOutput& output) {
    if (!Core::Dialogs::DialogBoxManager::current()) return;
    auto* box = Core::Dialogs::DialogBoxManager::Get<EventLeaderboard>(EventLeaderboard::templateName);
    // The leaderboard gets its parts before it is filled, and it is opened last, so it appears
    // with its rows already set.
    InjectDialogObject(*box);
    if (auto* view = box->GetComponent<EventLeaderboardView>()) view->Setup(output);
    box->Open();
}

// ---- the tree

namespace {

using namespace Theme;
using Platform::Engine::GameObject;

// The counts size the lists handed to the map, and the layout below is made for exactly these
// numbers: three intro steps and three slots around a middle one, and six missions in two rows of
// three. `kStep` is the diameter of a step's circle.
constexpr int kIntroSteps = 3;
constexpr int kMissionSteps = 6;
constexpr int kCategorySlots = 3;
constexpr float kStep = 140;

// The parts of a step that the map changes later. The objects belong to the tree; this just
// carries the pointers from `MakeStep` to the map's lists.
struct Step {
    Platform::UI::Image* lock = nullptr;
    Platform::UI::Image* done = nullptr;
    Platform::UI::Text* label = nullptr;
};

// A rectangle of `size` centred `x` from the parent's middle and `y` below its top edge.
void PlaceFromTop(GameObject& object, float x, float y, Platform::UI::Vector2 size) {
    auto& rt = object.rectTransform();
    // The anchor is the middle of the top edge and y grows upwards there, so a distance of 100
    // below the edge becomes -100.
    rt.anchorMin = rt.anchorMax = {0.5f, 1};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {x, -y};
    rt.sizeDelta = size;
}

// A round step: the button's own circle, a lock over it while locked, a done badge, its label on top.
Step MakeStep(GameObject* parent, const std::string& name, float x, float y, Color color) {
    auto* object = MakePanel(name, parent, color, Radius::pill);
    PlaceFromTop(*object, x, y, {kStep, kStep});
    auto* button = object->AddComponent<Platform::UI::Button>();
    button->SetTargetGraphic(object->GetComponent<Platform::UI::Image>());
    Step step;
    auto* lock = MakePanel("Lock", object, Palette::divider, Radius::pill);
    step.lock = lock->GetComponent<Platform::UI::Image>();
    auto* done = MakePanel("Done", object, Palette::success, Radius::pill);
    PlaceAt(*done, {kStep / 2 - Spacing::small, kStep / 2 - Spacing::small}, {Spacing::large, Spacing::large});
    step.done = done->GetComponent<Platform::UI::Image>();
    // A new step starts locked: its lock is showing and its done badge is off until the map learns
    // otherwise.
    step.done->SetEnabled(false);
    step.label = MakeLabel("Index", object, "", FontSize::body, Palette::text, Platform::UI::TextAlignment::Center);
    return step;
}

}  // namespace

// Builds the whole page in code and wires the page and its map to each other. The services come
// separately through `InjectServices`, so the returned page is laid out but cannot load anything
// until then.
EventPageUI* EventPageUI::Build(GameObject* parent, Links links) {
    const auto frame = Widgets::MakePageFrame(parent, "EventPageUI", "PageTitle", "رویداد");
    AddPageCanvas(*frame.root);
    auto* page = frame.root->AddComponent<EventPageUI>();
    page->links_ = std::move(links);
    page->canvasGroup = frame.group;
    page->heading_ = frame.heading;

    // The leaderboard and the guide under the title.
    const float barTop = frame.top + 100 + Spacing::small;
    auto* bar = GameObject::Create("Actions", frame.root);
    PlaceTop(*bar, Size::buttonHeight, barTop);
    auto* board = MakeButton("Leaderboard", bar, "جدول امتیازات", Styles::primaryButton);
    PlaceAt(*board->gameObject(), {Size::designWidth / 4 - Spacing::small, 0}, {Size::buttonWidth * 0.75f, Size::buttonHeight});
    page->leaderboardButton = board;
    auto* info = MakeButton("Info", bar, "راهنما", Styles::secondaryButton);
    PlaceAt(*info->gameObject(), {-Size::designWidth / 4 + Spacing::small, 0}, {Size::buttonWidth * 0.75f, Size::buttonHeight});
    page->infoButton_ = info;
    page->infoData_ = frame.root->AddComponent<EventInfoData>();
    page->infoData_->title = "راهنمای رویداد";
    page->infoData_->description =
        "ابتدا ویدیوهای معرفی را ببین تا در رویداد ثبت نام شوی.\r\n"
        "هر گام چند کار دارد: با زدن گام، کارهایش را ببین و هر کار را انجام بده.\r\n"
        "با هر کار امتیاز می‌گیری و در جدول امتیازات بالا می‌روی.";

    // The map: intro videos across the top, the mission path winding down, the category slots at the bottom.
    auto* mapObject = GameObject::Create("Map", frame.root);
    PlaceBetween(*mapObject, barTop + Size::buttonHeight + Spacing::medium, Size::bottomBarHeight);
    auto* map = mapObject->AddComponent<EventLevelsUIHandler>();
    page->eventLevelsUIHandler = map;
    // The link goes both ways, because presses on the map are carried out by the page and the page
    // hands its data to the map.
    map->eventPageUI = page;

    auto* introTitle = MakeLabel("IntroTitle", mapObject, "ویدیوهای معرفی", Styles::mutedText);
    introTitle->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceFromTop(*introTitle->gameObject(), 0, FontSize::title / 2, {Size::designWidth, FontSize::title});
    const float introY = FontSize::title + Spacing::small + kStep / 2;
    for (int i = 0; i < kIntroSteps; ++i) {
        // The factor runs 1, 0, -1, so the first step lies one column to the right of the middle
        // and the third one column to the left. It centres three steps; another count needs
        // another starting value.
        const float x = (1 - i) * (kStep + Spacing::large);  // right to left
        auto step = MakeStep(mapObject, "IntroStep-" + std::to_string(i), x, introY, Palette::accent);
        step.label->SetText("ویدیو " + std::to_string(i + 1));
        step.label->style.fontSize = FontSize::caption;
        // The position in these lists is the step's number, so a lock and a done badge with the
        // same index must belong to the same step.
        map->preEventLockedSteps.push_back(step.lock);
        map->preEventDoneSteps.push_back(step.done);
    }
    auto* pathTitle = MakeLabel("PathTitle", mapObject, "گام‌ها", Styles::mutedText);
    pathTitle->SetAlignment(Platform::UI::TextAlignment::Center);
    const float pathTitleY = introY + kStep / 2 + Spacing::large;
    PlaceFromTop(*pathTitle->gameObject(), 0, pathTitleY, {Size::designWidth, FontSize::title});
    for (int i = 0; i < kMissionSteps; ++i) {
        // A path winding from the top right to the left and back.
        static constexpr float columns[] = {1, 0, -1, -1, 0, 1};
        // The table has one entry per mission step and has to grow with `kMissionSteps`. Steps 2
        // and 3 share the left column, so the path drops straight down there before it turns back.
        const float x = columns[i] * (kStep + Spacing::large);
        // `i / 3` is an integer division: steps 0 to 2 fall in the first row and 3 to 5 in the
        // second. A row is one circle and two large gaps below the one before.
        const float y = pathTitleY + FontSize::title / 2 + Spacing::large + kStep / 2 + (i / 3) * (kStep + Spacing::large * 2);
        auto step = MakeStep(mapObject, "MissionStep-" + std::to_string(i), x, y, Palette::success);
        map->lockedSteps.push_back(step.lock);
        map->doneSteps.push_back(step.done);
        map->indexes.push_back(step.label);
    }
    for (int slot = 0; slot < kCategorySlots; ++slot) {
        // The spacing is a little wider than the button below, which leaves a gap. On a design
        // width of 1120, the centres are 350 apart and the buttons 320 wide, so 30 remain between
        // them.
        const float x = (1 - slot) * (Size::designWidth / 3.2f);
        auto* button = MakeButton("CategorySlot-" + std::to_string(slot), mapObject, "جدول مرحله " + std::to_string(slot + 1),
                                  Styles::secondaryButton);
        auto& rt = button->gameObject()->rectTransform();
        // The slots hang on the bottom edge while the steps hang on the top edge, so a taller
        // screen widens the space between them instead of moving either.
        rt.anchorMin = rt.anchorMax = {0.5f, 0};
        rt.pivot = {0.5f, 0};
        rt.anchoredPosition = {x, Spacing::small};
        rt.sizeDelta = {Size::designWidth / 3.5f, Size::buttonHeight * 0.8f};
        if (auto* label = button->gameObject()->FindChild("Label"))
            if (auto* text = label->GetComponent<Platform::UI::Text>()) text->style.fontSize = FontSize::caption;
        // Button, sprite and flag are each added once per slot, so one slot number finds all three
        // in their lists.
        map->missionLeaderboardButtons.push_back(button);
        map->missionLeaderboardDoneMosqueSprites.push_back(Platform::UI::Sprite::Create("CategoryDone"));
        auto* flagObject = GameObject::Create("Flag", button->gameObject());
        PlaceAt(*flagObject, {Size::designWidth / 7.5f, Size::buttonHeight * 0.4f}, {Spacing::large, Spacing::large});
        auto* wood = MakePanel("Wood", flagObject, Palette::medalBronze, Radius::small);
        auto* cloth = MakePanel("Cloth", flagObject, Palette::success, Radius::small);
        PlaceAt(*cloth, {Spacing::tiny, Spacing::tiny}, {Spacing::medium, Spacing::medium});
        auto* flag = flagObject->AddComponent<MissionGroupFlagAnimator>();
        flag->woodImage = wood->GetComponent<Platform::UI::Image>();
        flag->flagImage = cloth->GetComponent<Platform::UI::Image>();
        flag->flagFrames = {Platform::UI::Sprite::Create("Flag0"), Platform::UI::Sprite::Create("Flag1"),
                            Platform::UI::Sprite::Create("Flag2")};
        map->missionLeaderboardDoneFlags.push_back(flag);
    }
    auto* pointer = MakePanel("Pointer", mapObject, Palette::primary, Radius::pill);
    PlaceFromTop(*pointer, 0, 0, {Spacing::large, Spacing::large});
    // The pointer is drawn over the steps; without this it would catch presses meant for the step
    // beneath.
    pointer->GetComponent<Platform::UI::Image>()->raycastTarget = false;
    map->stepPointer = pointer;
    // Half a circle and a small gap, 70 plus `Spacing::small`, which keeps the pointer clear of
    // the step it marks. It starts inactive, as there is no step to point at before any data has
    // come.
    map->pointerOffset = {0, kStep / 2 + Spacing::small};
    pointer->SetActive(false);
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::Event
