#pragma once

// The three paid helps of a record-game step. They are the question boosters
// of the match screens (same prices, affordability, press, give-back and
// sibling rules, and the same rule for late replies: a reply that arrives
// after the step moved on shows nothing), injected with the record-game
// question actions (`Services::RecordGameMultiChoiceHelper`) in place of the
// match ones. As with the match boosters, the known price is taken off the
// cached balance once the server accepted, so the header's balance stays true.
//
//   hints.useTwoWrongChoicesHint->SetDefaultValues(false, step.gameId, step.index, greyOut);
//
// Main thread only.

#include "Presentation/MiniGames/QuestionBoosters.h"

namespace Palquin::Presentation::HomePage::Home::RecordGame {

using RecordGameUseTwoWrongChoicesHint = MiniGames::UseTwoWrongChoicesHint;
using RecordGameAllowAnsweringMultipleTimeHint = MiniGames::AllowAnsweringMultipleTimeHint;
using RecordGameExtraTime = MiniGames::ExtraTime;

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
