#pragma once

// What the record-game play page needs of the category page it returns to when
// a game ends: shown again and no longer playing (so it may close again).
// Main thread only.

namespace Palquin::Presentation::HomePage::Home::RecordGame {

class IRecordGameCategoryPage {
public:
    virtual ~IRecordGameCategoryPage() = default;
    // Alpha 1, and the page is no longer playing.
    virtual void Show() = 0;
};

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
