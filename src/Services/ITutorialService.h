#pragma once

// The first-run tutorial state: the two account flags, and the question-type
// tutorials the player has seen. Without a tutorial record (players who had
// completed the tutorial when the game data first loaded here) every question
// tutorial counts as seen.
//
//   if (!tutorials.IsSeenQuestionTutorial(round.GetSelectedCategory().value())) ShowTutorial();
//
// Main thread only.

#include "Domain/Enums/Category.h"

namespace Palquin::Services {

class ITutorialService {
public:
    virtual ~ITutorialService() = default;
    // Read from the account data at each call; false while no game data is held.
    virtual bool isFirstGamePlayed() const = 0;
    virtual bool isTutorialCompleted() const = 0;
    virtual void ClearCache() = 0;
    virtual void CreateCacheIfNotExists() = 0;
    virtual bool IsSeenQuestionTutorial(const Domain::Enums::Category& category) const = 0;
    virtual void SetQuestionTutorialAsSeen(const Domain::Enums::Category& category) = 0;
};

}  // namespace Palquin::Services
