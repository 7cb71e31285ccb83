#pragma once

// A label that copies the style and text of its parent's label and follows its
// changes (a second draw of the same text, as for an outline or a shadow).
//
//   LabelMirror::CreateDuplicateFromTarget(titleObject);   // "Title Mirror" under "Title"
//
// Main thread only.

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Platform::Engine {
class GameObject;
}
namespace Palquin::Platform::UI {
class Text;
}

namespace Palquin::Core::Views {

class LabelMirror : public Platform::Engine::Component {
public:
    Platform::UI::Text* target() const { return target_.Get(); }
    Platform::UI::Text* self() const { return self_.Get(); }

    void Initialize();
    void ReflectChanges();
    void OnTextChanged(Platform::UI::Text* label);
    void RegisterTargetEventListener();
    void UnregisterTargetEventListener();

    // A new child "<name> Mirror" of `source` with a label and a mirror; null when `source` has no label.
    static LabelMirror* CreateDuplicateFromTarget(Platform::Engine::GameObject* source);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Platform::Engine::Weak<Platform::UI::Text> target_;
    Platform::Engine::Weak<Platform::UI::Text> self_;
    Platform::Engine::Subscription textChanged_;
};

}  // namespace Palquin::Core::Views
