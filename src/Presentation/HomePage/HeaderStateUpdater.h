#pragma once

// Keeps the header in step with navigation. Each page push or pop and each tab
// switch re-runs `Decide`, a pure function of the current tab's root page, the
// page on top of that tab's stack (compared by exact class name) and the stack
// depth; the result shows or hides the header and picks its buttons.
//
//   auto d = HeaderStateUpdater::Decide(PageNames::HomeUI, PageNames::GameStatusUI, 3, std::nullopt);
//   // d.action == Show, d.buttons == Back | Help
//
// Reads the header and the root page through HomePageUI::instance. Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Presentation/HomePage/Header/Header.h"
#include "Presentation/HomePage/HomePageParts.h"

namespace Palquin::Presentation::HomePage {

struct HeaderDecision {
    enum class Action { Nothing, Show, Hide };
    Action action = Action::Nothing;
    // Show: the buttons shown; Hide: the buttons set first, when any.
    std::optional<Header::HeaderButtonVisibility> buttons;
    bool operator==(const HeaderDecision&) const = default;
};

class HeaderStateUpdater : public Platform::Engine::Component {
public:
    // `root` and `top` are class names; `depth` the root stack's depth;
    // `questionMode` the question page's mode when the top page is one.
    static HeaderDecision Decide(std::string_view root, std::string_view top, int depth,
                                 std::optional<QuestionViewMode> questionMode);

    void UpdateState();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Platform::Engine::Subscription> subscriptions_;
};

}  // namespace Palquin::Presentation::HomePage
