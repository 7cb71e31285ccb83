#include "Core/Views/LabelMirror.h"

#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Text.h"

namespace Palquin::Core::Views {

using Platform::Engine::GameObject;
using Platform::UI::Text;

void LabelMirror::Awake() { Initialize(); }

void LabelMirror::Initialize() {
    self_ = GetComponent<Text>();
    GameObject* parent = gameObject()->parent();
    target_ = parent ? parent->GetComponent<Text>() : nullptr;
    if (!self_ || !target_)
        Platform::Engine::Debug::LogWarning("LabelMirror: no label found on " + gameObject()->path() +
                                            " or its parent");
    UnregisterTargetEventListener();
    RegisterTargetEventListener();
    ReflectChanges();
}

void LabelMirror::RegisterTargetEventListener() {
    textChanged_ = Text::textChanged().Subscribe([this](Text* label) { OnTextChanged(label); });
}

void LabelMirror::UnregisterTargetEventListener() { textChanged_.Reset(); }

void LabelMirror::ReflectChanges() {
    Text* from = target_.Get();
    Text* to = self_.Get();
    if (!from || !to) return;
    to->style = from->style;
    if (from->isRightToLeftText && to->isRightToLeftText) {
        // The mirror shapes the unshaped text itself, with the source's shaping flags.
        to->farsi = from->farsi;
        to->preserveNumbers = from->preserveNumbers;
        to->SetText(from->originalText());
    } else {
        to->SetText(from->text());
    }
}

void LabelMirror::OnTextChanged(Text* label) {
    if (!label || label != target_.Get()) return;
    ReflectChanges();
    if (Text* to = self_.Get()) to->ForceMeshUpdate();
}

void LabelMirror::Update() {
    Text* from = target_.Get();
    Text* to = self_.Get();
    if (from && to && from->enabled() != to->enabled()) to->SetEnabled(from->enabled());
}

void LabelMirror::OnDestroy() { UnregisterTargetEventListener(); }

LabelMirror* LabelMirror::CreateDuplicateFromTarget(GameObject* source) {
    if (!source) return nullptr;
    Text* label = source->GetComponent<Text>();
    if (!label) return nullptr;
    GameObject* copy = GameObject::Create(source->name() + " Mirror", source);
    auto* text = copy->AddComponent<Text>();
    text->isRightToLeftText = label->isRightToLeftText;
    return copy->AddComponent<LabelMirror>();
}

}  // namespace Palquin::Core::Views
