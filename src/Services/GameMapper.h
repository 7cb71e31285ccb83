#pragma once

// Writes the server's copy of a match into a cached Game. Every field the server
// sends is overwritten and rounds and turns are replaced by new lists; the
// device-only fields (newChatMessageCount, showedReward, entityId) are kept.
//
//   GameMapper::FromGameModelAndRankedMatch(*cached, reply);

#include "Domain/Games/Game.h"
#include "Services/Models/Games/GameServiceOutput.h"
#include "Services/Models/Games/GameServiceOutputs.h"

namespace Palquin::Services {

class GameMapper {
public:
    static void FromGameModelAndRankedMatch(Domain::Games::Game& game,
                                            const Models::Games::GameServiceOutput& gameServiceOutput);
    // Adds one step's question to the round, unless the round holds its id already.
    static void AddQuestions(const Domain::Games::Game& game, Domain::Games::GameRound& round,
                             const Models::Games::GetStepServiceOutput& questionOutPut);
    // The step's question with its media; the right choice is not known yet (it stays A).
    static Domain::Games::Questions::Question FromStep(const Models::Games::GetStepServiceOutput& step,
                                                       std::int64_t gameId);
    static void FromSelectCategory(Domain::Games::GameRound& round, const Domain::Enums::Category& category) {
        round.SetSelectedCategory(category);
    }
};

}  // namespace Palquin::Services
