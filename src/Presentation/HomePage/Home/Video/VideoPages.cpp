/*
 * Leads the user from video categories through sub-categories to a list of videos, then plays one
 * and claims its reward. A pressed row hides its page and opens the next with itself as parent,
 * handing on the row's id, its title and an optional task id. Opening a page loads its rows
 * through Load, which offers a retry on failure. On the last page the end of an unclaimed video
 * leads to ReportSeen if enough was watched, and a successful answer updates the row and the coin
 * balance.
 */
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/HomePage/Home/Video/VideoPages.h"

#include <fmt/format.h>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Text.h"
#include "Platform/Video/VideoPlayer.h"
#include "Presentation/Widgets/PageFrame.h"
#include "Presentation/HomePage/Home/Video/OrlixVideoPlayer.h"
#include "Presentation/HomePage/Home/Video/Scroller/VideoScrollers.h"
#include "Presentation/ServiceRunners/RetryOrQuit.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::Video {

using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using Services::Infrastructure::ServiceResponse;
using VideoRow = Services::Models::Video::GetVideosServiceOutput;
using Category = Services::Models::Video::GetVideoAdCategoriesServiceOutput;
namespace Strings = Texts::Strings;

// Keeps plain pointers, so the services must outlive the page. Load and ReportSeen do nothing
// until this has run.
void VideoPageBase::InjectServices(Applications::IApplicationService& applicationService,
                                   ServiceRunners::ServiceRunner& serviceRunner, Services::IVideoService& videoService,
                                   Services::IStartupService& /*startupService*/, Services::IAccountService& accountService) {
    _applicationService = &applicationService;
    _serviceRunner = &serviceRunner;
    videoService_ = &videoService;
    _accountService = &accountService;
}

void VideoPageBase::Show() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (canvasGroup) {
        canvasGroup->alpha = 1;
        canvasGroup->blocksRaycasts = true;
    }
}

// Leaves the object active: the page turns transparent and stops taking presses, but stays open as
// parent of the next page. OnClose deactivates it as well.
void VideoPageBase::Hide() {
    if (!canvasGroup) return;
    canvasGroup->alpha = 0;
    canvasGroup->blocksRaycasts = false;
}

void VideoPageBase::OnClose() {
    Hide();
    gameObject()->SetActive(false);
    Page::OnClose();
}

void VideoPageBase::OpenTitled(Core::Page::IPage* parent, const std::string& heading,
                               std::optional<std::int64_t> taskId) {
    if (title) title->SetText(heading);
    // Set before Open, so the opening already sees it. An empty taskId also wipes the task of an
    // earlier visit.
    eventMissionTaskId = taskId;
    Open(parent);
}

// Runs a service call and passes its output to done. Callers must name T, because start takes a
// generic callback from which it cannot be deduced. The handler copies both callables, since a
// retry can run after this method has returned.
template <class T, class Call, class Done>
void VideoPageBase::Load(Call start, Done done) {
    if (!_serviceRunner || !videoService_) return;
    ServiceRunners::RunScreenCall<T>(
        *_serviceRunner, this, false, start,
        [this, start, done](const ServiceResponse<T>& r) {
            // A handled answer has been dealt with already, so neither done nor a second prompt
            // follows.
            if (r.isHandled) return;
            if (r.isSucceeded) return done(r.output);
            ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService,
                                              [this, start, done] { Load<T>(start, done); });
        });
}

// ---- categories

void VideoUICategorySelection::Start() {
    if (scrollController)
        scrollController->onClick = [this](const Category& category) {
            // Looked up before Hide: with no page to open, this one stays on screen instead of
            // vanishing.
            auto* subCategorySelection = links_.subCategorySelection.Get();
            if (!subCategorySelection) return;
            Hide();
            subCategorySelection->OpenOn(this, category, eventMissionTaskId);
            PlayShellSound({}, Strings::AudioClick);
        };
}

// Nothing clears the list first, so the rows of the last visit stay until the new answer replaces
// them.
void VideoUICategorySelection::OnOpen(bool) {
    Show();
    Load<std::vector<Category>>([this](auto callback) { return videoService_->GetVideoAdCategories(std::move(callback)); },
                                [this](const std::vector<Category>& rows) {
                                    if (scrollController) scrollController->SetData(rows);
                                });
}

// ---- sub-categories

void VideoUISubCategorySelection::OpenOn(Core::Page::IPage* parent, const Category& category,
                                         std::optional<std::int64_t> taskId) {
    // Stored before OpenTitled, as OnOpen reads it to choose what to load.
    categoryId = category.id;
    OpenTitled(parent, category.title.value_or(""), taskId);
}

void VideoUISubCategorySelection::Start() {
    if (scrollController)
        scrollController->onClick = [this](const Category& sub) {
            auto* videoUI = links_.videoUI.Get();
            if (!videoUI) return;
            Hide();
            videoUI->OpenOn(this, sub, eventMissionTaskId);
            PlayShellSound({}, Strings::AudioClick);
        };
}

void VideoUISubCategorySelection::OnOpen(bool) {
    Show();
    // Copied, so a retry asks for the sub-categories of this opening even if categoryId has
    // changed since.
    const auto id = categoryId;
    Load<std::vector<Category>>(
        [this, id](auto callback) { return videoService_->GetVideoAdCategories(id, std::move(callback)); },
        [this](const std::vector<Category>& rows) {
            if (scrollController) scrollController->SetData(rows);
        });
}

// ---- videos

void VideoUI::OpenOn(Core::Page::IPage* parent, const Category& subCategory, std::optional<std::int64_t> taskId) {
    subCategoryId = subCategory.id;
    OpenTitled(parent, subCategory.title.value_or(""), taskId);
}

void VideoUI::Start() {
    if (scrollController) scrollController->onClick = [this](const VideoRow& video) { PlayVideo(video); };
}

void VideoUI::OnOpen(bool) {
    Show();
    const auto id = subCategoryId;
    Load<std::vector<VideoRow>>([this, id](auto callback) { return videoService_->GetVideos(id, std::move(callback)); },
                                [this](const std::vector<VideoRow>& rows) {
                                    // Kept beside the list's own copy, because ReportSeen marks a
                                    // video claimed here and refills the list from it.
                                    videos_ = rows;
                                    if (scrollController) scrollController->SetData(videos_);
                                });
}

void VideoUI::CloseQuery() {
    // A video still playing keeps the page.
    auto* videoPlayer = links_.videoPlayer.Get();
    // A panel that is open but not playing does not hold the page.
    if (videoPlayer && videoPlayer->videoPlayer && videoPlayer->gameObject()->activeSelf() &&
        videoPlayer->videoPlayer->isPlaying())
        return;
    Page::CloseQuery();
}

void VideoUI::PlayVideo(const VideoRow& video) {
    auto* videoPlayer = links_.videoPlayer.Get();
    if (!videoPlayer) return;
    Weak<OrlixVideoPlayer> panel(videoPlayer);
    // One end handler of this page on the panel at a time: the new one replaces the last.
    endHandler_.Reset();
    if (video.claimed) {
        endHandler_ = videoPlayer->onEndVideo.Subscribe([panel] {
            if (auto* p = panel.Get()) p->Close();
        });
    } else {
        // Copies the id, because the row behind video can be replaced while it plays. A 40-second
        // video passes with 34 credited seconds; one that falls short closes without a report.
        endHandler_ = videoPlayer->onEndVideo.Subscribe([this, panel, id = video.id] {
            auto* p = panel.Get();
            if (!p) return;
            const bool enough = p->HasWatchedEnough();
            p->Close();
            if (enough) ReportSeen(id);
        });
    }
    videoPlayer->SetTitle(video.title.value_or(""));
    videoPlayer->Play(video.videoUrl.value_or(""), /*requireFullWatch=*/!video.claimed);
}

void VideoUI::ReportSeen(std::int32_t id) {
    if (!_serviceRunner || !videoService_) return;
    using Seen = Services::IVideoService::Seen;
    const auto task = eventMissionTaskId;
    ServiceRunners::RunScreenCall<Seen>(
        *_serviceRunner, this, false,
        [this, id, task](auto callback) {
            // Tests whether a task is present, not its value, so a task id of 0 is still sent.
            return task ? videoService_->RewardedVideoWereSeen(id, task, std::move(callback))
                        : videoService_->RewardedVideoWereSeen(id, std::move(callback));
        },
        [this, id](const ServiceResponse<Seen>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                // Searched by id when the answer arrives, as a reload during the call may have
                // replaced videos_.
                auto it = std::find_if(videos_.begin(), videos_.end(), [id](const VideoRow& v) { return v.id == id; });
                // A video already marked claimed here was credited before: no second credit.
                if (it == videos_.end() || it->claimed) return;
                // Marked before SetData, so the refilled row carries the mark and the next press
                // takes the claimed branch of PlayVideo.
                it->claimed = true;
                const auto reward = it->coinReward;
                if (scrollController) scrollController->SetData(videos_);
                // With 120 coins and a reward of 30 the balance becomes 150. Without account data
                // this step is skipped, but the message still opens.
                if (auto* data = _accountService ? _accountService->data() : nullptr) data->coins(data->coins() + reward);
                if (auto* box = Core::Dialogs::DialogBoxManager::Get<Core::Dialogs::WarningMessageBox>())
                    box->Open(rewardTitle, fmt::format(fmt::runtime(rewardText), reward),
                              Core::Dialogs::WarningMessageBox::BTN_OK | Core::Dialogs::WarningMessageBox::BTN_CANCEL);
                return;
            }
            // A lost connection offers to send the report again, so the video need not be
            // replayed. Other failures leave it unclaimed here.
            if (r.isInternetNotReachable) {
                auto prompt = _serviceRunner->Prompt(r, ServiceRunners::RetryMode::RetryOrCancel);
                // Held weakly, because the prompt can outlive the page.
                prompt->onRetry = [self = Weak<VideoUI>(this), id] {
                    if (auto* page = self.Get()) page->ReportSeen(id);
                };
            }
        });
}

// ---- the trees

namespace {

// PageT needs a scrollController that accepts a List pointer. The frame's canvas group and heading
// are the ones Show, Hide and OpenTitled change later.
template <class PageT, class List>
PageT* BuildPage(GameObject* parent, const char* name, const std::string& heading) {
    using namespace Theme;
    const auto frame = Widgets::MakePageFrame(parent, name, "PageTitle", heading);
    auto* area = GameObject::Create("Rows", frame.root);
    PlaceBetween(*area, frame.top + Size::buttonHeight, Spacing::small);
    auto* list = List::Build(area);
    auto* page = frame.root->template AddComponent<PageT>();
    page->scrollController = list;
    page->canvasGroup = frame.group;
    page->title = frame.heading;
    return page;
}

}  // namespace

// The pages are all built before linking, since a link points to the next page. The last two start
// with empty headings, which OpenTitled fills in. The player is not linked here, and PlayVideo
// returns at once while there is none.
VideoPages VideoPages::Build(GameObject* parent) {
    VideoPages pages;
    pages.categories = BuildPage<VideoUICategorySelection, Scroller::VideoCategoryScrollController>(
        parent, "VideoUICategorySelection", "ویدیوها");
    pages.subCategories = BuildPage<VideoUISubCategorySelection, Scroller::VideoSubCategoryScrollController>(
        parent, "VideoUISubCategorySelection", "");
    pages.videos = BuildPage<VideoUI, Scroller::VideoScrollController>(parent, "VideoUI", "");
    pages.categories->Link({.subCategorySelection = pages.subCategories});
    pages.subCategories->Link({.videoUI = pages.videos});
    return pages;
}

}  // namespace Palquin::Presentation::HomePage::Home::Video
