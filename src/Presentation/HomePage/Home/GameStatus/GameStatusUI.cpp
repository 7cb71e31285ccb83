/*
 * Runs the match page: it draws a match's two players, its rounds and the count of new chat
 * messages, and opens the pages that belong to the match. Build creates the object tree and wires
 * the callbacks, InjectServices then hands services to the page and its parts, and the game setter
 * supplies the match that Refresh draws. The category, get-ready and question pages open after
 * Hide has made this page transparent, and Show brings it back. Server requests go through
 * RunScreenCall, and the reply lambdas leave a response marked as handled alone.
 */
#include "Presentation/HomePage/Home/GameStatus/GameStatusUI.h"

#include <fmt/format.h>

#include "Core/Attributes/DisplayNameAttribute.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Text.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/AudioDatabase.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/HomePage/Dialogs/ProfileDialogBox.h"
#include "Presentation/HomePage/Home/Cloud/CloudUI.h"
#include "Presentation/HomePage/Home/GameReward/ExperienceBar.h"
#include "Services/ILevelService.h"
#include "Presentation/HomePage/Home/GameReward/GameRewardPopup.h"
#include "Presentation/HomePage/Home/GameReward/GameRewardUI.h"
#include "Presentation/Audio/MiniGameAudio.h"
#include "Presentation/Settings/SettingsService.h"
#include "Services/IMultiChoiceHelper.h"
#include "Services/ITutorialService.h"
#include "Presentation/HomePage/Home/GameStatus/GameChatUI.h"
#include "Presentation/HomePage/Home/GameStatus/RoundAnswerReview.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListUI.h"
#include "Presentation/MiniGames/QuestionUI.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListViews/RoundListView.h"
#include "Presentation/HomePage/Home/GameStatus/StatusButton.h"
#include "Presentation/HomePage/Home/GetReady/GetReadyUI.h"
#include "Presentation/HomePage/Home/SelectGameCategory/SelectGameCategoryUI.h"
#include "Presentation/MiniGames/QuestionUI.h"
#include "Presentation/ServiceRunners/FailedReply.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::GameStatus {

using Domain::Enums::GameType;

namespace {

// The question page as the game hub's time-up sees it.
class QuestionPageCloser final : public WebSocket::IForceClosablePage {
public:
    explicit QuestionPageCloser(MiniGames::QuestionUI& page) : page_(&page) {}
    bool isOpen() const override { return page_ && page_->isOpen(); }
    bool isHead() const override { return page_ && page_->isHead(); }
    void ForceClose() override {
        if (page_) page_->ForceClose();
    }

private:
    // Held weakly: once the question page is gone, the closer reports it as closed and ForceClose
    // does nothing.
    Platform::Engine::Weak<MiniGames::QuestionUI> page_;
};

// The question's sounds over the app's audio player.
class QuestionAudio final : public Audio::IMiniGameAudio {
public:
    explicit QuestionAudio(const Domain::Settings::GeneralSettings* settings) : settings_(settings) {}
    void Play(const std::string& name) override {
        // The player is looked up for each sound instead of being kept, so a missing player just
        // means silence.
        if (auto* player = Audio::AudioPlayer::instance()) player->Play(name);
    }
    Platform::Audio::AudioClipPtr Clip(const std::string& name) const override {
        // A name the sound table lacks gives a null clip, which the caller has to expect.
        const auto* sound = sounds_.Get(name);
        return sound ? sound->clip : nullptr;
    }
    std::int32_t soundEffectVolume() const override { return settings_ ? settings_->soundEffectVolume() : 1; }

private:
    Audio::AudioDatabase sounds_ = Audio::AudioDatabase::AppSounds();
    // Not owned. InjectParts passes the address of the settings service's own object, so that
    // service has to outlive this one.
    const Domain::Settings::GeneralSettings* settings_;
};

// What the question page's parts take beyond the match page's own services, filled
// by the container while the page is injected.
struct QuestionPageServices {
    // These pointers are borrowed and stay null until the container has injected the struct;
    // InjectParts dereferences them right after that.
    Services::IMultiChoiceHelper* multiChoiceHelper = nullptr;
    Services::ITutorialService* tutorialService = nullptr;
    Applications::IApplicationService* applicationService = nullptr;
    WebApi::Infrastructure::ServerSettings* serverSettings = nullptr;
    Platform::Downloads::MediaDownloader* downloads = nullptr;
    Settings::SettingsService* settings = nullptr;

    // Keeps addresses only. The struct can therefore be a local of InjectParts that dies once its
    // pointers are passed on, while the services themselves must live on.
    void InjectServices(Services::IMultiChoiceHelper& helper, Services::ITutorialService& tutorials,
                        Applications::IApplicationService& application, WebApi::Infrastructure::ServerSettings& server,
                        Platform::Downloads::MediaDownloader& media, Settings::SettingsService& settingsService) {
        multiChoiceHelper = &helper;
        tutorialService = &tutorials;
        applicationService = &application;
        serverSettings = &server;
        downloads = &media;
        settings = &settingsService;
    }
};

}  // namespace

GameStatusUI::GameStatusUI() = default;
GameStatusUI::~GameStatusUI() = default;

void GameStatusUI::InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Platform::DI::DiContainer& diContainer,
                                  Services::IAccountService& accountService, Services::IGameService&,
                                  Services::IGameHelperService& gameHelperService,
                                  Services::IStartupService& startupService, Services::IUsersService& userService) {
    _serviceRunner = &serviceRunner;
    // The profile box is fetched only when the opponent's avatar is tapped, so an injector for it
    // is kept here and used at that moment.
    _diContainer = Platform::DI::PartInjector<Dialogs::ProfileDialogBox>(diContainer);
    _accountService = &accountService;
    _gameHelperService = &gameHelperService;
    _startupService = &startupService;
    _userService = &userService;
    // Must come last: wiring the question page dereferences the runner, account service and game
    // helper stored above.
    InjectParts(diContainer);
}

// Stores the match, names its type and redraws. A null match is stored too, but the label and the
// views then keep what they last showed, because Refresh returns at once.
void GameStatusUI::game(Services::GamePtr value) {
    _game = std::move(value);
    if (gameTypeText && _game) {
        switch (_game->type) {
            case GameType::RankedMatch: gameTypeText->SetText("رقابت فردی"); break;
            case GameType::FriendlyMatch: gameTypeText->SetText("رقابت دوستانه"); break;
        }
    }
    Refresh();
}

void GameStatusUI::Refresh() {
    if (!_game) return;
    UpdateAvatars();
    if (roundListUI) roundListUI->SetGame(_game);
    // Opens the reward page for a match that is no longer being played and has not shown it yet.
    // The rewardUI->onShow handler set in Initialize turns showedReward on, so a later refresh
    // skips this. A friendly match gets as far as ShowRewardUI and is turned away there.
    if (_game->state != Domain::Enums::GameState::Playing && !_game->showedReward) ShowRewardUI(false);
    if (chatNewMessagesCounter) chatNewMessagesCounter->SetIntValue(_game->newChatMessageCount);
    // Raised after the views are updated, so listeners find the page already showing the current
    // match.
    onRefresh.Raise();
}

void GameStatusUI::UpdateAvatars() {
    if (!_game) return;
    const std::int64_t me = _accountService ? _accountService->userId() : 0;
    if (const auto current = _game->GetCurrentUser(me); current && currentUserInfoView)
        currentUserInfoView->Set(current->id, current->displayName, current->avatarPartIds, current->level,
                                 current->points);
    const auto competitor = _game->GetCompetitor(me);
    // With no opponent yet there is nobody to write to, so the button goes away. This runs before
    // the view check below, so it also works on a page without an opponent view.
    if (chatButton) chatButton->gameObject()->SetActive(competitor.has_value());
    if (!competitorUserInfoView) return;
    // The opponent's points are asked of the match and count as 0 when it has none, while the
    // current user's points above come with the user's own record.
    if (competitor)
        competitorUserInfoView->Set(competitor->id, competitor->displayName, competitor->avatarPartIds,
                                    competitor->level, _game->GetCompetitorPoints(me).value_or(0));
    else
        competitorUserInfoView->SetAsUnspecifiedCompetitor();
}

// Finds the group on first use, adds one if the object has none, and keeps it. Show and Hide
// therefore also work on a page that was not put together by Build.
Platform::UI::CanvasGroup* GameStatusUI::canvasGroup() {
    if (!_canvasGroup) {
        _canvasGroup = gameObject()->GetComponent<Platform::UI::CanvasGroup>();
        if (!_canvasGroup) _canvasGroup = gameObject()->AddComponent<Platform::UI::CanvasGroup>();
    }
    return _canvasGroup;
}

void GameStatusUI::Link(Links links) {
    // Stored before anything else, because the subscription below has to be made on the new
    // button's event.
    links_ = std::move(links);
    // A page shown now follows the new help button in place of the old one.
    if (helpSubscription_.IsActive()) {
        // If the new links bring no help button, the page is left without a subscription. A hidden
        // page has none to replace and takes up the new button at its next Show.
        helpSubscription_.Reset();
        if (links_.helpButtonClick) helpSubscription_ = links_.helpButtonClick->Subscribe([this] { OnHelpButtonClick(); });
    }
    // Only the sticker picker is passed on. The cast gives null when there is no chat page or it
    // is another implementation, and the links then stop here.
    if (auto* chat = dynamic_cast<GameChatUI*>(chatUI)) chat->Link({.openStickerDialog = links_.openStickerDialog});
}

void GameStatusUI::Show() {
    canvasGroup()->alpha = 1;
    canvasGroup()->blocksRaycasts = true;
    // Shown again after every child page: one subscription, never a second.
    if (links_.helpButtonClick && !helpSubscription_.IsActive())
        helpSubscription_ = links_.helpButtonClick->Subscribe([this] { OnHelpButtonClick(); });
}

void GameStatusUI::Hide() {
    // Alpha and raycasts change together: with alpha alone, the invisible page would go on
    // catching taps meant for the page in front. The object itself stays active.
    canvasGroup()->alpha = 0;
    canvasGroup()->blocksRaycasts = false;
    // Dropped while hidden, so a tap on the help button over a child page doesn't open this page's
    // coin rules.
    helpSubscription_.Reset();
}

std::string GameStatusUI::CoinRulesText() const {
    const auto& data = _startupService ? _startupService->gameData() : nullptr;
    // Before the startup data has arrived, the text is built from default settings instead of
    // reading through a null pointer.
    const Services::Models::Startup::SettingsServiceModel settings = data ? data->settings : decltype(data->settings){};
    // The first three amounts print as stored and the fourth with its sign turned, so a setting of
    // 20 reads as -20. The 8 hours are fixed in the text and don't follow the settings.
    return fmt::format(
        "به ازای هر جواب درست: \nبرد: {0} \nمساوی: {1} \nباخت: {2} \nاتمام وقت: {3} \nاگه نوبتت رو تا 8 ساعت بازی "
        "نکنی زمانت تمام می‌شه",
        settings.winEachTrueAnswerCoinsReward, settings.drawEachTrueAnswerCoinsReward,
        settings.loseEachTrueAnswerCoinsReward, -settings.reducingCoinsOnTimeFinished);
}

void GameStatusUI::OnHelpButtonClick() {
    Audio::PlaySound("AudioClick");
    if (links_.openHelpBalloon) links_.openHelpBalloon(coinRulesTitle, CoinRulesText());
}

// Empty until a match has been set, so a caller can tell "no match" from any id.
std::optional<std::int64_t> GameStatusUI::shownGameId() const {
    if (!_game) return std::nullopt;
    return _game->id;
}

WebSocket::IForceClosablePage* GameStatusUI::getReadyPage() {
    // Null both when there is no get-ready page and when the one set doesn't implement the closing
    // interface, so callers must check.
    return dynamic_cast<WebSocket::IForceClosablePage*>(getReadyUI);
}

WebSocket::IForceClosablePage* GameStatusUI::questionPage() {
    if (!questionUI) return nullptr;
    // Made at the first request for the question page present then, and reused afterwards. This
    // page owns the closer; the returned pointer is only borrowed.
    if (!questionCloser_) questionCloser_ = std::make_unique<QuestionPageCloser>(*questionUI);
    return questionCloser_.get();
}

// An open question page is not enough: its IsPlaying flag must be set as well.
bool GameStatusUI::isQuestionPlaying() const { return questionUI && questionUI->isOpen() && questionUI->IsPlaying; }

bool GameStatusUI::isTurnPlaying() const { return roundListUI && roundListUI->isPlaying; }

void GameStatusUI::OnOpen(bool initial) {
    if (initial) {
        gameObject()->SetActive(true);
        // Runs before Show and only on an initial opening; other openings just make the page
        // visible again.
        Initialize();
    }
    Show();
}

// Connects the parts to this page. It can run more than once: the click listeners are added only
// while their subscription is inactive, and the other links are plain assignments that replace the
// earlier value.
void GameStatusUI::Initialize() {
    if (roundListUI) roundListUI->gameStatusUI = this;
    // The reward page shows once per finished match on this device.
    if (rewardUI)
        rewardUI->onShow = [this] {
            if (!_game) return;
            // Set before Save, so the stored copy carries the flag too. Refresh reads it to decide
            // whether the reward page is still due.
            _game->showedReward = true;
            if (_gameHelperService) _gameHelperService->Save(*_game);
        };
    if (chatButton && !chatClick_.IsActive())
        chatClick_ = chatButton->onClick.AddListener([this] {
            Audio::PlaySound("AudioClick");
            GetChat();
        });
    if (competitorUserInfoView && !competitorAvatarClick_.IsActive())
        competitorAvatarClick_ = competitorUserInfoView->onAvatarViewClick.Subscribe([this] { OnCompetitorAvatarClick(); });
}

void GameStatusUI::OnCompetitorAvatarClick() {
    // The placeholder opponent has no profile.
    const auto competitor = _game && _accountService ? _game->GetCompetitor(_accountService->userId()) : std::nullopt;
    if (!competitor) return;
    // The statistics are fetched first and the box opens only when they arrive; a failed request
    // shows a prompt and no box.
    GetUserProfile(competitor->id, [this](const Services::Models::Users::UserStatsServiceOutput& stats) {
        // Checked when the reply arrives, not at the tap, because the dialog manager may have gone
        // in between.
        if (!Core::Dialogs::DialogBoxManager::current()) return;
        auto* box = Core::Dialogs::DialogBoxManager::Get<Dialogs::ProfileDialogBox>(Dialogs::ProfileDialogBox::templateName);
        if (!box) return;
        // Injected before Open, so the box has its services by the time it is given the
        // statistics.
        _diContainer.Inject(*box);
        box->Open(stats);
    });
    // Sounds at the tap, without waiting for the reply.
    Audio::PlaySound("AudioClick");
}

// Asks the server for a user's statistics and calls onDone only on success with a result. On
// failure the user may retry, which repeats the same request with the same continuation.
void GameStatusUI::GetUserProfile(std::int64_t userId,
                                  std::function<void(const Services::Models::Users::UserStatsServiceOutput&)> onDone) {
    if (!_serviceRunner || !_userService) return;
    using Output = std::optional<Services::Models::Users::UserStatsServiceOutput>;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [this, userId](auto callback) { return _userService->GetUserStats(userId, std::move(callback)); },
        [this, userId, onDone](const Services::Infrastructure::ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            // A reply that succeeded but carries no statistics falls through to the prompt below
            // and is treated as a failure.
            if (r.isSucceeded && r.output) {
                if (onDone) onDone(*r.output);
                return;
            }
            auto prompt = _serviceRunner->Prompt(ServiceRunners::AsFailure(r), ServiceRunners::RetryMode::RetryOrCancel);
            // The prompt can outlast the page, so the page is held weakly and a retry after it has
            // gone does nothing. The id and the continuation are copied to repeat the call
            // unchanged.
            prompt->onRetry = [self = Platform::Engine::Weak<GameStatusUI>(this), userId, onDone] {
                if (auto* page = self.Get()) page->GetUserProfile(userId, onDone);
            };
        });
}

// First half of opening the chat: it fetches the messages, then GetBlockedUsers fetches the block
// list. The chat opens only when both succeed; a failure in either shows a prompt without retry
// and ends the chain.
void GameStatusUI::GetChat() {
    if (!_game || !_serviceRunner || !_accountService) return;
    const std::int64_t me = _accountService->userId();
    const std::int64_t first = _game->firstUser ? _game->firstUser->id : 0;
    const std::int64_t second = _game->secondUser ? _game->secondUser->id : 0;
    // Picks whichever player is not the current user: with players 7 and 12, user 7 gets 12 and
    // user 12 gets 7. An empty seat counts as id 0.
    const std::int64_t competitor = first == me ? second : first;
    using Messages = std::vector<Services::Models::Account::ChatServiceOutput>;
    ServiceRunners::RunScreenCall<Messages>(
        *_serviceRunner, this, false,
        [this, competitor](auto callback) { return _accountService->GetChat(competitor, std::move(callback)); },
        [this](const Services::Infrastructure::ServiceResponse<Messages>& r) {
            if (r.isHandled) return;
            if (!r.isSucceeded) {
                _serviceRunner->Prompt(r, ServiceRunners::RetryMode::NoRetry);
                return;
            }
            GetBlockedUsers(r.output);
        });
}

void GameStatusUI::GetBlockedUsers(std::vector<Services::Models::Account::ChatServiceOutput> messages) {
    using Users = Services::IAccountService::Users;
    ServiceRunners::RunScreenCall<Users>(
        *_serviceRunner, this, false,
        [this](auto callback) { return _accountService->GetBlockedUsers(std::move(callback)); },
        [this, messages = std::move(messages)](const Services::Infrastructure::ServiceResponse<Users>& r) {
            if (r.isHandled) return;
            if (!r.isSucceeded) {
                _serviceRunner->Prompt(r, ServiceRunners::RetryMode::NoRetry);
                return;
            }
            std::vector<std::int64_t> blocked;
            // The chat needs only the ids, so the rest of each user record is dropped here.
            for (const auto& user : r.output) blocked.push_back(user.id);
            // The match type label is hidden for as long as the chat is open; the closing callback
            // passed to openChat brings it back.
            if (gameTypeText) gameTypeText->gameObject()->SetActive(false);
            // Read on this device; the stored match keeps its count until the server's copy comes.
            if (_game) _game->newChatMessageCount = 0;
            if (chatNewMessagesCounter) chatNewMessagesCounter->SetIntValue(0);
            if (openChat)
                openChat(messages, blocked, [this] {
                    if (gameTypeText) gameTypeText->gameObject()->SetActive(true);
                });
        });
}

void GameStatusUI::ShowGetReadyUI(const Domain::Enums::Category& category, const std::vector<bool>& previousResults,
                                  std::function<void(bool)> onHide) {
    // The page goes transparent before the get-ready page appears; onHide travels with that page
    // and is not called here.
    Hide();
    if (getReadyUI) getReadyUI->Show(this, category, previousResults, std::move(onHide));
}

void GameStatusUI::ShowQuestionUI(std::shared_ptr<Domain::Games::Questions::Question> question,
                                  std::shared_ptr<MiniGames::Answer> answer, const Domain::Enums::Category& category,
                                  MiniGames::QuestionViewMode viewMode, std::function<void()> onSaveAnswer,
                                  std::function<void(bool)> onHide) {
    if (!questionUI) {
        // Without a question page the caller is told at once that it closed, and not by force.
        // Otherwise a caller waiting for onHide would never go on. The match page stays visible in
        // this case.
        if (onHide) onHide(false);
        return;
    }
    Hide();
    // The caller's own continuation first, then whoever listens for the close.
    auto closed = [this, viewMode, onHide = std::move(onHide)](bool forciblyClosed) {
        if (onHide) onHide(forciblyClosed);
        // The cast between the two mode types goes by number, so their values have to stay in
        // step.
        onQuestionUIClosed.Raise(static_cast<QuestionViewMode>(viewMode));
    };
    // onSaveAnswer may be empty: the answer review wired in Build passes none, as nothing is saved
    // there.
    questionUI->Open(this, std::move(onSaveAnswer), std::move(closed), std::move(question), std::move(answer),
                     category, viewMode);
}

void GameStatusUI::ShowSelectGameCategoryUI(const Domain::Games::GameRound& round,
                                            std::function<void(const Domain::Enums::Category&)> onDone) {
    if (!selectGameCategoryUI) return;
    Hide();
    selectGameCategoryUI->Open(this, _game, round);
    // Replaces the handler of an earlier choice. It keeps its own copy of onDone, which has to
    // last until the player picks a category.
    selectGameCategoryUI->onCategorySelected = [this, onDone = std::move(onDone)](const Domain::Enums::Category& c) {
        // A tap during an animation or a renewal is dropped. The handler stays in place, so the
        // player can choose again afterwards.
        if (selectGameCategoryUI->IsAnimating || selectGameCategoryUI->IsRenewing) return;
        selectGameCategoryUI->Close();
        Show();
        // Runs after Show on purpose: if the continuation opens another page of the match, that
        // page's Hide must come last, or this page would stay visible behind it.
        if (onDone) onDone(c);
    };
}

void GameStatusUI::ShowRewardUI(bool progressiveMode) {
    // Friendly matches have no reward page, so the request ends here for them.
    if (!_game || _game->type == GameType::FriendlyMatch || !rewardUI) return;
    // Opened without Hide, so the match page stays as it is behind the reward.
    rewardUI->Open(this, _game, progressiveMode);
}

bool GameStatusUI::isRewardShown() const { return rewardUI && rewardUI->isOpen(); }

// Asks the server for the match again and, without waiting for the answer, tells the player that
// time has run out.
void GameStatusUI::OnTimeIsUp() {
    if (!_game || !_serviceRunner || !_gameHelperService) return;
    const std::int64_t id = _game->id;
    ServiceRunners::RunScreenCall<Services::GamePtr>(
        *_serviceRunner, this, false,
        [this, id](auto callback) { return _gameHelperService->GetGame(id, std::move(callback)); },
        [this](const Services::Infrastructure::ServiceResponse<Services::GamePtr>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                // The fetched match is not put on this page; listeners are told instead that their
                // list of games is out of date.
                onGameListStale.Raise();
                return;
            }
            auto prompt = _serviceRunner->Prompt(r, ServiceRunners::RetryMode::RetryOrCancel);
            // A retry runs the whole method, so the time-up warning opens again along with the new
            // request. Cancel closes the match page.
            prompt->onRetry = [this] { OnTimeIsUp(); };
            prompt->onCancel = [this] { Close(); };
        });
    if (Core::Dialogs::DialogBoxManager::current())
        if (auto* box = Core::Dialogs::DialogBoxManager::Get<Core::Dialogs::WarningMessageBox>())
            box->Open("خطا", "زمانت تموم شد", Core::Dialogs::WarningMessageBox::BTN_OK_CANCEL,
                      Core::Dialogs::MessageType::Error);
}

void GameStatusUI::InjectParts(Platform::DI::DiContainer& container) {
    // The parts the builder made are injected with the page.
    if (roundListUI) {
        // The list and the view inside it are injected separately, each only if it is there.
        container.Inject(*roundListUI);
        if (roundListUI->roundListView) container.Inject(*roundListUI->roundListView);
    }
    if (selectGameCategoryUI) container.Inject(*selectGameCategoryUI);
    if (auto* chat = dynamic_cast<GameChatUI*>(chatUI)) container.Inject(*chat);
    // The review sits on the same object as the page, so it is looked up as a component instead of
    // through a field.
    if (auto* review = gameObject()->GetComponent<RoundAnswerReview>()) container.Inject(*review);
    if (rewardUI) {
        container.Inject(*rewardUI);
        // Each of the three outcomes has its own popup with its own experience bar; those that are
        // absent are skipped.
        for (auto* popup : {rewardUI->wonPopup, rewardUI->tiedPopup, rewardUI->lostPopup})
            if (popup && popup->experienceBar) container.Inject(*popup->experienceBar);
    }
    if (currentUserInfoView) container.Inject(*currentUserInfoView);
    if (questionPageParts.ui) {
        MiniGames::QuestionPage::InjectReview(questionPageParts, container);
        // Only a carrier: the container fills it, its pointers are handed to the question page
        // below, and it goes away at the end of this block.
        QuestionPageServices services;
        container.Inject(services);
        // Has to exist before the Inject call, which dereferences it. It is a member because the
        // question page goes on using it after this method has returned.
        questionAudio_ = std::make_unique<QuestionAudio>(&services.settings->generalSettings());
        MiniGames::QuestionPage::Inject(questionPageParts,
                                        {*_serviceRunner, *services.multiChoiceHelper, *_accountService,
                                         *_gameHelperService, *services.tutorialService, *services.applicationService,
                                         *questionAudio_, *services.serverSettings, *services.downloads, [] {
                                             if (auto* player = Audio::AudioPlayer::instance()) player->Pause();
                                         }});
        if (questionPageParts.player)
            questionPageParts.player->match = MiniGames::QuestionPage::TurnBasedMatch(
                [this]() -> Services::GamePtr { return _game; }, *_accountService);
    }
    if (competitorUserInfoView) container.Inject(*competitorUserInfoView);
}

void GameStatusUI::OnClose() {
    gameObject()->SetActive(false);
    // Also drops the help button subscription, so a closed page no longer answers that button.
    Hide();
    Page::OnClose();
    // The player's turn took the music away; the list gets it back.
    if (auto* player = Audio::AudioPlayer::instance()) player->PlayAudioBackgroundMusic();
}

// Creates the page and its parts but gives them no services and no match. InjectServices has to
// follow, since it reaches the parts through the fields filled here, and then the game setter.
GameStatusUI* GameStatusUI::Build(Platform::Engine::GameObject* parent) {
    using namespace Theme;
    auto* root = MakePanel("GameStatusUI", parent, Palette::background);
    root->AddComponent<Platform::UI::CanvasGroup>();

    auto* top = MakePanel("Players", root, Palette::header);
    PlaceTop(*top, 460);
    auto* right = Platform::Engine::GameObject::Create("CompetitorUser", top);
    PlaceAt(*right, {320, -10}, {360, 420});
    auto* competitor = Avatars::GameStatusAvatarView::Build(right);
    auto* left = Platform::Engine::GameObject::Create("CurrentUser", top);
    PlaceAt(*left, {-320, -10}, {360, 420});
    auto* current = Avatars::GameStatusAvatarView::Build(left);
    auto* versus = MakeLabel("Versus", top, "مقابل", FontSize::title, Palette::onHeader,
                             Platform::UI::TextAlignment::Center);
    PlaceAt(*versus->gameObject(), {0, 40}, {200, 100});
    auto* type = MakeLabel("GameType", top, "", FontSize::body, Palette::onHeader, Platform::UI::TextAlignment::Center);
    PlaceAt(*type->gameObject(), {0, -60}, {260, 60});

    auto* chat = MakeButton("ChatButton", root, "گفتگو", Styles::secondaryButton);
    auto& chatRect = chat->gameObject()->rectTransform();
    // Both anchors sit at the middle of the bottom edge, so the position is an offset from there:
    // 300 to the left and 120 up.
    chatRect.anchorMin = chatRect.anchorMax = {0.5f, 0};
    chatRect.anchoredPosition = {-300, 120};
    chatRect.sizeDelta = {320, Size::buttonHeight};
    auto* badge = MakePanel("ChatNewMessages", chat->gameObject(), Palette::danger, Radius::pill);
    PlaceAt(*badge, {-150, 50}, {56, 56});
    auto* counter = badge->AddComponent<Core::Views::Counter>();
    counter->valueText = MakeLabel("Value", badge, "0", FontSize::caption, Palette::onPrimary,
                                   Platform::UI::TextAlignment::Center);

    auto* rounds = Platform::Engine::GameObject::Create("Rounds", root);
    PlaceBetween(*rounds, 520, 300);
    auto* rowList = RoundListViews::RoundListView::Build(rounds);
    auto* status = StatusButton::Build(root);
    auto* roundList = root->AddComponent<RoundListUI>();
    roundList->roundListView = rowList;
    roundList->statusButton = status;

    // The pages of the match lie in front of it, the clouds in front of them all.
    auto* category = SelectGameCategory::SelectGameCategoryUI::Build(parent);
    auto* getReady = GetReady::GetReadyUI::Build(parent);
    auto question = MiniGames::QuestionPage::Build(parent);
    auto* cloud = Cloud::CloudUI::Build(parent);
    auto* reward = GameReward::GameRewardUI::Build(parent);
    auto* chatPage = GameChatUI::Build(parent);
    // The get-ready page and the round list share this one cloud page.
    getReady->Link({.cloudUI = cloud});
    roundList->cloudUI = cloud;

    auto* page = root->AddComponent<GameStatusUI>();
    page->roundListUI = roundList;
    page->selectGameCategoryUI = category;
    page->getReadyUI = getReady;
    page->rewardUI = reward;
    page->questionUI = question.ui;
    // The whole set of parts is kept besides the page itself, because InjectParts needs them to
    // give the question page its services.
    page->questionPageParts = question;
    page->chatUI = chatPage;
    page->openChat = [page, chat = chatPage](const std::vector<Services::Models::Account::ChatServiceOutput>& messages,
                                  const std::vector<std::int64_t>& blocked, std::function<void()> onClose) {
        // The match is read when the chat opens, so it is the one shown then and not one captured
        // while building.
        chat->Open(page, page->game(), messages, blocked, std::move(onClose));
    };
    // A tapped answer circle opens that answer for review on the question page.
    auto* review = root->AddComponent<RoundAnswerReview>();
    review->game = [page] { return page->game(); };
    // Gives the review a way to undo the Hide that ShowQuestionUI performs when it opens the
    // answer.
    review->showPage = [page] { page->Show(); };
    // Opens in View mode with an empty save callback, so looking back at an answer has nothing to
    // store.
    review->openQuestion = [page](std::shared_ptr<Domain::Games::Questions::Question> question,
                                  std::shared_ptr<MiniGames::Answer> answer, const Domain::Enums::Category& category,
                                  std::function<void(bool)> onHide) {
        page->ShowQuestionUI(std::move(question), std::move(answer), category, MiniGames::QuestionViewMode::View, {},
                             std::move(onHide));
    };
    // Passes on the round number, the circle's index and the player whose answer it is; the review
    // finds the question and answer from these.
    roundList->onAnswerCircleClick = [review](std::int32_t roundNumber, int index, std::int64_t owner) {
        review->ShowQuestionInViewMode(roundNumber, index, owner);
    };
    page->competitorUserInfoView = competitor;
    page->currentUserInfoView = current;
    page->gameTypeText = type;
    page->chatButton = chat;
    page->chatNewMessagesCounter = counter;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus
