#pragma once

// Small building blocks that screens of several parts of the app place in
// their scenes:
//
//   AlphaHitTestButton   a button whose transparent pixels let touches through
//   SubmitInputField     text entry plus the button that submits it (support reports)
//   OpenDirectLink       a button that opens a fixed address outside the app
//
//   field->validation = true;
//   auto s = field->onSubmit.Subscribe([](const std::string& text) { Send(text); });
//
// Fields are set in the scene before the object first becomes active; each
// component reads its siblings on creation. Main thread only.

#include <string>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class InputField;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::Widgets {

class AlphaHitTestButton : public Platform::Engine::Component {
public:
    float alphaThreshold = 0.1f;
    // The image on the same object, looked up on creation.
    Platform::UI::Image* image = nullptr;

protected:
    void Awake() override;
};

class SubmitInputField : public Platform::Engine::Component {
public:
    Platform::UI::InputField* inputField = nullptr;
    Platform::UI::Button* submitButton = nullptr;
    // A submission needs a text that is not empty once emoji and the like are removed.
    bool validation = true;
    Platform::Engine::Event<const std::string&> onSubmit;

    // The input's text without characters outside the basic plane (emoji); writing strips them too.
    std::string text() const;
    void text(const std::string& value);
    bool interactable() const { return _interactable; }
    // The submit button and the input together.
    void interactable(bool value);
    bool Validate() const;

protected:
    void Awake() override;

private:
    bool _interactable = true;
    Platform::Engine::Subscription click_;
};

class OpenDirectLink : public Platform::Engine::Component {
public:
    std::string _link;

protected:
    void Start() override;

private:
    Platform::UI::Button* _button = nullptr;
    Platform::Engine::Subscription click_;
};

}  // namespace Palquin::Presentation::Widgets
