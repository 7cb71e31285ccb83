#pragma once

// One page of the table-selection carousel: a title chosen by the table's turn
// duration and a new-game button. The carousel makes one per table from its
// template and calls Setup once.
//
//   item->Setup(table, [this] { NewRankedMatch(); });
//
// Main thread only.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Services/Models/Games/TableServiceOutput.h"

namespace Palquin::Platform::UI {
class Button;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::Utilities {

class PageItem : public Platform::Engine::Component {
public:
    Platform::UI::Text* titleText = nullptr;
    Platform::UI::Button* newGameButton = nullptr;

    // Titles the page and makes its button call `OnRankedMatchClick` (when given).
    void Setup(const Services::Models::Games::TableServiceOutput& data, std::function<void()> OnRankedMatchClick);
    // A duration without a title of its own leaves the title as it is.
    void SetCustomTitle(int turnDuration);
    Platform::UI::Button* GetButton() const { return newGameButton; }

    // The fixed title of a turn duration in minutes, if it has one.
    static std::optional<std::string_view> TitleFor(int turnDuration);

private:
    std::vector<Platform::Engine::Subscription> clicks_;  // one per Setup
};

}  // namespace Palquin::Presentation::Utilities
