#pragma once

// One of the get-ready page's three question lights: empty, right, wrong, or
// the next question, which blinks. Main thread only.

#include <cstdint>

#include "Platform/Animation/Ease.h"
#include "Platform/Animation/Tween.h"
#include "Platform/Engine/Component.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Sprite.h"

namespace Palquin::Platform::UI {
class Image;
}

namespace Palquin::Presentation::HomePage::Home::GetReady {

enum class QuestionLightState : std::int32_t { Empty = 0, Correct = 1, Wrong = 2, Highlight = 3 };

class QuestionLight : public Platform::Engine::Component {
public:
    static constexpr float blinkSeconds = 0.5f;

    Platform::UI::SpritePtr correctSprite;
    Platform::Animation::Easing ease = Platform::Animation::Ease::InOutCirc;
    Platform::UI::SpritePtr emptySprite;
    Platform::UI::Image* highlightImage = nullptr;
    Platform::UI::Image* image = nullptr;
    Platform::UI::SpritePtr wrongSprite;
    // Tints for the three pictures, so a light reads without them too.
    Platform::UI::Color emptyColor, correctColor, wrongColor;

    QuestionLightState state() const { return _state; }
    void state(QuestionLightState value);

    static QuestionLight* Build(Platform::Engine::GameObject* parent, const std::string& name);

protected:
    void OnDisable() override;

private:
    QuestionLightState _state = QuestionLightState::Empty;
    Platform::Animation::Tween _tweener;
};

}  // namespace Palquin::Presentation::HomePage::Home::GetReady
