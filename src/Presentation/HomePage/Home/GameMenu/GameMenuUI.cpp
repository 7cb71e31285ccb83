#include "Presentation/HomePage/Home/GameMenu/GameMenuUI.h"

#include "Presentation/Audio/AudioPlayer.h"

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/SinglePlayPopup.h"

#include <filesystem>
#include <fmt/format.h>

#include "Core/Extentions/ComponentExtentions.h"
#include "Platform/Engine/Application.h"
#include "Platform/Http/HttpClient.h"
#include "Platform/Share/ShareSheet.h"
#include "Presentation/HomePage/Dialogs/DialogFactory.h"
#include "Presentation/HomePage/Dialogs/NewsDialogBox.h"
#include "Presentation/HomePage/Dialogs/ReviewDialogBox.h"
#include "Services/Markets/IMarketService.h"
#include "WebApi/Infrastructure/ServerSettings.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/GameMenuScrollController.h"
#include "Presentation/HomePage/Home/GameStatus/GameStatusUI.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::GameMenu {

using Platform::Engine::Debug;
using ServiceRunners::RetryMode;
using ServiceRunners::RunScreenCall;
using Services::GamePtr;
namespace Inbox = Services::Models::Inbox;

void GameMenuUI::InjectServices(Platform::DI::DiContainer& diContainer, ServiceRunners::ServiceRunner& serviceRunner,
                                Services::IAccountService& accountService, Services::IInboxService& newsService,
                                Services::ISupportService&, Services::IGameHelperService& gameHelperService,
                                Services::IInboxService& inboxService,
                                Applications::IApplicationService& applicationService,
                                Services::IGameService& gameService, Services::IStartupService& startupService,
                                Services::Infrastructure::AppSettings& appSettings,
                                Services::IRealtimeInformativeGameService& realtimeInformativeGameService,
                                Services::IGameEventsService& gameEventsService) {
    _diContainer = Platform::DI::PartInjector<Dialogs::NewsDialogBox, Dialogs::ReviewDialogBox>(diContainer);
    diContainer.Inject(share_);
    _serviceRunner = &serviceRunner;
    _accountService = &accountService;
    _newsService = &newsService;
    _gameHelperService = &gameHelperService;
    _inboxService = &inboxService;
    _applicationService = &applicationService;
    _gameService = &gameService;
    _startupService = &startupService;
    _appSettings = &appSettings;
    _realtimeInformativeGameService = &realtimeInformativeGameService;
    _gameEventsService = &gameEventsService;
    // The list the builder made is injected with the page.
    if (gameMenuScrollDataProvider) {
        diContainer.Inject(*gameMenuScrollDataProvider);
        if (gameMenuScrollDataProvider->scroller) diContainer.Inject(*gameMenuScrollDataProvider->scroller);
    }
}

void GameMenuUI::Awake() {
    if (links_.gameStatusPage) links_.gameStatusPage->gameObject()->SetActive(false);
    if (links_.changeDisplayNameUI) links_.changeDisplayNameUI->gameObject()->SetActive(false);
}

void GameMenuUI::Link(Links links) {
    links_ = std::move(links);
    // A match that ran out of time on its page makes the list stale.
    gameListStale_ = {};
    if (links_.gameStatusPage) gameListStale_ = links_.gameStatusPage->onGameListStale.Subscribe([this] { RebindUI(); });
    if (gameMenuScrollDataProvider && gameMenuScrollDataProvider->scroller)
        gameMenuScrollDataProvider->scroller->openCoinShop = links_.openCoinShop;
}

void GameMenuUI::OnOpen(bool initial) {
    gameObject()->SetActive(true);
    if (!initial) {
        if (gameMenuScrollDataProvider) gameMenuScrollDataProvider->Rebuild(false);
        return;
    }
    RebindUI();
    CheckEventButtonState();
}

void GameMenuUI::OnClose() {
    Debug::Log("Closing");
    Page::OnClose();
}

void GameMenuUI::Hide() { gameObject()->SetActive(false); }

void GameMenuUI::HideAndOpen(Core::Page::Page* page, bool clickSound) {
    if (!page) return;
    Hide();
    page->Open(this);
    if (clickSound) Audio::PlaySound("AudioClick");
}

WebSocket::IGameStatusUI* GameMenuUI::gameStatusUI() { return links_.gameStatusPage.Get(); }

GamePtr GameMenuUI::FindGame(std::int64_t id) const {
    if (!_gameHelperService) return nullptr;
    for (const auto& g : _gameHelperService->games().value_or(std::vector<GamePtr>{}))
        if (g && g->id == id) return g;
    return nullptr;
}

void GameMenuUI::RebindUI() {
    if (!gameMenuScrollDataProvider) return;
    if (auto* controller = gameMenuScrollDataProvider->scroller) {
        controller->mainPanelViewEventListener = this;
        controller->gameViewEventListener = this;
        controller->headerViewEventListener = this;
    }
    gameMenuScrollDataProvider->Rebuild(false);
    gameMenuScrollDataProvider->BindAccountServiceDataEvents();

    if (links_.gameStatusPage && links_.gameStatusPage->isOpen() && links_.gameStatusPage->isHead() && links_.gameStatusPage->game()) {
        if (auto fresh = FindGame(links_.gameStatusPage->game()->id)) {
            links_.gameStatusPage->game(fresh);
        } else {
            links_.gameStatusPage->Refresh();
            Debug::LogWarning("Can't find game!");
        }
    }
}

void GameMenuUI::OnClick(const Scroller::GameModel& gameModel) {
    auto game = FindGame(gameModel.gameId);
    if (!game) {
        // The match left the cache after the row was drawn: show the list as it is now.
        if (gameMenuScrollDataProvider) gameMenuScrollDataProvider->Rebuild(false);
        return;
    }
    if (!links_.gameStatusPage) return;
    Hide();
    links_.gameStatusPage->Open(this);
    links_.gameStatusPage->game(game);
    Audio::PlaySound("AudioClick");
}

void GameMenuUI::OnNewChatMessage(std::int64_t userId, std::int64_t messageId, const std::string& message) {
    const std::int64_t me = _accountService ? _accountService->userId() : 0;
    std::vector<GamePtr> withSender;
    for (const auto& g : _gameHelperService ? _gameHelperService->games().value_or(std::vector<GamePtr>{})
                                            : std::vector<GamePtr>{}) {
        const auto competitor = g ? g->GetCompetitor(me) : std::nullopt;
        if (competitor && competitor->id == userId) withSender.push_back(g);
    }
    if (links_.gameStatusPage && links_.gameStatusPage->isOpen() && links_.gameStatusPage->game()) {
        const auto& shown = links_.gameStatusPage->game();
        const auto competitor = shown->GetCompetitor(me);
        auto* chat = links_.gameStatusPage->chatUI;
        if (competitor && competitor->id == userId && chat && chat->isChatOpen()) {
            chat->OnNewMessage(messageId, message);
            return;
        }
        for (const auto& g : withSender) {
            if (g->id != shown->id) continue;
            g->IncrementNewChatMessageCount();
            if (links_.gameStatusPage->chatNewMessagesCounter)
                links_.gameStatusPage->chatNewMessagesCounter->SetIntValue(g->newChatMessageCount);
            return;
        }
    }
    for (const auto& g : withSender) {
        g->IncrementNewChatMessageCount();
        if (gameMenuScrollDataProvider) gameMenuScrollDataProvider->Refresh();
    }
}

void GameMenuUI::CheckEventButtonState() {
    if (!_serviceRunner || !_gameEventsService) return;
    using Output = std::optional<Services::Models::GameEvents::GetActiveBannerServiceOutput>;
    RunScreenCall<Output>(
        *_serviceRunner, this, /*silentMode=*/true,
        [this](auto callback) { return _gameEventsService->GetActiveBanner(std::move(callback)); },
        [this](const Services::Infrastructure::ServiceResponse<Output>& r) {
            if (!r.isSucceeded || r.isHandled || !r.output || !gameMenuScrollDataProvider) return;
            auto* controller = gameMenuScrollDataProvider->scroller;
            if (!controller || controller->data.empty()) return;
            if (auto panel = std::dynamic_pointer_cast<Scroller::MainPanelModel>(controller->data.front())) {
                panel->hasActiveEvent = r.output->hasActiveEvent;
                gameMenuScrollDataProvider->Refresh();
            }
        });
}

void GameMenuUI::LoadInboxMessages(std::function<void(const std::vector<Inbox::InboxServiceOutput>&)> onDone) {
    if (!_serviceRunner || !_inboxService) return;
    using Output = std::vector<Inbox::InboxServiceOutput>;
    RunScreenCall<Output>(
        *_serviceRunner, this, false, [this](auto callback) { return _inboxService->GetAll(std::move(callback)); },
        [this, onDone](const Services::Infrastructure::ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                if (onDone) onDone(r.output);
                return;
            }
            _serviceRunner->Prompt(r, RetryMode::RetryOrCancel)->onRetry = [this, onDone] { LoadInboxMessages(onDone); };
        });
}

void GameMenuUI::OnNewsButtonClick() {
    LoadInboxMessages([this](const std::vector<Inbox::InboxServiceOutput>& messages) {
        if (!links_.inboxUI) return;
        Hide();
        links_.inboxUI->Open(this);
        if (links_.showInbox) links_.showInbox(messages);
        if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioNews");
    });
}

void GameMenuUI::ShowNews() {
    if (!_serviceRunner || !_newsService) return;
    using Output = std::vector<Inbox::NewsServiceOutput>;
    RunScreenCall<Output>(
        *_serviceRunner, this, false, [this](auto callback) { return _newsService->GetNews(std::move(callback)); },
        [this](const Services::Infrastructure::ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            if (!r.isSucceeded) {
                _serviceRunner->Prompt(r, RetryMode::NoRetry);
                return;
            }
            if (!_diContainer) return;
            if (auto* box = Dialogs::CreateDialog<Dialogs::NewsDialogBox>(Dialogs::NewsDialogBox::templateName,
                                                                          _diContainer))
                box->Open(r.output);
        });
}

void GameMenuUI::OnReviewButtonClick() {
    if (!_diContainer) return;
    if (auto* box =
            Dialogs::CreateDialog<Dialogs::ReviewDialogBox>(Dialogs::ReviewDialogBox::templateName, _diContainer))
        box->Open();
}

void GameMenuUI::OnClearButtonClick(const Scroller::HeaderModel&) { DeleteFinishedGames(); }

void GameMenuUI::DeleteFinishedGames() {
    if (!_serviceRunner || !_gameService) return;
    RunScreenCall<void>(
        *_serviceRunner, this, false, [this](auto callback) { return _gameService->DeleteFinishedGames(std::move(callback)); },
        [this](const Services::Infrastructure::ServiceResponse<>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                if (gameMenuScrollDataProvider) gameMenuScrollDataProvider->ClearAllFinishedGames();
                return;
            }
            _serviceRunner->Prompt(r, RetryMode::RetryOrCancel)->onRetry = [this] { DeleteFinishedGames(); };
        });
}

void GameMenuUI::OnRealTimeGameButtonClick() {
    Audio::PlaySound("AudioClick");
    GetTables();
}

void GameMenuUI::GetTables() {
    if (!_serviceRunner || !_realtimeInformativeGameService) return;
    using Output = std::optional<Services::IRealtimeInformativeGameService::Tables>;
    RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [this](auto callback) { return _realtimeInformativeGameService->GetTables(std::move(callback)); },
        [this](const Services::Infrastructure::ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                if (links_.showRealtimeTables) links_.showRealtimeTables(r.output.value_or(Services::IRealtimeInformativeGameService::Tables{}));
                if (links_.realtimeMiniGameChallengeTypePage) links_.realtimeMiniGameChallengeTypePage->Open(this);
                return;
            }
            auto prompt = _serviceRunner->Prompt(r, RetryMode::RetryOrQuit);
            prompt->onRetry = [this] { GetTables(); };
            prompt->onQuit = [this] {
                if (_applicationService) _applicationService->Quit();
            };
        });
}

const char* const GameMenuUI::promotionText =
    "🎉📣کوروالن\n✨جایی که ورسیلا ادامه دارد…\n📱اپلیکیشن "
    "رسمی ورسیلا با سوال‌های قرآنی و ورسیلای، "
    "رقابت‌های هیجان‌انگیز و فضایی شاد برای یادگیری.⁉️🕋📿🕹\n🎮بازی "
    "کن، امتیاز جمع کن و شانس دریافت جوایز و "
    "هدایای متنوع رو داشته باش.🎁\n✨کوروالن✨\nتجربه‌ای "
    "نو از ورسیلا، این‌بار در دستان تو...📱";

void GameMenuUI::OnShareButtonClick() {
    if (!_serviceRunner || !_accountService) return;
    using Output = std::optional<Services::Models::Account::InviteCodeServiceOutput>;
    RunScreenCall<Output>(
        *_serviceRunner, this, false, [this](auto callback) { return _accountService->GetReferralLinks(std::move(callback)); },
        [this](const Services::Infrastructure::ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            if (!r.isSucceeded) {
                _serviceRunner->Prompt(r, RetryMode::NoRetry);
                return;
            }
            Share(r.output.value_or(Services::Models::Account::InviteCodeServiceOutput{}));
        });
}

void GameMenuUI::Share(const Services::Models::Account::InviteCodeServiceOutput& links) {
    if (!share_.httpClient || !share_.shareSheet) return;
    const std::string& market = _appSettings ? _appSettings->marketModule.name : std::string();
    const auto link = market == "Myket"    ? links.myketLink
                      : market == "Bazaar" ? links.cafebazaarLink
                                           : links.directLink;
    const std::string text = fmt::format("{0}\n\n{1}", promotionText, link.value_or(""));
    Core::Extentions::ComponentExtentions::CopyStreamingAssetToPersistence(
        *this, sharingPoster,
        [this, text](const std::string& path) {
            Platform::Share::ShareRequest request;
            request.SetText(text);
            // A build without the poster still shares the invitation.
            std::error_code error;
            if (std::filesystem::exists(path, error)) request.AddFile(path, "image/jpg");
            share_.shareSheet->Share(std::move(request));
        },
        *share_.httpClient);
}

void GameMenuUI::OnEventClick() {
    Audio::PlaySound("AudioClick");
    HideAndOpen(links_.eventPageUI.Get(), /*clickSound=*/false);
}

void GameMenuUI::OnTableSelectionClick() {
    Audio::PlaySound("AudioClick");
    OpenRankedMatchFlow();
}

RankedMatchStart& GameMenuUI::rankedMatchStart() {
    if (!rankedMatchStart_) {
        rankedMatchStart_ = std::make_unique<RankedMatchStart>(
            RankedMatchStart::Services{_serviceRunner, _gameHelperService, _gameService, _startupService,
                                       _accountService, _applicationService},
            this);
        rankedMatchStart_->onCreated = [this](GamePtr match, const RankedMatchStart::Request& request, bool) {
            if (!links_.gameStatusPage) return;
            Core::Page::Page* parent = request.returnParent.Get();
            if (!parent) Hide();
            links_.gameStatusPage->Open(parent ? parent : static_cast<Core::Page::Page*>(this));
            links_.gameStatusPage->game(std::move(match));
        };
    }
    return *rankedMatchStart_;
}

void GameMenuUI::OpenRankedMatchFlow() {
    if (!Core::Dialogs::DialogBoxManager::current()) return;
    auto* popup = Core::Dialogs::DialogBoxManager::Get<Core::Dialogs::SinglePlayPopup>(
        Core::Dialogs::SinglePlayPopup::templateName);
    popup->Open();
    WireTurnButtons(Platform::Engine::Weak<Core::Dialogs::DialogBox>(popup));
}

void GameMenuUI::WireTurnButtons(Platform::Engine::Weak<Core::Dialogs::DialogBox> popup) {
    if (!_serviceRunner || !_gameService) return;
    using Tables = std::optional<std::vector<Services::Models::Games::TableServiceOutput>>;
    RunScreenCall<Tables>(
        *_serviceRunner, this, true, [this](auto callback) { return _gameService->GetTurnDurations(std::move(callback)); },
        [this, popup](const Services::Infrastructure::ServiceResponse<Tables>& r) {
            if (r.isHandled) return;
            auto* dialog = dynamic_cast<Core::Dialogs::SinglePlayPopup*>(popup.Get());
            if (r.isSucceeded) {
                if (!dialog) return;
                // The lengths are the app's own; the server's list is not used here.
                for (auto [button, minutes] : {std::pair{dialog->fastPlayBtn, 60}, std::pair{dialog->longPlayBtn, 480}}) {
                    if (!button) continue;
                    button->onClick.RemoveAllListeners();
                    dialog->Keep(button->onClick.AddListener([this, dialog, minutes = minutes] {
                        NewRankedMatch(dialog, minutes, nullptr, std::nullopt);
                    }));
                }
                return;
            }
            auto prompt = _serviceRunner->Prompt(r, RetryMode::RetryOrCancel);
            prompt->onRetry = [this, popup, unreachable = r.isInternetNotReachable] {
                if (unreachable) WireTurnButtons(popup);
                else if (_applicationService) _applicationService->Restart();
            };
        });
}

void GameMenuUI::NewRankedMatch(std::int32_t turnDuration, Core::Page::Page* returnParent,
                                std::optional<std::int64_t> missionTaskId) {
    NewRankedMatch(nullptr, turnDuration, returnParent, missionTaskId);
}

void GameMenuUI::NewRankedMatch(Core::Dialogs::DialogBox* dialog, std::int32_t turnDuration,
                                Core::Page::Page* returnParent, std::optional<std::int64_t> missionTaskId) {
    rankedMatchStart().Create({.turnDuration = turnDuration,
                               .missionTaskId = missionTaskId,
                               .dialog = Platform::Engine::Weak<Core::Dialogs::DialogBox>(dialog),
                               .returnParent = Platform::Engine::Weak<Core::Page::Page>(returnParent)});
}

void GameMenuUI::ActiveUnlimitedGame(std::function<void()> onActivated) {
    rankedMatchStart().ActiveUnlimitedGame(std::move(onActivated));
}

void GameMenuUI::NewRankedGameByCoin(std::int32_t turnDuration) { rankedMatchStart().NewRankedGameByCoin(turnDuration); }

GameMenuUI* GameMenuUI::Build(Platform::Engine::GameObject* parent) {
    auto* root = Theme::MakePanel("GameMenuUI", parent, Theme::Palette::background);
    auto* controller = Scroller::GameMenuScrollController::Build(root);
    auto* provider = root->AddComponent<Scroller::GameMenuScrollDataProvider>();
    provider->scroller = controller;
    auto* page = root->AddComponent<GameMenuUI>();
    page->gameMenuScrollDataProvider = provider;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::GameMenu
