#include "Presentation/HomePage/Home/GameMenu/Scroller/GameMenuScrollDataProvider.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "Core/Utils/DateTimeUtils.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/GameMenuScrollController.h"
#include "Services/Infrastructure/ServerTime.h"
#include "Platform/Engine/Application.h"

namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller {

using Domain::Enums::GameState;
using Domain::Games::Game;
using Services::GamePtr;

void GameMenuScrollDataProvider::InjectServices(Services::IAccountService& accountService,
                                                Services::ILevelService& levelService,
                                                Services::IGameHelperService& gameHelperService,
                                                Avatars::UnspecifiedCompetitor& unspecifiedCompetitor,
                                                Services::IStartupService& startupService) {
    _accountService = &accountService;
    _levelService = &levelService;
    _gameHelperService = &gameHelperService;
    _unspecifiedCompetitor = &unspecifiedCompetitor;
    _startupService = &startupService;
}

void GameMenuScrollDataProvider::OnEnable() {
    InvokeRepeating("Refresh", refreshPeriodSeconds, refreshPeriodSeconds, [this] { Tick(); });
}

void GameMenuScrollDataProvider::OnDisable() { CancelInvoke("Refresh"); }

void GameMenuScrollDataProvider::OnDestroy() { UnbindAccountServiceDataEvents(); }

void GameMenuScrollDataProvider::Tick() {
    // Only the main panel (or nothing at all): no match row whose times could have moved.
    if (!scroller || scroller->data.size() < 2) return;
    Refresh();
}

std::vector<ModelPtr> GameMenuScrollDataProvider::CreateDataModels() {
    std::vector<ModelPtr> rows;
    std::shared_ptr<MainPanelModel> panel;
    if (scroller && !scroller->data.empty()) panel = std::dynamic_pointer_cast<MainPanelModel>(scroller->data.front());
    if (!panel) panel = std::make_shared<MainPanelModel>();
    FillMainPanel(*panel);
    rows.push_back(panel);

    const std::int64_t me = _accountService ? _accountService->userId() : 0;
    std::vector<GamePtr> mine, theirs, finished;
    for (const auto& game : _gameHelperService ? _gameHelperService->games().value_or(std::vector<GamePtr>{})
                                               : std::vector<GamePtr>{}) {
        if (!game) continue;
        if (game->state != GameState::Playing) finished.push_back(game);
        else if (game->IsUserTurn(me)) mine.push_back(game);
        else theirs.push_back(game);
    }
    // Ascending turn start, a match without one first.
    std::stable_sort(mine.begin(), mine.end(), [](const GamePtr& a, const GamePtr& b) {
        if (!a->turnStartedDate || !b->turnStartedDate) return !a->turnStartedDate && b->turnStartedDate;
        return *a->turnStartedDate < *b->turnStartedDate;
    });
    // Descending turn start, or modification when the turn has not started.
    std::stable_sort(theirs.begin(), theirs.end(), [](const GamePtr& a, const GamePtr& b) {
        return b->turnStartedDate.value_or(b->modifiedDate) < a->turnStartedDate.value_or(a->modifiedDate);
    });
    // Descending end, matches without one last.
    std::stable_sort(finished.begin(), finished.end(), [](const GamePtr& a, const GamePtr& b) {
        if (!a->endDate || !b->endDate) return a->endDate && !b->endDate;
        return *b->endDate < *a->endDate;
    });

    if (!mine.empty()) {
        rows.push_back(std::make_shared<HeaderModel>("نوبت شما", false));
        for (const auto& g : mine) {
            auto row = std::make_shared<CurrentUserTurnGameModel>();
            FillGameModel(*row, *g);
            row->turnStartedDate = g->turnStartedDate;
            rows.push_back(row);
        }
    }
    if (!theirs.empty()) {
        rows.push_back(std::make_shared<HeaderModel>("نوبت حریف", false));
        for (const auto& g : theirs) {
            auto row = std::make_shared<CompetitorUserTurnGameModel>();
            FillGameModel(*row, *g);
            row->elapsedTime = ResolveElapsedTime(*g, row->userId);
            rows.push_back(row);
        }
    }
    if (!finished.empty()) {
        rows.push_back(std::make_shared<HeaderModel>("تمام شده", true));
        for (const auto& g : finished) {
            auto row = std::make_shared<FinishedGameModel>();
            if (!g->endDate) Platform::Engine::Debug::LogError("endDate is null!");
            FillGameModel(*row, *g);
            row->elapsedTime = ResolveElapsedTime(*g, row->userId);
            row->gameResult = g->GetResult(me);
            rows.push_back(row);
        }
    }
    return rows;
}

void GameMenuScrollDataProvider::FillMainPanel(MainPanelModel& m) const {
    const auto* data = _accountService ? _accountService->data() : nullptr;
    if (!data) return;
    m.userAvatarPartIds = data->avatarPartIds().value_or("");
    m.userDisplayName = data->displayName().value_or("");
    m.userExperience = data->experience();
    m.userId = data->id;
    m.userLevel = data->level();
    m.userScore = data->score();
    m.userUnreadNewsCount = data->newInboxMessageCount();
    m.userCoins = data->coins();
    m.userExperienceCapacity = _levelService ? _levelService->GetExperienceCapacity(m.userLevel) : 0;
    const auto& gameData = _startupService ? _startupService->gameData() : nullptr;
    if (gameData && gameData->accountDetails)
        m.unlitmitedTurnBasedGameUntilDate = gameData->accountDetails->unlitmitedTurnBasedGameUntilDate;
}

void GameMenuScrollDataProvider::FillGameModel(GameModel& m, const Game& g) const {
    const std::int64_t me = _accountService ? _accountService->userId() : 0;
    const Avatars::UnspecifiedCompetitor fallback;
    const auto& placeholder = _unspecifiedCompetitor ? *_unspecifiedCompetitor : fallback;
    if (const auto competitor = g.GetCompetitor(me)) {
        m.avatarPartIds = competitor->avatarPartIds.value_or("");
        m.displayName = competitor->displayName.value_or("");
        m.level = competitor->level;
        m.userId = competitor->id;
    } else {
        m.avatarPartIds = placeholder.avatarPartIds;
        m.displayName = placeholder.displayName;
        m.level = 0;
        m.userId = placeholder.id;
    }
    m.competitorUserPoints = g.GetCompetitorPoints(me).value_or(0);
    const auto current = g.GetCurrentUser(me);
    m.currentUserPoints = current ? current->points : 0;
    m.gameId = g.id;
    m.gameType = g.type;
    m.unreadMessageCount = g.newChatMessageCount;
    m.isOpponentOnline = g.isOpponentOnline;
    m.remainingMinutes = g.remainingMinutes;
}

std::string GameMenuScrollDataProvider::ResolveElapsedTime(const Game& g, std::int64_t competitorUserId) const {
    const std::int64_t placeholderId = _unspecifiedCompetitor ? _unspecifiedCompetitor->id : Avatars::UnspecifiedCompetitor{}.id;
    if (competitorUserId == placeholderId) return {};
    return Core::Utils::DateTimeUtils::ToPersianElapsedTimeString(g.turnStartedDate.value_or(g.modifiedDate),
                                                                 Services::Infrastructure::ServerTime::now());
}

void GameMenuScrollDataProvider::Rebuild(bool resetScrollPosition) {
    if (scroller) scroller->ReloadData(CreateDataModels(), resetScrollPosition);
}

void GameMenuScrollDataProvider::Refresh() {
    if (!scroller || scroller->data.empty()) throw std::logic_error("Can not refresh MainPanel");
    if (auto panel = std::dynamic_pointer_cast<MainPanelModel>(scroller->data.front())) FillMainPanel(*panel);
    // One look at the cache for all rows: a long history has a thousand of them.
    std::unordered_map<std::int64_t, GamePtr> cache;
    if (_gameHelperService) {
        const auto games = _gameHelperService->games();
        if (games) {
            cache.reserve(games->size());
            for (const auto& g : *games)
                if (g) cache.try_emplace(g->id, g);
        }
    }
    for (const auto& row : scroller->data) {
        auto* game = dynamic_cast<GameModel*>(row.get());
        if (!game) continue;
        // A match that left the cache since the last rebuild keeps its row as it was.
        const auto found = cache.find(game->gameId);
        if (found == cache.end()) continue;
        const GamePtr& cached = found->second;
        game->unreadMessageCount = cached->newChatMessageCount;
        if (auto* waiting = dynamic_cast<CompetitorUserTurnGameModel*>(game))
            waiting->elapsedTime = ResolveElapsedTime(*cached, waiting->userId);
    }
    scroller->Refresh();
}

void GameMenuScrollDataProvider::BindAccountServiceDataEvents() {
    UnbindAccountServiceDataEvents();
    if (!_accountService) return;
    // A new game-data reply brings a new account object: follow it.
    accountReplaced_ = _accountService->dataChanged.Subscribe([this](auto, auto) { BindAccountServiceDataEvents(); });
    auto* data = _accountService->data();
    if (!data) return;
    auto refresh = [this](auto, auto) { Refresh(); };
    accountEvents_.push_back(data->displayNameChanged.Subscribe(refresh));
    accountEvents_.push_back(data->avatarPartIdsChanged.Subscribe(refresh));
    accountEvents_.push_back(data->experienceChanged.Subscribe(refresh));
    accountEvents_.push_back(data->levelChanged.Subscribe(refresh));
    accountEvents_.push_back(data->scoreChanged.Subscribe(refresh));
    accountEvents_.push_back(data->coinsChanged.Subscribe(refresh));
    accountEvents_.push_back(data->newInboxMessageCountChanged.Subscribe(refresh));
}

void GameMenuScrollDataProvider::UnbindAccountServiceDataEvents() {
    accountEvents_.clear();
    accountReplaced_.Reset();
}

void GameMenuScrollDataProvider::ClearAllFinishedGames() {
    if (_gameHelperService) {
        for (const auto& g : _gameHelperService->games().value_or(std::vector<GamePtr>{}))
            if (g && g->state != GameState::Playing) _gameHelperService->DeleteGame(g->id);
    }
    Rebuild(true);
}

}  // namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller
