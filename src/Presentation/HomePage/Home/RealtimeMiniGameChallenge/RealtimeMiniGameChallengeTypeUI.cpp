#include "Presentation/HomePage/Home/RealtimeMiniGameChallenge/RealtimeMiniGameChallengeTypeUI.h"

#include <array>
#include <utility>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/LayoutGroup.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/ConnectionRealtimeMiniGameHub.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/LeaderboardRealtimeMiniGameChallengeUI.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/RealtimeCompetitionUI.h"
#include "Presentation/HomePage/Home/RealtimeMiniGameChallenge/RealtimeMiniGameChallengeRewardUI.h"
#include "Presentation/HomePage/Home/RealtimeMiniGameChallenge/RealtimeMiniGameChallengeSearchUI.h"
#include "Presentation/HomePage/Home/RealtimeMiniGameChallenge/RealtimeMiniGameChallengeTypeItemView.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"

namespace Palquin::Presentation::HomePage::Home::RealtimeMiniGameChallenge {

using ServiceRunners::RetryMode;
using ServiceRunners::RunScreenCall;
namespace Models = Services::Models::RealtimeInformativeGame;

void RealtimeMiniGameChallengeTypeUI::InjectServices(Platform::DI::DiContainer& diContainer,
                                                     Applications::IApplicationService& applicationService,
                                                     ServiceRunners::ServiceRunner& serviceRunner,
                                                     Services::IRealtimeInformativeGameService& service) {
    _applicationService = &applicationService;
    _serviceRunner = &serviceRunner;
    _realtimeInformativeGameService = &service;
    // The pages the builder made beside the lobby come with it; they share its sounds.
    if (searchUI) {
        searchUI->audio = links_.audio;
        diContainer.Inject(*searchUI);
    }
    if (competitionUI) {
        competitionUI->audio = links_.audio;
        diContainer.Inject(*competitionUI);
    }
    if (connectionRealtimeInformativeGameHub) diContainer.Inject(*connectionRealtimeInformativeGameHub);
}

void RealtimeMiniGameChallengeTypeUI::Link(Links links) {
    links_ = std::move(links);
    if (help_.IsActive()) {
        help_.Reset();
        if (links_.helpButtonClick) help_ = links_.helpButtonClick->Subscribe([this] { OnHelpButtonClick(); });
    }
}

void RealtimeMiniGameChallengeTypeUI::UpdateUI() {
    for (auto* view : _itemViews) view->gameObject()->SetActive(false);
    while (_itemViews.size() < _tablesData.size()) {
        auto* view = itemViewTemplate.Instantiate<RealtimeMiniGameChallengeTypeItemView>(itemViewParent);
        if (!view) return;
        view->gameObject()->SetName("RealtimeMiniGameChallengeTypeItemView-" + std::to_string(_itemViews.size()));
        view->Init([this](RealtimeMiniGameChallengeTypeItemView& item) { StartSearching(item); });
        _itemViews.push_back(view);
    }
    for (std::size_t i = 0; i < _tablesData.size(); ++i) {
        _itemViews[i]->SetData(_tablesData[i]);
        _itemViews[i]->UpdateView();
    }
}

void RealtimeMiniGameChallengeTypeUI::OnOpen(bool) {
    gameObject()->SetActive(true);
    if (_canvas) _canvas->SetEnabled(true);
    // Called again each time a page over the lobby closes: one subscription, never a second.
    if (links_.helpButtonClick && !help_.IsActive())
        help_ = links_.helpButtonClick->Subscribe([this] { OnHelpButtonClick(); });
}

void RealtimeMiniGameChallengeTypeUI::OnClose() {
    if (_canvas) _canvas->SetEnabled(false);
    Page::OnClose();
    help_.Reset();
}

void RealtimeMiniGameChallengeTypeUI::OnHelpButtonClick() {
    Play("AudioClick");
    if (links_.openHelpBalloon) links_.openHelpBalloon(helpTitle, HelpMessage(_tablesData));
}

void RealtimeMiniGameChallengeTypeUI::Hide() { gameObject()->SetActive(false); }

void RealtimeMiniGameChallengeTypeUI::StartSearching(RealtimeMiniGameChallengeTypeItemView& itemView) {
    Play("AudioClick");
    StartSearching(itemView.data().id);
}

void RealtimeMiniGameChallengeTypeUI::StartSearching(std::int32_t tableId) {
    if (!_serviceRunner || !_realtimeInformativeGameService) return;
    using Output = std::optional<Models::StartSearchingServiceOutput>;
    RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [this, tableId](auto callback) {
            return _realtimeInformativeGameService->StartSearching(tableId, std::move(callback));
        },
        [this, tableId](const Services::Infrastructure::ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                // The match can begin before this reply is read: its page is not covered by a wait.
                if (!searchUI || (competitionUI && competitionUI->isOpen())) return;
                searchUI->inSearchPlayerCount(r.output ? r.output->inSearchPlayerCount : 0);
                Hide();
                searchUI->Open(this);
                return;
            }
            auto prompt = _serviceRunner->Prompt(r, RetryMode::RetryOrQuit);
            prompt->onRetry = [this, tableId] { StartSearching(tableId); };
            prompt->onQuit = [this] {
                if (_applicationService) _applicationService->Quit();
            };
        });
}

void RealtimeMiniGameChallengeTypeUI::ConnectHub(std::int64_t gameId) {
    if (!competitionUI || !connectionRealtimeInformativeGameHub) return;
    auto* connection = connectionRealtimeInformativeGameHub;
    pendingResult_.reset();
    competitionUI->Init(gameId, [this, connection] {
        connection->Disconnect();
        if (auto result = std::exchange(pendingResult_, std::nullopt)) OpenReward(*result);
    });
    finalClose_ = connection->onFinalClose.Subscribe([this] {
        if (competitionUI) competitionUI->HubClosed();
    });
    connection->Conncet([this] { OnHubConnected(); });
    competitionUI->RegisterOnClickFinishButton({});
}

void RealtimeMiniGameChallengeTypeUI::OnHubConnected() {
    _connected = true;
    // A reconnect during the match: the page is up and the search was stopped already.
    if (!competitionUI || competitionUI->isOpen()) return;
    if (searchUI && searchUI->isOpen()) searchUI->Close();  // its close stops the search
    Hide();
    competitionUI->Open(this);
    competitionUI->PlayGameBackgroundMusic();
}

void RealtimeMiniGameChallengeTypeUI::FinishGame(std::int32_t receivedScore, std::int32_t experience,
                                                 std::optional<std::int32_t> prizeCoins) {
    const bool connected = std::exchange(_connected, false);
    if (!connected) return;
    const Result result{receivedScore, experience, prizeCoins};
    // The result comes over the game hub, the final standings over the mini-game hub: when the
    // result is first, the outcome and rank wait for those standings (the match's end).
    if (competitionUI && competitionUI->isOpen() && competitionUI->isPlaying()) {
        pendingResult_ = result;
        return;
    }
    OpenReward(result);
}

void RealtimeMiniGameChallengeTypeUI::OpenReward(const Result& result) {
    if (!realtimeInformativeChallengeRewardUI) return;
    auto* board = competitionUI ? competitionUI->leaderboard : nullptr;
    realtimeInformativeChallengeRewardUI->Open(this);
    realtimeInformativeChallengeRewardUI->RewardPopup(result.receivedScore, result.experience,
                                                      result.prizeCoins.value_or(0),
                                                      board ? board->AreYouWin() : std::nullopt,
                                                      board ? board->MyRank() : -1);
}

std::string RealtimeMiniGameChallengeTypeUI::GetRankPersianString(std::int32_t rank) {
    static constexpr std::array<const char*, 20> words{
        "اول",   "دوم",    "سوم",     "چهارم",   "پنجم",    "ششم",    "هفتم",
        "هشتم",  "نهم",    "دهم",     "یازدهم",  "دوازدهم", "سیزدهم", "چهاردهم",
        "پانزدهم", "شانزدهم", "هفدهم", "هجدهم", "نوزدهم", "بیستم"};
    if (rank < 1 || rank > static_cast<std::int32_t>(words.size())) return {};
    return words[static_cast<std::size_t>(rank - 1)];
}

std::string RealtimeMiniGameChallengeTypeUI::GetText(const Scores& scores) {
    std::string text;
    for (const auto& row : scores) {
        // A rank without a word shows its number, so the line still says which seat it is.
        std::string word = GetRankPersianString(row.Rank);
        if (word.empty()) word = std::to_string(row.Rank);
        text += "نفر " + word + ": " + (row.Score > 0 ? "+" : "") + std::to_string(row.Score) + "\n";
    }
    return text;
}

std::string RealtimeMiniGameChallengeTypeUI::HelpMessage(const std::vector<Table>& tables) {
    std::string text = std::string("ورودی و جایزه نفر اول، روی میزها مشخص شده است") + "\n" +
                       "امتیاز دهی نفرات میزها به صورت زیر است" + "\n" + "\n";
    for (const auto& table : tables) text += table.title.value_or("") + "\n" + GetText(table.Scores) + "\n";
    return text;
}

RealtimeMiniGameChallengeTypeUI* RealtimeMiniGameChallengeTypeUI::Build(Platform::Engine::GameObject* parent) {
    using namespace Theme;
    auto* root = MakePanel("RealtimeMiniGameChallengeTypeUI", parent, Palette::background);
    auto* canvas = AddPageCanvas(*root);
    auto* body = MakePanel("Body", root, Color::clear());
    PlaceBetween(*body, Size::headerHeight + Spacing::medium, Spacing::page);
    auto* title = MakeLabel("Title", body, "رقابت زنده", Styles::titleText);
    title->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*title->gameObject(), 90);

    auto* list = Platform::Engine::GameObject::Create("Tables", body);
    PlaceBetween(*list, 90 + Spacing::medium, 0);
    auto* grid = list->AddComponent<Platform::UI::GridLayoutGroup>();
    grid->cellSize = {Size::designWidth - 2 * Spacing::page, 300};
    grid->spacing = {0, Spacing::medium};
    grid->constraint = Platform::UI::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 1;
    grid->childAlignment = Platform::UI::TextAnchor::UpperCenter;

    auto* page = root->AddComponent<RealtimeMiniGameChallengeTypeUI>();
    // Beside the lobby, in front of it: the match page, the wait page, the reward page over them all.
    // The hub connection has an object of its own, so it keeps running while the lobby is hidden.
    page->competitionUI = RealTimeCompetitionUI::RealtimeCompetitionUI::Build(parent);
    page->searchUI = RealtimeMiniGameChallengeSearchUI::Build(parent);
    page->realtimeInformativeChallengeRewardUI = RealtimeMiniGameChallengeRewardUI::Build(parent);
    page->connectionRealtimeInformativeGameHub = Platform::Engine::GameObject::Create("ConnectionRealtimeMiniGameHub", parent)
                                                     ->AddComponent<RealTimeCompetitionUI::ConnectionRealtimeMiniGameHub>();
    page->itemViewTemplate = Platform::UI::Template("RealtimeMiniGameChallengeTypeItemView", [](auto* p) {
        return RealtimeMiniGameChallengeTypeItemView::Build(p)->gameObject();
    });
    page->itemViewParent = list;
    page->_canvas = canvas;
    canvas->SetEnabled(false);
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealtimeMiniGameChallenge
