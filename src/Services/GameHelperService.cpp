#include "Services/GameHelperService.h"

#include "Services/GameMapper.h"
#include "Services/Infrastructure/RemoteCall.h"
#include "Services/Infrastructure/ServerTime.h"
#include "Services/Infrastructure/ServiceLog.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace Palquin::Services {

using namespace Infrastructure;
using namespace Models::Games;
using Domain::Games::Game;
using Domain::Games::GameAnswer;
using Domain::Games::GameChatClearDate;
using Domain::Games::GameRound;
using Domain::Games::GameTurn;

namespace {

GameRound* RoundOf(Game& game, std::int32_t roundNumber) {
    for (auto& round : game.rounds)
        if (round.roundNumber == roundNumber) return &round;
    return nullptr;
}

GameTurn* TurnOf(Game& game, std::int32_t roundNumber, std::int64_t userId) {
    for (auto& turn : game.turns)
        if (turn.roundNumber == roundNumber && turn.userId == userId) return &turn;
    return nullptr;
}

}  // namespace

GameHelperService::GameHelperService(IAccountService& accountService, IGameService& gameService,
                                     DataAccess::IRepository& repository, const IStartupService& startupService)
    : _accountService(accountService),
      _gameService(gameService),
      _repository(repository),
      _startupService(startupService) {
    // An unreadable record only loses the hidden-message dates; the next clear writes a new one.
    auto records = _repository.GetAll<GameChatClearDate>();
    if (!records->empty()) chatClearDates_ = std::move(records->front());
}

std::vector<GamePtr>& GameHelperService::List() {
    if (!games_) games_.emplace();
    return *games_;
}

GamePtr GameHelperService::Find(std::int64_t id) const {
    if (!games_) return nullptr;
    for (const auto& g : *games_)
        if (g->id == id) return g;
    return nullptr;
}

void GameHelperService::Write(Game& game) {
    // A match that never went through the cache has no row yet: give it one. A
    // failed write (logged by the repository) leaves the match right in memory,
    // and the next change writes it whole again.
    if (!game.entityId || game.entityId->empty())
        (void)_repository.Insert(game);
    else
        (void)_repository.Update(game);
}

void GameHelperService::Write(GameChatClearDate& record, bool isNew) {
    if (isNew)
        (void)_repository.Insert(record);
    else
        (void)_repository.Update(record);
}

bool GameHelperService::LoadAllGames() {
    auto stored = _repository.GetAll<Game>();
    std::vector<GamePtr> loaded;
    for (auto& game : *stored) loaded.push_back(std::make_shared<Game>(std::move(game)));
    games_ = std::move(loaded);
    return stored.ok();
}

void GameHelperService::DeleteAllGames() {
    (void)_repository.DeleteAll<Game>();
    games_.reset();
}

void GameHelperService::ClearCache() {
    DeleteAllGames();
    if (chatClearDates_) {
        chatClearDates_->RemoveAll();
        Write(*chatClearDates_, false);
    }
}

void GameHelperService::DeleteGame(std::int64_t id) {
    GamePtr game = Find(id);
    if (chatClearDates_) {
        chatClearDates_->Remove(id);
        Write(*chatClearDates_, false);
    }
    if (!game) return;
    (void)_repository.Delete(*game);
    std::erase(*games_, game);
}

std::optional<Core::Utils::DateTime> GameHelperService::GetChatClearDate(std::int64_t gameId) const {
    if (!chatClearDates_) return std::nullopt;
    return chatClearDates_->GetDateTime(gameId);
}

void GameHelperService::SetChatClearDate(std::int64_t gameId, DateTime dateTime) {
    const bool isNew = !chatClearDates_;
    if (isNew) chatClearDates_.emplace();
    chatClearDates_->Add(gameId, dateTime);
    Write(*chatClearDates_, isNew);
}

std::vector<GamePtr> GameHelperService::GetPlayingGames() const {
    std::vector<GamePtr> playing;
    if (games_)
        for (const auto& g : *games_)
            if (g->state == Domain::Enums::GameState::Playing) playing.push_back(g);
    return playing;
}

void GameHelperService::Save(Game& game) { Write(game); }

GamePtr GameHelperService::UpdateCache(const GameServiceOutput& gameModel) { return UpdateCache(gameModel, {}); }

IGameHelperService::PreparedGame GameHelperService::PrepareNewGame(const GameServiceOutput& gameModel) const {
    PreparedGame prepared;
    prepared.game = std::make_shared<Game>();
    GameMapper::FromGameModelAndRankedMatch(*prepared.game, gameModel);
    prepared.row = _repository.PrepareInsert(*prepared.game);
    return prepared;
}

GamePtr GameHelperService::UpdateCache(const GameServiceOutput& gameModel, PreparedGame prepared) {
    ServiceLog::Warning("UpdateCache");
    if (GamePtr cached = Find(gameModel.id)) {
        GameMapper::FromGameModelAndRankedMatch(*cached, gameModel);
        Write(*cached);
        return cached;
    }
    GamePtr game = std::move(prepared.game);
    if (game) {
        (void)_repository.InsertPrepared(*game, prepared.row);
    } else {
        game = std::make_shared<Game>();
        GameMapper::FromGameModelAndRankedMatch(*game, gameModel);
        Write(*game);  // new: inserted, which gives it its row
    }
    List().push_back(game);
    return game;
}

Platform::Engine::Routine GameHelperService::GetGame(std::int64_t gameId, GameCallback callback) {
    return _gameService.GetGame(gameId, [this, callback = std::move(callback)](const GameOutputResponse& r) {
        GamePtr cached;
        if (r.isSucceeded && r.output) cached = UpdateCache(*r.output);
        if (callback) callback(ServiceResponse<GamePtr>(r, cached));
    });
}

Platform::Engine::Routine GameHelperService::UpdateGame(GamePtr game, GameCallback callback) {
    const std::int64_t id = game->id;
    return _gameService.GetGame(id, [this, game, callback = std::move(callback)](const GameOutputResponse& r) {
        if (!(r.isSucceeded && r.output)) {
            if (callback) callback(ServiceResponse<GamePtr>(r, nullptr));
            return;
        }
        GameMapper::FromGameModelAndRankedMatch(*game, *r.output);
        Write(*game);
        auto& list = List();
        auto it = std::find_if(list.begin(), list.end(), [&](const GamePtr& g) { return g->id == game->id; });
        if (it == list.end()) {
            list.push_back(game);
        } else if (*it != game) {
            *it = game;
            ServiceLog::Warning("In-memory game is not synced!");
        }
        if (callback) callback(ServiceResponse<GamePtr>(r, game));
    });
}

IGameService::One<GameServiceOutput> GameHelperService::CachingNewMatch(GameCallback callback) {
    return [this, callback = std::move(callback)](const GameOutputResponse& r) {
        if (!(r.isSucceeded && r.output)) {
            if (callback) callback(ServiceResponse<GamePtr>(r, nullptr));
            return;
        }
        auto game = std::make_shared<Game>();
        GameMapper::FromGameModelAndRankedMatch(*game, *r.output);
        Write(*game);  // new: inserted, which gives it its row
        List().push_back(game);
        if (auto* account = _accountService.data(); account && !account->isFirstGamePlayed)
            account->isFirstGamePlayed = true;
        if (callback) callback(ServiceResponse<GamePtr>(r, game));
        rankedMatchCreated.Raise(game);
    };
}

Platform::Engine::Routine GameHelperService::CreateRankedMatch(std::int32_t turnDuration, GameCallback callback) {
    return _gameService.NewRankedGame(turnDuration, CachingNewMatch(std::move(callback)));
}

Platform::Engine::Routine GameHelperService::CreateRankedMatch(std::int32_t turnDuration,
                                                               std::optional<std::int64_t> missionTaskId,
                                                               GameCallback callback) {
    return _gameService.NewRankedGame(turnDuration, missionTaskId, CachingNewMatch(std::move(callback)));
}

Platform::Engine::Routine GameHelperService::CreateRankedMatchByCoin(std::int32_t turnDuration, GameCallback callback) {
    return _gameService.NewRankedGameByCoin(turnDuration, CachingNewMatch(std::move(callback)));
}

Platform::Engine::Routine GameHelperService::CreateRankedMatchByCoin(std::int32_t turnDuration,
                                                                     std::optional<std::int64_t> missionTaskId,
                                                                     GameCallback callback) {
    return _gameService.NewRankedGameByCoin(turnDuration, missionTaskId, CachingNewMatch(std::move(callback)));
}

Platform::Engine::Routine GameHelperService::AcceptFriendlyGame(std::int64_t requesterId, Plain callback) {
    return _gameService.AcceptFriendlyGame(requesterId, std::move(callback));
}

Platform::Engine::Routine GameHelperService::RejectFriendlyMatch(std::int64_t requesterId, Plain callback) {
    return _gameService.RejectFriendlyGame(requesterId, std::move(callback));
}

Platform::Engine::Routine GameHelperService::RequestFriendlyMatch(std::int64_t friendId, Plain callback) {
    return _gameService.RequestFriendlyGame(friendId, std::move(callback));
}

Platform::Engine::Routine GameHelperService::SelectCategory(GamePtr game, const GameRound& round, Category category,
                                                            Plain callback) {
    const std::int32_t roundNumber = round.roundNumber;
    return _gameService.SelectCategory(
        game->id, category.id,
        [this, game, roundNumber, category, callback = std::move(callback)](const ServiceResponse<>& r) {
            if (r.isSucceeded) {
                if (GameRound* target = RoundOf(*game, roundNumber)) {
                    target->SetSelectedCategory(category);
                    Write(*game);
                }
            }
            if (callback) callback(r);
        });
}

Platform::Engine::Routine GameHelperService::ChangeCategories(
    GamePtr game, const GameRound& round,
    ServiceCallback<std::optional<std::vector<ChangeCategoriesServiceOutput>>> callback) {
    using Response = ServiceResponse<std::optional<std::vector<ChangeCategoriesServiceOutput>>>;
    const std::int32_t roundNumber = round.roundNumber;
    return _gameService.ChangeCategories(
        game->id, [this, game, roundNumber, callback = std::move(callback)](const Response& r) {
            if (!r.isSucceeded) {
                if (callback) callback(Response(r, std::nullopt));
                return;
            }
            // A success without the new offer still cost the change; the old offer stays.
            if (GameRound* target = RoundOf(*game, roundNumber); target && r.output) {
                target->categories.clear();
                for (const auto& c : *r.output) target->categories.push_back({c.id, c.title, c.uniqueName});
                Write(*game);
            }
            // The server has charged the change.
            const auto& gameData = _startupService.gameData();
            if (auto* account = _accountService.data(); account && gameData)
                account->coins(account->coins() - gameData->settings.changeCategoriesCoins);
            if (callback) callback(r);
        });
}

Platform::Engine::Routine GameHelperService::GetStep(GamePtr game, const GameRound& round, const GameTurn& gameTurn,
                                                     ServiceCallback<std::optional<Question>> callback) {
    const std::int32_t roundNumber = round.roundNumber;
    const std::int64_t userId = gameTurn.userId;
    if (gameTurn.stepIndex() >= 2) {
        // Every step of the turn was started: asking for a fourth would be refused
        // by the server and by the bookkeeping. The turn is submitted instead.
        if (GameTurn* turn = TurnOf(*game, roundNumber, userId)) {
            for (auto& answer : turn->answers)
                if (!answer.IsAnswered()) {
                    // Closed after its start even when the clocks disagree, so it reads as over.
                    answer.endDate = std::max(ServerTime::now(), answer.startDate + Core::Utils::DateTime::Ticks(1));
                    answer.answer.reset();
                    answer.rightAnswered = false;
                }
            turn->finished = true;
            Write(*game);
        }
        return AnswerLocally<std::optional<Question>>(std::nullopt, std::move(callback));
    }
    return _gameService.GetStep(game->id, gameTurn.stepIndex() + 1,
                                [this, game, roundNumber, userId, callback = std::move(callback)](
                                    const ServiceResponse<std::optional<GetStepServiceOutput>>& r) {
                                    if (!(r.isSucceeded && r.output)) {
                                        if (callback)
                                            callback(ServiceResponse<std::optional<Question>>(r, std::nullopt));
                                        return;
                                    }
                                    const GameTurn* turn = TurnOf(*game, roundNumber, userId);
                                    GameRound* target = RoundOf(*game, roundNumber);
                                    if (turn && target && turn->stepIndex() <= 1)
                                        GameMapper::AddQuestions(*game, *target, *r.output);
                                    Write(*game);
                                    // A fresh copy for the caller, under the game id the reply names.
                                    Question q = GameMapper::FromStep(*r.output, r.output->gameId);
                                    if (callback) callback(ServiceResponse<std::optional<Question>>(r, q));
                                });
}

Platform::Engine::Routine GameHelperService::LoadQuestions(GamePtr, const GameRound& round,
                                                           ServiceCallback<std::vector<Question>> callback) {
    return AnswerLocally(round.GetQuestions(), std::move(callback));
}

std::optional<Domain::Games::Questions::Question> GameHelperService::GetLatestUnansweredQuestion(
    const Game& game) const {
    const GameRound* round = game.GetLatestRound();
    const GameTurn* turn = game.GetTurnByRound(round, _accountService.userId());
    if (turn == nullptr || turn->answers.size() >= 3) return std::nullopt;
    const auto& questions = round->GetQuestions();
    if (turn->answers.size() >= questions.size()) return std::nullopt;
    return questions[turn->answers.size()];
}

Domain::Games::GameTurn& GameHelperService::PlayerTurn(Game& game) const {
    GameRound* round = game.GetLatestRound();
    if (round == nullptr) throw std::logic_error("There's no latest round in the game");
    GameTurn* turn = game.GetTurnByRound(round, _accountService.userId());
    if (turn == nullptr) throw std::logic_error("There's no turn for the selected round in the game");
    return *turn;
}

void GameHelperService::StartAnswerLatestQuestion(Game& game) {
    GameTurn& turn = PlayerTurn(game);
    if (turn.answers.size() >= 3) throw std::out_of_range("Maximum number of answers per a turn is 3");
    std::int32_t next = 0;
    for (const auto& a : turn.answers) next = std::max(next, a.index + 1);
    GameAnswer answer;
    answer.index = next;
    answer.startDate = ServerTime::now();
    turn.answers.push_back(answer);
    Write(game);
}

void GameHelperService::EndAnswerLatestQuestion(Game& game, bool rightAnswered,
                                                std::optional<MultipleChoice> multipleChoice) {
    GameTurn& turn = PlayerTurn(game);
    if (turn.answers.size() >= 4) throw std::out_of_range("There's no question left to answer");
    if (turn.answers.empty()) throw std::logic_error("You can't finish a question unless you start it first");
    auto latest = std::max_element(turn.answers.begin(), turn.answers.end(),
                                   [](const GameAnswer& a, const GameAnswer& b) { return a.index < b.index; });
    if (latest->IsAnswered()) throw std::logic_error("You can't answer more than once");
    latest->endDate = ServerTime::now();
    latest->answer = multipleChoice;
    latest->rightAnswered = rightAnswered;
    Write(game);
}

void GameHelperService::SubmitLatestAnswers(Game& game, std::function<void()> callback) {
    GameTurn& turn = PlayerTurn(game);
    if (turn.answers.size() < 3) throw std::logic_error("You should sumbit 3 answers");
    turn.finished = true;
    Write(game);
    if (callback) callback();
}

bool GameHelperService::Consume(std::int32_t price) {
    auto* account = _accountService.data();
    if (!account || account->coins() < price) return false;
    account->coins(account->coins() - price);
    return true;
}

bool GameHelperService::ConsumeExtraTimeHelp() { return Consume(_accountService.GetExtraTimeHelpCost()); }
bool GameHelperService::ConsumeUseTwoWrongChoicesHint() {
    return Consume(_accountService.GetUseTwoWrongChoicesHintCost());
}
bool GameHelperService::ConsumeAllowAnsweringMultipleTime() {
    return Consume(_accountService.GetAllowAnsweringMultipleTimeCost());
}

}  // namespace Palquin::Services
