#pragma once

// The three rewarded-video pages of the home list: the categories
// (`VideoUICategorySelection`, opened by the game menu's video button), the
// sub-categories of one (`VideoUISubCategorySelection`) and the videos of one
// sub-category (`VideoUI`), each opened on the one before it and each asking
// for its list again at every opening. A video not yet claimed plays in the
// shared video panel as a full watch; when it ends watched enough the page
// reports it and, on the server's success, marks it claimed and credits its
// coins once. A claimed video plays again without a reward.
//
//   auto pages = VideoPages::Build(homeTab);
//   container.Inject(*pages.categories); ...
//   menuLinks.videoUICategorySelection = pages.categories;   // then gameMenu->Link(menuLinks)
//   pages.videos->Link({.videoPlayer = panel});              // once the shared panel is built
//
// An event task's id, when set on the first page, travels down and turns the
// report into the task's form. Main thread only; owned by the home scene.

#include <cstdint>
#include "Presentation/Texts/Strings.h"
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Page/Page.h"
#include "Platform/Engine/Event.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IAccountService.h"
#include "Services/IStartupService.h"
#include "Services/IVideoService.h"

namespace Palquin::Platform::UI {
class CanvasGroup;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::Video {

class OrlixVideoPlayer;
namespace Scroller {
class VideoCategoryScrollController;
class VideoSubCategoryScrollController;
class VideoScrollController;
}  // namespace Scroller

class VideoUI;
class VideoUISubCategorySelection;

// What the three pages share: their services, canvas group and page frame.
class VideoPageBase : public Core::Page::Page {
public:
    Platform::UI::CanvasGroup* canvasGroup = nullptr;
    Platform::UI::Text* title = nullptr;
    std::optional<std::int64_t> eventMissionTaskId;

    void InjectServices(Applications::IApplicationService& applicationService,
                        ServiceRunners::ServiceRunner& serviceRunner, Services::IVideoService& videoService,
                        Services::IStartupService& startupService, Services::IAccountService& accountService);

protected:
    void Show();
    void Hide();
    void OnClose() override;
    // Opens over `parent` under `heading`, for the parent's event task when it has one.
    void OpenTitled(Core::Page::IPage* parent, const std::string& heading, std::optional<std::int64_t> taskId);
    // Runs a list request with the progress box; retry (offline only) or quit on failure.
    template <class T, class Call, class Done>
    void Load(Call start, Done done);

    Applications::IApplicationService* _applicationService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IVideoService* videoService_ = nullptr;
    Services::IAccountService* _accountService = nullptr;
};

class VideoUICategorySelection : public VideoPageBase {
public:
    PALQUIN_PAGE_NAME(VideoUICategorySelection)
    Scroller::VideoCategoryScrollController* scrollController = nullptr;
    // The page a category opens, built after this one (it lies in front).
    struct Links {
        Platform::Engine::Weak<VideoUISubCategorySelection> subCategorySelection{};
    };
    void Link(Links links) { links_ = std::move(links); }
    void OnOpen(bool initial) override;

protected:
    void Start() override;

private:
    Links links_;
};

class VideoUISubCategorySelection : public VideoPageBase {
public:
    PALQUIN_PAGE_NAME(VideoUISubCategorySelection)
    std::int32_t categoryId = 0;
    Scroller::VideoSubCategoryScrollController* scrollController = nullptr;
    // Opens over `parent` on the sub-categories of `category`.
    void OpenOn(Core::Page::IPage* parent, const Services::Models::Video::GetVideoAdCategoriesServiceOutput& category,
                std::optional<std::int64_t> taskId);
    // The page a sub-category opens, built after this one (it lies in front).
    struct Links {
        Platform::Engine::Weak<VideoUI> videoUI{};
    };
    void Link(Links links) { links_ = std::move(links); }
    void OnOpen(bool initial) override;

protected:
    void Start() override;

private:
    Links links_;
};

class VideoUI : public VideoPageBase {
public:
    PALQUIN_PAGE_NAME(VideoUI)
    static constexpr const char* rewardTitle = Texts::Strings::RewardTitle;
    static constexpr const char* rewardText = Texts::Strings::RewardSeeVideo;

    std::int32_t subCategoryId = 0;
    Scroller::VideoScrollController* scrollController = nullptr;
    // Opens over `parent` on the videos of `subCategory`.
    void OpenOn(Core::Page::IPage* parent, const Services::Models::Video::GetVideoAdCategoriesServiceOutput& subCategory,
                std::optional<std::int64_t> taskId);
    // The scene's one video panel, built over the shell after the pages; a
    // video is not played while there is none.
    struct Links {
        Platform::Engine::Weak<OrlixVideoPlayer> videoPlayer{};
    };
    void Link(Links links) { links_ = std::move(links); }

    void OnOpen(bool initial) override;
    void CloseQuery() override;
    void PlayVideo(const Services::Models::Video::GetVideosServiceOutput& video);
    const std::vector<Services::Models::Video::GetVideosServiceOutput>& videos() const { return videos_; }

protected:
    void Start() override;

private:
    void ReportSeen(std::int32_t id);
    Links links_;
    std::vector<Services::Models::Video::GetVideosServiceOutput> videos_;
    Platform::Engine::Subscription endHandler_;
};

struct VideoPages {
    VideoUICategorySelection* categories = nullptr;
    VideoUISubCategorySelection* subCategories = nullptr;
    VideoUI* videos = nullptr;
    // The three pages under `parent`, inactive, each linked to the next; the
    // last plays in the panel it is linked to.
    static VideoPages Build(Platform::Engine::GameObject* parent);
};

}  // namespace Palquin::Presentation::HomePage::Home::Video
