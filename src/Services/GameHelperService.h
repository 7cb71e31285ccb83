/*
 * Declares a match cache that hands out shared Game objects, so the service and its callers work
 * on the same instances. Requests return a Routine and report through callbacks, while cache,
 * answer and coin operations finish before returning. Code that edits a match directly calls Save
 * to store the change; the answer methods store it themselves.
 */
#pragma once

// The one IGameHelperService: the match cache over the match service and the
// repository. One shared instance for the app's run; the references are owned
// by the composition root. The chat clear-date record is read once, when the
// service is made. Main thread only.

#include "DataAccess/IRepository.h"
#include "Domain/Games/GameChatClearDate.h"
#include "Services/IGameHelperService.h"
#include "Services/IGameService.h"
#include "Services/IAccountService.h"
#include "Services/IStartupService.h"

namespace Palquin::Services {

class GameHelperService final : public IGameHelperService {
public:
    GameHelperService(IAccountService& accountService, IGameService& gameService, DataAccess::IRepository& repository,
                      const IStartupService& startupService);

    // Returns a copy of the list, so adding or removing entries there does not touch the cache,
    // while editing a match through its pointer does. Nullopt means no list exists yet, which
    // differs from an empty one.
    std::optional<std::vector<GamePtr>> games() const override { return games_; }

    Routine ChangeCategories(
        GamePtr game, const GameRound& round,
        Infrastructure::ServiceCallback<std::optional<std::vector<Models::Games::ChangeCategoriesServiceOutput>>>
            callback) override;
    void ClearCache() override;
    bool ConsumeExtraTimeHelp() override;
    bool ConsumeUseTwoWrongChoicesHint() override;
    bool ConsumeAllowAnsweringMultipleTime() override;
    Routine AcceptFriendlyGame(std::int64_t requesterId, Plain callback) override;
    Routine CreateRankedMatch(std::int32_t turnDuration, GameCallback callback) override;
    // The mission task id is passed on to the match service as given, empty or not; the overload
    // without it calls a different service overload.
    Routine CreateRankedMatch(std::int32_t turnDuration, std::optional<std::int64_t> missionTaskId,
                              GameCallback callback) override;
    Routine CreateRankedMatchByCoin(std::int32_t turnDuration, GameCallback callback) override;
    Routine CreateRankedMatchByCoin(std::int32_t turnDuration, std::optional<std::int64_t> missionTaskId,
                                    GameCallback callback) override;
    void DeleteAllGames() override;
    void DeleteGame(std::int64_t id) override;
    void EndAnswerLatestQuestion(Game& game, bool rightAnswered, std::optional<MultipleChoice> multipleChoice) override;
    std::optional<DateTime> GetChatClearDate(std::int64_t gameId) const override;
    // Takes an id and delivers the cache's own object. UpdateGame starts from an object the caller
    // holds and makes that one the cached entry.
    Routine GetGame(std::int64_t gameId, GameCallback callback) override;
    std::optional<Question> GetLatestUnansweredQuestion(const Game& game) const override;
    std::vector<GamePtr> GetPlayingGames() const override;
    bool LoadAllGames() override;
    Routine LoadQuestions(GamePtr game, const GameRound& round,
                          Infrastructure::ServiceCallback<std::vector<Question>> callback) override;
    Routine RejectFriendlyMatch(std::int64_t requesterId, Plain callback) override;
    Routine RequestFriendlyMatch(std::int64_t friendId, Plain callback) override;
    // Writes the whole match but does not add it to the cached list.
    void Save(Game& game) override;
    void SetChatClearDate(std::int64_t gameId, DateTime dateTime) override;
    // Together with EndAnswerLatestQuestion this brackets one answer and stamps its start and end
    // from ServerTime. Both throw when the match has no latest round or the player has no turn in
    // it.
    void StartAnswerLatestQuestion(Game& game) override;
    void SubmitLatestAnswers(Game& game, std::function<void()> callback) override;
    GamePtr UpdateCache(const Models::Games::GameServiceOutput& gameModel) override;
    // The returned PreparedGame is moved into the UpdateCache overload below, which stores the row
    // and lists the match.
    PreparedGame PrepareNewGame(const Models::Games::GameServiceOutput& gameModel) const override;
    GamePtr UpdateCache(const Models::Games::GameServiceOutput& gameModel, PreparedGame prepared) override;
    Routine UpdateGame(GamePtr game, GameCallback callback) override;
    Routine GetStep(GamePtr game, const GameRound& round, const GameTurn& gameTurn,
                    Infrastructure::ServiceCallback<std::optional<Question>> callback) override;
    Routine SelectCategory(GamePtr game, const GameRound& round, Category category, Plain callback) override;

private:
    using GameOutputResponse = Infrastructure::ServiceResponse<std::optional<Models::Games::GameServiceOutput>>;

    // Creates the list when absent, so code that must not change that state uses Find or tests
    // games_ itself.
    std::vector<GamePtr>& List();
    GamePtr Find(std::int64_t id) const;
    // The player's turn in the latest round, or the fixed error of its absence.
    GameTurn& PlayerTurn(Game& game) const;
    // Turns the match service's answer of a new match into the cached match.
    IGameService::One<Models::Games::GameServiceOutput> CachingNewMatch(GameCallback callback);
    // A true result means the coins are already gone from the local account, so call it once for
    // each purchase.
    bool Consume(std::int32_t price);
    void Write(Game& game);
    void Write(Domain::Games::GameChatClearDate& record, bool isNew);

    IAccountService& _accountService;
    IGameService& _gameService;
    DataAccess::IRepository& _repository;
    const IStartupService& _startupService;
    // Empty until a record has been read or a first date set. Once engaged it stays so, and later
    // writes are updates.
    std::optional<Domain::Games::GameChatClearDate> chatClearDates_;
    // Empty before the first load or insertion and again after DeleteAllGames, so test it before
    // dereferencing.
    std::optional<std::vector<GamePtr>> games_;
};

}  // namespace Palquin::Services
