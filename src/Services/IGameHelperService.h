#pragma once

// The device-side keeper of the player's turn-based matches. Every known match
// is one shared Game in one list, and that very object is what is stored: each
// change is written through the moment it is made. Server-side work on a match
// (creating, fetching, changing it) is delegated to the match service; when it
// succeeds the returned copy is merged into the cached Game; a failure changes nothing
// and answers a copy of the response without an output.
//
//   Game& g = *helper.games()->front();
//   runner.Start(helper.GetStep(game, *g.GetLatestRound(), *turn, onQuestion));
//   helper.StartAnswerLatestQuestion(g);             // the question player starts
//   helper.EndAnswerLatestQuestion(g, true, MultipleChoice::B);
//   helper.SubmitLatestAnswers(g, [] { ... });       // after the third step
//
// The answer bookkeeping works on the player's turn in the latest round and
// throws on a caller's fault: std::logic_error or std::out_of_range with the
// fixed message. Rounds and turns handed to remote operations are found again
// by their numbers when the reply comes, so a refresh in between is safe.
// Main thread only, but for PrepareNewGame.

#include "Core/Persistent/StoreData/StoreResult.h"
#include "Domain/Enums/Category.h"
#include "Domain/Games/Game.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Routine.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Models/Games/GameServiceOutput.h"
#include "Services/Models/Games/GameServiceOutputs.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Palquin::Services {

using GamePtr = std::shared_ptr<Domain::Games::Game>;

class IGameHelperService {
public:
    using Routine = Platform::Engine::Routine;
    using Game = Domain::Games::Game;
    using GameRound = Domain::Games::GameRound;
    using GameTurn = Domain::Games::GameTurn;
    using Question = Domain::Games::Questions::Question;
    using Category = Domain::Enums::Category;
    using MultipleChoice = Domain::Enums::MultipleChoice;
    using DateTime = Core::Utils::DateTime;
    using Plain = Infrastructure::ServiceCallback<>;
    using GameCallback = Infrastructure::ServiceCallback<GamePtr>;  // null output: no match

    virtual ~IGameHelperService() = default;

    // The cached matches in list order; none before the first load and after DeleteAllGames.
    virtual std::optional<std::vector<GamePtr>> games() const = 0;
    // Raised after a ranked match was created and its caller answered.
    Platform::Engine::Event<GamePtr> rankedMatchCreated;

    virtual Routine ChangeCategories(
        GamePtr game, const GameRound& round,
        Infrastructure::ServiceCallback<std::optional<std::vector<Models::Games::ChangeCategoriesServiceOutput>>>
            callback) = 0;
    virtual void ClearCache() = 0;
    // Local debits after the help succeeded on the server: false (and nothing
    // debited) when the balance does not cover the price.
    virtual bool ConsumeExtraTimeHelp() = 0;
    virtual bool ConsumeUseTwoWrongChoicesHint() = 0;
    virtual bool ConsumeAllowAnsweringMultipleTime() = 0;
    virtual Routine AcceptFriendlyGame(std::int64_t requesterId, Plain callback) = 0;
    virtual Routine CreateRankedMatch(std::int32_t turnDuration, GameCallback callback) = 0;
    virtual Routine CreateRankedMatch(std::int32_t turnDuration, std::optional<std::int64_t> missionTaskId,
                                      GameCallback callback) = 0;
    virtual Routine CreateRankedMatchByCoin(std::int32_t turnDuration, GameCallback callback) = 0;
    virtual Routine CreateRankedMatchByCoin(std::int32_t turnDuration, std::optional<std::int64_t> missionTaskId,
                                            GameCallback callback) = 0;
    virtual void DeleteAllGames() = 0;
    virtual void DeleteGame(std::int64_t id) = 0;
    virtual void EndAnswerLatestQuestion(Game& game, bool rightAnswered,
                                         std::optional<MultipleChoice> multipleChoice) = 0;
    virtual std::optional<DateTime> GetChatClearDate(std::int64_t gameId) const = 0;
    virtual Routine GetGame(std::int64_t gameId, GameCallback callback) = 0;
    virtual std::optional<Question> GetLatestUnansweredQuestion(const Game& game) const = 0;
    virtual std::vector<GamePtr> GetPlayingGames() const = 0;
    // False when some stored match could not be read; the list then holds those that could.
    virtual bool LoadAllGames() = 0;
    virtual Routine LoadQuestions(GamePtr game, const GameRound& round,
                                  Infrastructure::ServiceCallback<std::vector<Question>> callback) = 0;
    virtual Routine RejectFriendlyMatch(std::int64_t requesterId, Plain callback) = 0;
    virtual Routine RequestFriendlyMatch(std::int64_t friendId, Plain callback) = 0;
    virtual void Save(Game& game) = 0;
    virtual void SetChatClearDate(std::int64_t gameId, DateTime dateTime) = 0;
    virtual void StartAnswerLatestQuestion(Game& game) = 0;
    virtual void SubmitLatestAnswers(Game& game, std::function<void()> callback) = 0;
    virtual GamePtr UpdateCache(const Models::Games::GameServiceOutput& gameModel) = 0;
    // A match mapped into a new Game under a new id, and that Game written as its row:
    // what UpdateCache does for a match new to the cache, made on any thread, so that the
    // matches of a long reply are mapped and written off the main thread.
    struct PreparedGame {
        GamePtr game;  // null: none made, UpdateCache maps and writes as usual
        Core::Persistent::StoreData::StoreResult<Core::Persistent::StoreData::RowText> row{{}, {}};
    };
    virtual PreparedGame PrepareNewGame(const Models::Games::GameServiceOutput& gameModel) const = 0;
    // UpdateCache, taking `prepared` (from PrepareNewGame of the same model) as the new
    // Game and its row when the match is new to the cache; a cached match is merged as
    // UpdateCache merges it and `prepared` is dropped.
    virtual GamePtr UpdateCache(const Models::Games::GameServiceOutput& gameModel, PreparedGame prepared) = 0;
    virtual Routine UpdateGame(GamePtr game, GameCallback callback) = 0;
    // The player's next question. A turn that already holds three started steps
    // asks for no fourth: it is submitted (an unanswered step counts as wrong)
    // and the answer is a success without a question.
    virtual Routine GetStep(GamePtr game, const GameRound& round, const GameTurn& gameTurn,
                            Infrastructure::ServiceCallback<std::optional<Question>> callback) = 0;
    virtual Routine SelectCategory(GamePtr game, const GameRound& round, Category category, Plain callback) = 0;
};

}  // namespace Palquin::Services
