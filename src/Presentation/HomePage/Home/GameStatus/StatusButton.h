#pragma once

// The match page's main button, one of five views by mode: play, the
// competitor's turn, won, lost, tied. Every view calls the same click
// handler. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Geometry.h"
#include "Services/IGameHelperService.h"

namespace Palquin::Platform::UI {
class Button;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::GameStatus {

class StatusButton : public Platform::Engine::Component {
public:
    enum class Mode : std::int32_t { Play = 0, CompetitorTurn = 1, Won = 2, Lost = 3, Tied = 4 };

    struct ButtonView {
        Platform::UI::Button* button = nullptr;
        Platform::UI::Color color;
        Platform::UI::Text* text = nullptr;
        void SetActive(bool value) const;
    };

    ButtonView competitorTurnButtonView;
    ButtonView lostButtonView;
    std::function<void()> onClick;
    ButtonView playButtonView;
    ButtonView tiedButtonView;
    ButtonView wonButtonView;

    Mode mode() const { return mode_; }
    void Initialize(Mode mode, const Services::GamePtr& game, std::function<void()> onClick,
                    std::function<void()> onFriendlyGameButtonClick);
    void SetMode(Mode value, const Services::GamePtr& game);
    // Throws std::invalid_argument for a value outside the five modes.
    ButtonView& GetButtonView(Mode mode);

    static StatusButton* Build(Platform::Engine::GameObject* parent);

private:
    Mode mode_ = Mode::Play;
    std::vector<Platform::Engine::Subscription> clicks_;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus
