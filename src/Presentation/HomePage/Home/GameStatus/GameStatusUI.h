#pragma once

// The page of one turn-based match: both players' headers with their points,
// the match type, the six round rows with the status button, and the chat
// button with its unread counter. The home list opens it over itself and then
// sets `game`; every page of the match opens over it.
//
//   gameStatusUI->Open(gameMenu);
//   gameStatusUI->game(match);       // draws the match
//
// While visible, the page makes the header's help button show the coin rules
// of ranked matches; it subscribes a single time, no matter how often it is
// shown again. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Page/Page.h"
#include "Core/Views/Counter.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Event.h"
#include "Presentation/Avatars/GameStatusAvatarView.h"
#include "Presentation/HomePage/Home/GameStatus/IGameChatUI.h"
#include "Presentation/MiniGames/QuestionPage.h"
#include "Presentation/MiniGames/QuestionUI.h"
#include "Presentation/HomePage/HomePageParts.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/WebSocket/HubPages.h"
#include "Services/IAccountService.h"
#include "Services/IGameHelperService.h"
#include "Services/IGameService.h"
#include "Services/IStartupService.h"
#include "Services/IUsersService.h"

namespace Palquin::Platform::UI {
class Button;
class CanvasGroup;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::GetReady {
class GetReadyUI;
}
namespace Palquin::Presentation::HomePage::Home::GameReward {
class GameRewardUI;
}
namespace Palquin::Presentation::HomePage::Home::SelectGameCategory {
class SelectGameCategoryUI;
}

namespace Palquin::Presentation::Audio {
class IMiniGameAudio;
}
namespace Palquin::Presentation::HomePage::Dialogs {
class ProfileDialogBox;
}

namespace Palquin::Presentation::HomePage::Home::GameStatus {

class RoundListUI;

class GameStatusUI : public Core::Page::Page, public WebSocket::IGameStatusUI {
public:
    PALQUIN_PAGE_NAME(GameStatusUI)
    static constexpr const char* coinRulesTitle = "قوانین سکه رقابت امتیازی";

    Platform::UI::Button* chatButton = nullptr;
    Core::Views::Counter* chatNewMessagesCounter = nullptr;
    IGameChatUI* chatUI = nullptr;
    Avatars::GameStatusAvatarView* competitorUserInfoView = nullptr;
    Avatars::GameStatusAvatarView* currentUserInfoView = nullptr;
    Platform::UI::Text* gameTypeText = nullptr;
    GetReady::GetReadyUI* getReadyUI = nullptr;
    MiniGames::QuestionUI* questionUI = nullptr;
    MiniGames::QuestionPage::Parts questionPageParts;
    GameReward::GameRewardUI* rewardUI = nullptr;
    RoundListUI* roundListUI = nullptr;
    SelectGameCategory::SelectGameCategoryUI* selectGameCategoryUI = nullptr;
    // The home list, rebuilt after a time-up reload.
    // The match ran out of time and its fresh copy came: the list of matches is stale.
    Platform::Engine::Event<> onGameListStale;

    Platform::Engine::Event<> onRefresh;
    // The question page this page opened has closed and its caller's `onHide` has run;
    // with the mode it was shown in.
    Platform::Engine::Event<QuestionViewMode> onQuestionUIClosed;
    // Opens the match chat with the fetched messages and the blocked users' ids; its
    // `onClose` returns here. Set by whoever builds the chat page.
    std::function<void(const std::vector<Services::Models::Account::ChatServiceOutput>&,
                       const std::vector<std::int64_t>&, std::function<void()> onClose)>
        openChat;

    // The home shell's header as far as the page uses it (its help button and
    // balloon), and the sticker picker of the match chat. The scene builds the
    // header after the tab pages (it lies above them) and passes these in one
    // call to Link, before the page is first shown; a hook left empty does nothing.
    struct Links {
        Platform::Engine::Event<>* helpButtonClick = nullptr;
        std::function<void(const std::string& title, const std::string& message)> openHelpBalloon{};
        // Opens the picker; the answer is the chosen sticker, none when closed without one.
        std::function<void(std::function<void(std::optional<std::int32_t>)>)> openStickerDialog{};
    };
    // Replaces the links, and hands the picker to the match chat.
    void Link(Links links);
    const Links& links() const { return links_; }

    GameStatusUI();
    ~GameStatusUI() override;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Platform::DI::DiContainer& diContainer,
                        Services::IAccountService& accountService, Services::IGameService& gameService,
                        Services::IGameHelperService& gameHelperService, Services::IStartupService& startupService,
                        Services::IUsersService& userService);

    const Services::GamePtr& game() const { return _game; }
    void game(Services::GamePtr value);
    void Refresh();
    void UpdateAvatars();
    void Show();
    void Hide();
    void ShowGetReadyUI(const Domain::Enums::Category& category, const std::vector<bool>& previousResults,
                        std::function<void(bool)> onHide);
    // The question page over this page; `onHide` once it has closed, then `onQuestionUIClosed`.
    void ShowQuestionUI(std::shared_ptr<Domain::Games::Questions::Question> question,
                        std::shared_ptr<MiniGames::Answer> answer, const Domain::Enums::Category& category,
                        MiniGames::QuestionViewMode viewMode, std::function<void()> onSaveAnswer,
                        std::function<void(bool)> onHide);
    void ShowSelectGameCategoryUI(const Domain::Games::GameRound& round,
                                  std::function<void(const Domain::Enums::Category&)> onDone);
    // Friendly matches never show it.
    void ShowRewardUI(bool progressiveMode);
    // The reward page is open.
    bool isRewardShown() const;
    // The turn's time ran out: the match is fetched again and the player told.
    void OnTimeIsUp();
    // The coin-rules text from the current settings.
    std::string CoinRulesText() const;

    // The game hub binder's side.
    std::optional<std::int64_t> shownGameId() const override;
    WebSocket::IForceClosablePage* getReadyPage() override;
    WebSocket::IForceClosablePage* questionPage() override;
    bool isQuestionPlaying() const override;
    bool isTurnPlaying() const override;

    void OnOpen(bool initial) override;

    // The page, and beside it under `parent` its category choice, get-ready page, question page and
    // cloud overlay.
    static GameStatusUI* Build(Platform::Engine::GameObject* parent);


protected:
    void OnClose() override;

private:
    void OnHelpButtonClick();
    void Initialize();
    void GetChat();
    void GetBlockedUsers(std::vector<Services::Models::Account::ChatServiceOutput> messages);
    // The right header's avatar: the competitor's statistics in the profile dialog.
    void OnCompetitorAvatarClick();
    void GetUserProfile(std::int64_t userId,
                        std::function<void(const Services::Models::Users::UserStatsServiceOutput&)> onDone);
    // Injects the parts the builder made beside the page; from InjectServices only.
    void InjectParts(Platform::DI::DiContainer& container);
    Platform::UI::CanvasGroup* canvasGroup();

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Platform::DI::PartInjector<Dialogs::ProfileDialogBox> _diContainer;  // the opponent's profile it opens
    Services::IAccountService* _accountService = nullptr;
    Services::IGameHelperService* _gameHelperService = nullptr;
    Services::IStartupService* _startupService = nullptr;
    Services::IUsersService* _userService = nullptr;
    Platform::UI::CanvasGroup* _canvasGroup = nullptr;
    Services::GamePtr _game;
    Links links_;
    Platform::Engine::Subscription helpSubscription_;
    Platform::Engine::Subscription chatClick_;
    Platform::Engine::Subscription competitorAvatarClick_;
    std::unique_ptr<WebSocket::IForceClosablePage> questionCloser_;
    std::unique_ptr<Audio::IMiniGameAudio> questionAudio_;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus
