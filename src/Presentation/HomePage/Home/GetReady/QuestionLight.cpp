#include "Presentation/HomePage/Home/GetReady/QuestionLight.h"

#include "Platform/UI/Image.h"
#include "Platform/UI/WidgetTweens.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::GetReady {

void QuestionLight::state(QuestionLightState value) {
    _state = value;
    if (highlightImage) highlightImage->gameObject()->SetActive(value == QuestionLightState::Highlight);
    if (image) {
        switch (value) {
            case QuestionLightState::Correct: image->sprite = correctSprite; image->color = correctColor; break;
            case QuestionLightState::Wrong: image->sprite = wrongSprite; image->color = wrongColor; break;
            default: image->sprite = emptySprite; image->color = emptyColor; break;
        }
    }
    if (value != QuestionLightState::Highlight || !highlightImage) return;
    if (!_tweener.IsActive()) {
        _tweener = Platform::UI::FadeTo(*highlightImage, 0.0f, blinkSeconds)
                       .SetEase(ease)
                       .SetLoops(-1, Platform::Animation::LoopType::Yoyo)
                       .SetAutoKill(false);
    } else {
        _tweener.Restart();
    }
}

void QuestionLight::OnDisable() {
    if (_tweener.IsActive()) _tweener.Rewind();
}

QuestionLight* QuestionLight::Build(Platform::Engine::GameObject* parent, const std::string& name) {
    using namespace Theme;
    auto* root = Platform::Engine::GameObject::Create(name, parent);
    auto* picture = root->AddComponent<Platform::UI::Image>();
    picture->cornerRadius = Radius::pill;
    picture->color = Palette::divider;
    auto* highlight = MakePanel("Highlight", root, Palette::accent, Radius::pill);
    auto* light = root->AddComponent<QuestionLight>();
    light->image = picture;
    light->highlightImage = highlight->GetComponent<Platform::UI::Image>();
    light->emptySprite = Platform::UI::Sprite::Create("LightEmpty", {90, 90});
    light->correctSprite = Platform::UI::Sprite::Create("LightCorrect", {90, 90});
    light->wrongSprite = Platform::UI::Sprite::Create("LightWrong", {90, 90});
    light->emptyColor = Palette::divider;
    light->correctColor = Palette::success;
    light->wrongColor = Palette::danger;
    highlight->SetActive(false);
    return light;
}

}  // namespace Palquin::Presentation::HomePage::Home::GetReady
