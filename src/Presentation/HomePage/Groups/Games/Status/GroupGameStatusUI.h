#pragma once

// The round board of one group match: both groups with their points, and one
// row per category with the turns ("sub-rounds") members of both groups played
// in it, stars per member. In `CurrentGame` mode the player starts or resumes
// his own turn from a row's play button (five questions, each after the
// get-ready screen, answered on the board's own question page) and the match
// countdown runs; in `History` mode the player's coins are shown. A press on a
// member's stars shows that turn's questions with the answers given.
//
//   board->Open(groupGamePage);
//   board->Initialize(game, GroupGameStatusViewMode::CurrentGame, 26, 20);
//   board->onError.Subscribe([](ApiResultCode) { ... });   // the page closes the board and reloads
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Page/Page.h"
#include "Core/Utils/DateTime.h"
#include "Core/Views/ListViews/IItemView.h"
#include "Core/Views/ListViews/ListView.h"
#include "Domain/Enums/ApiResultCode.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Template.h"
#include "Presentation/HomePage/Groups/Games/GroupGameWidgets.h"
#include "Presentation/HomePage/Groups/Games/Status/GroupGameStatusRules.h"
#include "Presentation/MiniGames/QuestionPage.h"
#include "Presentation/WebSocket/HubPages.h"
#include "Services/Models/GroupGames/GroupGameModels.h"

namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}
namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Services {
class IAccountService;
class IGroupGameService;
}  // namespace Palquin::Services
namespace Palquin::Presentation::Avatars {
class UserInfoView;
}
namespace Palquin::Presentation::HomePage::Home::GetReady {
class GetReadyUI;
}
namespace Palquin::Presentation::HomePage::Home::Cloud {
class CloudUI;
}
namespace Palquin::Presentation::HomePage::Groups::Games {
class GroupGameTotalStatus;
}

namespace Palquin::Presentation::HomePage::Groups::Games::Status {

// One side of a sub-round: the member and his stars, a press on which shows his turn.
class GroupGameUserInfoView : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<Avatars::UserInfoView> userInfoView;
    Platform::Engine::Weak<Platform::UI::Button> starsButton;
    Platform::Engine::Weak<Platform::Engine::GameObject> starContainer;
    std::vector<Platform::Engine::Weak<Platform::UI::Image>> stars;
    Widgets::Look starEmptySprite;
    Widgets::Look starFullSprite;
    Widgets::Look starHalfSprite;

    void Set(std::int64_t userId, const std::optional<std::string>& displayName,
             const std::optional<std::string>& avatarPartIds, std::int32_t halfStars, std::int32_t fullStars,
             std::int32_t starCount, std::function<void()> onStarsClick);
    void Set(const GroupGameUserInfoViewParams& params, std::function<void()> onStarsClick);

    static GroupGameUserInfoView* Build(Platform::Engine::GameObject* parent);

private:
    Platform::Engine::Subscription click_;
};

class GroupGameStatusSubroundView : public Platform::Engine::Component, public Core::Views::ListViews::IItemView {
public:
    Platform::Engine::Weak<Platform::Engine::GameObject> teammatePosition;
    Platform::Engine::Weak<Platform::Engine::GameObject> competitorPosition;
    Platform::UI::Template userInfoTemplate;
    Platform::Engine::Weak<GroupGameUserInfoView> teammate;    // made on demand
    Platform::Engine::Weak<GroupGameUserInfoView> competitor;  // made on demand

    void InjectServices(Platform::DI::DiContainer& container);
    void Set(const GroupGameStatusSubroundModel& model, std::function<void(std::int64_t roundId, std::int64_t userId)> onStarsClick);
    void RegisterOnClick(std::function<void()>) override {}

    static GroupGameStatusSubroundView* Build(Platform::Engine::GameObject* content);

private:
    Platform::DI::PartInjector<Avatars::UserInfoView> parts_;  // the avatars made on demand
};

struct GroupGameStatusItemViewPlayButtonStyle {
    GroupGameStatusPlayState state = GroupGameStatusPlayState::Start;
    std::string caption;
    Platform::UI::Color captionOutlineColor;
    Widgets::Look backgroundSprite;
    bool showPrice = false;
};

class GroupGameStatusItemViewPlayButton : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<Platform::UI::Image> background;
    Platform::Engine::Weak<Platform::UI::Text> captionText;
    Platform::Engine::Weak<Platform::UI::Text> priceText;
    Platform::Engine::Weak<Platform::UI::Image> coinImage;
    std::vector<GroupGameStatusItemViewPlayButtonStyle> styles;

    void Set(GroupGameStatusPlayState state, std::int32_t price, std::function<void()> onClick);
    Platform::UI::Button* button();

private:
    void Apply(const GroupGameStatusItemViewPlayButtonStyle& style);
    Platform::UI::Button* button_ = nullptr;
    Platform::Engine::Subscription click_;
};

class GroupGameStatusItemView : public Platform::Engine::Component, public Core::Views::ListViews::IItemView {
public:
    Platform::Engine::Weak<Platform::UI::Text> categoryText;
    Platform::Engine::Weak<GroupGameStatusItemViewPlayButton> playButton;
    Platform::UI::Template subroundTemplate;
    Platform::Engine::Weak<Platform::Engine::GameObject> subroundContainer;

    void InjectServices(Platform::DI::DiContainer& container, Services::IAccountService& accountService,
                        Services::IGroupGameService& groupGameService);
    void Set(const GroupGameServiceOutput& game, const GroupGameStatusItemModel& dataModel,
             GroupGameStatusViewMode viewMode, std::function<void()> onPlayButtonClick,
             std::function<void(std::int64_t roundId, std::int64_t userId)> onStarsClick);
    void RegisterOnClick(std::function<void()>) override {}

    const std::vector<GroupGameStatusSubroundView*> subrounds() const;
    static GroupGameStatusItemView* Build(Platform::Engine::GameObject* content);

private:
    Platform::DI::PartInjector<GroupGameStatusSubroundView> parts_;  // the sub-rounds
    Services::IAccountService* _accountService = nullptr;
    Services::IGroupGameService* groupGameService_ = nullptr;
    std::function<void(std::int64_t, std::int64_t)> onStarsClick_;
    std::unique_ptr<Core::Views::ListViews::ListView<GroupGameStatusSubroundModel, GroupGameStatusSubroundView>> list_;
};

class BoardAudio;

class GroupGameStatusUI : public Core::Page::Page, public WebSocket::IGroupGameStatusUI {
public:
    PALQUIN_PAGE_NAME(GroupGameStatusUI)
    GroupGameStatusUI();
    ~GroupGameStatusUI() override;

    GroupGameServiceOutput gameData;
    std::int32_t StepIndex = 0;
    std::int32_t gameDurationHours = 0;
    std::int32_t gameEntryCoins = 0;
    std::optional<Core::Utils::DateTime> startDate;
    Platform::Engine::Event<Domain::Enums::ApiResultCode> onError;
    Platform::Engine::Event<> onTimeIsUp;

    // Set in the scene.
    Platform::Engine::Weak<GroupGameTotalStatus> totalStatus;
    Platform::Engine::Weak<Platform::Engine::GameObject> rewardContainer;
    Platform::Engine::Weak<Platform::UI::Text> rewardText;
    Platform::Engine::Weak<Platform::Engine::GameObject> pseudoContent;
    Platform::Engine::Weak<Platform::Engine::GameObject> pseudoBackground;
    Home::GetReady::GetReadyUI* getReadyUI = nullptr;
    MiniGames::QuestionPage::Parts questionPage;
    Home::Cloud::CloudUI* cloudUI = nullptr;
    Platform::UI::Template rowTemplate;
    Platform::Engine::Weak<Platform::Engine::GameObject> rowsContainer;
    // What the board reads of the page that opens it: the per-star coins (and the rules
    // text's numbers) of the group's last state.
    struct Links {
        std::function<StarRewards()> rewards{};
    };

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IAccountService& accountService,
                        Services::IGroupGameService& groupGameService,
                        Applications::IApplicationService& applicationService, Platform::DI::DiContainer& container);

    void Initialize(GroupGameServiceOutput gameData, GroupGameStatusViewMode viewMode, std::int32_t gameDurationHours,
                    std::int32_t gameEntryCoins);
    void GetCurrentGame() override;
    GroupGameStatusViewMode viewMode() const override { return viewMode_; }
    void Show();
    void Hide();
    void ShowGetReadyUI(bool isFirst, const Domain::Enums::Category& category, std::function<void(bool)> onHide);
    void OnHelpButtonClick();

    std::vector<GroupGameStatusItemView*> rows() const;
    const std::vector<GroupGameStatusItemModel>& models() const;

    void OnOpen(bool initial) override;
    static GroupGameStatusUI* Build(Platform::Engine::GameObject* parent, Links links);

protected:
    void Update() override;
    void OnClose() override;

private:
    GroupGameStatusViewMode viewMode_ = GroupGameStatusViewMode::CurrentGame;
    void OnPlayButtonClick(const GroupGameStatusItemModel& row);
    void StartGame(const Domain::Enums::Category& category);
    void ResumeGame(bool isFirst, std::int32_t index, const Domain::Enums::Category& category);
    void ShowQuestionInAnswerMode(const Domain::Enums::Category& category, std::int32_t index,
                                  std::function<void(const Services::Models::GroupGames::GroupGameAnswer&)> onDone);
    void GetStep(std::int32_t index, std::function<void(std::shared_ptr<Domain::Games::Questions::Question>)> onDone);
    void OpenQuestion(std::shared_ptr<Domain::Games::Questions::Question> question, const Domain::Enums::Category& category,
                      std::function<void(std::shared_ptr<MiniGames::Answer>)> onHidden);
    void EndTurn();
    void OnStarsClick(const Domain::Enums::Category& category, std::int64_t roundId, std::int64_t userId);
    void SubscribeHelp();
    void InjectQuestionPage(const MiniGames::QuestionPage::AppServices& app);

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IAccountService* _accountService = nullptr;
    Services::IGroupGameService* groupGameService_ = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    Platform::DI::PartInjector<GroupGameStatusItemView> parts_;  // the category rows
    std::unique_ptr<Core::Views::ListViews::ListView<GroupGameStatusItemModel, GroupGameStatusItemView>> list_;
    std::unique_ptr<BoardAudio> questionAudio_;
    Links links_;
    Platform::Engine::Subscription help_;
};

}  // namespace Palquin::Presentation::HomePage::Groups::Games::Status
