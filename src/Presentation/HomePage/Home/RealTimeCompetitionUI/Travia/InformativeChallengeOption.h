#pragma once

// One answer button of the trivia mini-game: its text, its background (neutral,
// right or wrong), and a lock shown while it takes no taps.
//
//   option->Init([this](InformativeChallengeOption* o) { SelectOption(o); }, MultipleChoice::B);
//   option->selected(true);    // locked: the button refuses taps
//
// Main thread only.

#include <functional>
#include <string>

#include "Domain/Enums/MatchEnums.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class InformativeChallengeOption : public Platform::Engine::Component {
public:
    using MultipleChoice = Domain::Enums::MultipleChoice;

    Platform::UI::Text* text = nullptr;
    Platform::UI::Image* image = nullptr;
    Platform::UI::Button* selectButton = nullptr;
    Platform::Animation::Animator* animator = nullptr;
    Platform::Engine::GameObject* interactable = nullptr;

    MultipleChoice multipleChoice() const { return _multipleChoice; }
    void Init(std::function<void(InformativeChallengeOption*)> onClick, MultipleChoice multipleChoice);

    const std::string& context() const { return _context; }
    void context(std::string value);

    bool selected() const { return _selected; }
    void selected(bool value);

    void ChangeSprite(const Platform::UI::SpritePtr& sprite);
    void ChangeScale(Platform::UI::Vector2 scale);

protected:
    void OnEnable() override;

private:
    MultipleChoice _multipleChoice = MultipleChoice::A;
    std::function<void(InformativeChallengeOption*)> _onClick;
    std::string _context;
    bool _selected = false;
    Platform::Engine::Subscription clicked_;
};

// The question of the trivia mini-game.
class InformativeChallengeQuestion : public Platform::Engine::Component {
public:
    Platform::UI::Text* Text = nullptr;

    const std::string& Context() const { return _context; }
    void Context(std::string value) {
        _context = std::move(value);
        if (Text) Text->SetText(_context);
    }

private:
    std::string _context;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
