#include "support/UiFixture.h"

#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Clipboard.h"
#include "Platform/UI/Gui.h"
#include "Platform/UI/Input.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/Sprite.h"
#include "Platform/UI/TouchScreenKeyboard.h"

namespace Palquin::Testing {

using namespace Palquin::Platform::UI;
using Palquin::Platform::Engine::GameObject;

namespace UiBuild {

GameObject* Object(GameObject* parent, std::string name, Vector2 position, Vector2 size) {
    auto* o = GameObject::Create(std::move(name), parent);
    auto& rt = o->rectTransform();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = size;
    rt.anchoredPosition = position;
    return o;
}

GameObject* RootCanvas(std::string name, float scaleFactor) {
    auto* o = GameObject::Create(std::move(name));
    auto* c = o->AddComponent<Canvas>();
    c->scaleFactor = scaleFactor;
    o->AddComponent<GraphicRaycaster>();
    return o;
}

Text* AddText(GameObject* parent, std::string name, std::string text, Vector2 position, Vector2 size) {
    auto* t = Object(parent, std::move(name), position, size)->AddComponent<Text>();
    t->SetText(std::move(text));
    return t;
}

Button* AddButton(GameObject* parent, std::string name, std::string label, Vector2 position, Vector2 size) {
    auto* o = Object(parent, std::move(name), position, size);
    auto* image = o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    b->SetTargetGraphic(image);
    auto* l = AddText(o, "Label", std::move(label), {0, 0}, size);
    l->raycastTarget = false;
    return b;
}

InputField* AddInputField(GameObject* parent, std::string name, std::string placeholder, Vector2 position, Vector2 size) {
    auto* o = Object(parent, std::move(name), position, size);
    auto* image = o->AddComponent<Image>();
    auto* f = o->AddComponent<InputField>();
    f->SetTargetGraphic(image);
    auto* text = AddText(o, "Text", "", {0, 0}, size);
    text->raycastTarget = false;
    auto* ph = AddText(o, "Placeholder", std::move(placeholder), {0, 0}, size);
    ph->raycastTarget = false;
    f->textComponent = text;
    f->placeholder = ph;
    return f;
}

Toggle* AddToggle(GameObject* parent, std::string name, Vector2 position) {
    auto* o = Object(parent, std::move(name), position, {60, 60});
    auto* image = o->AddComponent<Image>();
    auto* t = o->AddComponent<Toggle>();
    t->SetTargetGraphic(image);
    auto* check = Object(o, "Checkmark", {0, 0}, {40, 40})->AddComponent<Image>();
    check->raycastTarget = false;
    t->graphic = check;
    return t;
}

}  // namespace UiBuild

UiFixture::UiFixture() {
    Input::ResetForTests();
    TouchScreenKeyboard::ResetForTests();
    Clipboard::Reset();
    Gui::ResetForTests();
    SpriteLibrary::Clear();
    Screen::SetSize(1080, 1920);
    canvas = UiBuild::RootCanvas();
    eventSystem = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

UiFixture::~UiFixture() {
    Input::ResetForTests();
    TouchScreenKeyboard::ResetForTests();
}

}  // namespace Palquin::Testing
