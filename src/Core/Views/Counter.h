#pragma once

// An unread badge: shown with its number while the value is above 0, hidden
// otherwise (the text then keeps its last number). Main thread only.
//
//   button->unreadCounter->SetIntValue(3);

#include "Platform/Engine/Component.h"

namespace Palquin::Platform::UI {
class Text;
}

namespace Palquin::Core::Views {

class Counter : public Platform::Engine::Component {
public:
    Platform::UI::Text* valueText = nullptr;

    int intValue() const { return _intValue; }
    void SetIntValue(int value);

protected:
    void Start() override;

private:
    void Apply();
    int _intValue = 0;
};

}  // namespace Palquin::Core::Views
